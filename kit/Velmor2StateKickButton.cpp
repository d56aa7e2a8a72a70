#include "kit/Velmor2StateKickButton.h"

#include "kit/VelmorFilmstrip.h"

namespace
{
// frame 0 released or off, frame 1 pressed or on
constexpr int numFrames = 2;
} // namespace

Velmor2StateKickButton::Velmor2StateKickButton (const juce::String& name)
    : juce::Button (name)
{
    setClickingTogglesState (false);
}

Velmor2StateKickButton::~Velmor2StateKickButton() = default;

void Velmor2StateKickButton::setImage (juce::Image newImage)
{
    image = std::move (newImage);

    if (image.isValid())
    {
        frameWidth = image.getWidth();
        frameHeight = VelmorFilmstrip::frameHeightFor (image.getHeight(), numFrames);
    }

    repaint();
}

void Velmor2StateKickButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                          bool shouldDrawButtonAsDown)
{
    juce::ignoreUnused (shouldDrawButtonAsHighlighted);
    // only the press shows: toggle state and mouse-over are ignored
    const int frame = shouldDrawButtonAsDown ? 1 : 0;
    VelmorFilmstrip::drawFrame (g, image, frame, frameWidth, frameHeight, getLocalBounds());
}
