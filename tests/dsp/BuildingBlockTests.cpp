#include "dsp/DirectionGlide.h"
#include "dsp/EnvelopeFollower.h"
#include "dsp/ModelControls.h"
#include "dsp/OnePole.h"
#include "dsp/ParamSmoother.h"
#include "dsp/SweepTaper.h"
#include <cmath>
#include <gtest/gtest.h>

TEST (OnePole, LowPassCoefficientsAndResetBehaviour)
{
    OnePole p;
    EXPECT_STREQ (p.getName(), "ModuleBase");

    // Between a coefficient reset and the next update the low-pass is silent, so the high-pass
    // passes its input unchanged.
    double x = 0.75;
    p.processHighPass (&x);
    EXPECT_EQ (x, 0.75);

    p.setSampleRate (44100.0f);
    p.setCutoff (10.0f);
    p.updateCoefficients();
    EXPECT_NEAR (-p.getA1(), 0.998576, 5e-7);
    EXPECT_DOUBLE_EQ (p.getB0(), 1.0 + p.getA1());

    // Unit step: the low-pass reaches 1 - 1/e after one time constant (fs / (2 pi 10) frames).
    const int tau = (int) std::lround (44100.0 / (2.0 * juce::MathConstants<double>::pi * 10.0));
    double y = 0.0;
    for (int i = 0; i < tau; ++i)
    {
        y = 1.0;
        p.processMono (&y);
    }
    EXPECT_NEAR (y, 1.0 - std::exp (-1.0), 1e-3);

    // The stereo step keeps a separate state per channel; the high-pass is input minus low-pass.
    p.clearState();
    double l = 1.0, r = 0.0;
    p.processHighPass (&l, &r);
    EXPECT_DOUBLE_EQ (l, 1.0 - p.getB0());
    EXPECT_EQ (r, 0.0);
}

// The 100 Hz glide of the four smoothed parameters.
TEST (ParamSmoother, HundredHertzGlide)
{
    for (float fs : { 44100.0f, 96000.0f })
    {
        ParamSmoother s;
        s.setSampleRate (fs);
        EXPECT_NEAR (s.coef, std::exp (-2.0 * juce::MathConstants<double>::pi * 100.0 / fs), 1e-6);

        // A step from 0 to 1 follows 1 - exp(-2 pi 100 t).
        for (int n = 1; n <= (int) (fs * 0.01f); ++n)
        {
            const float v = s.step (1.0f);
            if (n % 50 == 0)
            {
                EXPECT_NEAR (v, 1.0 - std::exp (-2.0 * juce::MathConstants<double>::pi * 100.0 * n / fs), 1e-5) << n;
            }
        }
    }

    ParamSmoother s;
    s.setSampleRate (44100.0f);
    EXPECT_NEAR (s.coef, 0.985853, 1e-6);
    // A value held at 0 settles at 1e-20, never subnormal or 0; a snap skips the glide.
    for (int i = 0; i < 100000; ++i)
        s.step (0.0f);
    EXPECT_EQ (s.value, 1.0e-20f);
    s.snap (0.25f);
    EXPECT_EQ (s.value, 0.25f);
    s.clear();
    EXPECT_EQ (s.value, 1.0e-20f);
}

// A glide ends on a value that its own step gives back exactly, so a parameter at rest stops
// changing for good. In single precision that value can sit short of the target, by more the
// closer the pole is to 1 (about 1e-5 of it at 192 kHz), where the step rounds back to itself.
TEST (ParamSmoother, SettlesOnAFixedPoint)
{
    for (float fs : { 22050.0f, 44100.0f, 48000.0f, 96000.0f, 192000.0f })
        for (float target : { 0.0f, 1.0e-7f, 0.3f, 0.648937f, 0.75f, 1.0f, 2.5f })
        {
            ParamSmoother s;
            s.setSampleRate (fs);
            s.clear();
            for (int i = 0; i < (int) fs; ++i)
                s.step (target);
            const float settled = s.value;
            EXPECT_NEAR (settled, target, 2e-5f * std::max (1.0f, target)) << fs << " Hz, target " << target;
            for (int i = 0; i < 1000; ++i)
                ASSERT_EQ (s.step (target), settled) << fs << " Hz, target " << target << ", step " << i;
        }
}

