#include "kit/Velmor4StateButtonLed.h"

Velmor4StateButtonLed::Velmor4StateButtonLed (const juce::String& name)
    : Velmor4StateButton (name)
{
}

Velmor4StateButtonLed::~Velmor4StateButtonLed() = default;

void Velmor4StateButtonLed::setLedLit (bool shouldBeLit)
{
    if (ledLit != shouldBeLit)
    {
        ledLit = shouldBeLit;
        repaint();
    }
}

void Velmor4StateButtonLed::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                         bool shouldDrawButtonAsDown)
{
    juce::ignoreUnused (shouldDrawButtonAsHighlighted);

    int frame = 0;

    if (! getClickingTogglesState())
        frame = shouldDrawButtonAsDown ? 2 : 0;
    else if (getToggleState())
        frame = shouldDrawButtonAsDown ? 3 : (ledLit ? 2 : 0);
    else
        frame = shouldDrawButtonAsDown ? 1 : 0;

    paintFrame (g, frame);
}
