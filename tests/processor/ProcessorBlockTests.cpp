#include "tests/processor/ProcessorTestSupport.h"

#include "dsp/CryBabyWah535Q.h"
#include "dsp/MuLP.h"

#if JUCE_USE_SSE_INTRINSICS
 #include <xmmintrin.h>
#endif

using namespace ProcessorTest;

namespace
{
// 7 * 512: a block boundary in every partition below
constexpr int commonBoundary = 3584;

void set (SonovraQT2914AudioProcessor& p, int index, float value) { p.setParameterNotifyingHost (index, value); }
} // namespace

// The same signal and the same changes, cut into blocks of 1, 7, 512 and 3584 samples (longer
// than the prepared 512, so processed in chunks): the output is bit for bit the same. The sweep
// direction flips while the pedal moves, flips back before its glide has ended, and the link goes
// off and on.
TEST (ProcessorBlocks, PartitionsGiveIdenticalOutput)
{
    const std::vector<Event> events = {
        { 0, [] (auto& p) { set (p, envAmount, 0.6f); set (p, pedalPos, 0.3f); } },
        { commonBoundary, [] (auto& p) { set (p, onBypass, 0.0f); } },
        { 2 * commonBoundary, [] (auto& p) { set (p, filterType, typeValue (3)); } },
        { 3 * commonBoundary, [] (auto& p) { set (p, onBypass, 1.0f); set (p, q, 0.9f); } },
        { 4 * commonBoundary, [] (auto& p) { set (p, filterType, typeValue (1)); } },
        { 5 * commonBoundary, [] (auto& p) { set (p, filterType, typeValue (5)); set (p, linkOn, 1.0f); } },
        { 7 * commonBoundary, [] (auto& p) { set (p, sweepDownOn, 1.0f); set (p, pedalPos, 0.6f); } },
        { 8 * commonBoundary, [] (auto& p) { set (p, sweepDownOn, 0.0f); set (p, linkOn, 0.0f); } },
        { 9 * commonBoundary, [] (auto& p) { set (p, linkOn, 1.0f); } },
    };

    const auto input = makeSignal (2, 10 * commonBoundary);

    juce::AudioBuffer<float> reference;
    for (int blockSize : { 512, 1, 7, commonBoundary })
    {
        SCOPED_TRACE (blockSize);
        auto p = makePrepared (48000.0, 512);
        auto output = input;
        processInBlocks (*p, output, blockSize, events);

        if (reference.getNumSamples() == 0)
        {
            reference = output;
            EXPECT_FALSE (bitIdentical (output, input)); // something was processed
        }
        else
        {
            EXPECT_TRUE (bitIdentical (output, reference));
        }
    }
}

TEST (ProcessorBlocks, UnpreparedBlocksPassThrough)
{
    SonovraQT2914AudioProcessor p;
    const auto input = makeSignal (2, 512);
    auto output = input;
    processBlock (p, output);
    EXPECT_TRUE (bitIdentical (output, input));
}

TEST (ProcessorBlocks, SilentWhileSuspended)
{
    auto p = makePrepared();
    set (*p, onBypass, 0.0f);
    auto warmUp = makeSignal (2, 100);
    processBlock (*p, warmUp); // a fade-out is running
    const float gain = p->getBypassFadeGain();

    p->suspendProcessing (true);
    auto output = makeSignal (2, 512);
    processBlock (*p, output);
    p->suspendProcessing (false);

    EXPECT_EQ (output.getMagnitude (0, 512), 0.0f);
    EXPECT_EQ (p->getBypassFadeGain(), gain); // the ramp did not advance
}

TEST (ProcessorBlocks, EffectOnIsTheModelOutputExactly)
{
    auto p = makePrepared();
    auto reference = makeReferenceModel<CryBabyWah535Q> (*p, 48000.0, 512);

    auto output = makeSignal (2, 4096);
    auto expected = output;
    processInBlocks (*p, output, 512);
    for (int start = 0; start < 4096; start += 512)
        reference->processStereo (expected.getWritePointer (0, start), expected.getWritePointer (1, start), 512);

    EXPECT_TRUE (bitIdentical (output, expected));
}

// Footswitch off at rest: the processed weight falls by 1/fadeLength per sample to exactly 0,
// the model is cleared and later blocks are the input, bit for bit.
TEST (ProcessorBlocks, FootswitchRampValuesAndEnd)
{
    auto p = makePrepared (44100.0, 64);
    const int L = p->getFadeLength();
    ASSERT_EQ (L, 2048);

    set (*p, onBypass, 0.0f);
    auto signal = makeSignal (2, L + 64);
    for (int i = 0; i < L; ++i)
    {
        juce::AudioBuffer<float> one (signal.getArrayOfWritePointers(), 2, i, 1);
        processBlock (*p, one);
        ASSERT_EQ (p->getBypassFadeGain(), 1.0f - (float) (i + 1) / (float) L) << i;
    }
    EXPECT_EQ (p->getBypassFadeGain(), 0.0f);

    const auto input = makeSignal (2, 512);
    auto output = input;
    processBlock (*p, output);
    EXPECT_TRUE (bitIdentical (output, input));
}

