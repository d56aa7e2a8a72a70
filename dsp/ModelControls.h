#pragma once

#include "dsp/BitIdentical.h"
#include "dsp/DirectionGlide.h"
#include "dsp/EnvelopeFollower.h"
#include "dsp/ModelParameters.h"
#include "dsp/ParamSmoother.h"
#include "dsp/SweepTaper.h"
#include <atomic>
#include <cstring>

// The control path every model shares: the mapped parameter values, the four parameter glides and
// the envelope follower, up to the pot position the model's circuit takes.
// The mapped values are written by setParameter on whichever thread changed a parameter and read
// by the audio thread once per frame, hence relaxed atomics.
class ModelControls
{
public:
    // The per-model mappings of the three curved parameters.
    struct Curves
    {
        float (*range) (float);
        float (*q) (float);
        float (*level) (float);
    };

    // The smoothed values of one frame.
    struct Frame
    {
        float pedal, range, q, level;
    };

    std::atomic<bool> onBypass { true };
    std::atomic<bool> sweepDownOn { false };
    std::atomic<bool> linkOn { false };
    std::atomic<float> pedalPos { 0.0f };
    std::atomic<float> range { 0.0f };
    std::atomic<float> q { 0.0f };
    std::atomic<float> envAmount { 0.0f };
    std::atomic<float> attackMs { 0.0f };
    std::atomic<float> releaseMs { 0.0f };
    std::atomic<float> level { 0.0f };

    EnvelopeFollower follower;
    ParamSmoother pedalSmoother, rangeSmoother, qSmoother, levelSmoother;
    DirectionGlide direction;

    static constexpr auto relaxed = std::memory_order_relaxed;

    // Maps a normalised value into its field; indexes outside the table change nothing.
    void map (int index, float x, const Curves& curves)
    {
        using namespace ModelParameters;
        switch (index)
        {
            case ModelParameters::onBypass:    onBypass.store (isOn (x), relaxed); break;
            case ModelParameters::sweepDownOn: sweepDownOn.store (isOn (x), relaxed); break;
            case ModelParameters::linkOn:      linkOn.store (isOn (x), relaxed); break;
            case ModelParameters::pedalPos:    pedalPos.store (x, relaxed); break;
            case ModelParameters::range:       range.store (curves.range (x), relaxed); break;
            case ModelParameters::q:           q.store (curves.q (x), relaxed); break;
            case ModelParameters::envAmount:   setEnvAmount (x * 5.0f); break;
            case ModelParameters::envAttack:   setAttackMs (x * 300.0f); break;
            case ModelParameters::envRelease:  setReleaseMs (x * 1500.0f); break;
            case ModelParameters::level:       level.store (curves.level (x), relaxed); break;
            default: break;
        }
    }

    void setEnvAmount (float value)
    {
        envAmount.store (value, relaxed);
        follower.setAmount (value);
    }

    void setAttackMs (float value)
    {
        attackMs.store (value, relaxed);
        follower.setAttackMs (value);
    }

    void setReleaseMs (float value)
    {
        releaseMs.store (value, relaxed);
        follower.setReleaseMs (value);
    }

    void setSampleRate (float fs)
    {
        follower.setSampleRate (fs);
        for (auto* s : { &pedalSmoother, &rangeSmoother, &qSmoother, &levelSmoother })
            s->setSampleRate (fs);
        direction.setSampleRate (fs);
    }

    // From rest the pot has no position to glide from: the direction starts as it is set when
    // the first frame runs. A model may rest for long (the processor runs none while fully
    // bypassed), and a flip meanwhile must not sweep in from the old direction when it comes back.
    void clearState()
    {
        follower.clearState();
        for (auto* s : { &pedalSmoother, &rangeSmoother, &qSmoother, &levelSmoother })
            s->clear();
        direction.snap (sweepDownOn.load (relaxed));
        resting = true;
    }

    // At the start of every block, with the direction the block reads (see clearState).
    void leaveRest (bool sweepDown) noexcept
    {
        if (resting)
            direction.snap (sweepDown);
        resting = false;
    }

    // Start from the targets without a glide.
    void prepare()
    {
        follower.setAmount (envAmount.load (relaxed));
        follower.setAttackMs (attackMs.load (relaxed));
        follower.setReleaseMs (releaseMs.load (relaxed));
        pedalSmoother.snap (pedalPos.load (relaxed));
        rangeSmoother.snap (range.load (relaxed));
        qSmoother.snap (q.load (relaxed));
        levelSmoother.snap (level.load (relaxed));
        direction.snap (sweepDownOn.load (relaxed));
        linkedBefore = linkOn.load (relaxed);
    }

    // While the link is on, one detector with the left channel's states serves both channels and
    // the right channel's states rest. When the link goes off, the right channel continues from
    // the shared states, not from whatever it held before the link: its pot would jump, and the
    // wah circuits answer such a step with a burst. Called at every stereo block.
    void noteStereoLink (bool linked) noexcept
    {
        if (linkedBefore && ! linked)
            follower.copyState (0, 1);
        linkedBefore = linked;
    }

    void updateFollowerCoefficients()
    {
        follower.updateAttackCoefficient();
        follower.updateReleaseCoefficient();
    }

    // What the frame loop reads of the mapped values, taken once per block. The processor applies
    // parameter changes on the audio thread between blocks, so a block sees one set of values
    // either way, and the loop needs no atomic loads and no branches on them per frame.
    struct BlockValues
    {
        float pedalPos, range, q, level; // as the smoothers' settling points

