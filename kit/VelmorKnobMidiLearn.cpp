#include "kit/VelmorKnobMidiLearn.h"

#include "kit/VelmorLearnMenu.h"

VelmorKnobMidiLearn::VelmorKnobMidiLearn (const juce::String& name)
    : VelmorKnob (name)
{
}

VelmorKnobMidiLearn::~VelmorKnobMidiLearn() = default;

void VelmorKnobMidiLearn::learnMenuItemChosen (int result, VelmorKnobMidiLearn* widget)
{
    if (widget == nullptr)
        return;

    const auto message = VelmorLearnMenu::messageFor (result, "VelmorKnobMidiLearn",
                                                      widget->getName());
    if (message.isNotEmpty())
        widget->sendActionMessage (message);
}

void VelmorKnobMidiLearn::mouseDown (const juce::MouseEvent& e)
{
    // the press opens the menu and never reaches the slider, so the value stays put
    if (e.mods.isRightButtonDown())
    {
        VelmorLearnMenu::showFor (*this, &VelmorKnobMidiLearn::learnMenuItemChosen);
        return;
    }

    VelmorKnob::mouseDown (e);
}
