#include "tests/dsp/ModelTestSupport.h"
#include <gtest/gtest.h>

using namespace dsptest;

namespace
{
    class EveryModel : public testing::TestWithParam<int> {};

    std::string typeName (const testing::TestParamInfo<int>& info) { return modelLabel (info.param); }
}

TEST_P (EveryModel, IdentityAndParameterTable)
{
    const int type = GetParam();
    auto m = makeModel (type);
    static const char* const classNames[] = { "CryBabyWah535Q", "VertexAxisWah", "VoxGreyWah", "MuLP", "MuBP", "MuHP" };
    EXPECT_STREQ (m->getName(), classNames[type]);
    EXPECT_EQ (m->getNumParameters(), 10);
    EXPECT_EQ (m->getSampleRate(), 44100.0f);
    EXPECT_EQ (m->getMaxBlockSize(), 0);
    EXPECT_EQ (m->getFloatProperty(), 120.0f);

    const char* names[] = { "OnBypass", "SweepDownOn", "LinkOn", "PedalPos", "Range", "Q", "EnvAmount", "EnvAttack", "EnvRelease", "Level" };
    const float defaults[] = { 1.0f, 0.0f, 0.0f, 0.0f, 0.5f, 0.5f, 0.0f, 0.2f, 0.5f, 0.5f };
    for (int i = 0; i < 10; ++i)
    {
        EXPECT_STREQ (m->getParameterName (i), names[i]);
        EXPECT_EQ (m->getDefaultValue (i), defaults[i]);
        EXPECT_EQ (m->getParameterValue (i), defaults[i]);
    }
    EXPECT_STREQ (m->getParameterName (-1), "");
    EXPECT_STREQ (m->getParameterName (10), "");
    EXPECT_EQ (m->getDefaultValue (10), 0.0f);
    EXPECT_EQ (m->getDefaultValue (-1), 0.0f);

    m->setParameter (3, 0.25f);
    m->setParameter (10, 0.9f);
    m->setParameter (-1, 0.9f);
    EXPECT_EQ (m->getParameterValue (3), 0.25f);
    EXPECT_EQ (m->getParameterValues()[3], 0.25f);
    for (int i = 0; i < 10; ++i)
    {
        if (i != 3)
        {
            EXPECT_EQ (m->getParameterValue (i), defaults[i]);
        }
    }

    // Mapped defaults: attack 60 ms, release 750 ms, no envelope.
    const auto& c = controlsOf (*m);
    EXPECT_EQ (c.attackMs.load(), 60.0f);
    EXPECT_EQ (c.releaseMs.load(), 750.0f);
    EXPECT_EQ (c.envAmount.load(), 0.0f);
    if (isWah (type))
    {
        EXPECT_NEAR (c.range.load(), 0.648937f, 1e-6);
        EXPECT_NEAR (c.level.load(), 0.299989f, 1e-6);
        EXPECT_NEAR (c.q.load(), type == cb ? 0.5f : 0.2f, 1e-6);
    }
    else
    {
        EXPECT_EQ (c.range.load(), 0.5f);
        EXPECT_NEAR (c.level.load(), 0.749973f, 1e-6);
        EXPECT_NEAR (c.q.load(), 0.2f, 1e-6);
        m->setParameter (9, 1.0f);
        EXPECT_EQ (c.level.load(), 2.5f);
        m->setParameter (9, 0.0f);
        EXPECT_EQ (c.level.load(), 0.0f); // the smoother then holds it at 1e-20
    }
}

// A switch value of exactly 0.5 is off; anything above is on.
TEST_P (EveryModel, HalfIsOff)
{
    const int type = GetParam();
    const float fs = 44100.0f;
    const auto inL = guitarLike (fs, 4096);
    auto inR = noise (4096, 7, 0.3f);

    auto render = [&] (int index, float value)
    {
        auto m = makeModel (type);
        prepareModel (*m, fs, 4096, { { 6, 1.0f }, { 7, 0.0f }, { 8, 0.1f }, { 3, 0.3f } });
        m->setParameter (index, value);
        if (index == 0)
            m->prepare();
        auto l = inL, r = inR;
        m->processStereo (l.data(), r.data(), 4096);
        l.insert (l.end(), r.begin(), r.end());
        return l;
    };

    for (int index : { 0, 1, 2 })
    {
        SCOPED_TRACE (index);
        EXPECT_TRUE (bitIdentical (render (index, 0.5f), render (index, 0.0f)));
        EXPECT_FALSE (bitIdentical (render (index, 0.5000001f), render (index, 0.0f)));
    }

    // Off: the block passes unchanged.
    auto off = render (0, 0.5f);
    EXPECT_TRUE (std::equal (inL.begin(), inL.end(), off.begin()));
}

