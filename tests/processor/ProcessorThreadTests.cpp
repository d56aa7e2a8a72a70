#include "tests/processor/ProcessorTestSupport.h"

#include <atomic>
#include <thread>

using namespace ProcessorTest;

// Audio, host automation from another thread, MIDI learn requests and clears from the message
// thread, and program changes with state reads, all at once. Run under ThreadSanitizer: any
// data race fails the test; without it, the test still checks that nothing breaks.
TEST (ProcessorThreads, AudioAutomationLearnAndProgramsTogether)
{
    auto p = makePrepared (48000.0, 256);
    p->setMidiMapping (0, { false, 1, 64 });
    p->setMidiMapping (1, { false, 1, 11 });

    std::atomic<bool> audioDone { false };
    std::atomic<int> blocks { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        juce::MidiBuffer midi;
        for (int b = 0; b < 1500; ++b)
        {
            buffer.clear();
            for (int i = 0; i < 256; ++i)
                buffer.setSample (0, i, 0.3f * std::sin ((float) (b * 256 + i) * 0.05f));
            buffer.copyFrom (1, 0, buffer, 0, 0, 256);

            midi.clear();
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, (b / 7) % 2 == 0 ? 127 : 0), 0);
            midi.addEvent (juce::MidiMessage::controllerEvent (1, 11, b % 128), 10);
            midi.addEvent (juce::MidiMessage::controllerEvent (2, 99, 0), 20);
            midi.addEvent (juce::MidiMessage::controllerEvent (2, 98, 7), 21);
            midi.addEvent (juce::MidiMessage::controllerEvent (2, 6, b % 128), 22);
            processBlock (*p, buffer, midi);
            blocks.fetch_add (1);
        }
        audioDone = true;
    });

    std::thread automation ([&]
    {
        juce::Random random (1);
        while (! audioDone)
        {
            p->setParameterNotifyingHost (range, random.nextFloat());
            p->setParameterNotifyingHost (filterType, typeValue (random.nextInt (6)));
            p->setParameterNotifyingHost (envAttack, random.nextFloat());
            p->setParameterNotifyingHost (q, random.nextFloat());
            p->setParameterNotifyingHost (onBypass, random.nextBool() ? 1.0f : 0.0f);
            std::this_thread::yield();
        }
    });

    std::thread learn ([&]
    {
        int n = 0;
        while (! audioDone)
        {
            switch (n++ % 4)
            {
                case 0: p->requestMidiLearn (n % 2); break;
                case 1: (void) p->isMidiLearnActive(); (void) p->getMidiLearnSlot(); break;
                case 2: (void) p->getMidiMapping (n % 2); break;
                case 3: if (n % 16 == 3) p->clearMidiLearn(); else p->setMidiMapping (0, { false, 1, 64 }); break;
            }
            std::this_thread::yield();
        }
    });

    std::thread programs ([&]
    {
        int n = 0;
        while (! audioDone)
        {
            p->setCurrentProgram (n++ % 12);
            juce::MemoryBlock state;
            p->getStateInformation (state);
            (void) p->getStoredValue (range);
            (void) p->presetChanged.exchange (false);
            (void) p->parametersChanged.exchange (false);
            std::this_thread::sleep_for (std::chrono::milliseconds (2));
        }
    });

    audio.join();
    automation.join();
    learn.join();
    programs.join();

    EXPECT_EQ (blocks.load(), 1500);
}