TEST (EnvelopeFollower, AttackAndReleaseTiming)
{
    const float fs = 48000.0f;
    EnvelopeFollower f;
    f.setSampleRate (fs);
    f.setAmount (1.0f);
    f.setAttackMs (10.0f);
    f.setReleaseMs (200.0f);
    f.updateAttackCoefficient();
    f.updateReleaseCoefficient();

    // Attack: the peak jumps to the input at once; the smoothed envelope reaches 1 - 1/e of it
    // after the attack time.
    const int attackFrames = (int) (fs * 0.010f);
    for (int i = 0; i < attackFrames; ++i)
        f.step (0, 1.0, 0.0f);
    EXPECT_EQ (f.getPeak (0), 1.0f);
    EXPECT_NEAR (f.getSmooth (0), 1.0 - std::exp (-1.0), 2e-3);

    for (int i = 0; i < (int) fs; ++i)
        f.step (0, 1.0, 0.0f);
    EXPECT_NEAR (f.getSmooth (0), 1.0f, 1e-4); // single precision stalls a little short of 1

    // Release: with the input gone the peak decays to 1/e after the release time.
    const int releaseFrames = (int) (fs * 0.200f);
    for (int i = 0; i < releaseFrames; ++i)
        f.step (0, 0.0, 0.0f);
    EXPECT_NEAR (f.getPeak (0), std::exp (-1.0), 2e-3);

    // The right channel was never touched.
    EXPECT_EQ (f.getPeak (1), 0.0f);
    EXPECT_EQ (f.getSmooth (1), 0.0f);

    // Times at or below half a millisecond count as half a millisecond.
    EXPECT_EQ (f.coefficientFor (0.0f), f.coefficientFor (0.5f));
    EXPECT_EQ (f.coefficientFor (0.3f), f.coefficientFor (0.5f));
    EXPECT_NE (f.coefficientFor (0.6f), f.coefficientFor (0.5f));
    EXPECT_NEAR (f.coefficientFor (0.5f), 1.0 - std::exp (-1.0 / (48000.0 * 0.0005)), 1e-6);
}

// With no envelope, the follower output is the pedal low-passed at 10 Hz.
TEST (EnvelopeFollower, PedalPassesTheTenHertzLowPass)
{
    EnvelopeFollower f;
    f.setSampleRate (44100.0f);
    f.resetCoefficients();
    f.setAmount (0.0f);
    float out = 0.0f;
    const int tau = (int) std::lround (44100.0 / (2.0 * juce::MathConstants<double>::pi * 10.0));
    for (int i = 0; i < tau; ++i)
    {
        out = 1.0f;
        f.processSample (0.9, &out);
    }
    EXPECT_NEAR (out, 1.0 - std::exp (-1.0), 1e-3);
}

// The taper's table of unclamped values, its clamp and its direction switch.
TEST (SweepTaper, TableClampAndDirection)
{
    struct Row
    {
        const SweepTaper* taper;
        float x, expected;
    };
    const Row rows[] = {
        { &SweepTapers::wah, 0.0f, 0.0f },          { &SweepTapers::wah, 0.25f, 0.5333f },
        { &SweepTapers::wah, 0.5f, 0.8f },          { &SweepTapers::wah, 0.75f, 0.9333f },
        { &SweepTapers::wah, 1.0f, 1.0f },          { &SweepTapers::envelopeFilter, 0.0f, 0.0f },
        { &SweepTapers::envelopeFilter, 0.25f, 0.4231f }, { &SweepTapers::envelopeFilter, 0.5f, 0.7000f },
        { &SweepTapers::envelopeFilter, 0.75f, 0.8813f }, { &SweepTapers::envelopeFilter, 1.0f, 1.0f },
    };
    for (const auto& r : rows)
    {
        EXPECT_NEAR (r.taper->pot (r.x, false), r.expected, 1e-4) << r.taper->base << " at " << r.x;
        EXPECT_NEAR (r.taper->pot (1.0f - r.x, true), r.expected, 1e-4) << r.taper->base << " down at " << r.x;
    }

    for (const auto* t : { &SweepTapers::wah, &SweepTapers::envelopeFilter })
    {
        EXPECT_EQ (t->pot (0.0, false), 0.0f);
        EXPECT_EQ (t->pot (0.0, true), 1.0f);
        EXPECT_EQ (t->pot (6.0, false), 1.0f); // amount 5 plus pedal 1 drives the follower past 1
        EXPECT_EQ (t->pot (6.0, true), 0.0f);
        EXPECT_EQ (t->pot (-0.5, false), 0.0f);
    }
    EXPECT_EQ (SweepTapers::envelopeFilter.divisor, 5.445f - 1.0f);
}

