#pragma once

// Where a shown alert's message lands, as the screen draws it: its text must keep below the icon
// and above the buttons, in a readable font, and lose nothing unless even the smallest font cannot
// hold it. Shared by the kit's and the editor's tests, which show every message the product has.

#include "kit/VelmorAlertComponent.h"
#include "kit/VelmorDialogPictures.h"
#include "kit/VelmorTextFit.h"

#include <gtest/gtest.h>

namespace AlertTextCheck
{
// The smallest font a message may be set in, and the panel's opaque columns.
constexpr float readableFontHeight = 12.0f;
constexpr int panelLeft = 7, panelRight = 318;
// the icon overlays are drawn this much below their own layout
constexpr int iconOffset = 12;

// The rows and columns of an image in which something is drawn (alpha above a faint edge).
inline juce::Rectangle<int> inkOf (const juce::Image& image)
{
    int left = image.getWidth(), right = -1, top = image.getHeight(), bottom = -1;
    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() > 0x20)
            {
                left = juce::jmin (left, x);
                right = juce::jmax (right, x);
                top = juce::jmin (top, y);
                bottom = juce::jmax (bottom, y);
            }
    return right < 0 ? juce::Rectangle<int>() : juce::Rectangle<int>::leftTopRightBottom (left, top, right + 1, bottom + 1);
}

// Checks the shown alert's message; what describes the case in failures.
inline void expectMessageBetweenIconAndButtons (VelmorAlertComponent& alert, const juce::String& what)
{
    SCOPED_TRACE (what.toStdString());
    ASSERT_TRUE (alert.isVisible());
    auto& label = alert.getTitleLabel();
    auto* wrapped = dynamic_cast<VelmorWrappedLabel*> (&label);
    ASSERT_NE (wrapped, nullptr);

    // the label alone, drawn as in the window: only the text leaves ink
    const auto ink = inkOf (label.createComponentSnapshot (label.getLocalBounds(), false, 1.0f)) + label.getPosition();
    const auto iconBottom = inkOf (getAlertIconImage (alert.getIconType())).getBottom() + iconOffset;
    auto& ok = alert.getOkButton();
    const auto buttonsTop = ok.getY() + inkOf (getDialogButtonImage (1).getClippedImage ({ 0, 0, 132, 51 })).getY();

    const auto shown = wrapped->getShownText();
    ASSERT_FALSE (ink.isEmpty()) << "no text drawn";
    EXPECT_GE (ink.getY(), iconBottom) << "the text runs into the icon:\n" << shown;
    EXPECT_LE (ink.getBottom(), buttonsTop) << "the text runs into the buttons:\n" << shown;
    EXPECT_GE (ink.getX(), panelLeft) << shown;
    EXPECT_LE (ink.getRight(), panelRight) << shown;

    const auto font = wrapped->getShownFont();
    EXPECT_GE (font.getHeight(), readableFontHeight) << shown;
    // nothing left out, other than in the smallest font
    const auto whole = shown.replace ("\n", " ").removeCharacters (" ") == alert.getMessage().removeCharacters (" \n");
    if (! whole)
    {
        EXPECT_EQ (font.getHeight(), readableFontHeight) << "shortened before the font was at its smallest:\n" << shown;
    }
}
} // namespace AlertTextCheck
