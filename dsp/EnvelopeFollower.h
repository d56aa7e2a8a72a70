#pragma once

#include "dsp/OnePole.h"
#include <atomic>
#include <cmath>
#include <type_traits>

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
    float getAmount() const { return amount.load (std::memory_order_relaxed); }
    float getAttackMs() const { return attackMs.load (std::memory_order_relaxed); }
    float getReleaseMs() const { return releaseMs.load (std::memory_order_relaxed); }

    void updateAttackCoefficient() { attackCoef.store (coefficientFor (getAttackMs()), std::memory_order_relaxed); }
    void updateReleaseCoefficient() { releaseCoef.store (coefficientFor (getReleaseMs()), std::memory_order_relaxed); }
    float getAttackCoefficient() const { return attackCoef.load (std::memory_order_relaxed); }
    float getReleaseCoefficient() const { return releaseCoef.load (std::memory_order_relaxed); }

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

    double step (int k, double x, float pedal, const Settings& s) noexcept { return stepLanes (k, x, pedal, s); }

    // One step of both channels at once, lane by lane the same arithmetic.
    ChannelPair::Doubles stepBoth (ChannelPair::Doubles x, float pedal, const Settings& s) noexcept
    {
        return stepLanes (0, x, pedal, s);
    }

    float getSampleRate() const { return sampleRate; }
    float getPeak (int k) const { return peak[k]; }
    float getSmooth (int k) const { return smooth[k]; }
    OnePole& getLowPass() { return lowPass; }
    const OnePole& getLowPass() const { return lowPass; }

private:
    static constexpr float lowPassHz = 10.0f; // lag of the sweep control, pedal included

    // Channel k's step (Real = double), or both channels' from k = 0 (Real = ChannelPair::Doubles).
    template <typename Real>
    Real stepLanes (int k, Real x, float pedal, const Settings& s) noexcept
    {
        using namespace ChannelPair;
        using Narrow = decltype (narrow (x));
        const Narrow in = narrow (ChannelPair::abs ((double) s.amount * x));
        const Narrow lastPeak = load<Narrow> (peak + k);
        const Narrow decayed = lastPeak - lastPeak * s.releaseCoef;
        const Narrow newPeak = in > decayed ? in : decayed;
        const Narrow lastSmooth = load<Narrow> (smooth + k);
        const Narrow newSmooth = (newPeak - lastSmooth) * s.attackCoef + lastSmooth;
        store (peak + k, newPeak);
        store (smooth + k, newSmooth);
        if constexpr (std::is_same_v<Real, double>)
            return lowPass.step (k, widen (newSmooth + pedal));
        else
            return lowPass.stepBoth (widen (newSmooth + pedal));
    }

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
