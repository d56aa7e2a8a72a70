#pragma once

#include "dsp/ExponentialCurve.h"
#include "dsp/FilterFlush.h"
#include "dsp/ModelCommon.h"
#include "dsp/ModelControls.h"
#include "dsp/SweepTaper.h"
#include <array>

// Analog prototype of a wah tone circuit, H(s) = (b1 s + b2 s^2 + b3 s^3) / (a0 + a1 s + a2 s^2 + a3 s^3).
struct WahPolynomials
{
    double a0, a1, a2, a3, b1, b2, b3;
};

// The wah circuits take the input sample as it comes.
struct DirectInput
{
    void setSampleRate (float) {}
    void clearState() {}
    void resetCoefficients() {}
    void prepare() {}
    void updateCoefficients() {}
    void process (double&) noexcept {}
    void process (double&, double&) noexcept {}
};

// What the three wah models share beyond the common model base: the mapping curves, the third-order
// coefficient design and the 4.5 ms on/off fade. A circuit table supplies what differs between them:
//   static float mapQ (float x);                       the Q parameter curve
//   static double rq (float qS);                       the Q resistance from the smoothed Q
//   static double capacitance (float rS, bool mono);   the sweep capacitor from the smoothed Range
//   static WahPolynomials polynomials (double Ra, double Rb, double Rq, double C);
// Ra and Rb are the two sides of the 100 kOhm pedal pot. Every frame the prototype is rebuilt from
// the component values and mapped with the bilinear transform.
template <typename Circuit>
struct WahEngine
{
    using InputStage = DirectInput;
    using History = std::array<double, 6>; // x1, x2, x3, y1, y2, y3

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
    struct RateTerms
    {
        double k, k2, k3;
    };

    static RateTerms rateTerms (float sampleRate) noexcept
    {
        const double k = (double) (2.0f * sampleRate);
        const double k2 = k * k;
        return { k, k2, k2 * k };
    }

    // The bilinear transform of the prototype, as one direct-form difference equation.
    struct Coefficients
    {
        double n0, n1, n2, n3, m1, m2, m3, invM0;

        float filter (History& s, double x0, float gain) const noexcept
        {
            double y = FilterFlush::flush ((n0 * x0 + n1 * s[0] + n2 * s[1] + n3 * s[2] - m1 * s[3] - m2 * s[4] - m3 * s[5]) * invM0);
            s[2] = s[1];
            s[1] = s[0];
            s[0] = x0;
            s[5] = s[4];
            s[4] = s[3];
            s[3] = y;
            y = FilterFlush::settle (y, s);
            return (float) y * gain;
        }
    };

    // What a frame's design takes from the smoothed Q and Range, the channel layout and the rate.
    struct Knobs
    {
        double rq, c;
        RateTerms rate;
    };

    static Knobs knobs (const ModelControls::Frame& f, bool mono, const RateTerms& rate) noexcept
    {
        return { Circuit::rq (f.q), Circuit::capacitance (f.range, mono), rate };
    }

    static Coefficients design (float pot, const Knobs& n) noexcept
    {
        const double ra = (double) (1.0f - pot) * 100000.0;
        const double rb = (double) pot * 100000.0;
        const auto p = Circuit::polynomials (ra, rb, n.rq, n.c);
        const auto& rate = n.rate;

        const double i = p.b1 * rate.k, j = p.b2 * rate.k2, l = p.b3 * rate.k3;
        const double e = p.a0, d1 = p.a1 * rate.k, d2 = p.a2 * rate.k2, d3 = p.a3 * rate.k3;
        Coefficients d;
        d.n0 = i + j + l;
        d.n1 = i - j - 3.0 * l;
        d.n2 = -i - j + 3.0 * l;
        d.n3 = -i + j - l;
        d.m1 = 3.0 * e + d1 - d2 - 3.0 * d3;
        d.m2 = 3.0 * e - d1 - d2 + 3.0 * d3;
        d.m3 = e - d1 + d2 - d3;
        d.invM0 = 1.0 / (e + d1 + d2 + d3);
        return d;
    }
};
