// Coverage-guided fuzzing of everything that reads outside state: the host's binary block (full
// state and program state) and preset-file text, through the bounded parser and the three readers.
// Each input is taken as a block and, when it is none, as preset-file text. Whatever it holds, the
// table read from it must be usable, and what the writers make of it must read back unchanged.
#include <cmath>
#include <juce_audio_processors/juce_audio_processors.h>

#include "processor/BoundedXml.h"
#include "processor/PatchXml.h"

namespace
{
    using PatchXml::PatchState;

    // Paths are resolved against this folder; nothing here touches it.
    const juce::File presetFolder ("/nonexistent/Documents/Velmor/Presets/SonovraQT2914");

    void require (bool condition)
    {
        if (! condition)
            __builtin_trap();
    }

    void requireSane (const PatchState& s)
    {
        require (s.currentPreset >= 0 && s.currentPreset < PatchXml::numPrograms);
        for (const auto& slot : s.presets)
        {
            const int a = slot.activeChannel;
            require (a == 0 || a == 1);
            for (int c = 0; c < PatchXml::numChannels; ++c)
            {
                const auto path = slot.presetPath[c].get();
                require (path.length() <= PatchXml::maxPresetPathLength);
                require (! path.startsWithChar ('/') && ! path.startsWithChar ('\\') && ! path.startsWithChar ('~'));
                require (PatchXml::containedPresetPath (path, presetFolder) == path);
                for (int k = 0; k < PatchXml::numValues; ++k)
                {
                    const float v = slot.channelValues[c][k];
                    require (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
                }
            }
        }
        for (const auto& m : s.midiMappings)
        {
            const auto v = PatchXml::validatedMapping (m.useRPNNRPN, m.midiChannel, m.midiNumber);
            require (v.useRPNNRPN == m.useRPNNRPN && v.midiChannel == m.midiChannel && v.midiNumber == m.midiNumber);
        }
    }

    juce::MemoryBlock toBlock (const juce::XmlElement& xml)
    {
        juce::MemoryBlock block;
        juce::AudioProcessor::copyXmlToBinary (xml, block);
        return block;
    }

    // Reads a block written by our own writer: it must always be accepted.
    void readBack (const juce::MemoryBlock& block, PatchState& into)
    {
        auto xml = BoundedXml::parseBinary (block.getData(), (int) block.getSize());
        require (xml != nullptr);
        require (PatchXml::readProgramState (*xml, into, presetFolder));
    }

    void exercise (const juce::XmlElement& xml, const PatchState& initial)
    {
        PatchState full = initial;
        const bool accepted = PatchXml::readFullState (xml, full, presetFolder);
        requireSane (full);

        PatchState program = initial;
        program.currentPreset = 5;
        PatchXml::readProgramState (xml, program, presetFolder);
        requireSane (program);

        const auto preset = PatchXml::readPresetFile (&xml);
        for (const auto& v : preset.values)
            require (! v || (std::isfinite (*v) && *v >= 0.0f && *v <= 1.0f));
        PatchXml::isModified (&xml, full);

        if (! accepted)
            return;

        // Writing settles values to five decimals, so what is read back writes the same bytes.
        // (The program state: the same writers as the full state at a twelfth of the cost.)
        const auto written = toBlock (PatchXml::writeProgramState (full));
        PatchState reread = initial;
        reread.currentPreset = full.currentPreset;
        readBack (written, reread);
        const auto& a = full.presets[full.currentPreset];
        const auto& b = reread.presets[full.currentPreset];
        require (a.activeChannel == b.activeChannel);
        for (int c = 0; c < PatchXml::numChannels; ++c)
            require (a.presetPath[c].get() == b.presetPath[c].get());
        require (toBlock (PatchXml::writeProgramState (reread)) == written);
    }
}

// libFuzzer's entry point
extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size);

extern "C" int LLVMFuzzerTestOneInput (const uint8_t* data, size_t size)
{
    static const auto initial = PatchXml::initialState();

    if (size > (size_t) BoundedXml::maxTextBytes)
        return 0;

    auto xml = BoundedXml::parseBinary (data, (int) size);
    if (xml == nullptr && size > 0 && juce::CharPointer_UTF8::isValidString ((const char*) data, (int) size))
    {
        const auto text = juce::String::fromUTF8 ((const char*) data, (int) size);
        xml = BoundedXml::parse (text);
        // what the scanner lets through, the framework's parser must read
        require (xml != nullptr || ! BoundedXml::isAcceptable (text));
    }

    if (xml != nullptr)
        exercise (*xml, initial);
    return 0;
}
