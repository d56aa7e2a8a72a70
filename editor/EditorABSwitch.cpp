#include "editor/SonovraQT2914AudioProcessorEditor.h"

#include "kit/Velmor2StateButton.h"
#include "kit/Velmor2StateKickButton.h"
#include "processor/SonovraQT2914AudioProcessor.h"

// A/B: the two settings of the current program. The switch loads the other channel into the
// parameters as one bulk change; the copy button copies the shown channel over the other one.

using EditorLayout::Child;

void SonovraQT2914AudioProcessorEditor::switchAB()
{
    auto* ab = getChildAs<Velmor2StateButton> (Child::abButton_);
    if (ab == nullptr)
        return;

    const int channel = ab->getToggleState() ? 1 : 0;
    auto& program = processorRef.presets[juce::jlimit (0, SonovraQT2914AudioProcessor::numPrograms - 1,
                                                       processorRef.currentPreset.load())];
    program.activeChannel.store (channel);
    const auto picture = copyButtonPicture();

    showPresetFile (processorRef.getPresetPath());

    if (auto* copy = getChildAs<Velmor2StateKickButton> (Child::abCopyButton_))
        copy->setImage (picture);

    // no block may run on a half-switched channel
    processorRef.suspendProcessing (true);
    processorRef.modelsSynced.store (false);

    const auto numValues = juce::jmin (processorRef.getParameters().size(), processorRef.paramRecords.size(),
                                       PresetSlot::numValues);
    for (int k = 0; k < numValues; ++k)
        processorRef.setParameterNotifyingHost (k, program.channelValues[channel][k].load());

    processorRef.syncCurrentModel();
    processorRef.suspendProcessing (false);

    processorRef.parametersChanged.store (true);
    processorRef.presetChanged.store (true);
    processorRef.updateHostDisplay();
}

void SonovraQT2914AudioProcessorEditor::copyAB()
{
    const auto* ab = getChildAs<Velmor2StateButton> (Child::abButton_);
    if (ab != nullptr && ab->getToggleState())
        processorRef.copyChannel (1, 0);
    else
        processorRef.copyChannel (0, 1);
}
