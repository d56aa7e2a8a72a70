#pragma once

#include "kit/Velmor4StateButton.h"

// A four-frame footswitch whose LED may stay dark while the switch is on (for a switch whose
// LED is driven by something other than its own state). Same strip order as the 3PDT footswitch.
class Velmor4StateButtonLed : public Velmor4StateButton
{
public:
    explicit Velmor4StateButtonLed (const juce::String& name);
    ~Velmor4StateButtonLed() override;

    // Whether the LED shows lit while the switch is on and up; lit by default. Repaints.
    void setLedLit (bool shouldBeLit);

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    bool ledLit = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Velmor4StateButtonLed)
};
