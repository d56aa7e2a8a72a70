/*
 * Runs a new processor over a signal and returns the output. It sets the processor up as mono in
 * and mono out and applies the settings before preparing it. It puts settleSeconds of silence in
 * front of the input, feeds the result through in blocks of blockSize under the callback lock, and
 * writes each block back over the buffer it came from. The silent lead-in is dropped, so the
 * result is as long as the input.
 */
#include "tools/measure/ProcessorRun.h"

#include <algorithm>

#include "processor/SonovraQT2914AudioProcessor.h"

namespace ProcessorRun
{
std::vector<float> process (const Settings& settings, const std::vector<float>& input, double sampleRate,
                            double settleSeconds)
{
    SonovraQT2914AudioProcessor p;
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::mono());
    p.setBusesLayout (layout);
    settings.applyTo (p);
    p.setRateAndBufferSizeDetails (sampleRate, blockSize);
    p.prepareToPlay (sampleRate, blockSize);

    // With the defaults, 1.0 s at 48 kHz gives 48000 silent samples ahead of the input.
    const int settle = (int) (settleSeconds * sampleRate);
    std::vector<float> signal ((size_t) settle, 0.0f);
    signal.insert (signal.end(), input.begin(), input.end());

    juce::AudioBuffer<float> block (1, blockSize);
    juce::MidiBuffer midi;
    for (size_t start = 0; start < signal.size(); start += blockSize)
    {
        const int len = (int) std::min<size_t> (blockSize, signal.size() - start);
        // The last block can be shorter than the others. For example, 48000 + 32768 = 80768
        // samples makes 315 full blocks and a final one of 128. The last flag asks setSize to keep
        // its memory rather than reallocate.
        block.setSize (1, len, false, false, true);
        block.copyFrom (0, 0, signal.data() + start, len);
        {
            // the format wrappers call processBlock under the callback lock
            const juce::ScopedLock sl (p.getCallbackLock());
            p.processBlock (block, midi);
        }
        // Output goes back into signal where the block was read from. That is harmless because
        // each later block is read only after this one has been copied.
        std::copy (block.getReadPointer (0), block.getReadPointer (0) + len, signal.begin() + (std::ptrdiff_t) start);
    }

    // Skipping the first settle samples lines the output up with the input, sample for sample.
    return { signal.begin() + settle, signal.end() };
}
}
