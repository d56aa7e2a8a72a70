#include "kit/VelmorKnob.h"

#include "kit/VelmorFilmstrip.h"

namespace
{
// fine enough that a 101-frame strip never skips a frame, coarse enough to keep values tidy
constexpr double valueInterval = 0.00001;
} // namespace

VelmorKnob::VelmorKnob (const juce::String& name)
    : juce::Slider (name)
{
    setTextBoxStyle (juce::Slider::NoTextBox, true, 0, 0);
    setRange (0.0, 1.0, valueInterval);
    setSliderStyle (juce::Slider::RotaryVerticalDrag);
}

VelmorKnob::~VelmorKnob() = default;

void VelmorKnob::setFilmstrip (juce::Image newImage, int numFramesInStrip)
{
    image = std::move (newImage);

    if (image.isValid())
    {
        numFrames = juce::jmax (1, numFramesInStrip);
        frameWidth = image.getWidth();
        frameHeight = VelmorFilmstrip::frameHeightFor (image.getHeight(), numFrames);
    }
    else
    {
        numFrames = 0;
    }

    repaint();
}

int VelmorKnob::getCurrentFrame() const
{
    if (! image.isValid() || numFrames < 1)
        return -1;

    const auto span = getMaximum() - getMinimum();

    // linear on purpose: a skew factor changes the feel of the drag, not the picture
    const auto proportion = span > 0.0 ? (getValue() - getMinimum()) / span : 0.0;

    // roundToInt sends an exact half to the even neighbour
    return juce::jlimit (0, numFrames - 1, juce::roundToInt (proportion * (numFrames - 1)));
}

void VelmorKnob::paint (juce::Graphics& g)
{
    const auto frame = getCurrentFrame();

    if (frame >= 0)
        VelmorFilmstrip::drawFrame (g, image, frame, frameWidth, frameHeight, getLocalBounds());
}
