#include "tests/dsp/ModelTestSupport.h"
#include <gtest/gtest.h>
#include <random>

using namespace dsptest;

namespace
{
    class EachModel : public testing::TestWithParam<int> {};

    std::string typeName (const testing::TestParamInfo<int>& info) { return modelLabel (info.param); }

    Peak peakAt (int type, float fs, const Settings& s)
    {
        auto m = makeModel (type);
        prepareModel (*m, fs, 4096, s);
        return spectrumPeak (impulseResponse (*m, fs, true), fs);
    }

    double maxAbs (const std::vector<float>& v)
    {
        double m = 0.0;
        for (float x : v)
            m = std::max (m, (double) std::abs (x));
        return m;
    }
}

// SweepDownOn turns the pedal around: pedal p downwards sits where pedal 1 - p sits upwards.
TEST_P (EachModel, SweepDownOnReversesTheSweep)
{
    const int type = GetParam();
    const float fs = 48000.0f;
    const auto upHigh = peakAt (type, fs, { { 3, 0.75f } });
    const auto downLow = peakAt (type, fs, { { 1, 1.0f }, { 3, 0.25f } });
    EXPECT_NEAR (downLow.hz / upHigh.hz, 1.0, 1e-3) << downLow << " vs " << upHigh;

    const auto downAtRest = peakAt (type, fs, { { 1, 1.0f }, { 3, 0.0f } });
    const auto downFull = peakAt (type, fs, { { 1, 1.0f }, { 3, 1.0f } });
    const auto upAtRest = peakAt (type, fs, { { 3, 0.0f } });
    EXPECT_GT (downAtRest.hz, 3.0 * downFull.hz);
    EXPECT_GT (downAtRest.hz, 3.0 * upAtRest.hz);
}

// Linked stereo: one detector for both channels, so both get the same coefficients.
TEST_P (EachModel, StereoLinkSharesTheCoefficients)
{
    const int type = GetParam();
    const float fs = 44100.0f;
    const int n = 22050;
    const auto signal = guitarLike (fs, n);
    const Settings envelope { { 6, 1.0f }, { 7, 0.05f }, { 8, 0.1f } };

    auto render = [&] (bool linked, const std::vector<float>& inL, const std::vector<float>& inR)
    {
        auto m = makeModel (type);
        auto s = envelope;
        s[2] = linked ? 1.0f : 0.0f;
        prepareModel (*m, fs, 512, s);
        auto l = inL, r = inR;
        run (*m, l, &r, 512);
        return std::make_pair (l, r);
    };

    // The same signal on both channels comes out identical.
    {
        const auto [l, r] = render (true, signal, signal);
        EXPECT_TRUE (bitIdentical (l, r));
    }

    // Half the signal on the right: linked, the right output is half the left (same filter);
    // unlinked, the quieter channel sweeps less and the outputs part.
    std::vector<float> half (signal);
    for (auto& x : half)
        x *= 0.5f;
    const auto linked = render (true, signal, half);
    const auto unlinked = render (false, signal, half);
    double linkedErr = 0.0, unlinkedErr = 0.0;
    for (size_t i = 0; i < (size_t) n; ++i)
    {
        linkedErr = std::max (linkedErr, (double) std::abs (linked.second[i] - 0.5f * linked.first[i]));
        unlinkedErr = std::max (unlinkedErr, (double) std::abs (unlinked.second[i] - 0.5f * unlinked.first[i]));
    }
    const double scale = maxAbs (linked.first);
    EXPECT_LT (linkedErr, 1e-5 * scale);
    EXPECT_GT (unlinkedErr, 1e-2 * scale);

    // With the left silent the linked detector follows the right alone, exactly as its own would.
    const std::vector<float> silence ((size_t) n, 0.0f);
    EXPECT_TRUE (bitIdentical (render (true, silence, signal).second, render (false, silence, signal).second));
}

