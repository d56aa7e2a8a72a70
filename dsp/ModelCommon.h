#pragma once

#include "dsp/BitIdentical.h"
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
//   struct Knobs;                what the design takes of the smoothed Range and Q, mono and the rate
//   static RateTerms rateTerms (float sampleRate);
//   static Knobs knobs (const ModelControls::Frame&, bool mono, const RateTerms&);
//   static Coefficients design (float pot, const Knobs&);
//   static constexpr const SweepTaper& taper;
//   static float rangeCurve (float), qCurve (float), levelCurve (float), outputLevel (float);
//   static int toggleRampLength (float sampleRate);    0 keeps the ramp prepare chose
//   static constexpr bool togglesOnParameterChange;    parameterChanged (OnBypass) runs the toggle check
//   static constexpr bool restartsAfterFadeOut;        a completed fade-out clears the signal history
//
// The member functions are defined in ModelCommonImpl.h, which only the six models' own .cpp files
// include: each model is instantiated and compiled once, in the dsp library.
template <typename Base, typename Engine>
class ModelCommon : public Base,
                    public ModelInspection
{
public:
    explicit ModelCommon (const char* modelName);

    //==============================================================================================
    void setSampleRate (float fs) override;
    void clearState() override;
    void resetCoefficients() override;
    void updateCoefficients() override;
    void prepare() override;
    void processStereo (float* left, float* right, int numSamples) override;
    void processMono (float* samples, int numSamples) override;
    void setParameter (int index, float value) override;
    void parameterChanged (int index) override;
    float getDefaultValue (int index) override;
    const char* getParameterName (int index) override;
    void setMaxBlockSize (int numSamples, bool reallocate) override;
    void allocateBuffers (int numSamples, bool reallocate) override;

    //==============================================================================================
    // The toggle check of the on/off cross-fade.
    void applyBypassToggle();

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
    History getFilterHistory (int channel) const override;
    long long getCoefficientDesigns() const override { return designs; }
    void setReuseUnchanged (bool shouldReuse) override { controls.reuseUnchanged = shouldReuse; }

private:
    using FilterHistory = typename Engine::History;
    using Coefficients = typename Engine::Coefficients;

    // One channel's last coefficients and what they were designed from. The design is a function
    // of these inputs and the sample rate alone, so while they are bit for bit the same the
    // coefficients are too; a new sample rate forgets them.
    struct LastDesign
    {
        float pot, range, q;
        bool mono, valid;
        Coefficients coefficients;
    };

    const Coefficients& designFor (LastDesign& last, float pot, const ModelControls::Frame& f, bool mono,
                                   const typename Engine::RateTerms& rate) noexcept
    {
        if (controls.reuseUnchanged && last.valid && BitIdentical::same (pot, last.pot) && BitIdentical::same (f.range, last.range)
            && BitIdentical::same (f.q, last.q) && mono == last.mono)
            return last.coefficients;
        return redesign (last, pot, f, mono, rate);
    }

    const Coefficients& redesign (LastDesign& last, float pot, const ModelControls::Frame& f, bool mono,
                                  const typename Engine::RateTerms& rate) noexcept;

    // The part of the design that the pot does not enter, kept while Range, Q and mono stand.
    struct LastKnobs
    {
        float range, q;
        bool mono, valid;
        typename Engine::Knobs knobs;
    };

    const typename Engine::Knobs& knobsFor (const ModelControls::Frame& f, bool mono, const typename Engine::RateTerms& rate) noexcept;

    void storeAndMap (int index, float value);
    void noteBlockSize (int numSamples);

    template <bool stereo>
    void processCore (float* __restrict left, float* __restrict right, int numSamples) noexcept;

    std::array<float, ModelParameters::count> values {};
    ModelControls controls;
    OnOffCrossFade fade;
    typename Engine::InputStage input;
    FilterHistory stateL {}, stateR {};
    LastDesign lastDesignL {}, lastDesignR {};
    LastKnobs lastKnobs {};
    long long designs = 0;
};
