#include "bench/BenchSignals.h"
#include "dsp/FilterModels.h"
#include <algorithm>
#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

// Cost of each filter model per sample frame, in the three channel modes, at rest and sweeping with
// the envelope (see BenchSignals). Reported as "ns/frame" (a stereo frame is two samples);
// qt2914_peer_bench gives the same cases per channel sample beside two peer plug-ins.

namespace
{
    constexpr float sampleRate = 48000.0f;
    constexpr int blockSize = 256;        // a typical host block
    constexpr int signalFrames = 48000;   // one second, processed in blocks and looped

    enum Mode { mono, stereo, linked };

    void modelBench (benchmark::State& state)
    {
        const int type = (int) state.range (0);
        const auto mode = (Mode) state.range (1);
        const bool envelope = state.range (2) != 0;

        auto model = FilterModels::create (type);
        BenchSignals::prepare (*model, sampleRate, blockSize, mode == linked, envelope);

        // At rest the input is still a signal: the cost does not depend on it, only on the controls.
        const auto sourceL = BenchSignals::guitarLike (sampleRate, signalFrames, 1.0);
        const auto sourceR = BenchSignals::guitarLike (sampleRate, signalFrames, 1.003);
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
        state.SetLabel (std::string (names[type]) + " " + modes[mode] + (envelope ? " sweeping" : " at rest"));
        state.counters["ns/frame"] = benchmark::Counter ((double) state.iterations() * blockSize,
                                                         benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
    }
}

// With --benchmark_repetitions, "min" is the figure least disturbed by other load on the machine.
BENCHMARK (modelBench)
    ->ArgNames ({ "model", "mode", "env" })
    ->ComputeStatistics ("min", [] (const std::vector<double>& v) { return *std::min_element (v.begin(), v.end()); })
    ->ArgsProduct ({ { 0, 1, 2, 3, 4, 5 }, { mono, stereo, linked }, { 0, 1 } });