// Any split of the same audio into blocks gives the same output, bit for bit: parameter changes,
// direction flips (one back in mid-glide), the link switched on and off, on/off fades (one
// reversed half-way, one completed) and blocks longer than prepared included.
TEST_P (EachModel, BlockSizeIndependence)
{
    const int type = GetParam();
    const float fs = 44100.0f;
    const int total = 14000;
    const auto inL = guitarLike (fs, total);
    const auto inR = noise (total, 21, 0.4f);

    struct Event
    {
        int frame;
        std::function<void (FxBase&)> apply;
    };
    std::vector<Event> events {
        { 2000, [] (FxBase& m) { m.setParameter (3, 0.7f); } },
        { 2500, [] (FxBase& m) { m.setParameter (1, 1.0f); } },
        { 3000, [] (FxBase& m) { m.setParameter (8, 0.02f); m.parameterChanged (8); } },
        { 3500, [] (FxBase& m) { m.setParameter (2, 1.0f); } },
        { 4000, [] (FxBase& m) { m.setParameter (1, 0.0f); } },
        { 4500, [] (FxBase& m) { m.setParameter (2, 0.0f); } },
        { 5000, [type] (FxBase& m) { switchModel (m, type, false); } },
        { 5100, [type] (FxBase& m) { switchModel (m, type, true); } },
        { 8000, [type] (FxBase& m) { switchModel (m, type, false); } },
    };
    // After a completed fade-out an envelope filter keeps whatever history its last block left,
    // which depends on where that block ended; only the wah models start afresh.
    if (isWah (type))
        events.push_back ({ 11000, [type] (FxBase& m) { switchModel (m, type, true); } });

    enum Mode { mono, stereo, linked };
    auto render = [&] (Mode mode, const std::function<int (int remaining)>& nextBlock)
    {
        auto m = makeModel (type);
        prepareModel (*m, fs, 256, { { 2, mode == linked ? 1.0f : 0.0f }, { 6, 1.0f }, { 7, 0.01f }, { 8, 0.1f } });
        auto l = inL, r = inR;
        size_t e = 0;
        for (int pos = 0; pos < total;)
        {
            while (e < events.size() && events[e].frame == pos)
                events[e++].apply (*m);
            const int limit = (e < events.size() ? events[e].frame : total) - pos;
            const int n = std::min (limit, nextBlock (limit));
            if (mode == mono)
                m->processMono (l.data() + pos, n);
            else
                m->processStereo (l.data() + pos, r.data() + pos, n);
            pos += n;
        }
        if (mode != mono)
            l.insert (l.end(), r.begin(), r.end());
        return l;
    };

    for (Mode mode : { mono, stereo, linked })
    {
        SCOPED_TRACE (mode);
        const auto whole = render (mode, [] (int remaining) { return remaining; });
        EXPECT_TRUE (bitIdentical (whole, render (mode, [] (int) { return 1; })));
        std::mt19937 rng (1234 + (unsigned) mode);
        EXPECT_TRUE (bitIdentical (whole, render (mode, [&] (int) { return 1 + (int) (rng() % 700); })));
        // the fades did happen: the output is neither all dry nor all wet
        EXPECT_FALSE (std::equal (inL.begin(), inL.end(), whole.begin()));
    }
}

