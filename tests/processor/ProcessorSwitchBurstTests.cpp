// Switches and jumps while playing must not burst: the loudest sample in the 50 ms after a change
// stays within 6 dB of the louder of the two settings' steady peaks over the same audio.
#include "tests/processor/SwitchBurstSupport.h"

#include <iostream>

using namespace ProcessorTest;
using namespace SwitchBurst;

namespace
{
constexpr float allowedRatio = 2.0f; // 6 dB

const char* const layoutNames[] = { "", "mono", "stereo" };

// The envelope sweeping the filter while the pedal moves: where a coefficient step shows most.
void sweeping (Processor& p, int type)
{
    set (p, filterType, typeValue (type));
    set (p, envAmount, 0.8f);
    set (p, envAttack, 0.05f);
    set (p, envRelease, 0.9f);
}

// The pedal automated as a 0.7 Hz sine.
void pedalSine (Processor& p, double seconds)
{
    set (p, pedalPos, 0.5f + 0.5f * (float) std::sin (2.0 * juce::MathConstants<double>::pi * 0.7 * seconds));
}

Change atOnce (std::function<void (Processor&)> action)
{
    return [action] (Processor& p, int block, juce::MidiBuffer&) { if (block == 0) action (p); };
}

void expectNoBurst (const Scenario& s, double fs, int numChannels)
{
    const auto f = measure (s, fs, numChannels);
    const auto label = s.name + ", " + juce::String (fs / 1000.0, 1).toStdString() + " kHz " + layoutNames[numChannels];
    std::cout << label << ": " << f.text() << std::endl;
    EXPECT_LE (f.ratio(), allowedRatio) << label << ": " << f.text();
}
} // namespace

// SWEEP UP/DOWN flipped while the envelope sweeps and the pedal moves, in both directions, over the
// noise bursts and over a note held at the wah's peak (at the top of the sweep; a loud note drives
// the envelope past the end, and the flip then sweeps the filter across the note).
TEST (SwitchBursts, SweepDirectionFlip)
{
    const std::pair<const char*, Input> inputs[] = {
        { "noise bursts", noiseBursts },
        { "held 1.6 kHz", [] (double fs, int numChannels, int numFrames) { return heldTone (fs, numChannels, numFrames, 1600.0, 0.5f); } },
    };
    for (const auto& [inputName, input] : inputs)
        for (int type = 0; type < numFilterTypes; ++type)
            for (double fs : { 44100.0, 192000.0 })
                for (int layout : { 1, 2, 3 }) // mono, stereo, linked stereo
                    for (bool down : { false, true })
                    {
                        const Scenario s {
                            std::string (filterTypes[(size_t) type]) + (layout == 3 ? " linked" : "") + (down ? " down->up" : " up->down")
                                + ", " + inputName,
                            [=] (Processor& p)
                            {
                                sweeping (p, type);
                                set (p, linkOn, layout == 3 ? 1.0f : 0.0f);
                                set (p, sweepDownOn, down ? 1.0f : 0.0f);
                            },
                            atOnce ([=] (Processor& p) { set (p, sweepDownOn, down ? 0.0f : 1.0f); }),
                            pedalSine,
                            input,
                        };
                        expectNoBurst (s, fs, layout == 1 ? 1 : 2);
                    }
}

