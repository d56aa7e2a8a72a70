#pragma once

#include <array>
#include <optional>
#include <juce_core/juce_core.h>

#include "processor/MidiMapping.h"
#include "processor/ParameterTable.h"
#include "processor/PresetSlot.h"

// The "velmorPatch" documents: preset files (the current setting), the host's full state (all
// programs, both channels, the MIDI assignments) and the per-program state. The writers add the
// attributes in one fixed order; the readers take them by name, so a file edited by hand or
// written by a later version with more attributes reads as meant. Values are named by the
// parameter table's identifiers (processor/ParameterTable.h).
//
// Everything here works on a plain copy of the processor's program table. A reader fills a copy and
// the processor applies an accepted document in one step, so a rejected document changes nothing.
// Whatever a document holds, the readers never address more than the table has, store only finite
// values within 0..1, only MIDI assignments a message can match and only preset paths that stay
// inside the preset folder.
namespace PatchXml
{
    constexpr int numPrograms = 12;
    constexpr int numChannels = PresetSlot::numChannels;
    constexpr int numValues = PresetSlot::numValues;
    constexpr int numLearnSlots = ParameterTable::numLearnSlots;

    // A path longer than this names no file on any of our platforms; such a document is hostile.
    constexpr int maxPresetPathLength = 4096;

    // Results of the preset-file reader; the full-state reader always answers stateLoaded.
    enum Status
    {
        notAPatch = 0,
        presetLoaded = 1,
        otherProduct = 2,
        newerPreset = 4,
        stateLoaded = 5
    };

    // What the documents carry, copied out of the processor.
    struct PatchState
    {
        PresetSlot presets[numPrograms];
        int currentPreset = 0;
        MidiMapping midiMappings[numLearnSlots];
    };

    // The preset path of a program that no preset was loaded into or saved from.
    inline constexpr const char* initialPresetPath = "Init.vqtp";

    // What a new processor holds: every program on channel A with both channels at the parameters'
    // defaults and named initialPresetPath, and no MIDI assignment.
    PatchState initialState();

    //==============================================================================
    juce::XmlElement writePresetFile (const PatchState&);
    juce::XmlElement writeFullState (const PatchState&);
    juce::XmlElement writeProgramState (const PatchState&);

    // A preset file: the status and the value for each parameter the document names (the last one
    // wins when several name the same parameter). Values are only given for statuses 1 and 4. A
    // file holding a value that cannot be read (no number where one of our parameters wants one,
    // or a "Value" naming no parameter) is notAPatch, with no values.
    struct PresetFileValues
    {
        int status = notAPatch;
        std::array<std::optional<float>, numValues> values;
    };

    PresetFileValues readPresetFile (const juce::XmlElement* xml);

    // Reads a full state into state (a copy of the processor's) and sets its current program.
    // Preset paths are kept inside presetFolder (containedPresetPath).
    // False when the root is not a patch; state is then untouched.
    bool readFullState (const juce::XmlElement& xml, PatchState& state, const juce::File& presetFolder);

    // Reads a program state into the current program of state, and the MIDI assignments.
    // False when the root is not a patch; state is then untouched.
    bool readProgramState (const juce::XmlElement& xml, PatchState& state, const juce::File& presetFolder);

    // Whether a parsed preset file differs from the current program's active channel.
    bool isModified (const juce::XmlElement* xml, const PatchState& state);

    //==============================================================================
    // The pieces of the format, public for the tests.

    // A stored value of a parameter as the documents write it: "true"/"false" for a toggle, the
    // index for the filter type, five decimals with a point for the rest.
    juce::String valueText (int parameterIndex, float stored);

    // A document's value text as a stored value. A switch is on for the text "true" alone; for the
    // others nothing when the text, blanks around it aside, is not one decimal number or is beyond
    // float. The full-state readers keep the stored value where a text gives nothing.
    std::optional<float> valueFromText (int parameterIndex, const juce::String& text);

    // Integer attributes as the C library's atoi reads them, saturating instead of overflowing.
    int parseInt (const juce::String& text) noexcept;

    // A mapping from a document: one that no message could match becomes unassigned.
    MidiMapping validatedMapping (bool useRPNNRPN, int midiChannel, int midiNumber) noexcept;

    // A preset path from a document, in the form the program table may hold. The path is resolved
    // against the preset folder, whether written with "/" or "\"; one that does not end up inside
    // it (absolute on any platform, starting with "~", a drive letter, or climbing out with "..")
    // keeps only its file name, so the program name stays and saving can only write inside the
    // preset folder.
    juce::String containedPresetPath (const juce::String& path, const juce::File& presetFolder);

    // The program name shown for a preset's full path: the file name without its extension,
    // whether the path was written with "\" (a state saved on Windows) or "/".
    juce::String programNameFromPath (const juce::String& fullPath);
}
