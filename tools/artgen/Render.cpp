/*
 * Renders all of a picture's frames into one cleared software image, stacked vertically. Each
 * frame gets its own clip and origin, so draw works in frame-local coordinates, and the saved
 * state keeps one frame's settings from leaking into the next.
 */
#include "tools/artgen/Picture.h"

namespace artgen
{
juce::Image render (const Picture& picture)
{
    const auto height = picture.frameHeight * picture.frames;
    juce::Image image (picture.opaque ? juce::Image::RGB : juce::Image::ARGB, picture.width, height, true,
                       juce::SoftwareImageType());
    juce::Graphics g (image);

    for (int frame = 0; frame < picture.frames; ++frame)
    {
        juce::Graphics::ScopedSaveState state (g);
        g.reduceClipRegion (0, frame * picture.frameHeight, picture.width, picture.frameHeight);
        g.setOrigin (0, frame * picture.frameHeight);
        g.setImageResamplingQuality (juce::Graphics::highResamplingQuality);
        picture.draw (g, frame);
    }
    return image;
}
} // namespace artgen
