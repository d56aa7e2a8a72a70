#pragma once

#include "kit/VelmorKnob.h"

// The knob with MIDI learn: the left button turns it, a right press opens the "Learn" /
// "Clear Controllers" menu at once, and the choice goes out as an action message naming this
// widget. A right-click never moves the knob; the widget keeps no learn state.
class VelmorKnobMidiLearn : public VelmorKnob,
                            public juce::ActionBroadcaster
{
public:
    explicit VelmorKnobMidiLearn (const juce::String& name);
    ~VelmorKnobMidiLearn() override;

    // The menu's completion callback; a null widget (deleted meanwhile) or a dismissed menu
    // sends nothing.
    static void learnMenuItemChosen (int result, VelmorKnobMidiLearn* widget);

    void mouseDown (const juce::MouseEvent&) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorKnobMidiLearn)
};
