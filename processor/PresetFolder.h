#pragma once

#include <juce_core/juce_core.h>

// The user's preset folder: "Velmor/Presets/SonovraQT2914" under the Documents folder. Preset paths
// in the program table are relative to it, program names are read from it and the editor's preset
// menu browses it. Documents follows HOME (and XDG_DOCUMENTS_DIR) on Linux, so tests move it with a
// temporary HOME.
juce::File userPresetFolder();
