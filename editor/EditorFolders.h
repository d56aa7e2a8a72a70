#pragma once

#include <juce_core/juce_core.h>

// Where the editor finds the user's presets and settings (below Documents) and the installed
// factory presets and manual (below the common data folder).
namespace EditorFolders
{
    juce::File userPresetFolder();
    juce::File settingsFile();
    juce::File currentFactorySet();
    juce::File fallbackFactorySet();
    juce::File userManual();
}
