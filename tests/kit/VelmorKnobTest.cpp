// The knob's frame selection, read back from snapshots over synthetic one-colour-per-frame strips.

#include "kit/VelmorKnob.h"
#include "tests/kit/SyntheticStrip.h"

#include <gtest/gtest.h>

namespace
{
struct KnobCase
{
    const char* name;
    double value;
    int frame;
};

int frameAt (VelmorKnob& knob, int frames, double value)
{
    knob.setValue (value, juce::dontSendNotification);
    return kittest::frameShown (knob, frames).frame;
}
} // namespace

TEST (VelmorKnob, ContinuousKnobShowsRoundedFrameOf101)
{
    // A 60 x 6060 strip of 101 frames of 60 x 60, as the medium knobs use.
    VelmorKnob knob ("rangeKnob_");
    knob.setFilmstrip (kittest::makeStrip (60, 60, 101), 101);
    knob.setBounds (0, 0, 60, 60);

    const KnobCase cases[] = {
        { "lowest value, frame 0", 0.0, 0 },
        { "highest value, frame 100", 1.0, 100 },
        { "middle", 0.5, 50 },
        { "12.5 goes to the even 12", 0.125, 12 },
        { "37.5 goes to the even 38", 0.375, 38 },
        { "just above a half", 0.12501, 13 },
        { "one frame step", 0.01, 1 },
        { "last step", 0.99, 99 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (frameAt (knob, 101, c.value), c.frame);
        EXPECT_EQ (knob.getCurrentFrame(), c.frame);
    }
}

TEST (VelmorKnob, TypeKnobShowsOneFramePerType)
{
    // The filter-type knob: 140 x 600, six frames of 140 x 100, range 0 to 1 in steps of 0.2.
    VelmorKnob knob ("filterTypeKnob_");
    knob.setRange (0.0, 1.0, 0.2);
    knob.setFilmstrip (kittest::makeStrip (140, 100, 6), 6);
    knob.setBounds (0, 0, 140, 100);

    const KnobCase cases[] = {
        { "CB", 0.0, 0 }, { "AX", 0.2, 1 }, { "VG", 0.4, 2 },
        { "MuLP", 0.6, 3 }, { "MuBP", 0.8, 4 }, { "MuHP", 1.0, 5 },
        { "a drag between steps snaps to the nearer type", 0.55, 3 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ (frameAt (knob, 6, c.value), c.frame);
    }
}

TEST (VelmorKnob, ExactHalfOfASixFrameStripGoesToTheEvenFrame)
{
    VelmorKnob knob ("x");
    knob.setFilmstrip (kittest::makeStrip (20, 20, 6), 6);
    knob.setBounds (0, 0, 20, 20);

    EXPECT_EQ (frameAt (knob, 6, 0.5), 2);  // 2.5
    EXPECT_EQ (frameAt (knob, 6, 0.1), 0);  // 0.5
    EXPECT_EQ (frameAt (knob, 6, 0.7), 4);  // 3.5
}

TEST (VelmorKnob, ConstructorGivesANormalisedRotaryKnobWithoutTextBox)
{
    VelmorKnob knob ("pedalPosKnob_");
    EXPECT_EQ (knob.getName(), "pedalPosKnob_");
    EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
    EXPECT_EQ (knob.getTextBoxPosition(), juce::Slider::NoTextBox);
    EXPECT_EQ (knob.getMinimum(), 0.0);
    EXPECT_EQ (knob.getMaximum(), 1.0);
    EXPECT_EQ (knob.getInterval(), 0.00001);
    EXPECT_FALSE (knob.isDoubleClickReturnEnabled());
}

TEST (VelmorKnob, StretchesTheFrameAndNeverShowsSpareRows)
{
    // 39 x 39 frames with four spare white rows: the last frame's last row is not white
    VelmorKnob knob ("envAmountKnob_");
    knob.setFilmstrip (kittest::makeStrip (39, 39, 101, 4), 101);
    knob.setBounds (0, 0, 39, 39);
    knob.setValue (1.0, juce::dontSendNotification);
    EXPECT_EQ (kittest::frameShownAt (knob, 101, { 38, 38 }).frame, 100);
    EXPECT_FALSE (kittest::frameShownAt (knob, 101, { 20, 38 }).white);

    // drawn into a widget twice the frame's size, the frame covers all of it
    knob.setBounds (0, 0, 78, 78);
    EXPECT_EQ (kittest::frameShownAt (knob, 101, { 0, 0 }).frame, 100);
    EXPECT_EQ (kittest::frameShownAt (knob, 101, { 75, 75 }).frame, 100);
}

TEST (VelmorKnob, BadStripsDrawNothingOrOneFrameAndNeverCrash)
{
    VelmorKnob knob ("x");
    knob.setBounds (0, 0, 20, 20);
    knob.setValue (0.7, juce::dontSendNotification);

    // no picture: nothing drawn, but the knob still takes values
    EXPECT_EQ (kittest::frameShown (knob, 4).frame, -1);
    EXPECT_EQ (knob.getCurrentFrame(), -1);

    // a single frame shows at every value
    knob.setFilmstrip (kittest::makeStrip (20, 20, 1), 1);
    EXPECT_EQ (frameAt (knob, 1, 1.0), 0);
    EXPECT_EQ (frameAt (knob, 1, 0.3), 0);

    // a count of zero or less counts as one frame: the whole picture, no division by zero
    knob.setFilmstrip (kittest::makeStrip (20, 20, 1), 0);
    EXPECT_EQ (frameAt (knob, 1, 0.9), 0);
    knob.setFilmstrip (kittest::makeStrip (20, 20, 1), -3);
    EXPECT_EQ (frameAt (knob, 1, 0.9), 0);

    // a strip shorter than its frame count has empty frames: nothing drawn
    knob.setFilmstrip (kittest::makeStrip (20, 1, 50), 101);
    EXPECT_EQ (frameAt (knob, 101, 0.5), -1);

    // a null picture stops drawing; a valid one restores it
    knob.setFilmstrip (kittest::makeStrip (20, 20, 4), 4);
    knob.setFilmstrip ({}, 4);
    EXPECT_EQ (frameAt (knob, 4, 1.0), -1);
    knob.setFilmstrip (kittest::makeStrip (20, 20, 4), 4);
    EXPECT_EQ (frameAt (knob, 4, 1.0), 3);

    // the slider's own range handling stays in charge of the value
    knob.setValue (5.0, juce::dontSendNotification);
    EXPECT_EQ (knob.getValue(), 1.0);
    EXPECT_EQ (kittest::frameShown (knob, 4).frame, 3);
}
