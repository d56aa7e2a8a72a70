// The dark look-and-feel's own drawing, rendered into images.

#include "kit/LookAndFeel_VelmorJ5.h"

#include <gtest/gtest.h>

namespace
{
juce::Image canvas (int w, int h) { return juce::Image (juce::Image::ARGB, w, h, true); }

juce::uint32 argb (const juce::Image& image, int x, int y) { return image.getPixelAt (x, y).getARGB(); }

// The colour of `top` drawn over `below`, as the renderer blends it.
juce::uint32 over (juce::uint32 below, juce::uint32 top)
{
    return juce::Colour (below).overlaidWith (juce::Colour (top)).getARGB();
}

bool near (juce::uint32 a, juce::uint32 b)
{
    const juce::Colour x (a), y (b);
    return std::abs (x.getAlpha() - y.getAlpha()) <= 2 && std::abs (x.getRed() - y.getRed()) <= 2
        && std::abs (x.getGreen() - y.getGreen()) <= 2 && std::abs (x.getBlue() - y.getBlue()) <= 2;
}
} // namespace

TEST (LookAndFeelVelmorJ5, PopupMenuIsTranslucentDarkWithSoftOutline)
{
    LookAndFeel_VelmorJ5 lf;
    auto image = canvas (40, 30);
    {
        juce::Graphics g (image);
        lf.drawPopupMenuBackground (g, 40, 30);
    }

    EXPECT_TRUE (near (argb (image, 20, 15), 0xE6232323));
    for (auto p : { juce::Point<int> (0, 15), juce::Point<int> (39, 15), juce::Point<int> (20, 0), juce::Point<int> (20, 29) })
        EXPECT_TRUE (near (argb (image, p.x, p.y), over (0xE6232323, 0x73FFFFFF))) << p.toString();
}

TEST (LookAndFeelVelmorJ5, LevelMeterLightsRoundedSegments)
{
    LookAndFeel_VelmorJ5 lf;
    const int width = 354, height = 12;  // segment pitch (354 - 4) / 7 = 50, gaps of 3 pixels
    const juce::uint32 lit = 0xFFFFFFFF, clip = 0xFFFF0000, unlit = over (0xFF121011, 0x80FFFFFF);

    struct Case { float level; int litSegments; bool clipping; };
    for (auto c : { Case { 0.0f, 0, false }, Case { 0.5f, 4, false }, Case { 1.0f, 6, true } })
    {
        auto image = canvas (width, height);
        {
            juce::Graphics g (image);
            lf.drawLevelMeter (g, width, height, c.level);
        }

        for (int i = 0; i < 7; ++i)
        {
            const auto expected = i < c.litSegments ? lit : (i == 6 && c.clipping ? clip : unlit);
            EXPECT_TRUE (near (argb (image, 2 + i * 50 + 25, height / 2), expected))
                << "level " << c.level << " segment " << i;
        }

        // between two segments the dark background shows
        EXPECT_TRUE (near (argb (image, 52, height / 2), 0xFF121011));
    }
}

TEST (LookAndFeelVelmorJ5, ScrollBarDrawsOnlyItsThumbAndLightensUnderTheMouse)
{
    LookAndFeel_VelmorJ5 lf;
    juce::ScrollBar bar (true);
    bar.setLookAndFeel (&lf);

    auto image = canvas (10, 100);
    {
        juce::Graphics g (image);
        lf.drawScrollbar (g, bar, 0, 0, 10, 100, true, 20, 30, false, false);
    }
    EXPECT_EQ (argb (image, 5, 35), 0xFF353535u);
    EXPECT_EQ (image.getPixelAt (5, 10).getAlpha(), 0);  // track left unpainted
    EXPECT_EQ (image.getPixelAt (5, 60).getAlpha(), 0);

    auto hovered = canvas (10, 100);
    {
        juce::Graphics g (hovered);
        lf.drawScrollbar (g, bar, 0, 0, 10, 100, true, 20, 30, true, false);
    }
    EXPECT_GT (hovered.getPixelAt (5, 35).getBrightness(), image.getPixelAt (5, 35).getBrightness());

    auto empty = canvas (10, 100);
    {
        juce::Graphics g (empty);
        lf.drawScrollbar (g, bar, 0, 0, 10, 100, true, 20, 0, true, true);
    }
    EXPECT_EQ (empty.getPixelAt (5, 25).getAlpha(), 0);

    bar.setLookAndFeel (nullptr);
}

TEST (LookAndFeelVelmorJ5, ToggleButtonTickBoxKeepsItsOutlineWhenDisabled)
{
    LookAndFeel_VelmorJ5 lf;
    juce::ToggleButton toggle ("Overwrite");
    toggle.setLookAndFeel (&lf);
    toggle.setBounds (0, 0, 120, 30);

    const auto enabled = toggle.createComponentSnapshot (toggle.getLocalBounds(), true, 1.0f);
    toggle.setEnabled (false);
    const auto disabled = toggle.createComponentSnapshot (toggle.getLocalBounds(), true, 1.0f);

    // font 15, box 16.5 wide at x 4, y 6.75: its 1-pixel outline straddles x = 4 in soft white
    const auto outline = disabled.getPixelAt (4, 15);
    EXPECT_GT (outline.getAlpha(), 0x20);
    EXPECT_LE (outline.getAlpha(), 0x75);
    EXPECT_EQ (outline.getBrightness(), 1.0f);
    EXPECT_EQ (outline.getARGB(), enabled.getPixelAt (4, 15).getARGB());

    // nothing is drawn between the box and the text, which starts at x 26
    EXPECT_EQ (disabled.getPixelAt (23, 15).getAlpha(), 0);
    EXPECT_EQ (enabled.getPixelAt (25, 15).getAlpha(), 0);

    toggle.setLookAndFeel (nullptr);
}

TEST (LookAndFeelVelmorJ5, ColourSchemeAndGoUpButton)
{
    LookAndFeel_VelmorJ5 lf;
    EXPECT_EQ (lf.findColour (juce::PopupMenu::backgroundColourId).getARGB(), 0xE6232323u);
    EXPECT_EQ (lf.findColour (juce::PopupMenu::highlightedTextColourId).getARGB(), 0xFF232323u);
    EXPECT_EQ (lf.findColour (juce::TextEditor::outlineColourId).getARGB(), 0x73FFFFFFu);
    EXPECT_EQ (lf.findColour (juce::Label::backgroundWhenEditingColourId).getARGB(), 0xFF121011u);
    EXPECT_EQ (lf.findColour (juce::ToggleButton::tickDisabledColourId).getARGB(), 0x73FFFFFFu);
    EXPECT_EQ (lf.findColour (juce::TextButton::buttonColourId).getARGB(), 0xFFAEAEAEu);
    // colours outside the scheme keep the base's values
    EXPECT_EQ (lf.findColour (juce::Label::backgroundColourId),
               juce::LookAndFeel_V3().findColour (juce::Label::backgroundColourId));

    std::unique_ptr<juce::Button> up (lf.createFileBrowserGoUpButton());
    ASSERT_NE (dynamic_cast<juce::DrawableButton*> (up.get()), nullptr);
    EXPECT_EQ (up->getName(), "up");

    auto* path = dynamic_cast<juce::DrawablePath*> (static_cast<juce::DrawableButton*> (up.get())->getNormalImage());
    ASSERT_NE (path, nullptr);
    EXPECT_EQ (path->getFill().colour.getARGB(), 0xFF121011u);
}
