/*
 * Turns text into filled outlines from one typeface loaded from a file, sized by cap height. The
 * constructor measures the face's ratio of cap height to font height once; centred, leftAligned
 * and width all start from the outline that line builds at the origin. If loading fails, the
 * typeface stays null and every call yields an empty path or zero width.
 */
#include "tools/artgen/Lettering.h"

namespace artgen
{
Lettering::Lettering (const juce::File& fontFile)
{
    juce::MemoryBlock data;
    if (! fontFile.loadFileAsData (data) || data.isEmpty())
        return;

    typeface = juce::Typeface::createSystemTypefaceFor (data.getData(), data.getSize());
    if (typeface == nullptr)
        return;

    // measure the cap height of this face once, so callers can size text by what they see
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (juce::Font (typeface).withHeight (100.0f), "H", 0.0f, 0.0f);
    juce::Path outline;
    glyphs.createPath (outline);
    const auto bounds = outline.getBounds();
    // An H set 100 high with ink 70 tall gives a ratio of 0.70; an H whose ink is no more than 1
    // pixel tall keeps the 0.63 default.
    if (bounds.getHeight() > 1.0f)
        capHeightPerFontHeight = bounds.getHeight() / 100.0f;
}

juce::Path Lettering::line (const juce::String& text, float capHeight, float tracking) const
{
    juce::Path outline;
    if (typeface == nullptr || text.isEmpty())
        return outline;

    // With a ratio of 0.70, 7-pixel caps need a 10-pixel font, and 1.5 pixels of tracking becomes
    // a kerning factor of 0.15, because the factor is a fraction of font height.
    const auto fontHeight = capHeight / capHeightPerFontHeight;
    auto font = juce::Font (typeface).withHeight (fontHeight);
    if (tracking != 0.0f)
        font = font.withExtraKerningFactor (tracking / fontHeight);

    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (font, text, 0.0f, 0.0f);
    glyphs.createPath (outline);
    return outline;
}

float Lettering::width (const juce::String& text, float capHeight, float tracking) const
{
    const auto outline = line (text, capHeight, tracking);
    return outline.isEmpty() ? 0.0f : outline.getBounds().getRight();
}

juce::Path Lettering::centred (const juce::String& text, float cx, float baseline, float capHeight,
                               float tracking) const
{
    auto outline = line (text, capHeight, tracking);
    // An empty path has no bounds to centre on, so it is returned unmoved.
    if (outline.isEmpty())
        return outline;
    // centre on the ink, not on the advance widths, so trailing tracking does not shift it
    const auto bounds = outline.getBounds();
    outline.applyTransform (juce::AffineTransform::translation (cx - bounds.getCentreX(), baseline));
    return outline;
}

juce::Path Lettering::leftAligned (const juce::String& text, float x, float baseline, float capHeight,
                                   float tracking) const
{
    auto outline = line (text, capHeight, tracking);
    outline.applyTransform (juce::AffineTransform::translation (x, baseline));
    return outline;
}
} // namespace artgen
