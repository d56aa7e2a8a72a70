// The learn menus' messages as the window turns them into the processor's learn state: a learn
// request arms the slot (seen once the next audio block has taken it), a clear empties one mapping.

#include "EditorTestSupport.h"

#include "editor/MidiLearnRequest.h"

namespace
{
using namespace EditorTest;

// One row of the table below: a message the editor receives, and what the processor must show
// after one audio block.
struct LearnCase
{
    const char* name;
    // The text passed to the editor's action listener, in the form the learn menus send.
    const char* message;
    int learningSlot;  // the slot learning after the next block, or -1
    bool pedalCleared; // mapping 1 emptied
};

// Only a known widget prefix and action, with the exact paramName, arms a slot. The footswitch
// arms slot 0 and the pedal slot 1. Any other variant must leave both slots idle.
const LearnCase learnCases[] = {
    { "footswitch learn", "Velmor4StateButton3PDTMidiLearn midiLearn paramName:bypassButton_", 0, false },
    { "pedal learn", "VelmorKnobMidiLearn midiLearn paramName:pedalPosKnob_", 1, false },
    { "pedal clear", "VelmorKnobMidiLearn midiClear paramName:pedalPosKnob_", -1, true },
    { "footswitch clear leaves the pedal", "Velmor4StateButton3PDTMidiLearn midiClear paramName:bypassButton_", -1, false },
    { "footswitch prefix, pedal's name", "Velmor4StateButton3PDTMidiLearn midiLearn paramName:pedalPosKnob_", -1, false },
    { "another widget of the same class", "VelmorKnobMidiLearn midiLearn paramName:qKnob_", -1, false },
    { "name in another case", "VelmorKnobMidiLearn midiLearn paramName:PedalPosKnob_", -1, false },
    { "no name marker", "VelmorKnobMidiLearn midiLearn pedalPosKnob_", -1, false },
    { "unknown prefix", "VelmorKnob midiLearn paramName:pedalPosKnob_", -1, false },
    { "unknown action", "VelmorKnobMidiLearn midiForget paramName:pedalPosKnob_", -1, false },
    { "empty message", "", -1, false },
    { "the first prefix found decides", "VelmorKnobMidiLearn midiLearn Velmor4StateButton3PDTMidiLearn midiLearn paramName:pedalPosKnob_", -1, false },
};

using EditorMidiLearn = EditorFixture;

TEST_F (EditorMidiLearn, MessagesArmOrClearOnlyTheirOwnSlot)
{
    for (const auto& c : learnCases)
    {
        SCOPED_TRACE (c.name);
        // A fresh processor per case, so a learn armed or a mapping cleared by one row cannot leak
        // into the next.
        processor = std::make_unique<SonovraQT2914AudioProcessor>();
        processor->prepareToPlay (48000.0, 256);
        // Both slots start assigned, so a clear shows up as the unassigned form: channel 0, number
        // 128.
        const MidiMapping footswitch { false, 1, 64 };
        const MidiMapping pedal { false, 3, 11 };
        processor->setMidiMapping (0, footswitch);
        processor->setMidiMapping (1, pedal);
        openEditor();

        // This only requests the change. The processor takes it while processing audio, so the
        // learn state is checked after the block below.
        editor->actionListenerCallback (c.message);

        juce::AudioBuffer<float> buffer (2, 256);
        buffer.clear();
        juce::MidiBuffer midi;
        {
            // The block runs under the processor's callback lock.
            const juce::ScopedLock sl (processor->getCallbackLock());
            processor->processBlock (buffer, midi);
        }

        if (c.learningSlot >= 0)
        {
            EXPECT_TRUE (processor->isMidiLearnActive());
            EXPECT_EQ (processor->getMidiLearnSlot(), c.learningSlot);
            // A counter of 256 equals one 256-sample block, so the learn restarted from zero and
            // then counted exactly this block.
            EXPECT_EQ (processor->getMidiLearnCounter(), 256); // restarted, one block counted
        }
        else
        {
            EXPECT_FALSE (processor->isMidiLearnActive());
        }

        const auto m1 = processor->getMidiMapping (1);
        if (c.pedalCleared)
            EXPECT_TRUE (! m1.useRPNNRPN && m1.midiChannel == 0 && m1.midiNumber == 128);
        else
            EXPECT_TRUE (m1.midiChannel == 3 && m1.midiNumber == 11);

        const auto m0 = processor->getMidiMapping (0);
        // Only the "footswitch clear" row (index 3) may empty slot 0. Rows are matched by their
        // message text.
        const bool footswitchCleared = juce::String (c.message) == learnCases[3].message;
        EXPECT_EQ (m0.midiChannel == 0 && m0.midiNumber == 128, footswitchCleared);
        closeEditor();
    }
}

TEST_F (EditorMidiLearn, ALaterRequestForTheOtherSlotReplacesARunningOne)
{
    processor->prepareToPlay (48000.0, 256);
    openEditor();
    // Both requests arrive before any block runs, so the second one decides which slot is armed.
    editor->actionListenerCallback ("Velmor4StateButton3PDTMidiLearn midiLearn paramName:bypassButton_");
    editor->actionListenerCallback ("VelmorKnobMidiLearn midiLearn paramName:pedalPosKnob_");

    juce::AudioBuffer<float> buffer (2, 256);
    buffer.clear();
    juce::MidiBuffer midi;
    // Controller 7 on channel 2 at sample 0 is the event the armed pedal slot should learn.
    midi.addEvent (juce::MidiMessage::controllerEvent (2, 7, 100), 0);
    {
        const juce::ScopedLock sl (processor->getCallbackLock());
        processor->processBlock (buffer, midi);
    }
    const auto learned = processor->getMidiMapping (1);
    EXPECT_TRUE (learned.midiChannel == 2 && learned.midiNumber == 7);
    // Slot 0 stays unassigned, so the earlier footswitch request did not also learn this
    // controller.
    EXPECT_FALSE (processor->getMidiMapping (0).isAssigned());
}
} // namespace
