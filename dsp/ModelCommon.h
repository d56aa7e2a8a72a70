#pragma once

#include "dsp/ModelControls.h"
#include "dsp/ModelInspection.h"
#include "dsp/ModelParameters.h"
#include "dsp/OnOffCrossFade.h"
#include <array>

// Everything a filter model is apart from its circuit: the stored parameter values and their
// mapping, the control path (smoothers, follower, taper), the on/off cross-fade, the model
// interface operations, and the per-sample frame loop in mono, stereo and linked stereo.
//
// Base is the model's place in the class tree (ModuleModel for the wah models, FxBase for the
// envelope filters). Engine is what differs between the model families, all of it static:
//   using InputStage;            what the circuit's input passes first (setSampleRate, clearState,
//                                resetCoefficients, prepare, updateCoefficients, process)
//   using History;               one channel's filter history, a std::array of doubles
//   using RateTerms;             what the design needs of the sample rate, worked out per block
//   struct Coefficients;         one frame's difference equation: filter (History&, double x, float gain)
//   static RateTerms rateTerms (float sampleRate);
//   static Coefficients design (float pot, const ModelControls::Frame&, bool mono, const RateTerms&);
//   static constexpr const SweepTaper& taper;
//   static float rangeCurve (float), qCurve (float), levelCurve (float), outputLevel (float);
//   static int toggleRampLength (float sampleRate);    0 keeps the ramp prepare chose
//   static constexpr bool togglesOnParameterChange;    parameterChanged (OnBypass) runs the toggle check
//   static constexpr bool restartsAfterFadeOut;        a completed fade-out clears the signal history
template <typename Base, typename Engine>
class ModelCommon : public Base,
                    public ModelInspection
{
public:
    explicit ModelCommon (const char* modelName)
    {
        this->name = modelName;
        this->paramValues = values.data();
        this->numParams = ModelParameters::count;
        for (int i = 0; i < ModelParameters::count; ++i)
            storeAndMap (i, ModelParameters::defaultValue (i));
        ModelCommon::clearState();
        ModelCommon::resetCoefficients();
    }

    //==============================================================================================
    void setSampleRate (float fs) override
    {
        this->sampleRate = fs;
        controls.setSampleRate (fs);
        input.setSampleRate (fs);
    }

    void clearState() override
    {
        stateL = {};
        stateR = {};
        controls.clearState();
        input.clearState();
    }

    void resetCoefficients() override
    {
        controls.follower.resetCoefficients();
        input.resetCoefficients();
    }

    void updateCoefficients() override
    {
        applyBypassToggle();
        controls.updateFollowerCoefficients();
        input.updateCoefficients();
    }

    void prepare() override
    {
        fade.prepare (controls.onBypass.load (ModelControls::relaxed), this->sampleRate);
        controls.prepare();
        input.prepare();
        updateCoefficients();
    }

    void processStereo (float* left, float* right, int numSamples) override
    {
        noteBlockSize (numSamples);
        if (fade.process (left, right, numSamples, [this] (float* l, float* r, int n) { processCore<true> (l, r, n); })
            && Engine::restartsAfterFadeOut)
            clearState();
    }

    void processMono (float* samples, int numSamples) override
    {
        noteBlockSize (numSamples);
        if (fade.process (samples, nullptr, numSamples, [this] (float* l, float*, int n) { processCore<false> (l, nullptr, n); })
            && Engine::restartsAfterFadeOut)
            clearState();
    }

    void setParameter (int index, float value) override
    {
        if (index >= 0 && index < this->numParams)
            storeAndMap (index, value);
    }

    void parameterChanged (int index) override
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

    float getDefaultValue (int index) override { return ModelParameters::defaultValue (index); }
    const char* getParameterName (int index) override { return ModelParameters::name (index); }

    void setMaxBlockSize (int numSamples, bool reallocate) override
    {
        this->maxBlockSize = numSamples;
        allocateBuffers (numSamples, reallocate);
    }

    void allocateBuffers (int numSamples, bool reallocate) override { fade.allocate (numSamples, reallocate); }

    //==============================================================================================
    // The toggle check of the on/off cross-fade.
    void applyBypassToggle()
    {
        fade.toggle (controls.onBypass.load (ModelControls::relaxed), Engine::toggleRampLength (this->sampleRate));
    }

    // Direct setters of already mapped values; the stored normalised values stay.
    void setOnBypass (bool v) { controls.onBypass.store (v); }
    void setSweepDownOn (bool v) { controls.sweepDownOn.store (v); }
    void setLinkOn (bool v) { controls.linkOn.store (v); }
    void setPedalPos (float v) { controls.pedalPos.store (v); }
    void setRange (float v) { controls.range.store (v); }
    void setQ (float v) { controls.q.store (v); }
    void setEnvAmount (float v) { controls.setEnvAmount (v); }
    void setAttackMs (float v) { controls.setAttackMs (v); }
    void setReleaseMs (float v) { controls.setReleaseMs (v); }
    void setLevel (float v) { controls.level.store (v); }

    // The model's curves: Q, the output level before any gain of the circuit's own, and the
    // unclamped sweep taper.
    static float qCurve (float x) { return Engine::qCurve (x); }
    static float levelCurve (float x) { return Engine::levelCurve (x); }
    static float sweepTaper (float f) { return Engine::taper.curve (f); }

    const ModelControls& getControls() const override { return controls; }
    const OnOffCrossFade& getCrossFade() const override { return fade; }
    History getFilterHistory (int channel) const override
    {
        const auto& h = channel == 0 ? stateL : stateR;
        return { h.data(), (int) h.size() };
    }

private:
    using FilterHistory = typename Engine::History;

    void storeAndMap (int index, float value)
    {
        values[(size_t) index] = value;
        controls.map (index, value, { &Engine::rangeCurve, &Engine::qCurve, &Engine::outputLevel });
    }

    void noteBlockSize (int numSamples)
    {
        if (numSamples > this->maxBlockSize)
            this->maxBlockSize = numSamples; // reported; the buffers are not grown here (see OnOffCrossFade)
    }

    // One frame: smoothers, input stage, follower and taper, then the circuit per channel. The
    // stereo detector listens to the raw input; the mono detector to what the circuit gets.
    template <bool stereo>
    void processCore (float* left, float* right, int numSamples) noexcept
    {
        const auto rate = Engine::rateTerms (this->sampleRate);
        const auto& taper = Engine::taper;

        for (int i = 0; i < numSamples; ++i)
        {
            const auto f = controls.stepSmoothers();
            const bool down = controls.sweepDownOn.load (ModelControls::relaxed);

            if constexpr (stereo)
            {
                const float inL = left[i], inR = right[i];
                double xL = (double) inL, xR = (double) inR;
                input.process (xL, xR);

                if (controls.linkOn.load (ModelControls::relaxed))
                {
                    const float pot = controls.pot (0, (double) ModelControls::linkedSample (inL, inR), f.pedal, taper, down);
                    const auto d = Engine::design (pot, f, false, rate);
                    left[i] = d.filter (stateL, xL, f.level);
                    right[i] = d.filter (stateR, xR, f.level);
                }
                else
                {
                    const float potL = controls.pot (0, (double) inL, f.pedal, taper, down);
                    const float potR = controls.pot (1, (double) inR, f.pedal, taper, down);
                    left[i] = Engine::design (potL, f, false, rate).filter (stateL, xL, f.level);
                    right[i] = Engine::design (potR, f, false, rate).filter (stateR, xR, f.level);
                }
            }
            else
            {
                double x = (double) left[i];
                input.process (x);
                const float pot = controls.pot (0, x, f.pedal, taper, down);
                left[i] = Engine::design (pot, f, true, rate).filter (stateL, x, f.level);
            }
        }
    }

    std::array<float, ModelParameters::count> values {};
    ModelControls controls;
    OnOffCrossFade fade;
    typename Engine::InputStage input;
    FilterHistory stateL {}, stateR {};
};
