#include "kit/Velmor4StateButton3PDTMidiLearn.h"

#include "kit/VelmorLearnMenu.h"

Velmor4StateButton3PDTMidiLearn::Velmor4StateButton3PDTMidiLearn (const juce::String& name)
    : Velmor4StateButton3PDT (name)
{
}

Velmor4StateButton3PDTMidiLearn::~Velmor4StateButton3PDTMidiLearn() = default;

void Velmor4StateButton3PDTMidiLearn::learnMenuItemChosen (int result,
                                                           Velmor4StateButton3PDTMidiLearn* widget)
{
    if (widget == nullptr)
        return;

    const auto message = VelmorLearnMenu::messageFor (result, "Velmor4StateButton3PDTMidiLearn",
                                                      widget->getName());
    if (message.isNotEmpty())
        widget->sendActionMessage (message);
}

void Velmor4StateButton3PDTMidiLearn::mouseDown (const juce::MouseEvent& e)
{
    // a right press must neither push the switch down nor toggle it
    if (e.mods.isRightButtonDown())
        return;

    Velmor4StateButton3PDT::mouseDown (e);
}

void Velmor4StateButton3PDTMidiLearn::mouseUp (const juce::MouseEvent& e)
{
    // on a release the modifiers still name the button that was let go
    if (e.mods.isRightButtonDown())
    {
        VelmorLearnMenu::showFor (*this, &Velmor4StateButton3PDTMidiLearn::learnMenuItemChosen);
        return;
    }

    Velmor4StateButton3PDT::mouseUp (e);
}
