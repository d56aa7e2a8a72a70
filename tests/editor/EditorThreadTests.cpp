// The window beside a running audio thread: the message thread's actions (refresh ticks, knob
// edits, learn requests, A/B) against automation and MIDI on the audio thread. Run under the
// thread sanitizer too. And the refresh never loses the last change: a value written while a tick
// is reading is shown by the next tick.

#include "EditorTestSupport.h"

#include "kit/VelmorKnob.h"

#include <atomic>
#include <chrono>
#include <thread>

namespace
{
using namespace EditorTest;

struct ThreadFixture : EditorFixture
{
    void process (juce::MidiBuffer& midi)
    {
        juce::AudioBuffer<float> buffer (2, 128);
        buffer.clear();
        const juce::ScopedLock sl (processor->getCallbackLock());
        processor->processBlock (buffer, midi);
    }
};

using EditorThreads = ThreadFixture;

TEST_F (EditorThreads, MessageThreadActionsRunSafelyBesideAutomationAndMidi)
{
    processor->prepareToPlay (48000.0, 128);
    openEditor();

    const std::pair<const char*, std::function<void (int)>> actions[] = {
        { "refresh tick", [this] (int) { tick(); } },
        { "knob edit", [this] (int turn) { childAs<juce::Slider> (Child::levelKnob_).setValue ((turn % 10) / 10.0, juce::sendNotificationSync); } },
        { "learn request", [this] (int turn) { editor->actionListenerCallback (turn % 2 == 0 ? "VelmorKnobMidiLearn midiLearn paramName:pedalPosKnob_"
                                                                                             : "Velmor4StateButton3PDTMidiLearn midiClear paramName:bypassButton_"); } },
        { "A/B switch", [this] (int) { auto& ab = childAs<juce::Button> (Child::abButton_); ab.setToggleState (! ab.getToggleState(), juce::sendNotificationSync); } },
        { "copy", [this] (int) { editor->copyAB(); } },
    };
    constexpr int minimumTurns = 50;

    std::atomic<bool> stop { false };
    std::atomic<int> blocks { 0 };
    std::thread audio ([&]
    {
        juce::Random random (7);
        while (! stop.load())
        {
            parameter ("q").setValue (random.nextFloat());
            parameter ("filterType").setValue (random.nextFloat());
            juce::MidiBuffer midi;
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 11, random.nextInt (128)), 0);
            process (midi);
            ++blocks;
        }
    });

    for (const auto& [name, action] : actions)
    {
        SCOPED_TRACE (name);
        // the action alternates with at least two blocks (a generous cap: a machine that never
        // schedules the audio thread fails here rather than hanging)
        const auto blocksBefore = blocks.load();
        const auto end = std::chrono::steady_clock::now() + std::chrono::minutes (5);
        for (int turn = 0; turn < minimumTurns || (blocks.load() < blocksBefore + 2 && std::chrono::steady_clock::now() < end); ++turn)
        {
            action (turn);
            tick();
        }
        EXPECT_GE (blocks.load(), blocksBefore + 2);
    }

    stop.store (true);
    audio.join();
    EXPECT_GT (blocks.load(), 0);
}

TEST_F (EditorThreads, TheLastAutomatedValueIsAlwaysShown)
{
    openEditor();
    tick();
    auto& knob = childAs<juce::Slider> (Child::qKnob_);

    for (int round = 0; round < 300; ++round)
    {
        std::atomic<bool> done { false };
        const float last = (float) (round % 100) / 100.0f;
        std::thread automation ([&]
        {
            juce::Random random (round);
            for (int i = 0; i < 20; ++i)
                parameter ("q").setValueNotifyingHost (random.nextFloat());
            parameter ("q").setValueNotifyingHost (last);
            done.store (true);
        });

        while (! done.load())
            tick();
        automation.join();

        tick();
        ASSERT_NEAR (knob.getValue(), last, 1e-5) << "round " << round;
    }
}
} // namespace
