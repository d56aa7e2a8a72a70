// Every compiled-in picture decodes to the size and frame count the editor and the dialogs lay
// out, and the frames of a filmstrip are all different pictures.

#include "QT2914Pictures.h"

#include <gtest/gtest.h>
#include <juce_gui_basics/juce_gui_basics.h>

#include <set>

namespace
{
struct Picture
{
    const char* name;
    const char* data;
    int size;
    int width;
    int height;
    int frames;
};

#define QT2914_PICTURE(file, w, h, n) \
    Picture { #file ".png", QT2914Pictures::file##_png, QT2914Pictures::file##_pngSize, w, h, n }

const Picture pictures[] = {
    QT2914_PICTURE (background, 325, 454, 1),
    QT2914_PICTURE (button_file, 61, 58, 2),
    QT2914_PICTURE (button_prev, 30, 56, 2),
    QT2914_PICTURE (button_next, 31, 56, 2),
    QT2914_PICTURE (switch_ab, 62, 46, 2),
    QT2914_PICTURE (button_copy_ab, 76, 56, 2),
    QT2914_PICTURE (button_copy_ba, 76, 56, 2),
    QT2914_PICTURE (footswitch, 102, 408, 4),
    QT2914_PICTURE (key_sweep, 54, 44, 2),
    QT2914_PICTURE (key_link, 54, 44, 2),
    QT2914_PICTURE (knob_large, 90, 9191, 101),
    QT2914_PICTURE (knob_medium, 60, 6060, 101),
    QT2914_PICTURE (knob_small, 39, 3939, 101),
    QT2914_PICTURE (knob_type, 140, 600, 6),
    QT2914_PICTURE (dialog_panel, 325, 454, 1),
    QT2914_PICTURE (browser_panel, 325, 454, 1),
    QT2914_PICTURE (title_save_as, 325, 454, 1),
    QT2914_PICTURE (title_load, 325, 454, 1),
    QT2914_PICTURE (alert_warning, 325, 454, 1),
    QT2914_PICTURE (alert_success, 325, 454, 1),
    QT2914_PICTURE (alert_error, 325, 454, 1),
    QT2914_PICTURE (dialog_ok, 132, 102, 2),
    QT2914_PICTURE (dialog_cancel, 132, 102, 2),
    QT2914_PICTURE (dialog_save, 132, 102, 2),
    QT2914_PICTURE (dialog_new_folder, 132, 102, 2),
    QT2914_PICTURE (dialog_download, 132, 102, 2),
    QT2914_PICTURE (dialog_overwrite, 132, 102, 2),
    QT2914_PICTURE (about, 325, 454, 1),
};

#undef QT2914_PICTURE

const Picture& named (const char* name)
{
    for (const auto& p : pictures)
        if (juce::String (p.name) == name)
            return p;

    jassertfalse;
    return pictures[0];
}

juce::Image decode (const Picture& p)
{
    return juce::ImageFileFormat::loadFrom (p.data, (size_t) p.size);
}

// The pixels of one frame, row by row, as 32-bit ARGB.
std::vector<juce::uint32> pixelsOf (const juce::Image& image, juce::Rectangle<int> area)
{
    std::vector<juce::uint32> pixels;
    pixels.reserve ((size_t) area.getWidth() * (size_t) area.getHeight());
    const juce::Image::BitmapData data (image, juce::Image::BitmapData::readOnly);

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            pixels.push_back (data.getPixelColour (x, y).getARGB());

    return pixels;
}
} // namespace

TEST (Pictures, EveryPictureDecodesToItsLayoutSize)
{
    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.name);
        const auto image = decode (p);
        ASSERT_TRUE (image.isValid());
        EXPECT_EQ (image.getWidth(), p.width);
        EXPECT_EQ (image.getHeight(), p.height);
        // whole frames only: nothing is cut off at the bottom
        EXPECT_EQ (image.getHeight() % p.frames, 0);
    }
}

TEST (Pictures, FramesOfEveryFilmstripDifferAndNoneIsBlank)
{
    for (const auto& p : pictures)
    {
        SCOPED_TRACE (p.name);
        const auto image = decode (p);
        ASSERT_TRUE (image.isValid());
        const auto frameHeight = image.getHeight() / p.frames;

        std::set<std::vector<juce::uint32>> distinct;
        for (int k = 0; k < p.frames; ++k)
        {
            auto pixels = pixelsOf (image, { 0, k * frameHeight, image.getWidth(), frameHeight });

            const auto drawn = std::count_if (pixels.begin(), pixels.end(),
                                              [] (juce::uint32 c) { return (c >> 24) != 0; });
            EXPECT_GT (drawn, 0) << "frame " << k << " is empty";

            EXPECT_TRUE (distinct.insert (std::move (pixels)).second) << "frame " << k << " repeats an earlier frame";
        }
    }
}

TEST (Pictures, LookAlikePicturesAreDifferent)
{
    auto differ = [] (const Picture& a, const Picture& b)
    {
        const auto x = decode (a), y = decode (b);
        return pixelsOf (x, x.getBounds()) != pixelsOf (y, y.getBounds());
    };

    EXPECT_TRUE (differ (named ("button_copy_ab.png"), named ("button_copy_ba.png")));
    EXPECT_TRUE (differ (named ("key_sweep.png"), named ("key_link.png")));
    EXPECT_TRUE (differ (named ("alert_warning.png"), named ("alert_success.png")));
    EXPECT_TRUE (differ (named ("alert_success.png"), named ("alert_error.png")));
    EXPECT_TRUE (differ (named ("title_save_as.png"), named ("title_load.png")));
    EXPECT_TRUE (differ (named ("background.png"), named ("about.png")));
}
