#include "processor/SonovraQT2914AudioProcessor.h"

// The entry point that JUCE's format wrappers call for every plug-in instance. It lives here, in
// the plug-in target only, because the test executables link JUCE without the plug-in client.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new SonovraQT2914AudioProcessor();
}