TEST_P (EveryModel, PrepareRampLengthsBySampleRate)
{
    auto m = makeModel (GetParam());
    const std::pair<float, int> table[] = { { 22050.0f, 1024 }, { 34049.99f, 1024 }, { 34050.0f, 2048 }, { 44100.0f, 2048 },
                                            { 67999.99f, 2048 }, { 68000.0f, 4096 }, { 96000.0f, 4096 }, { 136000.0f, 8192 },
                                            { 192000.0f, 8192 } };
    for (const auto& [fs, length] : table)
    {
        prepareModel (*m, fs, 64, {});
        const auto& fade = crossFadeOf (*m);
        EXPECT_EQ (fade.getRampLength(), length) << fs;
        EXPECT_EQ (fade.getRampStep(), 1.0f / (float) length);
        EXPECT_EQ (fade.getState(), OnOffCrossFade::on);
        EXPECT_EQ (fade.getWetGain(), 1.0f);
        EXPECT_EQ (fade.getDryGain(), 0.0f);
    }
}

// Fade-out and its end, frame by frame, against a twin model that stays on (the processed signal).
TEST_P (EveryModel, OnOffCrossFadeFrames)
{
    const int type = GetParam();
    const float fs = 44100.0f;
    auto m = makeModel (type), twin = makeModel (type);
    for (auto* x : { m.get(), twin.get() })
        prepareModel (*x, fs, 512, { { 6, 0.5f } });

    auto input = guitarLike (fs, 6000);
    const auto& fade = crossFadeOf (*m);

    // The envelope filters ignore parameterChanged (0) and wait for updateCoefficients.
    m->setParameter (0, 0.0f);
    m->parameterChanged (0);
    EXPECT_EQ (fade.getState(), isWah (type) ? OnOffCrossFade::fadingOut : OnOffCrossFade::on);
    if (! isWah (type))
        m->updateCoefficients();
    ASSERT_EQ (fade.getState(), OnOffCrossFade::fadingOut);

    const int ramp = isWah (type) ? 198 : 2048; // 4.5 ms in a wah; the prepared table otherwise
    EXPECT_EQ (fade.getRampLength(), ramp);

    int mixed = 0;
    float dryBefore[2] = {}; // dry weights of the last two mixed frames
    for (int i = 0; i < 6000; ++i)
    {
        const int state = fade.getState();
        const float dry = fade.getDryGain(), wet = fade.getWetGain();
        float x = input[(size_t) i], w = input[(size_t) i];
        m->processMono (&x, 1);
        twin->processMono (&w, 1);
        if (state == OnOffCrossFade::fadingOut)
        {
            ++mixed;
            EXPECT_EQ (x, dry * input[(size_t) i] + wet * w) << i;
            dryBefore[0] = dryBefore[1];
            dryBefore[1] = dry;
        }
        else
        {
            EXPECT_EQ (state, OnOffCrossFade::off);
            EXPECT_EQ (x, input[(size_t) i]) << i; // switched off: untouched
        }
    }
    // 200 mixed frames at 44.1 kHz in a wah; 2048 + 1 in an envelope filter.
    EXPECT_EQ (mixed, isWah (type) ? 200 : 2049);
    if (isWah (type))
    {
        // The steps of 1/198 add up to just under 1, so one frame is mixed past the end.
        EXPECT_NEAR (dryBefore[0], 0.999998f, 1e-6);
        EXPECT_NEAR (dryBefore[1], 1.00505f, 1e-5);
        // The history is cleared once the fade-out ends.
        EXPECT_EQ (controlsOf (*m).rangeSmoother.value, 1.0e-20f);
        EXPECT_EQ (controlsOf (*m).follower.getPeak (0), 0.0f);
    }
    else
    {
        EXPECT_EQ (dryBefore[1], 1.0f);
        EXPECT_EQ (controlsOf (*m).rangeSmoother.value, 0.5f); // the envelope filters keep theirs
        EXPECT_NE (controlsOf (*m).follower.getPeak (0), 0.0f);
    }
    EXPECT_EQ (fade.getDryGain(), 1.0f);
    EXPECT_EQ (fade.getWetGain(), 0.0f);
}

