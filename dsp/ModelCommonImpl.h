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
void ModelCommon<Base, Engine>::refreshKnobs (const FrameControls& c, bool mono, const RateTerms& rate) noexcept
{
    lastKnobs.knobs = Engine::template knobs<Doubles> (c.range, c.q, mono, rate);
    lastKnobs.range = c.range;
    lastKnobs.q = c.q;
    lastKnobs.mono = mono;
    lastKnobs.valid = true;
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
            runControls<stereo> (l, r, 0, 1, v, false);
            const auto after = controls.state();
            smoothersStill = reuse && std::memcmp (before.smoothed, after.smoothed, sizeof before.smoothed) == 0;
            atRest = reuse && v.follower.amount == 0.0f && after == before;
        }
        if (! atRest)
            runControls<stereo> (l, r, start == 0 ? 1 : 0, n, v, smoothersStill);

        runDesigns<Real> (atRest ? 1 : n, stereo && v.linkOn, rate);
        runFilter<Real> (l, r, n, atRest);
    }
}

template <typename Base, typename Engine>
template <bool stereo>
void ModelCommon<Base, Engine>::runInputStage (const float* left, const float* right, int numFrames) noexcept
{
    for (int i = 0; i < numFrames; ++i)
    {
        if constexpr (stereo)
        {
            auto x = ChannelPair::widen (ChannelPair::Floats { left[i], right[i] });
            input.process (x);
            chunk.x[i] = x;
        }
        else
        {
            double x = (double) left[i];
            input.process (x);
            chunk.x[i][0] = x;
        }
    }
}

// Smoothers, follower and taper for frames from..to - 1 of the chunk. The stereo detector listens
// to the raw input; the mono detector to what the circuit gets. The taper runs in a loop of its
// own: its powf is a call, and the follower's state need not be saved around it.
template <typename Base, typename Engine>
template <bool stereo>
void ModelCommon<Base, Engine>::runControls (const float* left, const float* right, int from, int to,
                                             const ModelControls::BlockValues& v, bool smoothersStill) noexcept
{
    const bool linked = stereo && v.linkOn;
    const auto held = controls.smoothed();

    for (int i = from; i < to; ++i)
    {
        const auto f = smoothersStill ? held : controls.stepSmoothers (v);
        auto& c = chunk.controls[i];
        c.range = f.range;
        c.q = f.q;
        c.level = f.level;

        // the follower's outputs wait in the pot fields for the taper
        if constexpr (stereo)
        {
            if (linked)
            {
                c.potL = controls.follow (0, (double) ModelControls::linkedSample (left[i], right[i]), f.pedal, v);
            }
            else
            {
                const auto y = controls.followBoth (ChannelPair::widen (ChannelPair::Floats { left[i], right[i] }), f.pedal, v);
                c.potL = y[0];
                c.potR = y[1];
            }
        }
        else
        {
            c.potL = controls.follow (0, chunk.x[i][0], f.pedal, v);
        }
    }

    const auto& taper = Engine::taper;
    for (int i = from; i < to; ++i)
    {
        auto& c = chunk.controls[i];
        if (stereo && ! linked)
        {
            const auto pots = controls.potBoth (ChannelPair::Floats { c.potL, c.potR }, taper, v.sweepDown);
            c.potL = pots[0];
            c.potR = pots[1];
        }
        else
        {
            c.potL = c.potR = controls.pot (0, c.potL, taper, v.sweepDown);
        }
    }
}

// The coefficients of the chunk's first numFrames frames, for the mono circuit (Real = double) or
// the stereo one. A frame designed as the frame before it takes that frame's coefficients; the
// others are designed two at a time: the two channels of an unlinked stereo frame together, and
// otherwise two frames together (linked stereo then spreads each over both channels).
template <typename Base, typename Engine>
template <typename Real>
void ModelCommon<Base, Engine>::runDesigns (int numFrames, bool linked, const RateTerms& rate) noexcept
{
    constexpr bool mono = std::is_same_v<Real, double>;
    const bool reuse = controls.reuseUnchanged;
    auto& last = lastDesign<Real>();
    auto* const out = chunk.template coefficients<Real>();
    const auto* const c = chunk.controls;

    int numJobs = 0;
    for (int i = 0; i < numFrames; ++i)
    {
        const auto& before = i == 0 ? last.from : c[i - 1];
        if (! (reuse && (i > 0 || last.valid) && c[i].designedAs (before)))
            chunk.jobs[numJobs++] = i;
    }

    if (! mono && ! linked)
    {
        for (int k = 0; k < numJobs; ++k)
        {
            const auto& f = c[chunk.jobs[k]];
            chunk.stereo[chunk.jobs[k]] = Engine::design (ChannelPair::Floats { f.potL, f.potR }, knobsFor (f, false, rate));
        }
    }
    else
    {
        for (int k = 0; k < numJobs;)
        {
            // a partner frame needs the same Range and Q (they share the knobs)
            const int i = chunk.jobs[k];
            const bool paired = k + 1 < numJobs && BitIdentical::same (c[i].range, c[chunk.jobs[k + 1]].range)
                             && BitIdentical::same (c[i].q, c[chunk.jobs[k + 1]].q);
            const int j = paired ? chunk.jobs[k + 1] : i;
            const auto both = Engine::design (ChannelPair::Floats { c[i].potL, c[j].potL }, knobsFor (c[i], mono, rate));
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
    }

    for (int i = 0, k = 0; i < numFrames; ++i)
    {
        if (k < numJobs && chunk.jobs[k] == i)
            ++k;
        else
            out[i] = i == 0 ? last.coefficients : out[i - 1];
    }

    last.from = c[numFrames - 1];
    last.coefficients = out[numFrames - 1];
    last.valid = true;
    designs += numJobs;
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
            left[i] = (float) d.filter (history, chunk.x[i][0]) * level;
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
        const float level = chunk.controls[0].level;
        for (int i = 0; i < numFrames; ++i)
            frame (i, d, level);
    }
    else
    {
        for (int i = 0; i < numFrames; ++i)
            frame (i, coefficients[i], chunk.controls[i].level);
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
