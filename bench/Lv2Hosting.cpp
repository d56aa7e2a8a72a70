// JUCE's LV2 hosting (juce::LV2PluginFormat) for the peer benchmark alone, compiled with
// JUCE_PLUGINHOST_LV2 beside the shared JUCE library, which is built without it: so whether the
// benchmarks are built does not change the JUCE that the tests run on. The format's code reaches
// no JUCE internals but the ones included here, as in the module's own translation unit on Linux.
#define JUCE_GUI_BASICS_INCLUDE_XHEADERS 1

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_gui_extra/juce_gui_extra.h>
#include <juce_audio_processors/utilities/juce_FlagCache.h>
#include <juce_audio_processors/format_types/juce_LV2PluginFormat.cpp>
