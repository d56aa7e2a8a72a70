#pragma once

#include <juce_core/juce_core.h>

// Where the editor keeps its settings (below Documents, beside the user preset folder of
// processor/PresetFolder.h) and finds the installed factory presets and manual (below the common
// data folder).
namespace EditorFolders
{
    juce::File settingsFile();
    juce::File currentFactorySet();
    juce::File fallbackFactorySet();
    juce::File userManual();
}
