#pragma once

#include "dsp/BitIdentical.h"
#include "dsp/ChannelPair.h"
#include "dsp/ModelControls.h"
#include "dsp/ModelInspection.h"
#include "dsp/ModelParameters.h"
#include "dsp/OnOffCrossFade.h"
#include <array>
#include <type_traits>

// Everything a filter model is apart from its circuit: the stored parameter values and their
// mapping, the control path (smoothers, follower, taper), the on/off cross-fade, the model
// interface operations, and the frame loop in mono, stereo and linked stereo.
//
// Base is the model's place in the class tree (ModuleModel for the wah models, FxBase for the
// envelope filters). Engine is what differs between the model families, all of it static:
//   using InputStage;            what the circuit's input passes first (setSampleRate, clearState,
//                                resetCoefficients, prepare, updateCoefficients, and process
//                                (Real* samples, int n) on one channel's or both channels' samples)
//   using HistoryOf<Real>;       a filter history: one channel's (Real = double), or two channels'
//                                side by side (Real = ChannelPair::Doubles)
//   using History;               one channel's, HistoryOf<double>
//   using RateTerms;             what the design needs of the sample rate, worked out per block
//   struct CoefficientsOf<Real>; one frame's difference equation, of one channel or of two side
//                                by side: Real filter (HistoryOf<Real>&, Real x) gives the output;
//                                map (f) applies f to each coefficient (a lane out of a pair, or
//                                one lane spread over both)
//   struct KnobsOf<Real>;        what the design takes of the smoothed Range and Q, mono and the
//                                rate, held for one design or two
//   static RateTerms rateTerms (float sampleRate);
//   static KnobsOf<Real> knobs<Real> (float range, float q, bool mono, const RateTerms&);
//   static CoefficientsOf<Wide<Pot>> design (Pot pot, const KnobsOf<Wide<Pot>>&);
//                                one design from a float pot, or two at once from a
//                                ChannelPair::Floats, lane by lane the same arithmetic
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
    using RateTerms = typename Engine::RateTerms;
    using Doubles = ChannelPair::Doubles;
    template <typename Real>
    using CoefficientsOf = typename Engine::template CoefficientsOf<Real>;
    using Knobs = typename Engine::template KnobsOf<Doubles>;

    // What a frame's design is made from: the pot of each channel (both the same when linked; the
    // right one unused in mono) and the smoothed Range and Q. The design is a function of these,
    // the sample rate and the channel layout alone: frames that agree in them bit for bit share
    // their coefficients.
    struct DesignInputs
    {
        float potL, potR, range, q;

        bool operator== (const DesignInputs& o) const noexcept
        {
            return BitIdentical::same (potL, o.potL) && BitIdentical::same (potR, o.potR) && BitIdentical::same (range, o.range)
                && BitIdentical::same (q, o.q);
        }
    };

    // Frames worked through at a time, pass by pass: the input stage, the control path, the
    // coefficients, the filter. Each pass is a loop of its own, so that the frames' independent
    // work (powf, the designs) overlaps from frame to frame and the filter's recursion runs
    // without calls, its history in registers.
    struct Chunk
    {
        static constexpr int frames = ModelControls::maxTaperFrames;

        Doubles x[frames];    // the stereo circuit's inputs, left and right
        double xMono[frames]; // the mono circuit's
        float potL[frames], potR[frames], range[frames], q[frames], level[frames];
        float downWeight[frames]; // the direction of each frame while it glides
        CoefficientsOf<Doubles> stereo[frames]; // both channels' coefficients (alike when linked)
        CoefficientsOf<double> mono[frames];
        int jobs[frames];                         // the frames that need a design of their own

        DesignInputs inputs (int i) const noexcept { return { potL[i], potR[i], range[i], q[i] }; }

        template <typename Real>
        CoefficientsOf<Real>* coefficients() noexcept
        {
            if constexpr (std::is_same_v<Real, double>)
                return mono;
            else
                return stereo;
        }
    };

    // The last frame's design of the mono circuit (Real = double) or the stereo one, carried from
    // one chunk to the next; a new sample rate forgets it.
    template <typename Real>
    struct LastDesign
    {
        DesignInputs from;
        bool valid;
        CoefficientsOf<Real> coefficients;
    };

    template <typename Real>
    LastDesign<Real>& lastDesign() noexcept
    {
        if constexpr (std::is_same_v<Real, double>)
            return lastMonoDesign;
        else
            return lastStereoDesign;
    }

    // The part of the design that the pot does not enter, for two designs at once; kept while
    // Range, Q and the channel layout stand, and made again only then (out of the frame loops).
    struct LastKnobs
    {
        float range, q;
        bool mono, valid;
        Knobs knobs;
    };

    const Knobs& knobsFor (float range, float q, bool mono, const RateTerms& rate) noexcept
    {
        if (! (controls.reuseUnchanged && lastKnobs.valid && BitIdentical::same (range, lastKnobs.range)
               && BitIdentical::same (q, lastKnobs.q) && mono == lastKnobs.mono))
            refreshKnobs (range, q, mono, rate);
        return lastKnobs.knobs;
    }

    __attribute__ ((noinline, cold)) void refreshKnobs (float range, float q, bool mono, const RateTerms& rate) noexcept;

    void storeAndMap (int index, float value);
    void noteBlockSize (int numSamples);

    template <bool stereo>
    void processCore (float* left, float* right, int numSamples) noexcept;
    template <bool stereo>
    void runInputStage (const float* left, const float* right, int numFrames) noexcept;
    template <bool stereo>
    void runControls (const float* left, const float* right, int from, int to, const ModelControls::BlockValues& v,
                      bool smoothersStill, bool turning) noexcept;
    template <typename Real>
    void runDesigns (int numFrames, bool linked, bool knobsStill, const RateTerms& rate) noexcept;
    template <typename Real>
    void runFilter (float* left, float* right, int numFrames, bool atRest) noexcept;

    std::array<float, ModelParameters::count> values {};
    ModelControls controls;
    OnOffCrossFade fade;
    typename Engine::InputStage input;
    FilterHistory stateL {}, stateR {};
    LastDesign<double> lastMonoDesign {};
    LastDesign<Doubles> lastStereoDesign {};
    LastKnobs lastKnobs {};
    Chunk chunk;
    long long designs = 0;
};
