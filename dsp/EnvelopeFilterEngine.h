#pragma once

#include "dsp/DcBlocker.h"
#include "dsp/ExponentialCurve.h"
#include "dsp/FilterFlush.h"
#include "dsp/ModelCommon.h"
#include "dsp/ModelControls.h"
#include "dsp/SweepTaper.h"
#include <array>

// Which output of the envelope-filter circuit a model takes.
enum class EnvelopeFilterOutput
{
    lowPass,
    bandPass,
    highPass
};

// What the three envelope filters share beyond the common model base: two 10 Hz DC blockers, then
// one second-order state-variable circuit whose resonance follows C (from Range) and R (from the
// pot), with Q from a second resistance. The three models differ only in the numerator they take.
template <EnvelopeFilterOutput output>
struct EnvelopeFilterEngine
{
    using InputStage = DcBlocker;
    using History = std::array<double, 4>; // x1, x2, y1, y2

    static constexpr const SweepTaper& taper = SweepTapers::envelopeFilter;

    static float rangeCurve (float x) { return x; }
    static float qCurve (float x) { return ExponentialCurves::base16 (x); }
    static float levelCurve (float x) { return ExponentialCurves::base5445 (x); }
    // The circuit's output stage gives up to 2.5 times the input.
    static float outputLevel (float x) { return levelCurve (x) * 2.5f; }

    // The fade keeps the ramp that prepare chose for the sample rate, and it starts only at the
    // next updateCoefficients; a completed fade-out keeps every state, so a later fade-in
    // continues from it.
    static int toggleRampLength (float) { return 0; }
    static constexpr bool togglesOnParameterChange = false;
    static constexpr bool restartsAfterFadeOut = false;

    // K = 2 fs of the bilinear transform.
    using RateTerms = double;

    static RateTerms rateTerms (float sampleRate) noexcept { return (double) (2.0f * sampleRate); }

    struct Coefficients
    {
        double n0, n1, n2, a1, a2, invA0;

        float filter (History& s, double x0, float gain) const noexcept
        {
            double y = FilterFlush::flush ((n0 * x0 + n1 * s[0] + n2 * s[1] - a2 * s[3] - a1 * s[2]) * invA0);
            s[1] = s[0];
            s[0] = x0;
            s[3] = s[2];
            s[2] = y;
            y = FilterFlush::settle (y, s);
            return (float) y * gain;
        }
    };

    // What a frame's design takes from the smoothed Q and Range and the rate, with the products
    // that involve nothing else formed ahead (in the same order, so with the same roundings).
    struct Knobs
    {
        double k, k2, rq, kp, kp2, c2, ac, g;
    };

    static Knobs knobs (const ModelControls::Frame& f, bool, double k) noexcept
    {
        Knobs n;
        n.k = k;
        n.k2 = k * k;
        n.rq = (double) f.q * 150000.0 + 12000.0;
        n.kp = n.rq * 22000.0 + 1.034e8;
        n.kp2 = 2.0 * n.kp;
        const double c = (double) (1.0f - f.range) * 2.935e-9 + 1.065e-9;
        // The squares are formed first and then multiplied in, left to right.
        n.c2 = c * c;
        n.ac = 2.068e8 * c;
        if constexpr (output == EnvelopeFilterOutput::lowPass)
            n.g = 44000.0 * n.rq;
        else if constexpr (output == EnvelopeFilterOutput::bandPass)
            n.g = 44000.0 * c * n.rq;
        else
            n.g = 44000.0 * n.c2 * n.rq;
        return n;
    }

    // H(s) = N(s) / (Kp + 2.068e8 C R s + C^2 R^2 Kp s^2) through the bilinear transform.
    static Coefficients design (float pot, const Knobs& n) noexcept
    {
        const double r = (1.0 - (double) pot) * 182500.0 + 37500.0;
        const double r2 = r * r;
        const double a = n.ac * r * n.k;
        const double p = n.c2 * r2 * n.kp * n.k2;

        Coefficients d;
        d.invA0 = 1.0 / (n.kp + a + p);
        d.a1 = n.kp2 - 2.0 * p;
        d.a2 = n.kp - a + p;

        if constexpr (output == EnvelopeFilterOutput::lowPass)
        {
            d.n0 = n.g;
            d.n1 = 2.0 * n.g;
            d.n2 = n.g;
        }
        else if constexpr (output == EnvelopeFilterOutput::bandPass)
        {
            const double g = n.g * r * n.k;
            d.n0 = -g;
            d.n1 = 0.0;
            d.n2 = g;
        }
        else
        {
            const double g = n.g * r2 * n.k2;
            d.n0 = g;
            d.n1 = -2.0 * g;
            d.n2 = g;
        }
        return d;
    }
};
