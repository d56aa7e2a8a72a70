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
    lastDesignL.valid = lastDesignR.valid = lastKnobs.valid = false;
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
const typename Engine::Coefficients& ModelCommon<Base, Engine>::redesign (LastDesign& last, float pot, const ModelControls::Frame& f,
                                                                           bool mono, const typename Engine::RateTerms& rate) noexcept
{
    last.coefficients = Engine::design (pot, knobsFor (f, mono, rate));
    last.pot = pot;
    last.range = f.range;
    last.q = f.q;
    last.mono = mono;
    last.valid = true;
    ++designs;
    return last.coefficients;
}

template <typename Base, typename Engine>
const typename Engine::Knobs& ModelCommon<Base, Engine>::knobsFor (const ModelControls::Frame& f, bool mono,
                                                                   const typename Engine::RateTerms& rate) noexcept
{
    auto& last = lastKnobs;
    if (! (controls.reuseUnchanged && last.valid && BitIdentical::same (f.range, last.range) && BitIdentical::same (f.q, last.q)
           && mono == last.mono))
        last = { f.range, f.q, mono, true, Engine::knobs (f, mono, rate) };
    return last.knobs;
}

// One frame: smoothers, input stage, follower and taper, then the circuit per channel. The stereo
// detector listens to the raw input; the mono detector to what the circuit gets.
template <typename Base, typename Engine>
template <bool stereo>
void ModelCommon<Base, Engine>::processCore (float* __restrict left, float* __restrict right, int numSamples) noexcept
{
    const auto rate = Engine::rateTerms (this->sampleRate);
    const auto& taper = Engine::taper;
    const auto v = controls.readBlockValues();

    if constexpr (stereo)
    {
        if (v.linkOn)
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto f = controls.stepSmoothers (v);
                const float inL = left[i], inR = right[i];
                double xL = (double) inL, xR = (double) inR;
                input.process (xL, xR);
                const float pot = controls.pot (0, (double) ModelControls::linkedSample (inL, inR), f.pedal, taper, v);
                const auto& d = designFor (lastDesignL, pot, f, false, rate);
                left[i] = d.filter (stateL, xL, f.level);
                right[i] = d.filter (stateR, xR, f.level);
            }
        }
        else
        {
            for (int i = 0; i < numSamples; ++i)
            {
                const auto f = controls.stepSmoothers (v);
                const float inL = left[i], inR = right[i];
                double xL = (double) inL, xR = (double) inR;
                input.process (xL, xR);
                const float potL = controls.pot (0, (double) inL, f.pedal, taper, v);
                const float potR = controls.pot (1, (double) inR, f.pedal, taper, v);
                left[i] = designFor (lastDesignL, potL, f, false, rate).filter (stateL, xL, f.level);
                right[i] = designFor (lastDesignR, potR, f, false, rate).filter (stateR, xR, f.level);
            }
        }
    }
    else
    {
        for (int i = 0; i < numSamples; ++i)
        {
            const auto f = controls.stepSmoothers (v);
            double x = (double) left[i];
            input.process (x);
            const float pot = controls.pot (0, x, f.pedal, taper, v);
            left[i] = designFor (lastDesignL, pot, f, true, rate).filter (stateL, x, f.level);
        }
    }
}
