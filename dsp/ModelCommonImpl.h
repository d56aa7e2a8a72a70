#pragma once

#include "dsp/ModelCommon.h"

// The member functions of ModelCommon. Included only by the .cpp files that instantiate the six
// models, so that each model is compiled once, in the dsp library.

template <typename Base, typename Engine>
ModelCommon<Base, Engine>::ModelCommon (const char* modelName)
{
    this->name = modelName;
    this->paramValues = values.data();
    this->numParams = ModelParameters::count;
    for (int i = 0; i < ModelParameters::count; ++i)
        storeAndMap (i, ModelParameters::defaultValue (i));
    ModelCommon::clearState();
    ModelCommon::resetCoefficients();
}

//==================================================================================================
template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::setSampleRate (float fs)
{
    this->sampleRate = fs;
    controls.setSampleRate (fs);
    input.setSampleRate (fs);
    lastMonoDesign.valid = lastStereoDesign.valid = lastKnobs.valid = false;
}

template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::clearState()
{
    stateL = {};
    stateR = {};
    controls.clearState();
    input.clearState();
}

template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::resetCoefficients()
{
    controls.follower.resetCoefficients();
    input.resetCoefficients();
}

template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::updateCoefficients()
{
    applyBypassToggle();
    controls.updateFollowerCoefficients();
    input.updateCoefficients();
}

template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::prepare()
{
    fade.prepare (controls.onBypass.load (ModelControls::relaxed), this->sampleRate);
    controls.prepare();
    input.prepare();
    updateCoefficients();
}

template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::processStereo (float* left, float* right, int numSamples)
{
    noteBlockSize (numSamples);
    if (fade.process (left, right, numSamples, [this] (float* l, float* r, int n) { processCore<true> (l, r, n); })
        && Engine::restartsAfterFadeOut)
        clearState();
}

template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::processMono (float* samples, int numSamples)
{
    noteBlockSize (numSamples);
    if (fade.process (samples, nullptr, numSamples, [this] (float* l, float*, int n) { processCore<false> (l, nullptr, n); })
        && Engine::restartsAfterFadeOut)
        clearState();
}

template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::setParameter (int index, float value)
{
    if (index >= 0 && index < this->numParams)
        storeAndMap (index, value);
}

template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::parameterChanged (int index)
{
    switch (index)
    {
        case ModelParameters::onBypass:
            if (Engine::togglesOnParameterChange)
                applyBypassToggle();
            break;
        case ModelParameters::envAttack:  controls.follower.updateAttackCoefficient(); break;
        case ModelParameters::envRelease: controls.follower.updateReleaseCoefficient(); break;
        default: break;
    }
}

template <typename Base, typename Engine>
float ModelCommon<Base, Engine>::getDefaultValue (int index)
{
    return ModelParameters::defaultValue (index);
}

template <typename Base, typename Engine>
const char* ModelCommon<Base, Engine>::getParameterName (int index)
{
    return ModelParameters::name (index);
}

template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::setMaxBlockSize (int numSamples, bool reallocate)
{
    this->maxBlockSize = numSamples;
    allocateBuffers (numSamples, reallocate);
}

template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::allocateBuffers (int numSamples, bool reallocate)
{
    fade.allocate (numSamples, reallocate);
}

template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::applyBypassToggle()
{
    fade.toggle (controls.onBypass.load (ModelControls::relaxed), Engine::toggleRampLength (this->sampleRate));
}

template <typename Base, typename Engine>
ModelInspection::History ModelCommon<Base, Engine>::getFilterHistory (int channel) const
{
    const auto& h = channel == 0 ? stateL : stateR;
    return { h.data(), (int) h.size() };
}

//==================================================================================================
template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::storeAndMap (int index, float value)
{
    values[(size_t) index] = value;
    controls.map (index, value, { &Engine::rangeCurve, &Engine::qCurve, &Engine::outputLevel });
}

template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::noteBlockSize (int numSamples)
{
    if (numSamples > this->maxBlockSize)
        this->maxBlockSize = numSamples; // reported; the buffers are not grown here (see OnOffCrossFade)
}

template <typename Base, typename Engine>
void ModelCommon<Base, Engine>::refreshKnobs (float range, float q, bool mono, const RateTerms& rate) noexcept
{
    lastKnobs = { range, q, mono, true, Engine::template knobs<Doubles> (range, q, mono, rate) };
}

