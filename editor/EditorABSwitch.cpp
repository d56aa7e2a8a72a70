#include "editor/SonovraQT2914AudioProcessorEditor.h"

#include "kit/Velmor2StateButton.h"
#include "kit/Velmor2StateKickButton.h"
#include "processor/SonovraQT2914AudioProcessor.h"

// A/B: the two settings of the current program. The switch has the processor load the other
// channel as one bulk change; the copy button copies the shown channel over the other one.

using EditorLayout::Child;

void SonovraQT2914AudioProcessorEditor::switchAB()
{
    auto* ab = getChildAs<Velmor2StateButton> (Child::abButton_);
    if (ab == nullptr)
        return;

    // the processor stops the audio before it changes the channel, then loads it
    processorRef.switchChannel (ab->getToggleState() ? 1 : 0);

    showPresetFile (processorRef.getPresetPath());
    if (auto* copy = getChildAs<Velmor2StateKickButton> (Child::abCopyButton_))
        copy->setImage (copyButtonPicture());
}

void SonovraQT2914AudioProcessorEditor::copyAB()
{
    const auto* ab = getChildAs<Velmor2StateButton> (Child::abButton_);
    if (ab != nullptr && ab->getToggleState())
        processorRef.copyChannel (1, 0);
    else
        processorRef.copyChannel (0, 1);
}
