// A fixed amount of work for one filter model, for instruction counts that repeat exactly on a busy
// machine (wall-clock figures do not):
//   valgrind --tool=callgrind --collect-atstart=no --toggle-collect='*runModel*'
//            qt2914_model_work <type 0..5> <mono|stereo|linked> <rest|sweep>
// prints the work done; callgrind's total is then the instructions of two seconds of audio at
// 48 kHz in 256-frame blocks, after one second to settle.
#include "bench/BenchSignals.h"
#include "dsp/FilterModels.h"
#include "dsp/ModelInspection.h"
#include <cstdio>
#include <cstring>
#include <string>

namespace
{
    constexpr float sampleRate = 48000.0f;
    constexpr int blockSize = 256;

    __attribute__ ((noinline)) void runModel (FxBase& model, bool stereo, std::vector<float>& l, std::vector<float>& r)
    {
        BenchSignals::process (model, stereo, l, r, blockSize);
    }
}

int main (int argc, char** argv)
{
    if (argc != 4)
    {
        std::fprintf (stderr, "usage: %s <type 0..5> <mono|stereo|linked> <rest|sweep>\n", argv[0]);
        return 2;
    }
    const int type = std::atoi (argv[1]);
    const std::string mode = argv[2];
    const bool sweep = std::strcmp (argv[3], "sweep") == 0;

    auto model = FilterModels::create (type);
    BenchSignals::prepare (*model, sampleRate, blockSize, mode == "linked", sweep);
    auto l = BenchSignals::guitarLike (sampleRate, (int) sampleRate, 1.0);
    auto r = BenchSignals::guitarLike (sampleRate, (int) sampleRate, 1.003);
    BenchSignals::process (*model, mode != "mono", l, r, blockSize); // one second to settle

    auto workL = BenchSignals::guitarLike (sampleRate, 2 * (int) sampleRate, 1.0);
    auto workR = BenchSignals::guitarLike (sampleRate, 2 * (int) sampleRate, 1.003);
    const auto& inspection = dynamic_cast<const ModelInspection&> (*model);
    const auto designsBefore = inspection.getCoefficientDesigns();
    runModel (*model, mode != "mono", workL, workR);
    std::printf ("%s %s %s: %zu frames, %lld coefficient designs\n", model->getName(), mode.c_str(), sweep ? "sweep" : "rest",
                 workL.size(), inspection.getCoefficientDesigns() - designsBefore);
    return 0;
}
