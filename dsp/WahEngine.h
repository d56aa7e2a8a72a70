#pragma once

#include "dsp/FilterFlush.h"
#include "dsp/ModelCommon.h"
#include "dsp/ModelControls.h"
#include "dsp/ModuleModel.h"
#include "dsp/OnOffCrossFade.h"
#include <array>

// Analog prototype of a wah tone circuit, H(s) = (b1 s + b2 s^2 + b3 s^3) / (a0 + a1 s + a2 s^2 + a3 s^3).
struct WahPolynomials
{
    double a0, a1, a2, a3, b1, b2, b3;
};

// The engine shared by the three wah models. A circuit table supplies what differs between them:
//   static float mapQ (float x);                       the Q parameter curve
//   static double rq (float qS);                       the Q resistance from the smoothed Q
//   static double capacitance (float rS, bool mono);   the sweep capacitor from the smoothed Range
//   static WahPolynomials polynomials (double Ra, double Rb, double Rq, double C);
// Ra and Rb are the two sides of the 100 kOhm pedal pot. Every frame the prototype is rebuilt from
// the component values and mapped with the bilinear transform.
template <typename Circuit>
class WahEngine : public ModelCommon<ModuleModel>
{
public:
    explicit WahEngine (const char* modelName) : ModelCommon<ModuleModel> (modelName)
    {
        for (int i = 0; i < ModelParameters::count; ++i)
            storeAndMap (i, ModelParameters::defaultValue (i));
        WahEngine::clearState();
        WahEngine::resetCoefficients();
    }

    void setSampleRate (float fs) override
    {
        sampleRate = fs;
        controls.setSampleRate (fs);
    }

    void clearState() override
    {
        stateL = {};
        stateR = {};
        controls.clearState();
    }

    void resetCoefficients() override { controls.follower.resetCoefficients(); }

    void updateCoefficients() override
    {
        applyBypassToggle();
        controls.updateFollowerCoefficients();
    }

    void processStereo (float* left, float* right, int numSamples) override
    {
        noteBlockSize (numSamples);
        if (fade.process (left, right, numSamples, [this] (float* l, float* r, int n) { processCore<true> (l, r, n); }))
            clearState(); // switched on again later, the circuit starts from rest
    }

    void processMono (float* samples, int numSamples) override
    {
        noteBlockSize (numSamples);
        if (fade.process (samples, nullptr, numSamples, [this] (float* l, float*, int n) { processCore<false> (l, nullptr, n); }))
            clearState();
    }

    void setParameter (int index, float value) override
    {
        if (index >= 0 && index < numParams)
            storeAndMap (index, value);
    }

    void parameterChanged (int index) override
    {
        switch (index)
        {
            case ModelParameters::onBypass:   applyBypassToggle(); break;
            case ModelParameters::envAttack:  controls.follower.updateAttackCoefficient(); break;
            case ModelParameters::envRelease: controls.follower.updateReleaseCoefficient(); break;
            default: break;
        }
    }




    void prepare() override
    {
        fade.prepare (controls.onBypass.load (ModelControls::relaxed), sampleRate);
        controls.prepare();
        updateCoefficients();
    }

    // A switch of OnBypass fades over 4.5 ms (truncated to whole frames, in single precision).
    void applyBypassToggle()
    {
        fade.toggle (controls.onBypass.load (ModelControls::relaxed), (int) (sampleRate * 0.0045f));
    }


    // Range as a quadratic fit of the sweep capacitor's pot.
    static float rangeCurve (float x) { return (x * 1.6042798f - 0.0026783217f) - (x * 0.6020979f) * x; }
    static float levelCurve (float x) { return (std::pow (5.445f, x) - 1.0f) / 4.445f; }
    static float qCurve (float x) { return Circuit::mapQ (x); }
    static float sweepTaper (float f) { return SweepTapers::wah.curve (f); }

    // Read-only views for tests and measurements.
    const std::array<double, 6>& getFilterHistory (int channel) const { return channel == 0 ? stateL : stateR; }

private:
    using State = std::array<double, 6>; // x1, x2, x3, y1, y2, y3

    // The bilinear transform of the prototype, as one direct-form difference equation.
    struct Digital
    {
        double n0, n1, n2, n3, m1, m2, m3, invM0;

        static Digital from (const WahPolynomials& p, double k, double k2, double k3) noexcept
        {
            const double i = p.b1 * k, j = p.b2 * k2, l = p.b3 * k3;
            const double e = p.a0, d1 = p.a1 * k, d2 = p.a2 * k2, d3 = p.a3 * k3;
            Digital d;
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

        float filter (State& s, float in, float gain) const noexcept
        {
            const double x0 = (double) in;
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

    static Digital design (float pot, const ModelControls::Frame& f, bool mono, double k, double k2, double k3) noexcept
    {
        const double ra = (double) (1.0f - pot) * 100000.0;
        const double rb = (double) pot * 100000.0;
        return Digital::from (Circuit::polynomials (ra, rb, Circuit::rq (f.q), Circuit::capacitance (f.range, mono)), k, k2, k3);
    }

    template <bool stereo>
    void processCore (float* left, float* right, int numSamples) noexcept
    {
        const double k = (double) (2.0f * sampleRate);
        const double k2 = k * k;
        const double k3 = k2 * k;
        const auto& taper = SweepTapers::wah;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto f = controls.stepSmoothers();
            const bool down = controls.sweepDownOn.load (ModelControls::relaxed);

            if constexpr (stereo)
            {
                const float inL = left[i], inR = right[i];
                if (controls.linkOn.load (ModelControls::relaxed))
                {
                    const float pot = controls.pot (0, (double) ModelControls::linkedSample (inL, inR), f.pedal, taper, down);
                    const auto d = design (pot, f, false, k, k2, k3);
                    left[i] = d.filter (stateL, inL, f.level);
                    right[i] = d.filter (stateR, inR, f.level);
                }
                else
                {
                    const float potL = controls.pot (0, (double) inL, f.pedal, taper, down);
                    const float potR = controls.pot (1, (double) inR, f.pedal, taper, down);
                    left[i] = design (potL, f, false, k, k2, k3).filter (stateL, inL, f.level);
                    right[i] = design (potR, f, false, k, k2, k3).filter (stateR, inR, f.level);
                }
            }
            else
            {
                const float in = left[i];
                const float pot = controls.pot (0, (double) in, f.pedal, taper, down);
                left[i] = design (pot, f, true, k, k2, k3).filter (stateL, in, f.level);
            }
        }
    }

    void storeAndMap (int index, float value)
    {
        values[(size_t) index] = value;
        controls.map (index, value, { &rangeCurve, &Circuit::mapQ, &levelCurve });
    }


    State stateL {}, stateR {};
};
