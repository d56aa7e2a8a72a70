#pragma once

#include "dsp/OnePole.h"
#include <atomic>
#include <cmath>

// Peak detector with release, attack smoothing, then a 10 Hz low-pass over envelope plus pedal.
// Its output per channel is the sweep control value the taper turns into a pot position.
// amount, the times and the two coefficients are written by the parameter path, which may run on
// another thread than the audio: they are relaxed atomics, read once per frame.
class EnvelopeFollower
{
public:
    EnvelopeFollower();

    void setSampleRate (float fs);
    void resetCoefficients();
    void clearState();

    void setAmount (float value) { amount.store (value, std::memory_order_relaxed); }
    void setAttackMs (float value) { attackMs.store (value, std::memory_order_relaxed); }
    void setReleaseMs (float value) { releaseMs.store (value, std::memory_order_relaxed); }
    float getAttackMs() const { return attackMs.load (std::memory_order_relaxed); }
    float getReleaseMs() const { return releaseMs.load (std::memory_order_relaxed); }

    void updateAttackCoefficient() { attackCoef.store (coefficientFor (getAttackMs()), std::memory_order_relaxed); }
    void updateReleaseCoefficient() { releaseCoef.store (coefficientFor (getReleaseMs()), std::memory_order_relaxed); }

    // Single precision; times at or below half a millisecond count as half a millisecond.
    float coefficientFor (float ms) const;

    void processSample (double x, float* pedal);
    void processSampleStereo (double xLeft, double xRight, float* pedalLeft, float* pedalRight);

    // The settings a step reads, taken together: a model reads them once per block.
    struct Settings
    {
        float amount, attackCoef, releaseCoef;
    };

    Settings getSettings() const noexcept
    {
        return { amount.load (std::memory_order_relaxed), attackCoef.load (std::memory_order_relaxed),
                 releaseCoef.load (std::memory_order_relaxed) };
    }

    // One step of channel k: x is the detector input, pedal the smoothed pedal position.
    double step (int k, double x, float pedal) noexcept { return step (k, x, pedal, getSettings()); }

    double step (int k, double x, float pedal, const Settings& s) noexcept { return Run<double> (*this, k, s).step (x, pedal); }

    // Steps over many frames, of channel k (Real = double) or of both channels at once (Real =
    // ChannelPair::Doubles, from k = 0; lane by lane the same arithmetic). The state is held in
    // the Run while it goes, out of memory, and stored back when it ends.
    template <typename Real>
    class Run
    {
    public:
        using Narrow = decltype (ChannelPair::narrow (Real {}));

        Run (EnvelopeFollower& f, int channel, const Settings& s) noexcept
            : follower (f), k (channel), settings (s), lowPass (f.lowPass, channel),
              peak (ChannelPair::load<Narrow> (f.peak + channel)), smooth (ChannelPair::load<Narrow> (f.smooth + channel))
        {
        }

        ~Run()
        {
            ChannelPair::store (follower.peak + k, peak);
            ChannelPair::store (follower.smooth + k, smooth);
        }

        // x is the detector input, pedal the smoothed pedal position; returns the follower output.
        Real step (Real x, float pedal) noexcept
        {
            using namespace ChannelPair;
            const Narrow in = narrow (ChannelPair::abs ((double) settings.amount * x));
            const Narrow decayed = peak - peak * settings.releaseCoef;
            peak = in > decayed ? in : decayed;
            smooth = (peak - smooth) * settings.attackCoef + smooth;
            return lowPass.step (widen (smooth + pedal));
        }

    private:
        EnvelopeFollower& follower;
        const int k;
        const Settings settings;
        OnePole::Run<Real> lowPass;
        Narrow peak, smooth;

        JUCE_DECLARE_NON_COPYABLE (Run)
    };

    // Channel to takes up channel from's states, as if it had followed the same input.
    void copyState (int from, int to) noexcept
    {
        peak[to] = peak[from];
        smooth[to] = smooth[from];
        lowPass.copyState (from, to);
    }

    float getSampleRate() const { return sampleRate; }
    float getPeak (int k) const { return peak[k]; }
    float getSmooth (int k) const { return smooth[k]; }
    OnePole& getLowPass() { return lowPass; }
    const OnePole& getLowPass() const { return lowPass; }

private:
    static constexpr float lowPassHz = 10.0f; // lag of the sweep control, pedal included

    float sampleRate = 44100.0f;
    std::atomic<float> amount { 0.0f };
    std::atomic<float> attackMs { 0.0f };
    std::atomic<float> releaseMs { 0.0f };
    std::atomic<float> attackCoef { 0.0f };
    std::atomic<float> releaseCoef { 0.0f };
    float peak[2] {};
    float smooth[2] {};
    OnePole lowPass;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnvelopeFollower)
};
