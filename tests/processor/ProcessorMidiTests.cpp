#include "tests/processor/ProcessorTestSupport.h"

using namespace ProcessorTest;

namespace
{
struct Cc
{
    int channel, number, value;
};

juce::MidiBuffer midiOf (std::initializer_list<Cc> messages)
{
    juce::MidiBuffer midi;
    int pos = 0;
    for (const auto& m : messages)
        midi.addEvent (juce::MidiMessage::controllerEvent (m.channel, m.number, m.value), pos++);
    return midi;
}

void runBlock (SonovraQT2914AudioProcessor& p, juce::MidiBuffer midi, int numSamples = 512)
{
    juce::AudioBuffer<float> buffer (2, numSamples);
    buffer.clear();
    processBlock (p, buffer, midi);
}

bool same (const MidiMapping& a, const MidiMapping& b)
{
    return a.useRPNNRPN == b.useRPNNRPN && a.midiChannel == b.midiChannel && a.midiNumber == b.midiNumber;
}

const MidiMapping unassigned {};
} // namespace

//==================================================================================================
// Control: what a block of controller messages does to the footswitch and the pedal, by the
// assignments of the two slots.
TEST (ProcessorMidi, ControlTruthTable)
{
    struct Row
    {
        const char* name;
        MidiMapping footswitch, pedal;
        std::initializer_list<Cc> messages;
        float expectedOnBypass, expectedPedal;
    };

    const MidiMapping cc64ch1 { false, 1, 64 };
    const MidiMapping cc11ch3 { false, 3, 11 };
    const MidiMapping nrpn7ch2 { true, 2, 7 };
    const MidiMapping rpn300ch5 { true, 5, 2 * 128 + 44 };

    const Row rows[] = {
        { "nothing assigned: nothing moves", unassigned, unassigned, { { 1, 64, 0 }, { 1, 11, 127 } }, 1.0f, 0.0f },
        { "footswitch 127 on", cc64ch1, unassigned, { { 1, 64, 0 }, { 1, 64, 127 } }, 1.0f, 0.0f },
        { "footswitch 63 off", cc64ch1, unassigned, { { 1, 64, 63 } }, 0.0f, 0.0f },
        { "footswitch 64 on", cc64ch1, unassigned, { { 1, 64, 0 }, { 1, 64, 64 } }, 1.0f, 0.0f },
        { "footswitch other channel ignored", cc64ch1, unassigned, { { 2, 64, 0 } }, 1.0f, 0.0f },
        { "footswitch other controller ignored", cc64ch1, unassigned, { { 1, 65, 0 } }, 1.0f, 0.0f },
        { "pedal 127", unassigned, cc11ch3, { { 3, 11, 127 } }, 1.0f, 1.0f },
        { "pedal 64", unassigned, cc11ch3, { { 3, 11, 64 } }, 1.0f, 64.0f / 127.0f },
        { "pedal last value wins", unassigned, cc11ch3, { { 3, 11, 20 }, { 3, 11, 100 }, { 3, 11, 0 } }, 1.0f, 0.0f },
        { "pedal other channel ignored", unassigned, cc11ch3, { { 4, 11, 127 } }, 1.0f, 0.0f },
        { "both slots on one controller", MidiMapping { false, 3, 11 }, cc11ch3, { { 3, 11, 30 } }, 0.0f, 30.0f / 127.0f },
        { "NRPN pedal (99, 98, 6)", unassigned, nrpn7ch2, { { 2, 99, 0 }, { 2, 98, 7 }, { 2, 6, 100 } }, 1.0f, 100.0f / 127.0f },
        { "NRPN 14-bit (99, 98, 38, 6)", unassigned, nrpn7ch2, { { 2, 99, 0 }, { 2, 98, 7 }, { 2, 38, 127 }, { 2, 6, 64 } }, 1.0f, (float) (64 * 128 + 127) / 16383.0f },
        { "NRPN other channel ignored", unassigned, nrpn7ch2, { { 3, 99, 0 }, { 3, 98, 7 }, { 3, 6, 100 } }, 1.0f, 0.0f },
        { "NRPN other number ignored", unassigned, nrpn7ch2, { { 2, 99, 0 }, { 2, 98, 8 }, { 2, 6, 100 } }, 1.0f, 0.0f },
        { "NRPN data entry alone does nothing", unassigned, nrpn7ch2, { { 2, 6, 100 }, { 2, 38, 100 } }, 1.0f, 0.0f },
        { "RPN footswitch 14-bit 8191: off", rpn300ch5, unassigned, { { 5, 101, 2 }, { 5, 100, 44 }, { 5, 38, 127 }, { 5, 6, 63 } }, 0.0f, 0.0f },
        { "RPN footswitch 7-bit 10: off", rpn300ch5, unassigned, { { 5, 101, 2 }, { 5, 100, 44 }, { 5, 6, 10 } }, 0.0f, 0.0f },
        { "RPN footswitch off then 14-bit 8192: on", rpn300ch5, unassigned, { { 5, 101, 2 }, { 5, 100, 44 }, { 5, 6, 10 }, { 5, 38, 0 }, { 5, 6, 64 } }, 1.0f, 0.0f },
        // a standard sender: the number, then data entry MSB (6) and LSB (38)
        { "NRPN 99, 98, 6, 38: 14-bit", unassigned, nrpn7ch2, { { 2, 99, 0 }, { 2, 98, 7 }, { 2, 6, 100 }, { 2, 38, 5 } }, 1.0f, (float) (100 * 128 + 5) / 16383.0f },
        { "RPN footswitch 101, 100, 6, 38: 14-bit 8191 off", rpn300ch5, unassigned, { { 5, 101, 2 }, { 5, 100, 44 }, { 5, 6, 63 }, { 5, 38, 127 } }, 0.0f, 0.0f },
        { "NRPN LSB on another channel: 7-bit", unassigned, nrpn7ch2, { { 2, 99, 0 }, { 2, 98, 7 }, { 2, 6, 100 }, { 3, 38, 5 } }, 1.0f, 100.0f / 127.0f },
        { "NRPN LSB after another number is selected: ignored", unassigned, nrpn7ch2, { { 2, 99, 0 }, { 2, 98, 7 }, { 2, 6, 100 }, { 2, 98, 8 }, { 2, 38, 5 } }, 1.0f, 100.0f / 127.0f },
        { "NRPN new MSB forgets the last LSB: 7-bit", unassigned, nrpn7ch2, { { 2, 99, 0 }, { 2, 98, 7 }, { 2, 6, 100 }, { 2, 38, 127 }, { 2, 6, 10 } }, 1.0f, 10.0f / 127.0f },
        { "NRPN two movements, MSB and LSB each", unassigned, nrpn7ch2, { { 2, 99, 0 }, { 2, 98, 7 }, { 2, 6, 100 }, { 2, 38, 127 }, { 2, 6, 10 }, { 2, 38, 1 } }, 1.0f, (float) (10 * 128 + 1) / 16383.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto p = makePrepared();
        p->setMidiMapping (0, row.footswitch);
        p->setMidiMapping (1, row.pedal);
        runBlock (*p, midiOf (row.messages));
        EXPECT_EQ (p->getParameters()[onBypass]->getValue(), row.expectedOnBypass);
        // the parameter keeps its 0.00001 steps; the program stores the value as sent
        EXPECT_NEAR (p->getParameters()[pedalPos]->getValue(), row.expectedPedal, 0.5e-5f);
        // the listener stored the values in the program
        EXPECT_EQ (p->getStoredValue (onBypass), row.expectedOnBypass);
        EXPECT_FLOAT_EQ (p->getStoredValue (pedalPos), row.expectedPedal);
    }
}

// An NRPN pedal sends its number once and then data entries; the parser keeps its state across
// blocks, so later data entries keep moving the pedal.
TEST (ProcessorMidi, NrpnAcrossBlocks)
{
    auto p = makePrepared();
    p->setMidiMapping (1, { true, 2, 7 });
    runBlock (*p, midiOf ({ { 2, 99, 0 }, { 2, 98, 7 } }));
    EXPECT_EQ (p->getParameters()[pedalPos]->getValue(), 0.0f);
    runBlock (*p, midiOf ({ { 2, 6, 127 } }));
    EXPECT_EQ (p->getParameters()[pedalPos]->getValue(), 1.0f);
    runBlock (*p, midiOf ({ { 2, 6, 0 } }));
    EXPECT_EQ (p->getParameters()[pedalPos]->getValue(), 0.0f);
}

//==================================================================================================
// Learning: what a learn request for a slot ends with, by the messages that follow.
TEST (ProcessorMidi, LearnTruthTable)
{
    struct Row
    {
        const char* name;
        int slot;
        MidiMapping before;
        std::initializer_list<Cc> messages;
        MidiMapping expected;
        bool stillLearning;
        bool preparedBeforeTheBlock = false;
    };

    const Row rows[] = {
        { "one controller", 0, unassigned, { { 1, 64, 127 } }, { false, 1, 64 }, false },
        { "last controller of the block wins", 1, unassigned, { { 1, 64, 127 }, { 9, 11, 3 }, { 4, 2, 50 } }, { false, 4, 2 }, false },
        { "complete NRPN", 1, unassigned, { { 2, 99, 1 }, { 2, 98, 7 }, { 2, 6, 100 } }, { true, 2, 135 }, false },
        { "complete RPN", 0, unassigned, { { 16, 101, 0 }, { 16, 100, 3 }, { 16, 6, 1 } }, { true, 16, 3 }, false },
        { "incomplete NRPN is a plain controller", 1, unassigned, { { 2, 99, 1 }, { 2, 98, 7 } }, { false, 2, 98 }, false },
        { "no controller: keeps learning", 0, unassigned, {}, unassigned, true },
        { "RPN slot learns only RPN/NRPN", 1, MidiMapping { true, 2, 7 }, { { 1, 64, 127 } }, MidiMapping { true, 2, 7 }, true },
        { "slot that names nothing learns nothing", 5, unassigned, { { 1, 64, 127 } }, unassigned, true },
        { "slot -1 learns nothing", -1, unassigned, { { 1, 64, 127 } }, unassigned, true },
        { "a request still pending at a new preparation is dropped", 0, unassigned, { { 1, 64, 127 } }, unassigned, false, true },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto p = makePrepared();
        const int slot = juce::jlimit (0, 1, row.slot);
        p->setMidiMapping (slot, row.before);
        p->requestMidiLearn (row.slot);
        EXPECT_TRUE (p->isMidiLearnActive());
        if (row.preparedBeforeTheBlock)
            p->prepareToPlay (48000.0, 512);

        runBlock (*p, midiOf (row.messages));
        EXPECT_TRUE (same (p->getMidiMapping (slot), row.expected))
            << p->getMidiMapping (slot).useRPNNRPN << " " << p->getMidiMapping (slot).midiChannel << " "
            << p->getMidiMapping (slot).midiNumber;
        EXPECT_EQ (p->isMidiLearnActive(), row.stillLearning);
        // (a negative slot is reported as none)
        EXPECT_EQ (p->getMidiLearnSlot(), row.stillLearning && row.slot >= 0 ? row.slot : 128);

        // nothing is applied while learning
        EXPECT_EQ (p->getParameters()[onBypass]->getValue(), 1.0f);
        EXPECT_EQ (p->getParameters()[pedalPos]->getValue(), 0.0f);
    }
}

TEST (ProcessorMidi, LearnedControllerThenControls)
{
    auto p = makePrepared();
    p->requestMidiLearn (0);
    runBlock (*p, midiOf ({ { 1, 64, 127 } }));
    ASSERT_TRUE (same (p->getMidiMapping (0), { false, 1, 64 }));

    runBlock (*p, midiOf ({ { 1, 64, 0 } }));
    EXPECT_EQ (p->getParameters()[onBypass]->getValue(), 0.0f);
}

// While one slot learns, the other slot's assignment does not respond: the message is learned.
TEST (ProcessorMidi, NoControlWhileLearning)
{
    auto p = makePrepared();
    p->setMidiMapping (1, { false, 3, 11 });
    p->requestMidiLearn (0);
    runBlock (*p, midiOf ({ { 3, 11, 127 } }));
    EXPECT_EQ (p->getParameters()[pedalPos]->getValue(), 0.0f);
    EXPECT_TRUE (same (p->getMidiMapping (0), { false, 3, 11 }));
}

// Learning times out after three seconds of processed samples, counted in whole blocks.
TEST (ProcessorMidi, LearnTimesOut)
{
    auto p = makePrepared (48000.0, 512);
    const int window = 144000;
    ASSERT_EQ (p->getMidiLearnWindow(), window);
    p->setMidiMapping (1, { false, 3, 11 });
    p->requestMidiLearn (1);

    int processed = 0;
    while (processed + 512 < window)
    {
        runBlock (*p, {});
        processed += 512;
        ASSERT_TRUE (p->isMidiLearnActive()) << processed;
        ASSERT_EQ (p->getMidiLearnCounter(), processed);
    }

    runBlock (*p, {}, window - processed);
    EXPECT_FALSE (p->isMidiLearnActive());
    EXPECT_EQ (p->getMidiLearnSlot(), 128);
    EXPECT_EQ (p->getMidiLearnCounter(), window);

    runBlock (*p, midiOf ({ { 3, 11, 127 } }));
    EXPECT_EQ (p->getParameters()[pedalPos]->getValue(), 1.0f);
}

TEST (ProcessorMidi, ClearForgetsAssignmentsAndStopsLearning)
{
    auto p = makePrepared();
    p->setMidiMapping (0, { false, 1, 64 });
    p->setMidiMapping (1, { true, 2, 7 });
    p->requestMidiLearn (1);
    p->clearMidiLearn();
    EXPECT_FALSE (p->isMidiLearnActive());
    EXPECT_EQ (p->getMidiLearnSlot(), 128);
    EXPECT_TRUE (same (p->getMidiMapping (0), unassigned));
    EXPECT_TRUE (same (p->getMidiMapping (1), unassigned));

    runBlock (*p, midiOf ({ { 1, 64, 0 } }));
    EXPECT_EQ (p->getParameters()[onBypass]->getValue(), 1.0f);
    EXPECT_TRUE (same (p->getMidiMapping (0), unassigned));
}

// A MIDI footswitch change reaches the ramp in the same block.
TEST (ProcessorMidi, FootswitchActsInTheSameBlock)
{
    auto p = makePrepared();
    p->setMidiMapping (0, { false, 1, 64 });
    runBlock (*p, midiOf ({ { 1, 64, 0 } }), 100);
    EXPECT_FLOAT_EQ (p->getBypassFadeGain(), 1.0f - 100.0f / 2048.0f);
}
