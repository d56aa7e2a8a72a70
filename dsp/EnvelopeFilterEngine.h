#pragma once

#include "dsp/ChannelPair.h"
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
    // x1, x2, y1, y2 of one channel, or of two side by side.
    template <typename Real>
    using HistoryOf = std::array<Real, 4>;
    using History = HistoryOf<double>;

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

    // One channel's difference equation, or two channels' side by side.
    template <typename Real>
    struct CoefficientsOf
    {
        Real n0, n1, n2, a1, a2, invA0;

        // Each coefficient through f: a lane taken out of a pair, or one spread over both.
        template <typename F>
        auto map (F&& f) const noexcept -> CoefficientsOf<decltype (f (n0))>
        {
            return { f (n0), f (n1), f (n2), f (a1), f (a2), f (invA0) };
        }

        // One frame: the input x0 in, the output out, the history moved on.
        Real filter (HistoryOf<Real>& s, Real x0) const noexcept
        {
            const Real y = FilterFlush::flush ((n0 * x0 + n1 * s[0] + n2 * s[1] - a2 * s[3] - a1 * s[2]) * invA0);
            s[1] = s[0];
            s[0] = x0;
            s[3] = s[2];
            s[2] = y;
            return FilterFlush::settle (y, s);
        }
    };

    using Coefficients = CoefficientsOf<double>;

    // What a frame's design takes from the smoothed Q and Range and the rate, with the products
    // that involve nothing else formed ahead (in the same order, so with the same roundings), held
    // for one channel (Real = double) or two.
    template <typename Real>
    struct KnobsOf
    {
        Real k, k2, kp, kp2, c2, ac, g;
    };

    template <typename Real>
    static KnobsOf<Real> knobs (float range, float q, bool, double k) noexcept
    {
        const double rq = (double) q * 150000.0 + 12000.0;
        const double kp = rq * 22000.0 + 1.034e8;
        const double c = (double) (1.0f - range) * 2.935e-9 + 1.065e-9;
        // The squares are formed first and then multiplied in, left to right.
        const double c2 = c * c;
        double g;
        if constexpr (output == EnvelopeFilterOutput::lowPass)
            g = 44000.0 * rq;
        else if constexpr (output == EnvelopeFilterOutput::bandPass)
            g = 44000.0 * c * rq;
        else
            g = 44000.0 * c2 * rq;

        using ChannelPair::all;
        return { all<Real> (k), all<Real> (k * k), all<Real> (kp), all<Real> (2.0 * kp), all<Real> (c2), all<Real> (2.068e8 * c), all<Real> (g) };
    }

    // H(s) = N(s) / (Kp + 2.068e8 C R s + C^2 R^2 Kp s^2) through the bilinear transform; pot is
    // one channel's float, or a pair of them.
    template <typename Pot>
    static CoefficientsOf<ChannelPair::Wide<Pot>> design (Pot pot, const KnobsOf<ChannelPair::Wide<Pot>>& n) noexcept
    {
        using Real = ChannelPair::Wide<Pot>;
        const auto r = (1.0 - ChannelPair::widen (pot)) * 182500.0 + 37500.0;
        const auto r2 = r * r;
        const auto a = n.ac * r * n.k;
        const auto p = n.c2 * r2 * n.kp * n.k2;

        CoefficientsOf<Real> d;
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
            const auto g = n.g * r * n.k;
            d.n0 = -g;
            d.n1 = ChannelPair::all<Real> (0.0);
            d.n2 = g;
        }
        else
        {
            const auto g = n.g * r2 * n.k2;
            d.n0 = g;
            d.n1 = -2.0 * g;
            d.n2 = g;
        }
        return d;
    }
};
