#include "tests/dsp/ModelTestSupport.h"
#include <gtest/gtest.h>

// Coefficients are reused while nothing they are designed from has moved. The output must be bit
// for bit what the same model gives with every frame designed afresh, and a model at rest must
// really stop designing (its smoothers and follower settle on fixed values).

using namespace dsptest;

namespace
{
    class Reuse : public testing::TestWithParam<int> {};

    std::string typeName (const testing::TestParamInfo<int>& info) { return modelLabel (info.param); }

    enum Mode { mono, stereo, linked };

    // Everything a frame's design depends on, moved one at a time between long stretches at rest.
    struct Move
    {
        const char* what;
        std::function<void (FxBase&, Mode&)> apply;
        bool changesTheDesign = true; // linking at rest gives both channels the pot they had
    };

    const std::vector<Move> moves {
        { "pedal", [] (FxBase& m, Mode&) { m.setParameter (3, 0.62f); } },
        { "range", [] (FxBase& m, Mode&) { m.setParameter (4, 0.2f); } },
        { "Q", [] (FxBase& m, Mode&) { m.setParameter (5, 0.9f); } },
        { "sweep direction", [] (FxBase& m, Mode&) { m.setParameter (1, 1.0f); } },
        { "link", [] (FxBase& m, Mode& mode) { if (mode != mono) { mode = mode == linked ? stereo : linked; m.setParameter (2, mode == linked ? 1.0f : 0.0f); } }, false },
        { "channels", [] (FxBase&, Mode& mode) { mode = mode == mono ? stereo : mono; } },
        { "sample rate", [] (FxBase& m, Mode&) { m.setSampleRate (96000.0f); m.updateCoefficients(); } },
        { "envelope", [] (FxBase& m, Mode&) { m.setParameter (6, 0.2f); } },
        { "envelope off", [] (FxBase& m, Mode&) { m.setParameter (6, 0.0f); } },
    };
}

TEST_P (Reuse, SameOutputAsDesigningEveryFrameAndStopsAtRest)
{
    const int type = GetParam();
    const float fs = 48000.0f;
    const int stretch = (int) fs; // long enough for the 10 Hz follower to settle in single precision

    for (Mode start : { mono, stereo, linked })
    {
        SCOPED_TRACE (start);
        auto reusing = makeModel (type), designing = makeModel (type);
        const_cast<ModelInspection&> (inspect (*designing)).setReuseUnchanged (false);
        const Settings settings { { 2, start == linked ? 1.0f : 0.0f }, { 3, 0.3f }, { 6, 0.0f }, { 7, 0.05f }, { 8, 0.1f } };
        prepareModel (*reusing, fs, 512, settings);
        prepareModel (*designing, fs, 512, settings);

        const auto inL = guitarLike (fs, stretch), inR = noise (stretch, 5, 0.3f);
        Mode mode = start, twinMode = start;
        auto runBoth = [&] (const char* label)
        {
            SCOPED_TRACE (label);
            auto l1 = inL, r1 = inR, l2 = inL, r2 = inR;
            run (*reusing, l1, mode == mono ? nullptr : &r1, 512);
            run (*designing, l2, twinMode == mono ? nullptr : &r2, 512);
            EXPECT_TRUE (bitIdentical (l1, l2) && bitIdentical (r1, r2));
        };

        runBoth ("settling");
        // At rest: settled smoothers and follower hold their values exactly, so nothing is designed.
        const auto settled = inspect (*reusing).getCoefficientDesigns();
        runBoth ("at rest");
        EXPECT_EQ (inspect (*reusing).getCoefficientDesigns(), settled);

        for (const auto& move : moves)
        {
            const auto before = inspect (*reusing).getCoefficientDesigns();
            move.apply (*reusing, mode);
            move.apply (*designing, twinMode);
            runBoth (move.what);
            if (move.changesTheDesign)
            {
                EXPECT_GT (inspect (*reusing).getCoefficientDesigns(), before) << move.what << " was not followed";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P (Models, Reuse, testing::Range (0, (int) numModelTypes), typeName);
