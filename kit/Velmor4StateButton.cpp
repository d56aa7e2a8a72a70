#include "kit/Velmor4StateButton.h"

#include "kit/VelmorFilmstrip.h"

namespace
{
// off, off highlighted, on highlighted, on (and the footswitch's LED/press combinations)
constexpr int numFrames = 4;
// a disabled four-state button is drawn faded so that it reads as unavailable
constexpr float disabledOpacity = 0.4f;
} // namespace

Velmor4StateButton::Velmor4StateButton (const juce::String& name)
    : juce::Button (name)
{
    setClickingTogglesState (true);
}

Velmor4StateButton::~Velmor4StateButton() = default;

void Velmor4StateButton::setImage (juce::Image newImage)
{
    image = std::move (newImage);

    if (image.isValid())
    {
        frameWidth = image.getWidth();
        frameHeight = VelmorFilmstrip::frameHeightFor (image.getHeight(), numFrames);
    }

    repaint();
}

int Velmor4StateButton::getFrameHeight()
{
    return image.isValid() ? image.getHeight() / numFrames : 0;
}

int Velmor4StateButton::getFrameWidth()
{
    return image.isValid() ? image.getWidth() : 0;
}

void Velmor4StateButton::paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted,
                                      bool shouldDrawButtonAsDown)
{
    int frame = 0;

    if (getClickingTogglesState())
    {
        // an "on" button away from the mouse shows frame 3, under the mouse frame 2
        if (getToggleState())
            frame = shouldDrawButtonAsHighlighted ? 2 : 3;
        else
            frame = shouldDrawButtonAsHighlighted ? 1 : 0;
    }
    else
    {
        frame = shouldDrawButtonAsDown ? 2 : (shouldDrawButtonAsHighlighted ? 1 : 0);
    }

    paintFrame (g, frame);
}

void Velmor4StateButton::paintFrame (juce::Graphics& g, int frame)
{
    if (! image.isValid())
        return;

    g.setOpacity (isEnabled() ? 1.0f : disabledOpacity);
    VelmorFilmstrip::drawFrame (g, image, frame, frameWidth, frameHeight, getLocalBounds());
}
