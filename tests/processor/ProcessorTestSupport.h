#pragma once

#include <cmath>
#include <functional>
#include <memory>
#include <vector>

#include <gtest/gtest.h>

#include "processor/ParameterTable.h"
#include "processor/SonovraQT2914AudioProcessor.h"

namespace ProcessorTest
{
// parameter indexes as the host numbers them (onBypass, filterType, ... level)
using namespace ParameterTable;

// the normalised value that selects a filter type
inline float typeValue (int type) { return choiceValue (type); }

// Stereo test signal: a swept tone with some noise, different on both channels, so that every
// filter type and the envelope have something to work on.
inline juce::AudioBuffer<float> makeSignal (int numChannels, int numSamples, double sampleRate = 48000.0)
{
    juce::AudioBuffer<float> buffer (numChannels, numSamples);
    juce::Random random (2914);
    double phase = 0.0;
    for (int i = 0; i < numSamples; ++i)
    {
        const double f = 110.0 + 1800.0 * (0.5 + 0.5 * std::sin (2.0 * juce::MathConstants<double>::pi * 1.3 * i / sampleRate));
        phase += 2.0 * juce::MathConstants<double>::pi * f / sampleRate;
        const float env = (float) (0.2 + 0.6 * std::abs (std::sin (2.0 * juce::MathConstants<double>::pi * 3.0 * i / sampleRate)));
        const float s = env * (float) std::sin (phase) + 0.02f * (random.nextFloat() - 0.5f);
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.setSample (ch, i, ch == 0 ? s : 0.7f * s - 0.1f * env * (float) std::cos (phase * 0.5));
    }
    return buffer;
}

// Calls processBlock the way the format wrappers do: under the processor's callback lock.
inline void processBlock (SonovraQT2914AudioProcessor& p, juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midi)
{
    const juce::ScopedLock sl (p.getCallbackLock());
    p.processBlock (buffer, midi);
}

inline void processBlock (SonovraQT2914AudioProcessor& p, juce::AudioBuffer<float>& buffer)
{
    juce::MidiBuffer midi;
    processBlock (p, buffer, midi);
}

// Processes a whole signal in place, cut into blocks of blockSize; before the block that starts
// at a sample position listed in events, that event's action runs.
struct Event
{
    int position;
    std::function<void (SonovraQT2914AudioProcessor&)> action;
};

inline void processInBlocks (SonovraQT2914AudioProcessor& p, juce::AudioBuffer<float>& signal, int blockSize,
                             const std::vector<Event>& events = {})
{
    const int total = signal.getNumSamples();
    for (int start = 0; start < total; start += blockSize)
    {
        for (const auto& e : events)
            if (e.position == start)
                e.action (p);

        const int len = std::min (blockSize, total - start);
        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), signal.getNumChannels(), start, len);
        processBlock (p, block);
    }
}

// beforePreparing sets what the processor holds when it is prepared, so that nothing glides in.
inline std::unique_ptr<SonovraQT2914AudioProcessor> makePrepared (double sampleRate = 48000.0, int blockSize = 512,
                                                                   int numChannels = 2,
                                                                   const std::function<void (SonovraQT2914AudioProcessor&)>& beforePreparing = nullptr)
{
    auto p = std::make_unique<SonovraQT2914AudioProcessor>();
    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    p->setBusesLayout (layout);
    if (beforePreparing != nullptr)
        beforePreparing (*p);
    p->setRateAndBufferSizeDetails (sampleRate, blockSize);
    p->prepareToPlay (sampleRate, blockSize);
    return p;
}

inline bool bitIdentical (const juce::AudioBuffer<float>& a, const juce::AudioBuffer<float>& b)
{
    if (a.getNumChannels() != b.getNumChannels() || a.getNumSamples() != b.getNumSamples())
        return false;
    for (int ch = 0; ch < a.getNumChannels(); ++ch)
        if (std::memcmp (a.getReadPointer (ch), b.getReadPointer (ch), sizeof (float) * (size_t) a.getNumSamples()) != 0)
            return false;
    return true;
}

// A stand-alone model driven the way the processor synchronises one: for reference outputs.
template <typename Model>
std::unique_ptr<Model> makeReferenceModel (SonovraQT2914AudioProcessor& p, double sampleRate, int blockSize)
{
    auto m = std::make_unique<Model>();
    m->setSampleRate ((float) sampleRate);
    m->setMaxBlockSize (blockSize, true);
    m->reset();
    m->setParameter (ModelParameters::onBypass, 1.0f);
    for (int k = 0; k < ParameterTable::count; ++k)
        if (parameters[(size_t) k].modelParameter != noModelParameter)
            m->setParameter (parameters[(size_t) k].modelParameter, p.getParameters()[k]->getValue());
    m->prepare();
    return m;
}
} // namespace ProcessorTest