// A block in chunks, pass by pass (see Chunk).
//
// Within a block the control path's settings are fixed. A smoother whose step leaves its value as
// it was, bit for bit, therefore holds it for the rest of the block; and with no envelope the
// follower ignores its input, so if the block's first frame leaves the whole control state as it
// found it, every later frame would too: the block is at rest, and one set of controls serves it.
template <typename Base, typename Engine>
template <bool stereo>
void ModelCommon<Base, Engine>::processCore (float* left, float* right, int numSamples) noexcept
{
    using Real = std::conditional_t<stereo, Doubles, double>;
    const auto rate = Engine::rateTerms (this->sampleRate);
    const auto v = controls.readBlockValues();
    const bool reuse = controls.reuseUnchanged;
    controls.leaveRest (v.sweepDown); // a flip while the model rested applies at once
    if constexpr (stereo)
        controls.noteStereoLink (v.linkOn);
    // a flip of the direction glides to the new law; the block is not at rest while it does
    const bool turning = ! controls.direction.arrived (v.sweepDown);
    bool atRest = false, smoothersStill = false;

    for (int start = 0; start < numSamples; start += Chunk::frames)
    {
        const int n = std::min (Chunk::frames, numSamples - start);
        float* const l = left + start;
        float* const r = stereo ? right + start : nullptr;
        runInputStage<stereo> (l, r, n);

        if (start == 0)
        {
            const auto before = controls.state();
            runControls<stereo> (l, r, 0, 1, v, false, turning);
            const auto after = controls.state();
            smoothersStill = reuse && after.sameSmoothed (before);
            atRest = reuse && ! turning && v.follower.amount == 0.0f && after == before;
        }
        if (! atRest)
            runControls<stereo> (l, r, start == 0 ? 1 : 0, n, v, smoothersStill, turning);

        runDesigns<Real> (atRest ? 1 : n, stereo && v.linkOn, smoothersStill, rate);
        runFilter<Real> (l, r, n, atRest);
    }
}

template <typename Base, typename Engine>
template <bool stereo>
void ModelCommon<Base, Engine>::runInputStage (const float* left, const float* right, int numFrames) noexcept
{
    if constexpr (stereo)
    {
        for (int i = 0; i < numFrames; ++i)
            chunk.x[i] = ChannelPair::widen (ChannelPair::Floats { left[i], right[i] });
        input.process (chunk.x, numFrames);
    }
    else
    {
        for (int i = 0; i < numFrames; ++i)
            chunk.xMono[i] = (double) left[i];
        input.process (chunk.xMono, numFrames);
    }
}

// Smoothers, follower and taper for frames from..to - 1 of the chunk. The stereo detector listens
// to the raw input; the mono detector to what the circuit gets. The follower's outputs wait in the
// pot arrays for the taper, which runs over all of them afterwards.
template <typename Base, typename Engine>
template <bool stereo>
void ModelCommon<Base, Engine>::runControls (const float* left, const float* right, int from, int to,
                                             const ModelControls::BlockValues& v, bool smoothersStill, bool turning) noexcept
{
    const bool linked = stereo && v.linkOn;
    const auto held = controls.smoothed();
    auto smoothers = controls.holdSmoothers();

    auto eachFrame = [&] (auto&& follow)
    {
        for (int i = from; i < to; ++i)
        {
            const auto f = smoothersStill ? held : smoothers.step (v);
            chunk.range[i] = f.range;
            chunk.q[i] = f.q;
            chunk.level[i] = f.level;
            follow (i, f.pedal);
        }
    };

    // the follower's outputs wait in the pot arrays for the taper
    using Follower = EnvelopeFollower;
    if (stereo && ! linked)
    {
        Follower::Run<Doubles> run (controls.follower, 0, v.follower);
        eachFrame ([&] (int i, float pedal)
        {
            const auto y = ChannelPair::narrow (run.step (ChannelPair::widen (ChannelPair::Floats { left[i], right[i] }), pedal));
            chunk.potL[i] = y[0];
            chunk.potR[i] = y[1];
        });
    }
    else
    {
        Follower::Run<double> run (controls.follower, 0, v.follower);
        eachFrame ([&] (int i, float pedal)
        {
            const double x = stereo ? (double) ModelControls::linkedSample (left[i], right[i]) : chunk.xMono[i];
            chunk.potL[i] = (float) run.step (x, pedal);
        });
    }
    controls.releaseSmoothers (smoothers);

    // the direction glides on its own, frame by frame, apart from the loop above
    if (turning)
        for (int i = from; i < to; ++i)
            chunk.downWeight[i] = controls.direction.step (v.sweepDown);

    const auto& taper = Engine::taper;
    const float* const downWeights = turning ? chunk.downWeight + from : nullptr;
    controls.tapers (0, chunk.potL + from, to - from, taper, v.sweepDown, downWeights);
    if (stereo && ! linked)
        controls.tapers (1, chunk.potR + from, to - from, taper, v.sweepDown, downWeights);
    else
        std::copy (chunk.potL + from, chunk.potL + to, chunk.potR + from);
}

