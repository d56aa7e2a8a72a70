#pragma once

#include <vector>
#include <juce_core/juce_core.h>

#include "tools/measure/Settings.h"

// The factory set as a readable table: a Markdown file whose pipe table has one row per preset.
// Knob positions are written as the host shows them, 0 (fully left) to 1 (fully right), with at
// most five decimals, which is what a preset file stores.
namespace FactoryTable
{
    struct Preset
    {
        juce::String folder;     // sub-folder of the set ("" for its top)
        juce::String name;       // file name without ".vqtp"
        juce::String instrument; // "guitar" or "bass": what it is voiced and measured for
        juce::String moves;      // how the resonance moves while playing (see the table's notes)
        juce::String purpose;    // one line for the player
        Settings settings;
        int line = 0;            // in the table file, for messages

        // folder/name.vqtp, with "/" between the parts
        juce::String relativePath() const;
    };

    // The rows in table order; on a malformed table, nothing and a message naming the line.
    std::vector<Preset> parse (const juce::String& text, juce::String& error);
    std::vector<Preset> read (const juce::File& table, juce::String& error);

    // the values the "Moves" column may take
    extern const juce::StringArray movements;
}
