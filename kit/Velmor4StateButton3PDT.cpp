#include "kit/Velmor4StateButton3PDT.h"

Velmor4StateButton3PDT::Velmor4StateButton3PDT (const juce::String& name)
    : Velmor4StateButton (name)
{
}

Velmor4StateButton3PDT::~Velmor4StateButton3PDT() = default;

void Velmor4StateButton3PDT::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                          bool shouldDrawButtonAsDown)
{
    juce::ignoreUnused (shouldDrawButtonAsHighlighted);

    // a footswitch that does not latch has no LED state to show
    int frame = 0;

    if (getClickingTogglesState())
        frame = (getToggleState() ? 2 : 0) + (shouldDrawButtonAsDown ? 1 : 0);

    paintFrame (g, frame);
}
