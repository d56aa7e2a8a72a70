#include <benchmark/benchmark.h>
#include <cmath>

#include "processor/SonovraQT2914AudioProcessor.h"

// The whole processor per stereo frame at 48 kHz, as a host drives it (callback lock, in-place
// stereo buffer, empty MIDI): effect on with each filter type and the envelope on or off, during
// model cross-fades, and fully bypassed. Arguments: block size, filter type, envelope amount in
// percent. The "per_frame" counter is the time per stereo frame.
namespace
{
constexpr double sampleRate = 48000.0;

struct Rig
{
    explicit Rig (int blockSize) : buffer (2, blockSize)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
        for (int i = 0; i < blockSize; ++i)
        {
            const float s = 0.3f * std::sin ((float) i * 0.0577f);
            buffer.setSample (0, i, s);
            buffer.setSample (1, i, 0.8f * s);
        }
    }

    void set (int index, float value) { processor.setParameterNotifyingHost (index, value); }

    void run()
    {
        const juce::ScopedLock sl (processor.getCallbackLock());
        processor.processBlock (buffer, midi);
        benchmark::DoNotOptimize (buffer.getReadPointer (0));
    }

    SonovraQT2914AudioProcessor processor;
    juce::AudioBuffer<float> buffer;
    juce::MidiBuffer midi;
};

void perFrame (benchmark::State& state, int blockSize)
{
    state.counters["per_frame"] = benchmark::Counter ((double) blockSize,
                                                      benchmark::Counter::kIsIterationInvariantRate
                                                          | benchmark::Counter::kInvert);
}

void BM_EffectOn (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    Rig rig (blockSize);
    rig.set (1, (float) state.range (1) / 5.0f);
    rig.set (7, (float) state.range (2) / 100.0f);
    rig.set (4, 0.5f);
    for (int i = 0; i < 8; ++i)
        rig.run(); // the type change's cross-fade and the smoothing settle

    for (auto _ : state)
        rig.run();
    perFrame (state, blockSize);
}

void BM_ModelCrossFade (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    Rig rig (blockSize);
    rig.set (7, 0.5f);
    int type = 0;

    for (auto _ : state)
    {
        if (! rig.processor.isModelFadeActive())
        {
            // a cross-fade always runs: wah to envelope filter and back
            type = type == 0 ? 3 : 0;
            rig.set (1, (float) type / 5.0f);
        }
        rig.run();
    }
    perFrame (state, blockSize);
}

void BM_FullyBypassed (benchmark::State& state)
{
    const int blockSize = (int) state.range (0);
    Rig rig (blockSize);
    rig.set (0, 0.0f);
    for (int i = 0; i < 8192 / blockSize + 2; ++i)
        rig.run();

    for (auto _ : state)
        rig.run();
    perFrame (state, blockSize);
}

void effectArgs (benchmark::internal::Benchmark* b)
{
    b->ArgNames ({ "block", "type", "env" });
    for (int block : { 64, 512 })
        for (int type = 0; type < 6; ++type)
            for (int env : { 0, 70 })
                b->Args ({ block, type, env });
}
} // namespace

BENCHMARK (BM_EffectOn)->Apply (effectArgs);
BENCHMARK (BM_ModelCrossFade)->ArgName ("block")->Arg (64)->Arg (512);
BENCHMARK (BM_FullyBypassed)->ArgName ("block")->Arg (64)->Arg (512);