// Full-scale noise bursts at the extremes of the controls: always finite and bounded, and
// exactly silent again once the input has been silent long enough.
TEST_P (EachModel, NoiseBurstsStayBoundedAndDecayToZero)
{
    const int type = GetParam();
    for (float fs : { 44100.0f, 192000.0f })
        for (float range : { 0.0f, 1.0f })
        {
            SCOPED_TRACE (std::to_string (fs) + " Hz, range " + std::to_string (range));
            auto m = makeModel (type);
            prepareModel (*m, fs, 1024, { { 4, range }, { 5, 1.0f }, { 6, 1.0f }, { 7, 0.0f }, { 8, 0.0f }, { 9, 1.0f } });

            // 10 s of 100 ms bursts with 50 ms gaps.
            const int burst = (int) (fs * 0.1f), gap = (int) (fs * 0.05f);
            const int noiseFrames = (int) (fs * 10.0f);
            Noise gen (99);
            std::vector<float> l ((size_t) noiseFrames, 0.0f), r = l;
            for (int i = 0; i < noiseFrames; ++i)
                if (i % (burst + gap) < burst)
                {
                    l[(size_t) i] = gen.next();
                    r[(size_t) i] = gen.next();
                }

            double peak = 0.0;
            bool finite = true;
            auto inspect = [&] (const std::vector<float>& a, const std::vector<float>& b)
            {
                for (size_t i = 0; i < a.size(); ++i)
                {
                    finite = finite && std::isfinite (a[i]) && std::isfinite (b[i]);
                    peak = std::max ({ peak, (double) std::abs (a[i]), (double) std::abs (b[i]) });
                }
            };
            run (*m, l, &r, 1024);
            inspect (l, r);

            // Then silence, until the output has been exactly 0 for a whole second (at most 8 s):
            // the slowest case, VG at Range 0, gets there some 5.3 s after the noise stops.
            const int block = 1024, silentLimit = (int) (fs * 8.0f);
            int zeroRun = 0, silent = 0;
            std::vector<float> sl ((size_t) block), sr ((size_t) block);
            for (; silent < silentLimit && zeroRun < (int) fs; silent += block)
            {
                std::fill (sl.begin(), sl.end(), 0.0f);
                std::fill (sr.begin(), sr.end(), 0.0f);
                m->processStereo (sl.data(), sr.data(), block);
                inspect (sl, sr);
                for (int i = 0; i < block; ++i)
                    zeroRun = sl[(size_t) i] == 0.0f && sr[(size_t) i] == 0.0f ? zeroRun + 1 : 0;
            }
            EXPECT_TRUE (finite);
            EXPECT_LT (peak, 100.0);
            EXPECT_GE (zeroRun, (int) fs) << "still sounding " << (float) silent / fs << " s after the noise";
            std::printf ("%s %.0f Hz range %.0f: peak %.2f, silent after %.2f s\n", modelLabel (type), fs, range, peak, (float) (silent - zeroRun) / fs);
        }
}

// The DC blockers remove a constant from what the envelope filters hear. Their stereo detector
// still listens to the raw input and moves the sweep; the mono one does not. Mono processing
// leaves the right channel's detector alone.
TEST (EnvelopeFilters, ConstantInputIsBlockedAndOnlyStereoDetectorSeesIt)
{
    for (int type : { muLP, muBP, muHP })
    {
        SCOPED_TRACE (modelLabel (type));
        const float fs = 44100.0f;
        auto m = makeModel (type), s = makeModel (type);
        prepareModel (*m, fs, 4096, { { 6, 1.0f }, { 8, 0.01f } });
        prepareModel (*s, fs, 4096, { { 6, 1.0f }, { 8, 0.01f } });
        std::vector<float> l ((size_t) fs * 2, 0.5f), r = l, monoL = l;
        run (*m, monoL, nullptr, 4096);
        run (*s, l, &r, 4096);
        EXPECT_LT (std::abs (monoL.back()), 1e-4);
        EXPECT_LT (std::abs (l.back()), 1e-4);
        EXPECT_LT (controlsOf (*m).follower.getPeak (0), 1e-4f);
        EXPECT_EQ (controlsOf (*m).follower.getPeak (1), 0.0f);
        EXPECT_NEAR (controlsOf (*s).follower.getPeak (0), 2.5f, 1e-3); // 0.5 x EnvAmount 5
        EXPECT_NEAR (controlsOf (*s).follower.getPeak (1), 2.5f, 1e-3);
    }
}

INSTANTIATE_TEST_SUITE_P (Models, EachModel, testing::Range (0, (int) numModelTypes), typeName);
