#include "dsp/FilterModels.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

// Cost of each filter model per sample frame, in the three channel modes, with the pedal at rest
// and no envelope, and with the full envelope on a guitar-like signal. Reported as "ns/frame"
// (a stereo frame is two samples).

namespace
{
    constexpr float sampleRate = 48000.0f;
    constexpr int blockSize = 256;        // a typical host block
    constexpr int signalFrames = 48000;   // one second, processed in blocks and looped

    // Plucked notes: decaying harmonics, a new pluck every 250 ms.
    std::vector<float> guitarLike (int frames, double detune)
    {
        std::vector<float> out ((size_t) frames);
        const double notes[] = { 82.41, 110.0, 146.83, 196.0, 246.94, 329.63 };
        const int noteLength = (int) (sampleRate * 0.25f);
        for (int i = 0; i < frames; ++i)
        {
            const double t = (double) (i % noteLength) / sampleRate;
            const double f0 = notes[(i / noteLength) % 6] * detune;
            double v = 0.0;
            for (int h = 1; h <= 8; ++h)
                v += std::sin (2.0 * juce::MathConstants<double>::pi * f0 * h * t) * std::exp (-t * (4.0 + 3.0 * h)) / h;
            out[(size_t) i] = (float) (0.5 * v);
        }
        return out;
    }

    enum Mode { mono, stereo, linked };

    void modelBench (benchmark::State& state)
    {
        const int type = (int) state.range (0);
        const auto mode = (Mode) state.range (1);
        const bool envelope = state.range (2) != 0;

        auto model = FilterModels::create (type);
        model->setSampleRate (sampleRate);
        model->setMaxBlockSize (blockSize, true);
        model->reset();
        model->setParameter (0, 1.0f);
        for (int k = 1; k < 10; ++k)
            model->setParameter (k, model->getDefaultValue (k));
        model->setParameter (2, mode == linked ? 1.0f : 0.0f);
        model->setParameter (6, envelope ? 1.0f : 0.0f);
        model->prepare();

        // At rest the input is still a signal: the cost does not depend on it, only on the controls.
        const auto sourceL = guitarLike (signalFrames, 1.0);
        const auto sourceR = guitarLike (signalFrames, 1.003);
        std::vector<float> l (blockSize), r (blockSize);
        int pos = 0;

        for (auto _ : state)
        {
            std::copy (sourceL.begin() + pos, sourceL.begin() + pos + blockSize, l.begin());
            std::copy (sourceR.begin() + pos, sourceR.begin() + pos + blockSize, r.begin());
            if (mode == mono)
                model->processMono (l.data(), blockSize);
            else
                model->processStereo (l.data(), r.data(), blockSize);
            benchmark::DoNotOptimize (l.data());
            benchmark::DoNotOptimize (r.data());
            benchmark::ClobberMemory();
            pos = (pos + blockSize) % (signalFrames - blockSize);
        }

        static const char* const names[] = { "CB", "AX", "VG", "MuLP", "MuBP", "MuHP" };
        static const char* const modes[] = { "mono", "stereo", "linked" };
        state.SetLabel (std::string (names[type]) + " " + modes[mode] + (envelope ? " envelope" : " at rest"));
        state.counters["ns/frame"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

// With --benchmark_repetitions, "min" is the figure least disturbed by other load on the machine.
BENCHMARK (modelBench)
    ->ArgNames ({ "model", "mode", "env" })
    ->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); })
    ->ArgsProduct ({ { 0, 1, 2, 3, 4, 5 }, { mono, stereo, linked }, { 0, 1 } });
