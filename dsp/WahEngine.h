#pragma once

#include "dsp/ChannelPair.h"
#include "dsp/ExponentialCurve.h"
#include "dsp/FilterFlush.h"
#include "dsp/ModelCommon.h"
#include "dsp/ModelControls.h"
#include "dsp/PotPolynomial.h"
#include "dsp/SweepTaper.h"
#include <array>

// Analog prototype of a wah tone circuit, H(s) = (b1 s + b2 s^2 + b3 s^3) / (a0 + a1 s + a2 s^2 + a3 s^3):
// its values for one channel (double) or two at once (ChannelPair::Doubles), or their recordings
// (PotPolynomial), one type each.
template <typename A0, typename A1 = A0, typename A2 = A0, typename A3 = A0, typename B1 = A0, typename B2 = A0, typename B3 = A0>
struct WahPolynomialsOf
{
    A0 a0;
    A1 a1;
    A2 a2;
    A3 a3;
    B1 b1;
    B2 b2;
    B3 b3;
};

template <typename... T>
WahPolynomialsOf (T...) -> WahPolynomialsOf<T...>;

using WahPolynomials = WahPolynomialsOf<double>;

// The wah circuits take the input sample as it comes.
struct DirectInput
{
    void setSampleRate (float) {}
    void clearState() {}
    void resetCoefficients() {}
    void prepare() {}
    void updateCoefficients() {}
    template <typename Real>
    void process (Real*, int) noexcept
    {
    }
};

// What the three wah models share beyond the common model base: the mapping curves, the third-order
// coefficient design and the 4.5 ms on/off fade. A circuit table supplies what differs between them:
//   static float mapQ (float x);                       the Q parameter curve
//   static double rq (float qS);                       the Q resistance from the smoothed Q
//   static double capacitance (float rS, bool mono);   the sweep capacitor from the smoothed Range
//   static auto polynomials (SideA Ra, SideB Rb, double Rq, double C);
//                                                      WahPolynomialsOf the seven, written once as
//                                                      arithmetic on the sides: doubles, or the
//                                                      PotPolynomial stand-ins to record them
// Ra and Rb are the two sides of the 100 kOhm pedal pot. Every frame the prototype is rebuilt from
// the component values and mapped with the bilinear transform; the part of the polynomials that
// the pot does not enter is worked out only when Range or Q moves.
template <typename Circuit>
struct WahEngine
{
    using InputStage = DirectInput;
    // x1, x2, x3, y1, y2, y3 of one channel, or of two side by side.
    template <typename Real>
    using HistoryOf = std::array<Real, 6>;
    using History = HistoryOf<double>;

    static constexpr const SweepTaper& taper = SweepTapers::wah;

    // Range as a quadratic fit of the sweep capacitor's pot.
    static float rangeCurve (float x) { return (x * 1.6042798f - 0.0026783217f) - (x * 0.6020979f) * x; }
    static float qCurve (float x) { return Circuit::mapQ (x); }
    static float levelCurve (float x) { return ExponentialCurves::base5445 (x); }
    static float outputLevel (float x) { return levelCurve (x); }

    // A switch of OnBypass fades over 4.5 ms (truncated to whole frames, in single precision),
    // picked up at once by parameterChanged; a completed fade-out leaves the circuit at rest.
    static int toggleRampLength (float sampleRate) { return (int) (sampleRate * 0.0045f); }
    static constexpr bool togglesOnParameterChange = true;
    static constexpr bool restartsAfterFadeOut = true;

    // The bilinear transform's s = K (1 - 1/z) / (1 + 1/z) with K = 2 fs, and its powers.
    template <typename Real>
    struct RateTermsOf
    {
        Real k, k2, k3;
    };
    using RateTerms = RateTermsOf<double>;

    static RateTerms rateTerms (float sampleRate) noexcept
    {
        const double k = (double) (2.0f * sampleRate);
        const double k2 = k * k;
        return { k, k2, k2 * k };
    }

    // The bilinear transform of the prototype, as one direct-form difference equation: one
    // channel's, or two channels' side by side.
    template <typename Real>
    struct CoefficientsOf
    {
        Real n0, n1, n2, n3, m1, m2, m3, invM0;

        // Each coefficient through f: a lane taken out of a pair, or one spread over both.
        template <typename F>
        auto map (F&& f) const noexcept -> CoefficientsOf<decltype (f (n0))>
        {
            return { f (n0), f (n1), f (n2), f (n3), f (m1), f (m2), f (m3), f (invM0) };
        }

        // One frame: the input x0 in, the output out, the history moved on.
        Real filter (HistoryOf<Real>& s, Real x0) const noexcept
        {
            const Real y = FilterFlush::flush ((n0 * x0 + n1 * s[0] + n2 * s[1] + n3 * s[2] - m1 * s[3] - m2 * s[4] - m3 * s[5]) * invM0);
            s[2] = s[1];
            s[1] = s[0];
            s[0] = x0;
            s[5] = s[4];
            s[4] = s[3];
            s[3] = y;
            return FilterFlush::settle (y, s);
        }
    };

    using Coefficients = CoefficientsOf<double>;

    // What a frame's design takes from the smoothed Q and Range, the channel layout and the rate:
    // the polynomials recorded with Rq and C in place, and the rate terms, held for one channel
    // (Real = double) or two.
    template <typename Real>
    struct KnobsOf
    {
        using Recording = decltype (Circuit::polynomials (PotPolynomial::Ra<Real> {}, PotPolynomial::Rb<Real> {}, 0.0, 0.0));

        Recording polynomials;
        RateTermsOf<Real> rate;
    };

    template <typename Real>
    static KnobsOf<Real> knobs (float range, float q, bool mono, const RateTerms& rate) noexcept
    {
        using ChannelPair::all;
        return { Circuit::polynomials (PotPolynomial::Ra<Real> {}, PotPolynomial::Rb<Real> {}, Circuit::rq (q), Circuit::capacitance (range, mono)),
                 { all<Real> (rate.k), all<Real> (rate.k2), all<Real> (rate.k3) } };
    }

    // pot is one channel's float, or a pair of them. The numerator is finished before the
    // denominator is begun, so that few values are alive at a time.
    template <typename Pot>
    static CoefficientsOf<ChannelPair::Wide<Pot>> design (Pot pot, const KnobsOf<ChannelPair::Wide<Pot>>& n) noexcept
    {
        using ChannelPair::widen;
        using PotPolynomial::play;
        const auto ra = widen (1.0f - pot) * 100000.0;
        const auto rb = widen (pot) * 100000.0;
        const auto& p = n.polynomials;
        const auto& rate = n.rate;
        CoefficientsOf<ChannelPair::Wide<Pot>> d;

        const auto i = play (p.b1, ra, rb) * rate.k, j = play (p.b2, ra, rb) * rate.k2, l = play (p.b3, ra, rb) * rate.k3;
        d.n0 = i + j + l;
        d.n1 = i - j - 3.0 * l;
        d.n2 = -i - j + 3.0 * l;
        d.n3 = -i + j - l;

        const auto e = play (p.a0, ra, rb), d1 = play (p.a1, ra, rb) * rate.k, d2 = play (p.a2, ra, rb) * rate.k2,
                   d3 = play (p.a3, ra, rb) * rate.k3;
        d.m1 = 3.0 * e + d1 - d2 - 3.0 * d3;
        d.m2 = 3.0 * e - d1 - d2 + 3.0 * d3;
        d.m3 = e - d1 + d2 - d3;
        d.invM0 = 1.0 / (e + d1 + d2 + d3);
        return d;
    }
};