// Every other switch and jump a player or a host makes while playing, the same way: on each
// filter type, in stereo.
TEST (SwitchBursts, OtherSwitchesAndJumps)
{
    auto channelOrProgram = [] (int type, bool program)
    {
        // the other setting: another filter type, the other direction, another range and Q
        return [=] (Processor& p)
        {
            if (program)
                p.setCurrentProgram (1);
            else
                p.switchChannel (1);
            sweeping (p, (type + 4) % numFilterTypes);
            set (p, sweepDownOn, 1.0f);
            set (p, range, 0.8f);
            set (p, q, 0.9f);
            if (program)
                p.setCurrentProgram (0);
            else
                p.switchChannel (0);
            sweeping (p, type);
        };
    };

    for (int type = 0; type < numFilterTypes; ++type)
    {
        const auto name = [type] (const char* what) { return std::string (filterTypes[(size_t) type]) + ", " + what; };
        auto startWith = [type] (std::function<void (Processor&)> more)
        {
            return [type, more] (Processor& p) { sweeping (p, type); if (more != nullptr) more (p); };
        };
        for (double fs : { 44100.0, 192000.0 })
        {
            // the footswitch comes back on halfway through its ramp down
            const int ramp = (fs < 68000.0 ? 2048 : 8192) / 2 / blockSize;
            auto midiPedal = [] (int value)
            {
                return [value] (Processor& p, int block, juce::MidiBuffer& midi)
                {
                    if (block == 0)
                        midi.addEvent (juce::MidiMessage::controllerEvent (1, 11, value), 0);
                    (void) p;
                };
            };

            const std::vector<Scenario> scenarios {
                { name ("link on"), startWith (nullptr), atOnce ([] (Processor& p) { set (p, linkOn, 1.0f); }), pedalSine },
                { name ("link off"), startWith ([] (Processor& p) { set (p, linkOn, 1.0f); }),
                  atOnce ([] (Processor& p) { set (p, linkOn, 0.0f); }), pedalSine },
                { name ("Range 0.05 -> 0.95"), startWith ([] (Processor& p) { set (p, range, 0.05f); }),
                  atOnce ([] (Processor& p) { set (p, range, 0.95f); }), pedalSine },
                { name ("Range 0.95 -> 0.05"), startWith ([] (Processor& p) { set (p, range, 0.95f); }),
                  atOnce ([] (Processor& p) { set (p, range, 0.05f); }), pedalSine },
                { name ("Q 0 -> 1"), startWith ([] (Processor& p) { set (p, q, 0.0f); }),
                  atOnce ([] (Processor& p) { set (p, q, 1.0f); }), pedalSine },
                { name ("Q 1 -> 0"), startWith ([] (Processor& p) { set (p, q, 1.0f); }),
                  atOnce ([] (Processor& p) { set (p, q, 0.0f); }), pedalSine },
                { name ("learned pedal 0 -> 127"), startWith ([] (Processor& p) { p.setMidiMapping (1, { false, 1, 11 }); }),
                  midiPedal (127) },
                { name ("learned pedal 127 -> 0"),
                  startWith ([] (Processor& p) { p.setMidiMapping (1, { false, 1, 11 }); set (p, pedalPos, 1.0f); }), midiPedal (0) },
                { name ("footswitch ramp restarted"), startWith (nullptr),
                  [ramp] (Processor& p, int block, juce::MidiBuffer&)
                  {
                      if (block == 0)
                          set (p, onBypass, 0.0f);
                      if (block == ramp)
                          set (p, onBypass, 1.0f);
                  },
                  pedalSine },
                { name ("footswitch on from bypass"), startWith ([] (Processor& p) { set (p, onBypass, 0.0f); }),
                  atOnce ([] (Processor& p) { set (p, onBypass, 1.0f); }), pedalSine },
                { name ("type switch to the next type"), startWith (nullptr),
                  atOnce ([type] (Processor& p) { set (p, filterType, typeValue ((type + 1) % numFilterTypes)); }), pedalSine },
                { name ("type switch across the families"), startWith (nullptr),
                  atOnce ([type] (Processor& p) { set (p, filterType, typeValue ((type + 3) % numFilterTypes)); }), pedalSine },
                { name ("program change"), channelOrProgram (type, true), atOnce ([] (Processor& p) { p.setCurrentProgram (1); }),
                  pedalSine },
                { name ("A/B switch"), channelOrProgram (type, false), atOnce ([] (Processor& p) { p.switchChannel (1); }),
                  pedalSine },
            };
            for (const auto& s : scenarios)
                expectNoBurst (s, fs, 2);
        }
    }
}