// Switching the footswitch back and forth in mid-ramp: every ramp ends exactly on its target,
// so the effect reaches the fully bypassed state. (A restarted ramp's step is not exact; summed, it
// can stop a few 1e-7 short of 0 and mix a trace of the processed signal forever.)
TEST (ProcessorBlocks, RestartedRampsEndOnTheTarget)
{
    const int offLengths[] = { 1, 100, 333, 1000, 1023, 1500, 2047 };
    const int onLengths[] = { 1, 77, 512, 999 };

    for (int off : offLengths)
        for (int on : onLengths)
        {
            SCOPED_TRACE (juce::String (off) + " / " + juce::String (on));
            auto p = makePrepared (48000.0, 2048);
            const int L = p->getFadeLength();

            auto run = [&] (int n)
            {
                auto block = makeSignal (2, n);
                processBlock (*p, block);
            };

            set (*p, onBypass, 0.0f);
            run (off);
            set (*p, onBypass, 1.0f);
            run (on);
            set (*p, onBypass, 0.0f);
            run (L);
            EXPECT_EQ (p->getBypassFadeGain(), 0.0f);

            const auto input = makeSignal (2, 256);
            auto output = input;
            processBlock (*p, output);
            EXPECT_TRUE (bitIdentical (output, input));

            set (*p, onBypass, 1.0f);
            run (L);
            EXPECT_EQ (p->getBypassFadeGain(), 1.0f);
        }
}

// CB to MuLP while processing: for fadeLength samples the output is
// (1 - g) * MuLP + g * CB with g falling by 1/fadeLength per sample, then MuLP alone.
TEST (ProcessorBlocks, ModelCrossFadeIsExact)
{
    auto p = makePrepared (48000.0, 512);
    const int L = p->getFadeLength();
    const int switchAt = 1024;
    const int total = switchAt + L + 1024;

    auto outgoing = makeReferenceModel<CryBabyWah535Q> (*p, 48000.0, 512);
    auto incoming = makeReferenceModel<MuLP> (*p, 48000.0, 512);

    const auto input = makeSignal (2, total);
    auto output = input;
    processInBlocks (*p, output, 512, { { switchAt, [] (auto& proc) { set (proc, filterType, typeValue (3)); } } });

    auto viaOutgoing = input;
    auto viaIncoming = input;
    for (int start = 0; start < total; start += 512)
    {
        outgoing->processStereo (viaOutgoing.getWritePointer (0, start), viaOutgoing.getWritePointer (1, start), 512);
        if (start == switchAt)
        {
            incoming->reset();
            incoming->prepare();
        }
        if (start >= switchAt)
            incoming->processStereo (viaIncoming.getWritePointer (0, start), viaIncoming.getWritePointer (1, start), 512);
    }

    for (int i = 0; i < total; ++i)
    {
        // the weight of the outgoing model, already stepped for this sample (exact: 1/L is a power of two)
        const float g = i < switchAt ? 1.0f : std::max (0.0f, 1.0f - (float) (i - switchAt + 1) / (float) L);
        for (int ch = 0; ch < 2; ++ch)
        {
            const float expected = i < switchAt ? viaOutgoing.getSample (ch, i)
                                                : (1.0f - g) * viaIncoming.getSample (ch, i) + g * viaOutgoing.getSample (ch, i);
            ASSERT_EQ (output.getSample (ch, i), expected) << "sample " << i << " channel " << ch;
        }
    }

    EXPECT_FALSE (p->isModelFadeActive());
    EXPECT_EQ (p->getCurrentModelIndex(), 3);
    EXPECT_EQ (p->getTargetModelIndex(), 3);
}

// A type change while fully bypassed completes at once; when the footswitch comes back on the
// new model fades in (and only the new model runs).
TEST (ProcessorBlocks, TypeChangeWhileFullyBypassed)
{
    auto p = makePrepared (48000.0, 512);
    const int L = p->getFadeLength();
    set (*p, onBypass, 0.0f);
    auto fadeOut = makeSignal (2, L + 512);
    processInBlocks (*p, fadeOut, 512);
    ASSERT_EQ (p->getBypassFadeGain(), 0.0f);

    set (*p, filterType, typeValue (4));
    const auto input = makeSignal (2, 512);
    auto output = input;
    processBlock (*p, output);
    EXPECT_TRUE (bitIdentical (output, input));
    EXPECT_FALSE (p->isModelFadeActive());
    EXPECT_EQ (p->getCurrentModelIndex(), 4);

    set (*p, onBypass, 1.0f);
    auto fadeIn = makeSignal (2, L);
    processInBlocks (*p, fadeIn, 512);
    EXPECT_EQ (p->getBypassFadeGain(), 1.0f);
    EXPECT_FALSE (p->isModelFadeActive());
    EXPECT_EQ (p->getCurrentModelIndex(), 4);
}

