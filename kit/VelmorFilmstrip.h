#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The drawing every filmstrip widget shares: a picture of N equal frames stacked top to bottom,
// of which one frame is stretched over the whole component. Rows below the last whole frame are
// never shown.
struct VelmorFilmstrip
{
    // Frame height for a picture of the given height holding the given number of frames. A count
    // below 1 counts as one frame, so a bad count can never divide by zero.
    static int frameHeightFor (int pictureHeight, int numFrames) noexcept
    {
        return pictureHeight / juce::jmax (1, numFrames);
    }

    // Draws frame `frame` of `image` stretched over the whole of `area`. Nothing is drawn for a
    // null picture or an empty frame (a picture shorter than its frame count).
    static void drawFrame (juce::Graphics& g, const juce::Image& image, int frame,
                           int frameWidth, int frameHeight, juce::Rectangle<int> area)
    {
        if (! image.isValid() || frameWidth <= 0 || frameHeight <= 0 || frame < 0 || area.isEmpty())
            return;

        g.drawImage (image, area.getX(), area.getY(), area.getWidth(), area.getHeight(),
                     0, frame * frameHeight, frameWidth, frameHeight, false);
    }
};
