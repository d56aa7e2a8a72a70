// Value/text converters of the knob kit: normalised knob values (0..1) shown as times, frequencies,
// a bipolar +-10 scale, a tenfold scale and note divisions, and the parsers that read them back.

#include "kit/VelmorKnob.h"

#include "dsp/ExponentialCurve.h"

#include <array>
#include <cmath>

namespace
{
// The 20 Hz converters never show 0.00 Hz; the floor is the single-precision 0.01 on purpose.
constexpr double hzFloor = (double) 0.01f;

// Note divisions from short to long; within a value: triplet, plain, dotted.
const std::array<const char*, 17> divisions { "1/32T", "1/32", "1/32D", "1/16T", "1/16", "1/16D",
                                              "1/8T",  "1/8",  "1/8D",  "1/4T",  "1/4",  "1/4D",
                                              "1/2T",  "1/2",  "1/2D",  "1/1",   "2/1" };

// Note divisions from long to short; within a value: dotted, plain, triplet.
const std::array<const char*, 19> divisionsReversed { "8/1",  "4/1",  "2/1",  "1/1",   "1/2D",
                                                      "1/2",  "1/2T", "1/4D", "1/4",   "1/4T",
                                                      "1/8D", "1/8",  "1/8T", "1/16D", "1/16",
                                                      "1/16T", "1/32D", "1/32", "1/32T" };

template <size_t N>
juce::String divisionText (const std::array<const char*, N>& table, double scaled)
{
    // roundToInt sends an exact half to the even neighbour
    const auto index = juce::roundToInt (scaled);
    return juce::isPositiveAndBelow (index, (int) N) ? juce::String (table[(size_t) index])
                                                     : juce::String();
}

juce::String twoDecimals (double value, const char* suffix)
{
    return juce::String (value, 2) + suffix;
}

// Inverse of curveExp81 for a parser. Below the bottom of the curve the logarithm has no value;
// that text reads as the bottom of the scale.
double logScaleFromText (double x)
{
    return 80.0 * x + 1.0 > 0.0 ? VelmorKnob::curveLog81 (x) : 0.0;
}
} // namespace

double VelmorKnob::curveExp5445 (double x) { return ExponentialCurves::base5445 (x); }
double VelmorKnob::curveExp9 (double x)    { return (std::pow (9.0, x) - 1.0) * 0.125; }
double VelmorKnob::curveExp81 (double x)   { return (std::pow (81.0, x) - 1.0) * 0.0125; }
double VelmorKnob::curveLog81 (double x)   { return std::log (80.0 * x + 1.0) / std::log (81.0); }

juce::String VelmorKnob::msExp2000ToText (double value)
{
    // whole milliseconds, truncated toward zero
    return juce::String ((int) (curveExp9 (value) * 2000.0)) + " ms";
}

juce::String VelmorKnob::msLinear10ToText (double value)
{
    return twoDecimals (value * 10.0, " ms");
}

juce::String VelmorKnob::hzExp20ToText (double value)
{
    return twoDecimals (juce::jmax (hzFloor, curveExp5445 (value) * 20.0), " Hz");
}

juce::String VelmorKnob::hzSteep20ToText (double value)
{
    return twoDecimals (juce::jmax (hzFloor, curveExp81 (value) * 20.0), " Hz");
}

juce::String VelmorKnob::hz1000To20000ToText (double value)
{
    return twoDecimals (curveExp81 (value) * 19000.0 + 1000.0, " Hz");
}

juce::String VelmorKnob::hz5To1000ToText (double value)
{
    return twoDecimals (curveExp81 (value) * 995.0 + 5.0, " Hz");
}

juce::String VelmorKnob::bipolar10ToText (double value)
{
    return twoDecimals (value * 20.0 - 10.0, "");
}

juce::String VelmorKnob::tenfoldToText (double value)
{
    return juce::String (value * 10.0);
}

juce::String VelmorKnob::divisionToText (double value)
{
    return divisionText (divisions, value * 16.0);
}

juce::String VelmorKnob::divisionReversedToText (double value)
{
    return divisionText (divisionsReversed, value * 18.0);
}

double VelmorKnob::readNumber (const juce::String& text) const
{
    auto t = text.trimStart();
    const auto suffix = getTextValueSuffix();

    if (suffix.isNotEmpty() && t.endsWith (suffix))
        t = t.dropLastCharacters (suffix.length());

    while (t.startsWithChar ('+'))
        t = t.substring (1).trimStart();

    return t.initialSectionContainingOnly ("0123456789.,-").getDoubleValue();
}

double VelmorKnob::bipolar10FromText (const juce::String& text)
{
    return (readNumber (text) + 10.0) / 20.0;
}

double VelmorKnob::hz1000To20000FromText (const juce::String& text)
{
    return logScaleFromText ((readNumber (text) - 1000.0) / 19000.0);
}

double VelmorKnob::hz5To1000FromText (const juce::String& text)
{
    return logScaleFromText ((readNumber (text) - 5.0) / 995.0);
}

double VelmorKnob::tenfoldFromText (const juce::String& text)
{
    return readNumber (text) * 0.1;
}