// A flip of the sweep direction while fully bypassed: the model rests with cleared states, so
// when the footswitch comes back on the new direction applies at once, with no sweep from the old
// one. The output from then on is bit for bit what it is when the flip came before the footswitch
// went off; also when the filter type changed while bypassed (the new model was prepared with the
// old direction).
TEST (ProcessorBlocks, FlipWhileFullyBypassedAppliesAtOnce)
{
    struct Row { int type; bool down; int typeWhileBypassed; };
    const Row rows[] = { { 2, false, -1 }, { 0, true, -1 }, { 3, false, -1 }, { 1, false, 2 } };
    constexpr double fs = 48000.0;
    constexpr int blockSize = 64;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (juce::String (filterTypes[(size_t) row.type]) + (row.down ? " down->up" : " up->down")
                      + (row.typeWhileBypassed >= 0 ? ", type switched" : ""));
        const int total = (int) fs * 2, offAt = (int) fs / 4 / blockSize * blockSize, onAt = (int) fs * 3 / 4 / blockSize * blockSize;
        auto render = [&] (bool flipBeforeOff)
        {
            auto p = makePrepared (fs, blockSize, 2, [&] (auto& proc)
            {
                set (proc, filterType, typeValue (row.type));
                set (proc, envAmount, 0.5f);
                set (proc, pedalPos, 0.8f);
                set (proc, sweepDownOn, row.down ? 1.0f : 0.0f);
            });
            const auto flip = [&] (auto& proc) { set (proc, sweepDownOn, row.down ? 0.0f : 1.0f); };
            std::vector<Event> events { { offAt, [&] (auto& proc) { set (proc, onBypass, 0.0f); if (flipBeforeOff) flip (proc); } },
                                        { onAt - 10 * blockSize, [&] (auto& proc) { if (! flipBeforeOff) flip (proc); } },
                                        { onAt, [] (auto& proc) { set (proc, onBypass, 1.0f); } } };
            if (row.typeWhileBypassed >= 0)
                events.push_back ({ onAt - 20 * blockSize, [&] (auto& proc) { set (proc, filterType, typeValue (row.typeWhileBypassed)); } });
            auto signal = makeSignal (2, total, fs);
            processInBlocks (*p, signal, blockSize, events);
            return signal;
        };

        const auto flippedBeforeOff = render (true);
        const auto flippedWhileBypassed = render (false);
        int lastDifference = -1, lastAudible = -1; // audible: more than -60 dB
        for (int ch = 0; ch < 2; ++ch)
            for (int i = onAt; i < total; ++i)
            {
                const float d = std::abs (flippedWhileBypassed.getSample (ch, i) - flippedBeforeOff.getSample (ch, i));
                if (d != 0.0f)
                    lastDifference = std::max (lastDifference, i);
                if (d > 1.0e-3f)
                    lastAudible = std::max (lastAudible, i);
            }
        auto ms = [&] (int i) { return i < 0 ? 0.0 : (i - onAt) * 1000.0 / fs; };
        EXPECT_EQ (lastDifference, -1) << "after the footswitch came on, the output differs for " << ms (lastDifference)
                                       << " ms, audibly for " << ms (lastAudible) << " ms";
    }
}

// One input, two outputs: the right output carries the processed left channel, and the input
// itself when fully bypassed. A mono layout processes in place.
TEST (ProcessorBlocks, MonoInputStereoOutput)
{
    auto p = std::make_unique<SonovraQT2914AudioProcessor>();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (juce::AudioChannelSet::mono());
    layout.outputBuses.add (juce::AudioChannelSet::stereo());
    p->setBusesLayout (layout);
    p->prepareToPlay (48000.0, 512);
    ASSERT_EQ (p->getTotalNumInputChannels(), 1);
    ASSERT_EQ (p->getTotalNumOutputChannels(), 2);

    auto buffer = makeSignal (2, 512);
    buffer.clear (1, 0, 512);
    const auto input = buffer;
    processBlock (*p, buffer);
    EXPECT_FALSE (bitIdentical (buffer, input));
    EXPECT_EQ (std::memcmp (buffer.getReadPointer (0), buffer.getReadPointer (1), 512 * sizeof (float)), 0);

    set (*p, onBypass, 0.0f);
    for (int i = 0; i < 8; ++i)
    {
        auto block = makeSignal (2, 512);
        processBlock (*p, block);
    }
    auto bypassed = makeSignal (2, 512);
    bypassed.clear (1, 0, 512);
    const auto bypassedInput = bypassed;
    processBlock (*p, bypassed);
    EXPECT_EQ (std::memcmp (bypassed.getReadPointer (0), bypassedInput.getReadPointer (0), 512 * sizeof (float)), 0);
    EXPECT_EQ (std::memcmp (bypassed.getReadPointer (1), bypassedInput.getReadPointer (0), 512 * sizeof (float)), 0);
}

