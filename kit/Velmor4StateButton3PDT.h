#pragma once

#include "kit/Velmor4StateButton.h"

// The four-frame footswitch. Strip order: 0 LED off and up, 1 LED off and pressed, 2 LED lit and
// up, 3 LED lit and pressed. The LED follows the toggle state, the switch cap follows the press.
class Velmor4StateButton3PDT : public Velmor4StateButton
{
public:
    explicit Velmor4StateButton3PDT (const juce::String& name);
    ~Velmor4StateButton3PDT() override;

protected:
    void paintButton (juce::Graphics&, bool shouldDrawButtonAsHighlighted,
                      bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Velmor4StateButton3PDT)
};
