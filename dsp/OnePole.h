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

    // Low-pass steps over many samples, of channel k (Real = double) or of both channels at once
    // (Real = ChannelPair::Doubles, from k = 0; lane by lane the same arithmetic). The state is
    // held in the Run while it goes, out of memory, and stored back when it ends.
    template <typename Real>
    class Run
    {
    public:
        Run (OnePole& p, int channel) noexcept : pole (p), k (channel), b0 (p.b0), a1 (p.a1), y (ChannelPair::load<Real> (p.y + channel)) {}
        ~Run() { ChannelPair::store (pole.y + k, y); }

        Real step (Real x) noexcept
        {
            y = b0 * x - a1 * y;
            return y;
        }

        // Input minus the low-pass of it.
        Real highPass (Real x) noexcept { return x - step (x); }

    private:
        OnePole& pole;
        const int k;
        const double b0, a1;
        Real y;

        JUCE_DECLARE_NON_COPYABLE (Run)
    };

    // One low-pass step on channel k; the new state is the output.
    double step (int k, double x) noexcept { return Run<double> (*this, k).step (x); }

    double getB0() const { return b0; }
    double getA1() const { return a1; }
    double getState (int k) const { return y[k]; }
    void copyState (int from, int to) noexcept { y[to] = y[from]; }

private:
    float cutoffHz = 10.0f; // every owner sets 10 Hz itself before the first update
    double b0 = 0.0;
    double a1 = 0.0; // stored with the sign the recurrence subtracts: negative for a low-pass
    double y[2] {};

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OnePole)
};