// A flip of the direction: the weight moves from one law to the other without a step (it never
// turns back, and no frame moves it by more than the first frame of the glide does), lands exactly
// on the other law within a quarter of a second, and there the taper is the plain law, bit for bit.
// A flip back in mid-glide turns round from where the weight stands.
TEST (DirectionGlide, GlidesAndLandsOnTheExactLaw)
{
    for (float fs : { 44100.0f, 192000.0f })
    {
        DirectionGlide glide;
        glide.setSampleRate (fs);
        glide.snap (false);
        EXPECT_TRUE (glide.arrived (false));
        EXPECT_FALSE (glide.arrived (true));

        const int quarterSecond = (int) (fs * 0.25f);
        float previous = glide.weight(), firstStep = 0.0f;
        int frames = 0;
        while (! glide.arrived (true) && frames < quarterSecond)
        {
            const float w = glide.step (true);
            const float move = w - previous;
            if (frames == 0)
                firstStep = move;
            ASSERT_GE (move, 0.0f) << frames;
            ASSERT_LE (move, firstStep) << frames;
            previous = w;
            ++frames;
        }
        EXPECT_EQ (glide.weight(), 1.0f) << "not landed after " << frames << " frames at " << fs;
        EXPECT_LT (firstStep, 0.01f);

        for (float y : { 0.0f, 0.1f, 0.37f, 0.5f, 0.999f, 1.0f, 1.7f, -0.2f })
        {
            EXPECT_EQ (SweepTaper::exponent (y, 1.0f), SweepTaper::exponent (y, true)) << y;
            EXPECT_EQ (SweepTaper::exponent (y, 0.0f), SweepTaper::exponent (y, false)) << y;
            EXPECT_NEAR (SweepTaper::exponent (y, 0.5f), 0.5f, 1e-6f) << y; // halfway, the pot stands mid-sweep
        }

        // back again, half-way through
        for (int i = 0; i < quarterSecond / 20; ++i)
            glide.step (false);
        const float turned = glide.weight();
        EXPECT_GT (turned, 0.0f);
        EXPECT_LT (turned, 1.0f);
        EXPECT_GT (glide.step (true), turned);
    }
}

// A flip with the follower output beyond an end of the sweep (the envelope drives it up to 6): the
// pot starts at its end stop, lands on the other, and on the way moves no faster in any frame than
// a flip with the output at that end, which crosses the sweep at a full pedal move's pace.
TEST (DirectionGlide, BeyondTheEndsThePotCrossesAtAPedalsPace)
{
    const auto& taper = SweepTapers::wah;
    auto fastestStep = [&] (float y)
    {
        DirectionGlide glide;
        glide.setSampleRate (48000.0f);
        glide.snap (false);
        float pot = taper.pot (y, false), fastest = 0.0f;
        while (! glide.arrived (true))
        {
            const float next = taper.fromPower (std::pow (taper.base, SweepTaper::exponent (y, glide.step (true))));
            fastest = std::max (fastest, std::abs (next - pot));
            pot = next;
        }
        EXPECT_EQ (pot, taper.pot (y, true)) << y;
        return fastest;
    };

    const float atTheTop = fastestStep (1.0f), atTheBottom = fastestStep (0.0f);
    for (float y : { 1.01f, 1.3f, 2.0f, 6.0f })
        EXPECT_LE (fastestStep (y), atTheTop) << y;
    for (float y : { -0.01f, -0.5f })
        EXPECT_LE (fastestStep (y), atTheBottom) << y;
}

// A linked detector follows the louder raw sample, sign kept; a tie goes to the right.
TEST (StereoLink, LouderSampleDrives)
{
    EXPECT_EQ (ModelControls::linkedSample (0.5f, -0.25f), 0.5f);
    EXPECT_EQ (ModelControls::linkedSample (0.25f, -0.5f), -0.5f);
    EXPECT_EQ (ModelControls::linkedSample (0.5f, -0.5f), -0.5f);
    EXPECT_EQ (ModelControls::linkedSample (0.0f, 0.0f), 0.0f);
}
