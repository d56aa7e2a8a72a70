// Host state and program state restored and saved while blocks run and automation arrives from
// another thread. Run under ThreadSanitizer: any data race fails the test.
#include <atomic>
#include <thread>

#include "tests/processor/ProcessorTestSupport.h"

using namespace ProcessorTest;

TEST (StateThreads, StateCallsWhileAudioAndAutomationRun)
{
    // Each of the 12 programs gets its own range value (prog/12, e.g. 3/12 = 0.25) and preset
    // path, so the restored state differs from a new processor.
    auto source = makePrepared (48000.0, 256);
    for (int prog = 0; prog < 12; ++prog)
    {
        source->setCurrentProgram (prog);
        source->setParameterNotifyingHost (range, (float) prog / 12.0f);
        source->setPresetPath ("Folder/Preset " + juce::String (prog) + ".vqtp");
    }
    juce::MemoryBlock full, program;
    source->getStateInformation (full);
    // The program block holds only the current program, which is program 11, the last one set.
    source->getCurrentProgramStateInformation (program);

    auto p = makePrepared (48000.0, 256);
    std::atomic<bool> done { false };
    std::atomic<int> stateCalls { 0 };

    std::thread audio ([&]
    {
        juce::AudioBuffer<float> buffer (2, 256);
        // audio runs until the state calls have had their turn too, however the threads are scheduled
        for (int b = 0; b < 800 || stateCalls.load() < 8; ++b)
        {
            for (int i = 0; i < 256; ++i)
                buffer.setSample (0, i, 0.3f * std::sin ((float) (b * 256 + i) * 0.05f));
            buffer.copyFrom (1, 0, buffer, 0, 0, 256);
            processBlock (*p, buffer);
        }
        // Setting this stops the automation thread and the main loop of state calls.
        done = true;
    });

    std::thread automation ([&]
    {
        // A fixed seed gives the same sequence of values on every run.
        juce::Random random (3);
        while (! done)
        {
            p->setParameterNotifyingHost (q, random.nextFloat());
            p->setParameterNotifyingHost (filterType, typeValue (random.nextInt (6)));
            std::this_thread::yield();
        }
    });

    while (! done)
    {
        juce::MemoryBlock saved;
        // The counter cycles through restore-all, restore-program, save-all and save-program in
        // that order.
        switch (stateCalls++ % 4)
        {
            case 0: p->setStateInformation (full.getData(), (int) full.getSize()); break;
            case 1: p->setCurrentProgramStateInformation (program.getData(), (int) program.getSize()); break;
            case 2: p->getStateInformation (saved); break;
            default: p->getCurrentProgramStateInformation (saved); break;
        }
    }

    audio.join();
    automation.join();
    EXPECT_GE (stateCalls.load(), 8);
    // After the threads end, each of the eleven parameters still reads as a finite value in [0,
    // 1].
    for (int k = 0; k < 11; ++k)
    {
        const float v = p->getParameters()[k]->getValue();
        EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f);
    }
}
