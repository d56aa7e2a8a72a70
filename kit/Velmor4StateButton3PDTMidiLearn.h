#pragma once

#include "kit/Velmor4StateButton3PDT.h"

// The footswitch with MIDI learn: the left button works the switch, a right-click opens the
// "Learn" / "Clear Controllers" menu when the button is released, and the choice goes out as an
// action message naming this widget. The widget keeps no learn state.
class Velmor4StateButton3PDTMidiLearn : public Velmor4StateButton3PDT,
                                        public juce::ActionBroadcaster
{
public:
    explicit Velmor4StateButton3PDTMidiLearn (const juce::String& name);
    ~Velmor4StateButton3PDTMidiLearn() override;

    // The menu's completion callback; a null widget (deleted meanwhile) or a dismissed menu
    // sends nothing.
    static void learnMenuItemChosen (int result, Velmor4StateButton3PDTMidiLearn* widget);

protected:
    void mouseDown (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Velmor4StateButton3PDTMidiLearn)
};
