#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

// The kit's rotary control: a juce::Slider with a normalised value that paints one frame of a
// vertical filmstrip, frame round(proportion x (frames - 1)), and nothing else.
//
// It also carries the kit's value/text converters for knobs that show or accept text (in the
// form of getTextFromValue / getValueFromText); they live in VelmorKnobConverters.cpp.
class VelmorKnob : public juce::Slider
{
public:
    explicit VelmorKnob (const juce::String& name);
    ~VelmorKnob() override;

    // Shares the caller's pixel data. A null picture draws nothing (the frame sizes stay); a
    // frame count below 1 counts as one frame.
    void setFilmstrip (juce::Image newImage, int numFramesInStrip);

    // The frame the knob shows for its current value, or -1 when it has no picture.
    int getCurrentFrame() const;

    // Curves over 0..1, each mapping 0 to 0 and 1 to 1.
    static double curveExp5445 (double x);
    static double curveExp9 (double x);
    static double curveExp81 (double x);
    static double curveLog81 (double x);

    // Value (0..1) to text. They do not touch the knob.
    juce::String msExp2000ToText (double value);
    juce::String msLinear10ToText (double value);
    juce::String hzExp20ToText (double value);
    juce::String hzSteep20ToText (double value);
    juce::String hz1000To20000ToText (double value);
    juce::String hz5To1000ToText (double value);
    juce::String bipolar10ToText (double value);
    juce::String tenfoldToText (double value);
    juce::String divisionToText (double value);
    juce::String divisionReversedToText (double value);

    // Text to value (not clamped: the slider limits it to its range). They drop the knob's own
    // text suffix.
    double bipolar10FromText (const juce::String& text);
    double hz1000To20000FromText (const juce::String& text);
    double hz5To1000FromText (const juce::String& text);
    double tenfoldFromText (const juce::String& text);

    void paint (juce::Graphics&) override;

private:
    double readNumber (const juce::String& text) const;

    juce::Image image;
    int numFrames = 0;
    int frameWidth = 0;
    int frameHeight = 0;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VelmorKnob)
};
