#include "editor/SonovraQT2914AudioProcessorEditor.h"
#include "processor/SonovraQT2914AudioProcessor.h"

namespace
{
juce::AudioProcessorEditor* createWindow (SonovraQT2914AudioProcessor& processor)
{
    return new SonovraQT2914AudioProcessorEditor (processor);
}
} // namespace

// The entry point that JUCE's format wrappers call for every plug-in instance. It lives here, in
// the plug-in target only, because the test executables link JUCE without the plug-in client. The
// plug-in is where the processor and its window meet: neither library links the other.
juce::AudioProcessor* JUCE_CALLTYPE createPluginFilter()
{
    return new SonovraQT2914AudioProcessor (createWindow);
}