// A toggle in the middle of a fade reverses it from the gains reached so far.
TEST_P (EveryModel, ReversalMidFadeHasNoJump)
{
    const int type = GetParam();
    auto m = makeModel (type);
    prepareModel (*m, 48000.0f, 512, {});
    const auto& fade = crossFadeOf (*m);
    switchModel (*m, type, false);
    if (isWah (type))
    {
        EXPECT_EQ (fade.getRampLength(), 215); // 48000 x 0.0045 falls just below 216 in floats
    }

    auto x = noise (100, 3);
    m->processMono (x.data(), 100);
    const float dryReached = fade.getDryGain();
    EXPECT_NEAR (dryReached, 100.0f / (float) fade.getRampLength(), 1e-5);

    switchModel (*m, type, true);
    EXPECT_EQ (fade.getState(), OnOffCrossFade::fadingIn);
    EXPECT_EQ (fade.getDryGain(), dryReached);
    m->processMono (x.data(), 1);
    EXPECT_NEAR (fade.getDryGain(), dryReached - fade.getRampStep(), 1e-6);

    prepareModel (*m, 96000.0f, 512, {});
    switchModel (*m, type, false);
    if (isWah (type))
    {
        EXPECT_EQ (crossFadeOf (*m).getRampLength(), 431);
    }
}

// Buffers are sized by the preparation calls only; a longer block runs in pieces with the same
// result, and a later preparation never leaves them shorter than announced.
TEST_P (EveryModel, LongBlocksAllocateNothingAndMatch)
{
    const int type = GetParam();
    const float fs = 44100.0f;
    auto small = makeModel (type), large = makeModel (type), none = makeModel (type);
    prepareModel (*small, fs, 64, { { 6, 1.0f } });
    prepareModel (*large, fs, 8192, { { 6, 1.0f } });
    prepareModel (*none, fs, 64, { { 6, 1.0f } });
    none->setMaxBlockSize (0, true); // no dry buffers at all

    auto l1 = guitarLike (fs, 5000), r1 = noise (5000, 11, 0.5f);
    auto l2 = l1, r2 = r1, l3 = l1, r3 = r1;
    for (auto* m : { small.get(), large.get(), none.get() })
        switchModel (*m, type, false);
    small->processStereo (l1.data(), r1.data(), 5000);
    large->processStereo (l2.data(), r2.data(), 5000);
    none->processStereo (l3.data(), r3.data(), 5000);
    EXPECT_TRUE (bitIdentical (l1, l2) && bitIdentical (r1, r2));
    EXPECT_TRUE (bitIdentical (l1, l3) && bitIdentical (r1, r3));

    EXPECT_EQ (small->getMaxBlockSize(), 5000); // the longest block seen
    EXPECT_EQ (crossFadeOf (*small).getCapacity(), 64);

    // Announced without reallocation, but longer than held: the buffers grow, zeroed.
    small->setMaxBlockSize (1024, false);
    EXPECT_EQ (small->getMaxBlockSize(), 1024);
    const auto& fade = crossFadeOf (*small);
    ASSERT_GE (fade.getCapacity(), 1024);
    for (int i = 0; i < 1024; ++i)
        ASSERT_EQ (fade.getDryL()[i], 0.0f);

    // A block of 0 frames changes nothing, not even a running fade.
    prepareModel (*small, fs, 64, {});
    switchModel (*small, type, false);
    const float dry = fade.getDryGain();
    small->processStereo (l1.data(), r1.data(), 0);
    small->processMono (l1.data(), 0);
    EXPECT_EQ (fade.getDryGain(), dry);
}

INSTANTIATE_TEST_SUITE_P (Models, EveryModel, testing::Range (0, (int) numModelTypes), typeName);

// Channel mode 1 runs the mono path on the left and copies it to the right.
TEST (ModuleModel, ProcessByChannelMode)
{
    CryBabyWah535Q a, b;
    prepareModel (a, 44100.0f, 256, {});
    prepareModel (b, 44100.0f, 256, {});
    auto l = noise (256, 5), r = noise (256, 6), reference = l;
    b.processMono (reference.data(), 256);
    EXPECT_EQ (a.getChannelMode(), 1);
    a.processByChannelMode (l.data(), r.data(), 256);
    EXPECT_TRUE (bitIdentical (l, reference));
    EXPECT_TRUE (bitIdentical (r, reference));

    a.setChannelMode (0);
    const auto before = l;
    a.processByChannelMode (l.data(), r.data(), 256);
    EXPECT_TRUE (bitIdentical (l, before));
    EXPECT_FALSE (a.getBoolProperty());
    a.setModelFlag();
    EXPECT_TRUE (a.getModelFlag());
    a.clearModelFlag();
    EXPECT_FALSE (a.getModelFlag());
}