// The coefficients of the chunk's first numFrames frames, for the mono circuit (Real = double) or
// the stereo one. A frame designed as the frame before it takes that frame's coefficients; the
// others are designed two at a time: the two channels of an unlinked stereo frame together, and
// otherwise two frames together (linked stereo then spreads each over both channels).
template <typename Base, typename Engine>
template <typename Real>
void ModelCommon<Base, Engine>::runDesigns (int numFrames, bool linked, bool knobsStill, const RateTerms& rate) noexcept
{
    constexpr bool mono = std::is_same_v<Real, double>;
    const bool reuse = controls.reuseUnchanged;
    auto& last = lastDesign<Real>();
    auto* const out = chunk.template coefficients<Real>();
    // while Range and Q stand for the whole block, every design of it takes the same knobs
    const Knobs* const fixedKnobs = knobsStill ? &knobsFor (chunk.range[0], chunk.q[0], mono, rate) : nullptr;

    auto finish = [&] (int numDesigns)
    {
        last.from = chunk.inputs (numFrames - 1);
        last.coefficients = out[numFrames - 1];
        last.valid = true;
        designs += numDesigns;
    };
    auto repeats = [&] (int i) { return reuse && (i > 0 || last.valid) && chunk.inputs (i) == (i == 0 ? last.from : chunk.inputs (i - 1)); };
    auto previous = [&] (int i) -> const CoefficientsOf<Real>& { return i == 0 ? last.coefficients : out[i - 1]; };

    // Unlinked stereo: each frame that needs a design of its own gets one, for both its channels.
    if constexpr (! mono)
    {
        if (! linked)
        {
            int numDesigns = 0;
            for (int i = 0; i < numFrames; ++i)
            {
                if (repeats (i))
                {
                    out[i] = previous (i);
                }
                else
                {
                    const auto& knobs = fixedKnobs != nullptr ? *fixedKnobs : knobsFor (chunk.range[i], chunk.q[i], false, rate);
                    out[i] = Engine::design (ChannelPair::Floats { chunk.potL[i], chunk.potR[i] }, knobs);
                    ++numDesigns;
                }
            }
            finish (numDesigns);
            return;
        }
    }

    // Mono and linked stereo: the frames that need a design of their own, two at a time.
    int numJobs = 0;
    for (int i = 0; i < numFrames; ++i)
        if (! repeats (i))
            chunk.jobs[numJobs++] = i;

    for (int k = 0; k < numJobs;)
    {
        // a partner frame needs the same Range and Q (they share the knobs)
        const int i = chunk.jobs[k];
        const bool paired = k + 1 < numJobs && BitIdentical::same (chunk.range[i], chunk.range[chunk.jobs[k + 1]])
                         && BitIdentical::same (chunk.q[i], chunk.q[chunk.jobs[k + 1]]);
        const int j = paired ? chunk.jobs[k + 1] : i;
        const auto& knobs = fixedKnobs != nullptr ? *fixedKnobs : knobsFor (chunk.range[i], chunk.q[i], mono, rate);
        const auto both = Engine::design (ChannelPair::Floats { chunk.potL[i], chunk.potL[j] }, knobs);
        if constexpr (mono)
        {
            out[i] = both.map ([] (Doubles x) { return x[0]; });
            out[j] = both.map ([] (Doubles x) { return x[1]; });
        }
        else
        {
            out[i] = both.map ([] (Doubles x) { return Doubles { x[0], x[0] }; });
            out[j] = both.map ([] (Doubles x) { return Doubles { x[1], x[1] }; });
        }
        k += paired ? 2 : 1;
    }

    for (int i = 0, k = 0; i < numFrames; ++i)
    {
        if (k < numJobs && chunk.jobs[k] == i)
            ++k;
        else
            out[i] = previous (i);
    }
    finish (numJobs);
}

// The difference equation, frame by frame, of the mono channel (Real = double) or of both stereo
// channels side by side. At rest every frame has the first frame's controls and coefficients.
template <typename Base, typename Engine>
template <typename Real>
void ModelCommon<Base, Engine>::runFilter (float* left, float* right, int numFrames, bool atRest) noexcept
{
    constexpr bool mono = std::is_same_v<Real, double>;
    const auto* const coefficients = chunk.template coefficients<Real>();
    typename Engine::template HistoryOf<Real> history;
    for (size_t k = 0; k < history.size(); ++k)
    {
        if constexpr (mono)
            history[k] = stateL[k];
        else
            history[k] = Real { stateL[k], stateR[k] };
    }

    auto frame = [&] (int i, const CoefficientsOf<Real>& d, float level)
    {
        if constexpr (mono)
        {
            left[i] = (float) d.filter (history, chunk.xMono[i]) * level;
        }
        else
        {
            const auto out = ChannelPair::narrow (d.filter (history, chunk.x[i])) * level;
            left[i] = out[0];
            right[i] = out[1];
        }
    };

    if (atRest)
    {
        const auto d = coefficients[0];
        const float level = chunk.level[0];
        for (int i = 0; i < numFrames; ++i)
            frame (i, d, level);
    }
    else
    {
        for (int i = 0; i < numFrames; ++i)
            frame (i, coefficients[i], chunk.level[i]);
    }

    for (size_t k = 0; k < history.size(); ++k)
    {
        if constexpr (mono)
        {
            stateL[k] = history[k];
        }
        else
        {
            stateL[k] = history[k][0];
            stateR[k] = history[k][1];
        }
    }
}
