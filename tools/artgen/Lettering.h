#pragma once

#include <juce_graphics/juce_graphics.h>

namespace artgen
{
/** Text drawn as outlines from the font file we ship, so the pictures never depend on the
    fonts of the machine that runs the generator. Sizes are cap heights in pixels. */
class Lettering
{
public:
    explicit Lettering (const juce::File& fontFile);

    bool isValid() const { return typeface != nullptr; }

    /** The outline of one line of text, left end of the baseline at (0, 0). tracking adds
        space between letters, in pixels. */
    juce::Path line (const juce::String& text, float capHeight, float tracking = 0.0f) const;

    /** The outline placed with its centre at cx and its baseline at baseline. */
    juce::Path centred (const juce::String& text, float cx, float baseline, float capHeight,
                        float tracking = 0.0f) const;

    /** The outline placed with its left end at x and its baseline at baseline. */
    juce::Path leftAligned (const juce::String& text, float x, float baseline, float capHeight,
                            float tracking = 0.0f) const;

    float width (const juce::String& text, float capHeight, float tracking = 0.0f) const;

private:
    juce::Typeface::Ptr typeface;
    float capHeightPerFontHeight = 0.63f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Lettering)
};
} // namespace artgen
