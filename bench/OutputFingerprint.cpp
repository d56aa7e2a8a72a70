// A fingerprint of everything the six models and the processor put out, over a long script of
// rates, channel layouts, block sizes and control moves: one hash per case. Build it from two
// revisions and compare the two listings line by line to show that a change to the hot paths left
// every output bit and every filter history as it was:
//   qt2914_output_fingerprint > after.txt && diff before.txt after.txt
// The hashes depend on the platform's powf and exp, so compare builds made on one machine.
//   qt2914_output_fingerprint --held-switches
// runs the models' script with the sweep direction and the stereo link never switched (the other
// moves, the blocks and the channel layouts as before), for a change that is meant to alter only
// what those switches do.
#include "bench/BenchSignals.h"
#include "dsp/FilterModels.h"
#include "dsp/ModelInspection.h"
#include "processor/ParameterTable.h"
#include "processor/SonovraQT2914AudioProcessor.h"
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <vector>
#include <xmmintrin.h>

namespace
{
    // FNV-1a over the bits.
    struct Hash
    {
        std::uint64_t value = 1469598103934665603ull;

        void add (const void* data, size_t bytes)
        {
            for (size_t i = 0; i < bytes; ++i)
            {
                value ^= static_cast<const unsigned char*> (data)[i];
                value *= 1099511628211ull;
            }
        }
    };

    // Deterministic block sizes and moments.
    struct Lcg
    {
        std::uint32_t state;
        std::uint32_t next() { return state = state * 1664525u + 1013904223u; }
        int below (int n) { return (int) ((next() >> 8) % (std::uint32_t) n); }
    };

    // Plucks, then silence (the histories decay and settle), a DC step, and a loud stretch that
    // holds the pot at its end stop.
    std::vector<float> source (float fs, int frames, double detune)
    {
        auto s = BenchSignals::guitarLike (fs, frames, detune);
        const int n = (int) s.size();
        for (int i = n / 2; i < n * 5 / 8; ++i)
            s[(size_t) i] = 0.0f;
        for (int i = n * 5 / 8; i < n * 3 / 4; ++i)
            s[(size_t) i] = 0.25f;
        for (int i = n * 7 / 8; i < n; ++i)
            s[(size_t) i] *= 6.0f;
        return s;
    }

    enum Mode { mono, stereo, linked };

    // One model over the script: parameter moves (each as the processor applies them), switches of
    // the channel layout, an on/off fade, and blocks of every size from 1 to 700.
    std::uint64_t modelCase (int type, float fs, Mode startMode, float envelope, std::uint32_t seed, bool heldSwitches)
    {
        auto model = FilterModels::create (type);
        BenchSignals::prepare (*model, fs, 512, startMode == linked, envelope > 0.0f);
        model->setParameter (6, envelope);
        model->setParameter (3, 0.25f);
        model->prepare();

        const int frames = (int) fs * 3;
        auto l = source (fs, frames, 1.0), r = source (fs, frames, 1.003);
        Lcg rng { seed };
        Mode mode = startMode;
        Hash h;

        struct Move { float at; int index; float value; };
        const Move moves[] = {
            { 0.05f, 3, 0.9f }, { 0.10f, 4, 0.1f }, { 0.15f, 5, 1.0f }, { 0.20f, 1, 1.0f }, { 0.25f, 9, 0.9f },
            { 0.30f, 7, 0.0f }, { 0.32f, 8, 0.0f }, { 0.35f, 5, 0.0f }, { 0.40f, 4, 1.0f }, { 0.45f, 1, 0.0f },
            { 0.55f, 6, 1.0f }, { 0.60f, 3, 0.0f }, { 0.70f, 6, envelope }, { 0.72f, 8, 0.7f }, { 0.80f, 5, 0.6f },
            { 0.85f, 4, 0.45f }, { 0.88f, 9, 0.0f }, { 0.93f, 9, 1.0f },
        };
        size_t nextMove = 0;

        for (int pos = 0; pos < frames;)
        {
            const float t = (float) pos / (float) frames;
            while (nextMove < std::size (moves) && moves[nextMove].at <= t)
            {
                if (! (heldSwitches && moves[nextMove].index == 1))
                {
                    model->setParameter (moves[nextMove].index, moves[nextMove].value);
                    model->parameterChanged (moves[nextMove].index);
                }
                ++nextMove;
            }
            if (rng.below (40) == 0 && startMode != mono && ! heldSwitches)
            {
                mode = mode == linked ? stereo : linked;
                model->setParameter (2, mode == linked ? 1.0f : 0.0f);
            }
            if (rng.below (200) == 0)
            {
                // a fade out and back in, started the way each family starts it
                model->setParameter (0, model->getParameterValue (0) > 0.5f ? 0.0f : 1.0f);
                model->parameterChanged (0);
                model->updateCoefficients();
            }
            const int len = std::min (frames - pos, 1 + rng.below (rng.below (4) == 0 ? 700 : 300));
            const bool blockIsMono = startMode == mono || rng.below (25) == 0;
            if (blockIsMono)
                model->processMono (l.data() + pos, len);
            else
                model->processStereo (l.data() + pos, r.data() + pos, len);
            pos += len;
        }

        h.add (l.data(), l.size() * sizeof (float));
        h.add (r.data(), r.size() * sizeof (float));
        const auto& inspection = dynamic_cast<const ModelInspection&> (*model);
        for (int ch = 0; ch < 2; ++ch)
        {
            const auto history = inspection.getFilterHistory (ch);
            h.add (history.values, sizeof (double) * (size_t) history.size);
        }
        return h.value;
    }

