#pragma once

#include "dsp/FilterFlush.h"
#include "dsp/FxBase.h"
#include "dsp/ModelCommon.h"
#include "dsp/ModelControls.h"
#include "dsp/OnOffCrossFade.h"
#include "dsp/OnePole.h"
#include <array>

// Which output of the envelope-filter circuit a model takes.
enum class EnvelopeFilterOutput
{
    lowPass,
    bandPass,
    highPass
};

// The engine shared by the three envelope filters: two 10 Hz DC blockers, then one second-order
// state-variable circuit whose resonance follows C (from Range) and R (from the pot), with Q from
// a second resistance. The three models differ only in the numerator they take.
template <EnvelopeFilterOutput output>
class EnvelopeFilterEngine : public ModelCommon<FxBase>
{
public:
    explicit EnvelopeFilterEngine (const char* modelName) : ModelCommon<FxBase> (modelName)
    {
        for (int i = 0; i < ModelParameters::count; ++i)
            storeAndMap (i, ModelParameters::defaultValue (i));
        EnvelopeFilterEngine::clearState();
        EnvelopeFilterEngine::resetCoefficients();
    }

    void setSampleRate (float fs) override
    {
        sampleRate = fs;
        controls.setSampleRate (fs);
        dcBlocker1.setSampleRate (fs); // coefficients follow in updateCoefficients
        dcBlocker2.setSampleRate (fs);
    }

    void clearState() override
    {
        stateL = {};
        stateR = {};
        controls.clearState();
        dcBlocker1.clearState();
        dcBlocker2.clearState();
    }

    void resetCoefficients() override
    {
        controls.follower.resetCoefficients();
        dcBlocker1.resetCoefficients();
        dcBlocker2.resetCoefficients();
    }

    void updateCoefficients() override
    {
        applyBypassToggle();
        controls.updateFollowerCoefficients();
        dcBlocker1.updateCoefficients();
        dcBlocker2.updateCoefficients();
    }

    // A completed fade-out keeps every state: a later fade-in continues from it.
    void processStereo (float* left, float* right, int numSamples) override
    {
        noteBlockSize (numSamples);
        fade.process (left, right, numSamples, [this] (float* l, float* r, int n) { processCore<true> (l, r, n); });
    }

    void processMono (float* samples, int numSamples) override
    {
        noteBlockSize (numSamples);
        fade.process (samples, nullptr, numSamples, [this] (float* l, float*, int n) { processCore<false> (l, nullptr, n); });
    }

    void setParameter (int index, float value) override
    {
        if (index >= 0 && index < numParams)
            storeAndMap (index, value);
    }

    // OnBypass is picked up only by updateCoefficients.
    void parameterChanged (int index) override
    {
        switch (index)
        {
            case ModelParameters::envAttack:  controls.follower.updateAttackCoefficient(); break;
            case ModelParameters::envRelease: controls.follower.updateReleaseCoefficient(); break;
            default: break;
        }
    }




    void prepare() override
    {
        fade.prepare (controls.onBypass.load (ModelControls::relaxed), sampleRate);
        controls.prepare();
        dcBlocker1.setCutoff (dcBlockerHz);
        dcBlocker2.setCutoff (dcBlockerHz);
        updateCoefficients();
    }

    // The fade keeps the ramp that prepare chose for the sample rate.
    void applyBypassToggle() { fade.toggle (controls.onBypass.load (ModelControls::relaxed), 0); }


    static float qCurve (float x) { return (std::pow (16.0f, x) - 1.0f) / 15.0f; }
    static float levelCurve (float x) { return (std::pow (5.445f, x) - 1.0f) / 4.445f; }
    static float sweepTaper (float f) { return SweepTapers::envelopeFilter.curve (f); }

    // Read-only views for tests and measurements.
    const std::array<double, 4>& getFilterHistory (int channel) const { return channel == 0 ? stateL : stateR; }

private:
    static constexpr float dcBlockerHz = 10.0f;