        bool sweepDown, linkOn;
        EnvelopeFollower::Settings follower;
    };

    BlockValues readBlockValues() const noexcept
    {
        return { pedalSmoother.settlingPoint (pedalPos.load (relaxed)), rangeSmoother.settlingPoint (range.load (relaxed)),
                 qSmoother.settlingPoint (q.load (relaxed)), levelSmoother.settlingPoint (level.load (relaxed)),
                 sweepDownOn.load (relaxed), linkOn.load (relaxed), follower.getSettings() };
    }

    // Copies of the four smoothers, which a caller holds apart while it steps them over many frames
    // and stores back at the end (holdSmoothers, releaseSmoothers).
    struct Smoothers
    {
        ParamSmoother pedal, range, q, level;

        Frame step (const BlockValues& v) noexcept
        {
            return { pedal.stepTowards (v.pedalPos), range.stepTowards (v.range), q.stepTowards (v.q), level.stepTowards (v.level) };
        }
    };

    Smoothers holdSmoothers() const noexcept { return { pedalSmoother, rangeSmoother, qSmoother, levelSmoother }; }

    void releaseSmoothers (const Smoothers& s) noexcept
    {
        pedalSmoother = s.pedal;
        rangeSmoother = s.range;
        qSmoother = s.q;
        levelSmoother = s.level;
    }

    // Everything the control path carries from one frame to the next. Within a block its inputs
    // are fixed, except the detector's input, which the follower ignores while the envelope amount
    // is 0: a frame that leaves this state as it found it, bit for bit, is then what every further
    // frame of the block would be.
    struct State
    {
        float smoothed[4], peak[2], smooth[2];
        double lowPass[2];

        bool operator== (const State& other) const noexcept { return std::memcmp (this, &other, sizeof (State)) == 0; }
        bool sameSmoothed (const State& other) const noexcept { return std::memcmp (smoothed, other.smoothed, sizeof smoothed) == 0; }
    };
    static_assert (sizeof (State) == 8 * sizeof (float) + 2 * sizeof (double), "compared as bytes: no padding");

    State state() const noexcept
    {
        const auto& lowPass = follower.getLowPass();
        return { { pedalSmoother.value, rangeSmoother.value, qSmoother.value, levelSmoother.value },
                 { follower.getPeak (0), follower.getPeak (1) },
                 { follower.getSmooth (0), follower.getSmooth (1) },
                 { lowPass.getState (0), lowPass.getState (1) } };
    }

    // The values the smoothers hold.
    Frame smoothed() const noexcept { return { pedalSmoother.value, rangeSmoother.value, qSmoother.value, levelSmoother.value }; }

    // The most frames a caller hands to tapers at a time.
    static constexpr int maxTaperFrames = 64;

    // The tapers of count consecutive frames of channel k (mono and linked stereo use channel 0),
    // in place: follower outputs in, pots out. downWeights holds each frame's direction while it
    // glides (DirectionGlide), and is null while the direction stands. The taper is a function of
    // the follower output and the direction alone: while the direction stands and the output is
    // bit for bit what it was at the frame before, the power stands and powf is not called again.
    // Each step of the taper runs over all the frames (the compiler vectorises the arithmetic), so
    // the powf calls follow one another closely.
    void tapers (int k, float* values, int count, const SweepTaper& taper, bool sweepDown, const float* downWeights) noexcept
    {
        // a block of one frame leaves nothing after its first frame: no frames, nothing changes
        jassert (count >= 0 && count <= maxTaperFrames);
        if (count == 0)
            return;
        float exponent[maxTaperFrames], power[maxTaperFrames];
        auto& last = lastPot[k];

        if (downWeights != nullptr)
        {
            for (int i = 0; i < count; ++i)
                exponent[i] = SweepTaper::exponent (values[i], downWeights[i]);
            for (int i = 0; i < count; ++i)
                power[i] = std::pow (taper.base, exponent[i]);
            last = { values[count - 1], downWeights[count - 1], true, power[count - 1] };
        }
        else
        {
            for (int i = 0; i < count; ++i)
                exponent[i] = SweepTaper::exponent (values[i], sweepDown);

            const float weight = DirectionGlide::target (sweepDown);
            bool held = reuseUnchanged && last.valid && last.downWeight == weight;
            float y = last.followerOutput, p = last.power;
            for (int i = 0; i < count; ++i)
            {
                if (! (held && BitIdentical::same (values[i], y)))
                    p = std::pow (taper.base, exponent[i]);
                y = values[i];
                held = reuseUnchanged;
                power[i] = p;
            }
            last = { y, weight, true, p };
        }

        for (int i = 0; i < count; ++i)
            values[i] = taper.fromPower (power[i]);
    }

    // Off only to measure or test the cost without reuse: the results are the same either way.
    bool reuseUnchanged = true;

    // A linked detector follows the louder raw input; a tie goes to the right channel.
    static float linkedSample (float left, float right) noexcept
    {
        return std::abs (left) > std::abs (right) ? left : right;
    }

private:
    struct LastPot
    {
        float followerOutput, downWeight;
        bool valid;
        float power;
    };

    LastPot lastPot[2] {};
    bool linkedBefore = false; // at the last stereo block (audio thread)
    bool resting = true;       // cleared, and no frame has run since
};
