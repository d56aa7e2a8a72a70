#include "editor/SonovraQT2914AudioProcessorEditor.h"

#include "kit/Velmor2StateButton.h"
#include "kit/Velmor2StateKickButton.h"
#include "kit/VelmorKnob.h"
#include "processor/SonovraQT2914AudioProcessor.h"

#include <utility>

// The display refresh. The processor raises three flags from whichever thread made a change; this
// tick, on the message thread, sets the widgets from the processor and takes the flags down. Every
// widget is set without notification, so nothing here reaches a binding or the host.

namespace
{
using EditorLayout::Child;

// after a preset change the name and its modified mark are checked again on this many ticks,
// against the folder as the change found it: a scan walks the whole tree, so one per change
constexpr int presetRechecks = 3;

// the parameter widgets, in the order they are refreshed
constexpr Child switches[] = { Child::bypassButton_, Child::sweepTypeButton_, Child::linkOnButton_ };
constexpr Child knobs[] = { Child::pedalPosKnob_, Child::rangeKnob_, Child::qKnob_, Child::envAmountKnob_,
                            Child::envAttackKnob_, Child::envReleaseKnob_, Child::levelKnob_ };
} // namespace

void SonovraQT2914AudioProcessorEditor::timerCallback()
{
    opener.reapFinished();

    // A flag is taken down before the values are read: a change that lands while this tick reads
    // raises it again and is shown on the next tick instead of being lost.
    if (processorRef.parametersChanged.exchange (false))
    {
        setParameterWidgets();

        if (processorRef.channelChanged.exchange (false))
            showActiveChannel();

        if (processorRef.presetChanged.exchange (false))
        {
            // a change made in this window has scanned already; one from the host has not
            showPresetName (! std::exchange (presetListScanned, false));
            presetRefreshCount = 0;
        }
        else
        {
            markPresetModified();
        }
    }

    if (presetRefreshCount < presetRechecks)
    {
        showPresetName (false);
        ++presetRefreshCount;
    }
}

void SonovraQT2914AudioProcessorEditor::setParameterWidgets()
{
    for (auto c : switches)
        if (auto* button = getChildAs<juce::Button> (c))
            button->setToggleState (boundParameter (c).getValue() >= 0.5f, juce::dontSendNotification);

    if (auto* typeKnob = getChildAs<VelmorKnob> (Child::filterTypeKnob_))
        typeKnob->setValue (typeKnobValue(), juce::dontSendNotification);

    for (auto c : knobs)
        if (auto* knob = getChildAs<VelmorKnob> (c))
            knob->setValue (boundParameter (c).getValue(), juce::dontSendNotification);
}

void SonovraQT2914AudioProcessorEditor::showActiveChannel()
{
    if (auto* ab = getChildAs<Velmor2StateButton> (Child::abButton_))
        ab->setToggleState (activeChannel() != 0, juce::dontSendNotification);

    if (auto* copy = getChildAs<Velmor2StateKickButton> (Child::abCopyButton_))
        copy->setImage (copyButtonPicture());
}