    using State = std::array<double, 4>; // x1, x2, y1, y2

    static float rangeIdentity (float x) { return x; }
    // The circuit's output stage gives up to 2.5 times the input.
    static float outputLevel (float x) { return levelCurve (x) * 2.5f; }

    struct Digital
    {
        double n0, n1, n2, a1, a2, invA0;

        float filter (State& s, double x0, float gain) const noexcept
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

    // H(s) = N(s) / (Kp + 2.068e8 C R s + C^2 R^2 Kp s^2) through the bilinear transform.
    static Digital design (float pot, const ModelControls::Frame& f, double k) noexcept
    {
        const double rq = (double) f.q * 150000.0 + 12000.0;
        const double kp = rq * 22000.0 + 1.034e8;
        const double c = (double) (1.0f - f.range) * 2.935e-9 + 1.065e-9;
        const double r = (1.0 - (double) pot) * 182500.0 + 37500.0;

        // The squares are formed first and then multiplied in, left to right.
        const double c2 = c * c, r2 = r * r, k2 = k * k;
        const double a = 2.068e8 * c * r * k;
        const double p = c2 * r2 * kp * k2;

        Digital d;
        d.invA0 = 1.0 / (kp + a + p);
        d.a1 = 2.0 * kp - 2.0 * p;
        d.a2 = kp - a + p;

        if constexpr (output == EnvelopeFilterOutput::lowPass)
        {
            const double g = 44000.0 * rq;
            d.n0 = g;
            d.n1 = 2.0 * g;
            d.n2 = g;
        }
        else if constexpr (output == EnvelopeFilterOutput::bandPass)
        {
            const double g = 44000.0 * c * rq * r * k;
            d.n0 = -g;
            d.n1 = 0.0;
            d.n2 = g;
        }
        else
        {
            const double g = 44000.0 * c2 * rq * r2 * k2;
            d.n0 = g;
            d.n1 = -2.0 * g;
            d.n2 = g;
        }
        return d;
    }

    template <bool stereo>
    void processCore (float* left, float* right, int numSamples) noexcept
    {
        const double k = (double) (2.0f * sampleRate);
        const auto& taper = SweepTapers::envelopeFilter;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto f = controls.stepSmoothers();
            const bool down = controls.sweepDownOn.load (ModelControls::relaxed);

            if constexpr (stereo)
            {
                const float inL = left[i], inR = right[i];
                double xL = (double) inL, xR = (double) inR;
                dcBlocker1.processHighPass (&xL, &xR);
                dcBlocker2.processHighPass (&xL, &xR);

                // The stereo detector listens to the raw input.
                if (controls.linkOn.load (ModelControls::relaxed))
                {
                    const float pot = controls.pot (0, (double) ModelControls::linkedSample (inL, inR), f.pedal, taper, down);
                    const auto d = design (pot, f, k);
                    left[i] = d.filter (stateL, xL, f.level);
                    right[i] = d.filter (stateR, xR, f.level);
                }
                else
                {
                    const float potL = controls.pot (0, (double) inL, f.pedal, taper, down);
                    const float potR = controls.pot (1, (double) inR, f.pedal, taper, down);
                    left[i] = design (potL, f, k).filter (stateL, xL, f.level);
                    right[i] = design (potR, f, k).filter (stateR, xR, f.level);
                }
            }
            else
            {
                double x = (double) left[i];
                dcBlocker1.processHighPass (&x);
                dcBlocker2.processHighPass (&x);
                // The mono detector listens to the DC-free signal.
                const float pot = controls.pot (0, x, f.pedal, taper, down);
                left[i] = design (pot, f, k).filter (stateL, x, f.level);
            }
        }
    }

    void storeAndMap (int index, float value)
    {
        values[(size_t) index] = value;
        controls.map (index, value, { &rangeIdentity, &qCurve, &outputLevel });
    }


    State stateL {}, stateR {};
    OnePole dcBlocker1, dcBlocker2;
};
