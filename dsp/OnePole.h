#pragma once

#include "dsp/ChannelPair.h"
#include "dsp/ModuleBase.h"

// First-order low-pass on double samples with one state per stereo channel. Serves as the
// follower's 10 Hz smoother and, as "input minus low-pass", as a DC-blocking high-pass.
class OnePole : public ModuleBase
{
public:
    OnePole();
    ~OnePole() override;

    void clearState() override;
    // Until the next update the low-pass outputs 0, so a high-pass passes its input unchanged.
    void resetCoefficients() override;
    void updateCoefficients() override;

    virtual void processStereo (double* left, double* right);
    virtual void processMono (double* sample);

    void setCutoff (float hz) { cutoffHz = hz; }
    float getCutoff() const { return cutoffHz; }

    void processLowPass (float* sample) { *sample = (float) step (0, (double) *sample); }

    void processLowPass (float* left, float* right)
    {
        *left = (float) step (0, (double) *left);
        *right = (float) step (1, (double) *right);
    }

    void processHighPass (double* sample) { *sample = *sample - step (0, *sample); }

    void processHighPass (double* left, double* right)
    {
        *left = *left - step (0, *left);
        *right = *right - step (1, *right);
    }

    // One low-pass step on channel k; the new state is the output.
    double step (int k, double x) noexcept
    {
        y[k] = b0 * x - a1 * y[k];
        return y[k];
    }

    // The same step on both channels at once.
    ChannelPair::Doubles stepBoth (ChannelPair::Doubles x) noexcept
    {
        const auto out = b0 * x - a1 * ChannelPair::load<ChannelPair::Doubles> (y);
        ChannelPair::store (y, out);
        return out;
    }

    double getB0() const { return b0; }
    double getA1() const { return a1; }
    double getState (int k) const { return y[k]; }

private:
    float cutoffHz = 10.0f; // every owner sets 10 Hz itself before the first update
    double b0 = 0.0;
    double a1 = 0.0; // stored with the sign the recurrence subtracts: negative for a low-pass
    double y[2] {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnePole)
};
