#pragma once

#include <juce_core/juce_core.h>

#include "tools/presetgen/FactoryTable.h"

// The factory set on disk: each row of the table becomes a preset file written by the plug-in's
// own preset writer, in the form the plug-in saves a user's preset (XML declaration with UTF-8,
// CR LF line ends, lines wrapped at 60 characters).
namespace PresetFiles
{
    // The file the plug-in would save for these settings.
    juce::MemoryBlock bytesOf (const Settings&);

    juce::File fileFor (const juce::File& setFolder, const FactoryTable::Preset&);

    // Writes every preset that is missing or differs and removes preset files the table no longer
    // has (and folders left empty by that). Returns what changed, one line each.
    juce::StringArray write (const std::vector<FactoryTable::Preset>&, const juce::File& setFolder);

    // What differs between the folder and the table: missing, different or extra files.
    juce::StringArray check (const std::vector<FactoryTable::Preset>&, const juce::File& setFolder);
}