    // The whole processor: footswitch ramps and full bypass, type changes with their cross-fades,
    // MIDI control of the pedal, blocks of every size, in three channel layouts.
    std::uint64_t processorCase (int numIn, int numOut, double fs, std::uint32_t seed)
    {
        SonovraQT2914AudioProcessor p;
        juce::AudioProcessor::BusesLayout layout;
        layout.inputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numIn));
        layout.outputBuses.add (juce::AudioChannelSet::canonicalChannelSet (numOut));
        p.setBusesLayout (layout);
        p.setRateAndBufferSizeDetails (fs, 256);
        p.prepareToPlay (fs, 256);
        p.setMidiMapping (1, { false, 1, 11 });
        p.setParameterNotifyingHost (ParameterTable::envAmount, 0.3f);

        const int frames = (int) fs * 4;
        const auto l = source ((float) fs, frames, 1.0), r = source ((float) fs, frames, 1.003);
        Lcg rng { seed };
        Hash h;
        juce::AudioBuffer<float> buffer (std::max (numIn, numOut), 1024);
        for (int pos = 0; pos < frames;)
        {
            const int len = std::min (frames - pos, rng.below (8) == 0 ? 1 + rng.below (1024) : 64);
            juce::MidiBuffer midi;
            switch (rng.below (60))
            {
                case 0: p.setParameterNotifyingHost (ParameterTable::onBypass, 0.0f); break;
                case 1: case 2: p.setParameterNotifyingHost (ParameterTable::onBypass, 1.0f); break;
                case 3: p.setParameterNotifyingHost (ParameterTable::filterType, ParameterTable::choiceValue (rng.below (6))); break;
                case 4: midi.addEvent (juce::MidiMessage::controllerEvent (1, 11, rng.below (128)), rng.below (len)); break;
                case 5: p.setParameterNotifyingHost (ParameterTable::range, (float) rng.below (101) / 100.0f); break;
                default: break;
            }
            buffer.setSize (buffer.getNumChannels(), len, false, false, true);
            buffer.clear();
            buffer.copyFrom (0, 0, l.data() + pos, len);
            if (buffer.getNumChannels() > 1 && numIn > 1)
                buffer.copyFrom (1, 0, r.data() + pos, len);
            {
                const juce::ScopedLock sl (p.getCallbackLock());
                p.processBlock (buffer, midi);
            }
            for (int ch = 0; ch < buffer.getNumChannels(); ++ch)
                h.add (buffer.getReadPointer (ch), sizeof (float) * (size_t) len);
            pos += len;
        }
        return h.value;
    }
}

int main (int argc, char* argv[])
{
    const juce::ScopedJuceInitialiser_GUI juce;
    const bool heldSwitches = argc > 1 && std::strcmp (argv[1], "--held-switches") == 0;
    const char* const names[] = { "CB", "AX", "VG", "MuLP", "MuBP", "MuHP" };
    const char* const modes[] = { "mono", "stereo", "linked" };

    // Hosts run with denormals off; the models must give the same bits with them on as well.
    for (bool denormalsOff : { true, false })
    {
        const auto savedMode = _mm_getcsr();
        _mm_setcsr (denormalsOff ? (savedMode | 0x8040u) : (savedMode & ~0x8040u));

        std::uint32_t seed = 1;
        for (float fs : { 44100.0f, 48000.0f, 96000.0f, 192000.0f })
            for (int type = 0; type < FilterModels::count; ++type)
                for (int mode = 0; mode < 3; ++mode)
                    for (float envelope : { 0.0f, 0.2f, 1.0f })
                        std::printf ("%s%s %6.0f %s %-6s env %.1f  %016llx\n", heldSwitches ? "held " : "",
                                     denormalsOff ? "ftz" : "ieee", fs, names[type], modes[mode], envelope,
                                     (unsigned long long) modelCase (type, fs, (Mode) mode, envelope, seed++, heldSwitches));

        // the processor's script switches neither
        if (! heldSwitches)
            for (double fs : { 44100.0, 96000.0 })
                for (auto [in, out] : { std::pair { 2, 2 }, std::pair { 1, 2 }, std::pair { 1, 1 } })
                    std::printf ("%s %6.0f processor %d in %d out  %016llx\n", denormalsOff ? "ftz" : "ieee", fs, in, out,
                                 (unsigned long long) processorCase (in, out, fs, seed++));

        _mm_setcsr (savedMode);
    }
    return 0;
}
