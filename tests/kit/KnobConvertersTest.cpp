// The knob kit's value/text converters and parsers.

#include "kit/VelmorKnob.h"

#include <gtest/gtest.h>

namespace
{
using ToText = juce::String (VelmorKnob::*) (double);

struct TextCase
{
    const char* name;
    ToText convert;
    double value;
    const char* text;
};
} // namespace

TEST (KnobConverters, CurvesRunFromZeroToOne)
{
    for (auto curve : { &VelmorKnob::curveExp5445, &VelmorKnob::curveExp9,
                        &VelmorKnob::curveExp81, &VelmorKnob::curveLog81 })
    {
        EXPECT_NEAR (curve (0.0), 0.0, 1e-12);
        EXPECT_NEAR (curve (1.0), 1.0, 1e-12);
    }

    // the logarithmic curve undoes the steep one
    for (double x : { 0.1, 0.33, 0.5, 0.9 })
        EXPECT_NEAR (VelmorKnob::curveLog81 (VelmorKnob::curveExp81 (x)), x, 1e-12);
}

TEST (KnobConverters, ValuesToText)
{
    const TextCase cases[] = {
        { "ms exp 0", &VelmorKnob::msExp2000ToText, 0.0, "0 ms" },
        { "ms exp 0.5", &VelmorKnob::msExp2000ToText, 0.5, "500 ms" },
        { "ms exp 1", &VelmorKnob::msExp2000ToText, 1.0, "2000 ms" },
        { "ms linear 0", &VelmorKnob::msLinear10ToText, 0.0, "0.00 ms" },
        { "ms linear 0.5", &VelmorKnob::msLinear10ToText, 0.5, "5.00 ms" },
        { "ms linear 1", &VelmorKnob::msLinear10ToText, 1.0, "10.00 ms" },
        { "hz exp20 floor", &VelmorKnob::hzExp20ToText, 0.0, "0.01 Hz" },
        { "hz exp20 0.5", &VelmorKnob::hzExp20ToText, 0.5, "6.00 Hz" },
        { "hz exp20 1", &VelmorKnob::hzExp20ToText, 1.0, "20.00 Hz" },
        { "hz steep floor, never 0.00", &VelmorKnob::hzSteep20ToText, 0.0, "0.01 Hz" },
        { "hz steep 0.5", &VelmorKnob::hzSteep20ToText, 0.5, "2.00 Hz" },
        { "hz steep 1", &VelmorKnob::hzSteep20ToText, 1.0, "20.00 Hz" },
        { "1k-20k 0", &VelmorKnob::hz1000To20000ToText, 0.0, "1000.00 Hz" },
        { "1k-20k 0.5", &VelmorKnob::hz1000To20000ToText, 0.5, "2900.00 Hz" },
        { "1k-20k 1", &VelmorKnob::hz1000To20000ToText, 1.0, "20000.00 Hz" },
        { "5-1k 0", &VelmorKnob::hz5To1000ToText, 0.0, "5.00 Hz" },
        { "5-1k 0.5", &VelmorKnob::hz5To1000ToText, 0.5, "104.50 Hz" },
        { "5-1k 1", &VelmorKnob::hz5To1000ToText, 1.0, "1000.00 Hz" },
        { "bipolar 0", &VelmorKnob::bipolar10ToText, 0.0, "-10.00" },
        { "bipolar 0.5", &VelmorKnob::bipolar10ToText, 0.5, "0.00" },
        { "bipolar 1", &VelmorKnob::bipolar10ToText, 1.0, "10.00" },
        { "tenfold", &VelmorKnob::tenfoldToText, 0.25, "2.5" },
        { "division 0", &VelmorKnob::divisionToText, 0.0, "1/32T" },
        { "division half rounds to even 0", &VelmorKnob::divisionToText, 0.03125, "1/32T" },
        { "division 1.5 rounds to even 2", &VelmorKnob::divisionToText, 0.09375, "1/32D" },
        { "division 0.5", &VelmorKnob::divisionToText, 0.5, "1/8D" },
        { "division 1", &VelmorKnob::divisionToText, 1.0, "2/1" },
        { "division out of table", &VelmorKnob::divisionToText, 1.1, "" },
        { "division below table", &VelmorKnob::divisionToText, -0.1, "" },
        { "reversed 0", &VelmorKnob::divisionReversedToText, 0.0, "8/1" },
        { "reversed 0.5", &VelmorKnob::divisionReversedToText, 0.5, "1/4T" },
        { "reversed 1", &VelmorKnob::divisionReversedToText, 1.0, "1/32T" },
        { "reversed out of table", &VelmorKnob::divisionReversedToText, 1.1, "" },
    };

    VelmorKnob knob ("x");
    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        EXPECT_EQ ((knob.*c.convert) (c.value), juce::String (c.text));
    }
}

