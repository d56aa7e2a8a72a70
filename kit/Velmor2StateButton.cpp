#include "kit/Velmor2StateButton.h"

#include "kit/VelmorFilmstrip.h"

namespace
{
// frame 0 released or off, frame 1 pressed or on
constexpr int numFrames = 2;
} // namespace

Velmor2StateButton::Velmor2StateButton (const juce::String& name)
    : juce::Button (name)
{
    setClickingTogglesState (true);
}

Velmor2StateButton::~Velmor2StateButton() = default;

void Velmor2StateButton::setImage (juce::Image newImage)
{
    image = std::move (newImage);

    if (image.isValid())
    {
        frameWidth = image.getWidth();
        frameHeight = VelmorFilmstrip::frameHeightFor (image.getHeight(), numFrames);
    }

    repaint();
}

void Velmor2StateButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                      bool shouldDrawButtonAsDown)
{
    juce::ignoreUnused (shouldDrawButtonAsHighlighted);
    // a toggling switch shows only its state; as a plain button it shows the press
    const int frame = getClickingTogglesState() ? (getToggleState() ? 1 : 0)
                                                : (shouldDrawButtonAsDown ? 1 : 0);
    VelmorFilmstrip::drawFrame (g, image, frame, frameWidth, frameHeight, getLocalBounds());
}