TEST (ProcessorBlocks, MonoLayoutProcessesTheModelInMono)
{
    auto p = makePrepared (48000.0, 512, 1);
    auto reference = makeReferenceModel<CryBabyWah535Q> (*p, 48000.0, 512);
    auto output = makeSignal (1, 2048);
    auto expected = output;
    processInBlocks (*p, output, 512);
    for (int start = 0; start < 2048; start += 512)
        reference->processMono (expected.getWritePointer (0, start), 512);
    EXPECT_TRUE (bitIdentical (output, expected));
}

// A host may set any float on a parameter, and the framework passes NaN and values outside 0..1
// on to getValue(). Into every parameter: NaN acts as the parameter's default, +inf and 2 as 1,
// -inf and -1 as 0; the output is exactly that of the value set properly, and finite.
TEST (ProcessorBlocks, HostValuesOutsideTheRangeActAsTheNearestValue)
{
    const float nan = std::numeric_limits<float>::quiet_NaN();
    const float inf = std::numeric_limits<float>::infinity();
    struct Hostile { const char* name; float value; float actsAs; };
    const Hostile hostile[] = {
        { "NaN", nan, -1.0f /* the default */ }, { "inf", inf, 1.0f }, { "-inf", -inf, 0.0f },
        { "-1", -1.0f, 0.0f }, { "2", 2.0f, 1.0f },
    };

    const auto input = makeSignal (2, 4 * 512);
    for (int k = 0; k < ParameterTable::count; ++k)
    {
        for (const auto& h : hostile)
        {
            SCOPED_TRACE (juce::String (parameters[(size_t) k].name) + " = " + h.name);
            const float equivalent = h.actsAs < 0.0f ? normalisedDefault (parameters[(size_t) k]) : h.actsAs;

            auto run = [&] (float value)
            {
                auto p = makePrepared (48000.0, 512);
                auto output = input;
                processInBlocks (*p, output, 512, { { 0, [&] (auto& proc) { set (proc, k, value); } } });
                return output;
            };

            const auto viaHostile = run (h.value);
            for (int ch = 0; ch < 2; ++ch)
                for (int i = 0; i < viaHostile.getNumSamples(); ++i)
                    ASSERT_TRUE (std::isfinite (viaHostile.getSample (ch, i))) << "sample " << i;
            EXPECT_TRUE (bitIdentical (viaHostile, run (equivalent)));
        }
    }
}

#if JUCE_USE_SSE_INTRINSICS
// Denormals are off inside a block whatever mode the host's thread runs in, and the host gets its
// own mode back. During a fade the dry input is mixed by a multiplication, where a denormal input
// would otherwise come out as a denormal.
TEST (ProcessorBlocks, DenormalsOffInsideAndTheHostsModeBack)
{
    constexpr unsigned int flushToZeroAndDenormalsAreZero = 0x8040;
    constexpr unsigned int exceptionFlags = 0x3f; // sticky status, not mode: the arithmetic raises them
    const unsigned int saved = _mm_getcsr() & ~exceptionFlags;
    for (unsigned int hostMode : { saved & ~flushToZeroAndDenormalsAreZero, saved | flushToZeroAndDenormalsAreZero })
    {
        SCOPED_TRACE (hostMode);
        auto p = makePrepared (48000.0, 512);
        set (*p, onBypass, 0.0f); // the fade to bypass starts with the next block
        juce::AudioBuffer<float> buffer (2, 512);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                buffer.setSample (ch, i, 1.0e-39f);

        _mm_setcsr (hostMode);
        processBlock (*p, buffer);
        const unsigned int modeAfter = _mm_getcsr();
        _mm_setcsr (saved);

        EXPECT_EQ (modeAfter & ~exceptionFlags, hostMode);
        int nonZero = 0;
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 512; ++i)
                nonZero += buffer.getSample (ch, i) != 0.0f || std::signbit (buffer.getSample (ch, i));
        EXPECT_EQ (nonZero, 0);
    }
}
#endif