TEST (KnobConverters, DivisionTablesInFull)
{
    VelmorKnob knob ("x");
    const char* ascending[] = { "1/32T", "1/32", "1/32D", "1/16T", "1/16", "1/16D", "1/8T", "1/8",
                                "1/8D", "1/4T", "1/4", "1/4D", "1/2T", "1/2", "1/2D", "1/1", "2/1" };
    for (int i = 0; i < 17; ++i)
        EXPECT_EQ (knob.divisionToText (i / 16.0), juce::String (ascending[i])) << i;

    const char* descending[] = { "8/1", "4/1", "2/1", "1/1", "1/2D", "1/2", "1/2T", "1/4D", "1/4",
                                 "1/4T", "1/8D", "1/8", "1/8T", "1/16D", "1/16", "1/16T", "1/32D",
                                 "1/32", "1/32T" };
    for (int i = 0; i < 19; ++i)
        EXPECT_EQ (knob.divisionReversedToText (i / 18.0), juce::String (descending[i])) << i;
}

TEST (KnobConverters, MillisecondsTruncateTowardZero)
{
    VelmorKnob knob ("x");
    // the value whose curve gives 1999.9 ms
    const auto x = std::log (1999.9 / 2000.0 / 0.125 + 1.0) / std::log (9.0);
    EXPECT_EQ (knob.msExp2000ToText (x), "1999 ms");
}

TEST (KnobConverters, TextToValues)
{
    VelmorKnob knob ("x");

    EXPECT_NEAR (knob.hz1000To20000FromText ("2900.00 Hz"), 0.5, 1e-12);
    EXPECT_NEAR (knob.hz1000To20000FromText ("2900"), 0.5, 1e-12);
    EXPECT_NEAR (knob.hz5To1000FromText ("104.5"), 0.5, 1e-12);
    EXPECT_NEAR (knob.bipolar10FromText ("+ 5"), 0.75, 1e-12);
    EXPECT_NEAR (knob.bipolar10FromText ("  -10.00"), 0.0, 1e-12);
    EXPECT_NEAR (knob.bipolar10FromText ("++  2.5"), 0.625, 1e-12);
    EXPECT_NEAR (knob.tenfoldFromText ("7"), 0.7, 1e-12);
    EXPECT_NEAR (knob.tenfoldFromText ("abc"), 0.0, 1e-12);
    EXPECT_NEAR (knob.bipolar10FromText (""), 0.5, 1e-12);

    // the knob's own suffix is dropped before the number is read
    knob.setTextValueSuffix ("dB");
    EXPECT_NEAR (knob.bipolar10FromText ("5dB"), 0.75, 1e-12);

    // results are not clamped: the slider limits them
    EXPECT_NEAR (knob.bipolar10FromText ("30"), 2.0, 1e-12);

    // every text converter reads back through its parser
    for (double x : { 0.0, 0.2, 0.5, 0.8, 1.0 })
    {
        EXPECT_NEAR (knob.hz1000To20000FromText (knob.hz1000To20000ToText (x)), x, 1e-5);
        EXPECT_NEAR (knob.hz5To1000FromText (knob.hz5To1000ToText (x)), x, 1e-4);
        EXPECT_NEAR (knob.bipolar10FromText (knob.bipolar10ToText (x)), x, 1e-12);
        EXPECT_NEAR (knob.tenfoldFromText (knob.tenfoldToText (x)), x, 1e-12);
    }
}

TEST (KnobConverters, FrequenciesBelowTheScaleReadAsTheBottom)
{
    // at or below 762.5 Hz (and -7.4375 Hz) the logarithm has no value: the bottom, not NaN
    VelmorKnob knob ("x");
    for (const char* text : { "762.5", "100", "-50000" })
    {
        const auto v = knob.hz1000To20000FromText (text);
        EXPECT_TRUE (std::isfinite (v)) << text;
        EXPECT_EQ (v, 0.0) << text;
    }
    EXPECT_EQ (knob.hz5To1000FromText ("-7.4375"), 0.0);
    EXPECT_EQ (knob.hz5To1000FromText ("-100"), 0.0);
    EXPECT_TRUE (std::isfinite (knob.hz5To1000FromText ("-7.4")));
}
