#pragma once

#include "tests/processor/ProcessorTestSupport.h"

#include <algorithm>
#include <cstdint>
#include <string>

// What a player hears when a control switches or jumps while playing: the processor runs the same
// audio three times, once with the control as it was, once with the change made at the start, and
// once with the change made in mid-run. The loudest sample in the 50 ms after that change is
// measured against the louder of the two settings' own peaks over the same audio: a switch may
// sound different, but it must not burst.
namespace SwitchBurst
{
using Processor = SonovraQT2914AudioProcessor;

constexpr int blockSize = 64;
constexpr double changeSeconds = 0.8;
constexpr double windowSeconds = 0.05;
constexpr double settleSeconds = 0.0;
constexpr double totalSeconds = 1.3;

// Noise bursts peaking near 0.3: a 200 ms burst every 250 ms with a fast rise and a slow decay (the
// change comes 50 ms into one), the right channel its own noise at a lower level.
inline juce::AudioBuffer<float> noiseBursts (double fs, int numChannels, int numFrames)
{
    juce::AudioBuffer<float> buffer (numChannels, numFrames);
    std::uint32_t state[2] = { 2914u, 1733u };
    const int period = (int) (fs * 0.25), burst = (int) (fs * 0.2);
    for (int i = 0; i < numFrames; ++i)
    {
        const int t = i % period;
        const double rise = std::min (1.0, (double) t / (fs * 0.002));
        const float env = t < burst ? (float) (0.3 * rise * std::exp (-(double) t / (fs * 0.1))) : 0.0f;
        for (int ch = 0; ch < numChannels; ++ch)
        {
            state[ch] = state[ch] * 1664525u + 1013904223u;
            const float noise = (float) ((double) (state[ch] >> 8) / 8388608.0 - 1.0);
            buffer.setSample (ch, i, env * noise * (ch == 0 ? 1.0f : 0.7f));
        }
    }
    return buffer;
}

// A tone held through the whole run (a sustained note at the wah's peak: the flip of the direction
// sweeps the filter across it), the right channel a little lower.
inline juce::AudioBuffer<float> heldTone (double fs, int numChannels, int numFrames, double hz, float level)
{
    juce::AudioBuffer<float> buffer (numChannels, numFrames);
    for (int i = 0; i < numFrames; ++i)
    {
        const float s = level * (float) std::sin (2.0 * juce::MathConstants<double>::pi * hz * i / fs);
        for (int ch = 0; ch < numChannels; ++ch)
            buffer.setSample (ch, i, s * (ch == 0 ? 1.0f : 0.7f));
    }
    return buffer;
}

using Input = std::function<juce::AudioBuffer<float> (double fs, int numChannels, int numFrames)>;

// A change is made over the blocks from its moment on: block is the number of blocks since then.
// It may set parameters, act on the processor, or put MIDI into the coming block.
using Change = std::function<void (Processor&, int block, juce::MidiBuffer&)>;

struct Scenario
{
    std::string name;
    std::function<void (Processor&)> start;              // the settings before preparation
    Change change;
    std::function<void (Processor&, double seconds)> automation = nullptr; // before every block, in every run
    Input input = noiseBursts;
};

struct Figures
{
    float afterChange = 0.0f, steadyBefore = 0.0f, steadyAfter = 0.0f;

    float ratio() const { return afterChange / std::max (1.0e-9f, std::max (steadyBefore, steadyAfter)); }

    std::string text() const
    {
        return juce::String::formatted ("%.2f after the change, %.2f / %.2f steady (ratio %.2f)", afterChange,
                                        steadyBefore, steadyAfter, ratio()).toStdString();
    }
};

// The peak of each run over [from, to) seconds; changeAt < 0: no change.
inline float render (const Scenario& s, double fs, int numChannels, int changeAt, int from, int to)
{
    auto p = ProcessorTest::makePrepared (fs, blockSize, numChannels, s.start);
    auto signal = s.input (fs, numChannels, (int) (fs * totalSeconds));
    const int total = signal.getNumSamples();
    float peak = 0.0f;
    for (int pos = 0; pos < total; pos += blockSize)
    {
        const int len = std::min (blockSize, total - pos);
        juce::MidiBuffer midi;
        if (s.automation != nullptr)
            s.automation (*p, (double) pos / fs);
        if (changeAt >= 0 && pos >= changeAt)
            s.change (*p, (pos - changeAt) / blockSize, midi);

        juce::AudioBuffer<float> block (signal.getArrayOfWritePointers(), numChannels, pos, len);
        ProcessorTest::processBlock (*p, block, midi);
        for (int ch = 0; ch < numChannels; ++ch)
            for (int i = std::max (pos, from); i < std::min (pos + len, to); ++i)
                peak = std::max (peak, std::abs (signal.getSample (ch, i)));
    }
    return peak;
}

inline Figures measure (const Scenario& s, double fs, int numChannels)
{
    const int total = (int) (fs * totalSeconds);
    const int changeAt = (int) (fs * changeSeconds) / blockSize * blockSize;
    const int settled = (int) (fs * settleSeconds);
    Figures f;
    f.afterChange = render (s, fs, numChannels, changeAt, changeAt, changeAt + (int) (fs * windowSeconds));
    f.steadyBefore = render (s, fs, numChannels, -1, settled, total);
    f.steadyAfter = render (s, fs, numChannels, 0, settled, total);
    return f;
}

// Parameter changes as a host's automation makes them.
inline void set (Processor& p, int index, float value) { p.setParameterNotifyingHost (index, value); }
} // namespace SwitchBurst
