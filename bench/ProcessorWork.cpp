// A fixed amount of work for the whole processor, to be counted by callgrind (see ModelWork.cpp):
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*runBlocks*'
//            qt2914_processor_work <block size>
// prints the work done; callgrind's total is then the instructions of 10000 fully bypassed stereo
// blocks at 48 kHz (footswitch off, its ramp ended), with an empty MIDI buffer, as a host calls
// them (under the callback lock, denormals already off on the audio thread).
#include "processor/ParameterTable.h"
#include "processor/SonovraQT2914AudioProcessor.h"
#include <cstdio>
#include <cstdlib>

namespace
{
    constexpr double sampleRate = 48000.0;
    constexpr int blocks = 10000;

    // The callback lock is taken as the format wrappers take it: its cost is the framework's, and
    // counted with the rest.
    void process (SonovraQT2914AudioProcessor& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi, int count)
    {
        for (int i = 0; i < count; ++i)
        {
            const juce::ScopedLock sl (p.getCallbackLock());
            p.processBlock (buffer, midi);
        }
    }

    __attribute__ ((noinline)) void runBlocks (SonovraQT2914AudioProcessor& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
    {
        process (p, buffer, midi, blocks);
    }
}

int main (int argc, char** argv)
{
    const int blockSize = argc > 1 ? std::max (1, std::atoi (argv[1])) : 64;
    const juce::ScopedJuceInitialiser_GUI juce;
    const juce::ScopedNoDenormals noDenormals;

    SonovraQT2914AudioProcessor p;
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);
    p.setParameterNotifyingHost (ParameterTable::onBypass, 0.0f);
    juce::AudioBuffer<float> buffer (2, blockSize);
    buffer.clear();
    juce::MidiBuffer midi;
    process (p, buffer, midi, 8192 / blockSize + 2); // the ramp to bypass ends
    runBlocks (p, buffer, midi);
    std::printf ("%d fully bypassed blocks of %d frames\n", blocks, blockSize);
    return 0;
}
