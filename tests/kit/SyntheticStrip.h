#pragma once

// Filmstrips whose frames each have one flat colour that encodes the frame number, and the
// reading of a painted widget back into the frame number it shows.

#include <juce_gui_basics/juce_gui_basics.h>

namespace kittest
{
// Red steps by this much per frame: as far apart as the frame count allows, so that a faded draw
// (which loses a little precision) still reads back as the right frame.
inline int redStepFor (int frames) { return juce::jlimit (1, 60, 255 / juce::jmax (1, frames)); }

// Frame k is filled with red = k x step, green = 255 - red, blue = 0x5A, fully opaque.
inline juce::Colour colourOfFrame (int frame, int frames)
{
    const auto red = frame * redStepFor (frames);
    return juce::Colour ((juce::uint8) red, (juce::uint8) (255 - red), (juce::uint8) 0x5A);
}

// A strip of `frames` frames of frameWidth x frameHeight, plus `extraRows` rows of white below
// the last frame (rows a widget must never show).
inline juce::Image makeStrip (int frameWidth, int frameHeight, int frames, int extraRows = 0)
{
    juce::Image strip (juce::Image::ARGB, frameWidth, frameHeight * frames + extraRows, true);
    juce::Graphics g (strip);

    for (int k = 0; k < frames; ++k)
    {
        g.setColour (colourOfFrame (k, frames));
        g.fillRect (0, k * frameHeight, frameWidth, frameHeight);
    }

    g.setColour (juce::Colours::white);
    g.fillRect (0, frameHeight * frames, frameWidth, extraRows);
    return strip;
}

struct Shown
{
    int frame = -1;      // -1: nothing drawn at that pixel
    int alpha = 0;       // alpha of the drawn pixel (the opacity it was drawn with)
    bool white = false;  // the rows below the last frame showed
};

// What the component paints at a point, through the framework's own snapshot path.
inline Shown frameShownAt (juce::Component& c, int frames, juce::Point<int> where)
{
    const auto snapshot = c.createComponentSnapshot (c.getLocalBounds(), true, 1.0f);
    const auto pixel = snapshot.getPixelAt (where.x, where.y);

    if (pixel.getAlpha() == 0)
        return {};

    // getPixelAt has undone the premultiplication already
    Shown shown;
    shown.alpha = pixel.getAlpha();
    shown.white = pixel.getRed() > 250 && pixel.getGreen() > 250 && pixel.getBlue() > 250;
    shown.frame = juce::roundToInt ((double) pixel.getRed() / redStepFor (frames));
    return shown;
}

inline Shown frameShown (juce::Component& c, int frames)
{
    return frameShownAt (c, frames, c.getLocalBounds().getCentre());
}
} // namespace kittest
