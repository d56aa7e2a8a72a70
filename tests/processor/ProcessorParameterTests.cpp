#include "tests/processor/ProcessorTestSupport.h"

using namespace ProcessorTest;

namespace
{
struct ParamRow
{
    const char* id;
    const char* name;
    enum Kind { boolean, choice, continuous } kind;
    float defaultNormalised;
    int maxValue;
    bool discrete;
};

const ParamRow parameterTable[] = {
    { "Sqt4_000000", "onBypass", ParamRow::boolean, 1.0f, 0, false },
    { "Sqt4_000010", "filterType", ParamRow::choice, 0.0f, 5, true },
    { "Sqt4_000020", "sweepDownOn", ParamRow::boolean, 0.0f, 0, false },
    { "Sqt4_000030", "linkOn", ParamRow::boolean, 0.0f, 0, false },
    { "Sqt4_000100", "pedalPos", ParamRow::continuous, 0.0f, 1, false },
    { "Sqt4_000200", "range", ParamRow::continuous, 0.5f, 1, false },
    { "Sqt4_000300", "q", ParamRow::continuous, 0.5f, 1, false },
    { "Sqt4_000400", "envAmount", ParamRow::continuous, 0.0f, 1, false },
    { "Sqt4_000410", "envAttack", ParamRow::continuous, 0.2f, 1, false },
    { "Sqt4_000420", "envRelease", ParamRow::continuous, 0.5f, 1, false },
    { "Sqt4_000500", "level", ParamRow::continuous, 0.5f, 1, false },
};
} // namespace

TEST (ProcessorIdentity, WhatAHostAsksFor)
{
    SonovraQT2914AudioProcessor p;
    EXPECT_EQ (p.getName(), "Sonovra QT2914");
    EXPECT_EQ (p.getNumPrograms(), 12);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    EXPECT_EQ (p.getTailLengthSeconds(), 0.0);
    EXPECT_TRUE (p.acceptsMidi());
    EXPECT_FALSE (p.producesMidi());
    EXPECT_FALSE (p.isMidiEffect());
    EXPECT_TRUE (p.hasEditor());
    EXPECT_EQ (p.getBypassParameter(), nullptr);
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ (p.getProgramName (i), "Init");
}

// The processor library builds without the editor: the plug-in gives the processor the function
// that makes its window (the host and window checks meet that window in the built plug-in).
TEST (ProcessorIdentity, OffersTheWindowItIsGiven)
{
    SonovraQT2914AudioProcessor headless;
    EXPECT_EQ (headless.createEditor(), nullptr);

    static SonovraQT2914AudioProcessor* madeFor = nullptr;
    SonovraQT2914AudioProcessor withWindow ([] (SonovraQT2914AudioProcessor& p) -> juce::AudioProcessorEditor*
                                            {
                                                madeFor = &p;
                                                return nullptr;
                                            });
    withWindow.createEditor();
    EXPECT_EQ (madeFor, &withWindow);
}

TEST (ProcessorIdentity, AaxPluginIds)
{
    SonovraQT2914AudioProcessor p;
    const auto mono = juce::AudioChannelSet::mono();
    const auto stereo = juce::AudioChannelSet::stereo();
    struct Row { juce::AudioChannelSet in, out; bool audioSuite; juce::int32 expected; };
    const Row rows[] = {
        { mono, mono, false, 0x6A636161 + 1 },   { mono, mono, true, 0x6A796161 + 1 },
        { stereo, stereo, false, 0x6A636161 },   { stereo, stereo, true, 0x6A796161 },
        { mono, stereo, false, 0x6A636161 },     { stereo, mono, true, 0x6A796161 },
    };
    for (const auto& r : rows)
        EXPECT_EQ (p.getAAXPluginIDForMainBusConfig (r.in, r.out, r.audioSuite), r.expected)
            << r.in.getDescription() << " -> " << r.out.getDescription() << " suite " << r.audioSuite;
}

TEST (ProcessorParameters, TableAsDeclared)
{
    SonovraQT2914AudioProcessor p;
    const auto& params = p.getParameters();
    ASSERT_EQ (params.size(), 11);
    ASSERT_EQ (p.paramRecords.size(), 11);

    for (int i = 0; i < 11; ++i)
    {
        const auto& row = parameterTable[i];
        SCOPED_TRACE (row.name);
        auto* withId = dynamic_cast<juce::AudioProcessorParameterWithID*> (params[i]);
        ASSERT_NE (withId, nullptr);
        EXPECT_EQ (withId->getParameterID(), row.id);
        EXPECT_EQ (params[i]->getName (100), row.name);
        EXPECT_EQ (params[i]->getLabel(), "");
        EXPECT_FLOAT_EQ (params[i]->getValue(), row.defaultNormalised);
        EXPECT_FLOAT_EQ (params[i]->getDefaultValue(), row.defaultNormalised);

        switch (row.kind)
        {
            case ParamRow::boolean: EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (params[i]), nullptr); break;
            case ParamRow::choice: EXPECT_NE (dynamic_cast<juce::AudioParameterChoice*> (params[i]), nullptr); break;
            case ParamRow::continuous:
            {
                auto* f = dynamic_cast<juce::AudioParameterFloat*> (params[i]);
                ASSERT_NE (f, nullptr);
                EXPECT_EQ (f->range.start, 0.0f);
                EXPECT_EQ (f->range.end, 1.0f);
                EXPECT_EQ (f->range.interval, 0.00001f);
                EXPECT_EQ (f->range.skew, 1.0f);
                break;
            }
        }

        const auto& rec = *p.paramRecords[i];
        EXPECT_EQ (rec.parameterIndex, i);
        EXPECT_EQ (rec.paramID, row.id);
        EXPECT_EQ (rec.maxValue, row.maxValue);
        EXPECT_EQ (rec.isDiscrete, row.discrete);
        EXPECT_FLOAT_EQ (p.getInitialNormalisedValue (i), row.defaultNormalised);
        EXPECT_FLOAT_EQ (p.getStoredValue (i), row.defaultNormalised);
        EXPECT_EQ (p.getParamID (i), row.id);
    }

    EXPECT_EQ (p.filterTypeParam->choices, juce::StringArray ({ "CB", "AX", "VG", "MuLP", "MuBP", "MuHP" }));

    // the eleven pointers are the eleven parameters in order
    const juce::AudioProcessorParameter* pointers[] = {
        p.onBypassParam, p.filterTypeParam, p.sweepDownOnParam, p.linkOnParam, p.pedalPosParam, p.rangeParam,
        p.qParam, p.envAmountParam, p.envAttackParam, p.envReleaseParam, p.levelParam,
    };
    for (int i = 0; i < 11; ++i)
        EXPECT_EQ (pointers[i], params[i]);

    // learn slot 1 drives pedalPos (parameter 4), not parameter 1
    ASSERT_EQ (p.midiLearnSlots.size(), 2);
    EXPECT_EQ (p.midiLearnSlots[0]->paramID, "Sqt4_000000");
    EXPECT_EQ (p.midiLearnSlots[1]->paramID, "Sqt4_000100");
}

TEST (ProcessorParameters, AccessorsOutsideTheTable)
{
    SonovraQT2914AudioProcessor p;
    for (int index : { -1, 11, 1000 })
    {
        EXPECT_EQ (p.getParamID (index), "");
        EXPECT_EQ (p.getStoredValue (index), 0.0f);
        EXPECT_EQ (p.getInitialNormalisedValue (index), 0.0f);
        p.setParameterNotifyingHost (index, 0.3f); // nothing happens
        p.parameterValueChanged (index, 0.3f);
    }
    EXPECT_FALSE (p.parametersChanged.load());
    for (int i = 0; i < 11; ++i)
        EXPECT_FLOAT_EQ (p.getStoredValue (i), parameterTable[i].defaultNormalised);
}

TEST (ProcessorParameters, ListenerStoresInTheActiveChannel)
{
    auto p = makePrepared();
    p->presets[0].activeChannel = 1;
    p->setParameterNotifyingHost (range, 0.8f);
    EXPECT_FLOAT_EQ (p->presets[0].channelValues[1][range].load(), 0.8f);
    EXPECT_FLOAT_EQ (p->presets[0].channelValues[0][range].load(), 0.5f);
    EXPECT_TRUE (p->parametersChanged.load());
}

//==================================================================================================
TEST (ProcessorPreparation, SampleRateTable)
{
    struct Row { double rate; int fade; int window; };
    const Row rows[] = {
        { 34049.0, 1024, 102147 }, { 34050.0, 2048, 102150 }, { 44100.0, 2048, 132300 },
        { 48000.0, 2048, 144000 }, { 68000.0, 4096, 204000 }, { 96000.0, 4096, 288000 },
        { 136000.0, 8192, 408000 }, { 192000.0, 8192, 576000 }, { 22050.0, 1024, 66150 },
    };
    for (const auto& r : rows)
    {
        SCOPED_TRACE (r.rate);
        auto p = makePrepared (r.rate, 256);
        EXPECT_EQ (p->getFadeLength(), r.fade);
        EXPECT_EQ (p->getMidiLearnWindow(), r.window);
        EXPECT_EQ (p->getMidiLearnCounter(), r.window); // no learning runs after preparation
        EXPECT_FALSE (p->isMidiLearnActive());
        EXPECT_EQ (p->getBypassFadeCounter(), r.fade);
        EXPECT_EQ (p->getBypassFadeGain(), 1.0f);
        EXPECT_TRUE (p->prepared.load());
        EXPECT_TRUE (p->modelsSynced.load());
    }
}

TEST (ProcessorPreparation, BeforeThePreparationLearningIsIdle)
{
    SonovraQT2914AudioProcessor p;
    EXPECT_EQ (p.getMidiLearnWindow(), 132300);
    EXPECT_EQ (p.getMidiLearnCounter(), 576000);
    EXPECT_EQ (p.getMidiLearnSlot(), 128);
    EXPECT_FALSE (p.prepared.load());
    EXPECT_FALSE (p.modelsSynced.load());
}

// Buffers grow only: a smaller preparation keeps them, a larger one reallocates. A host block
// longer than any preparation is cut into chunks, so neither we nor the models grow anything on
// the audio thread, and a later preparation between the two sizes never leaves a model with
// buffers shorter than it was told (under AddressSanitizer, a write past them fails this test).
TEST (ProcessorPreparation, BuffersFollowTheRealCapacity)
{
    auto p = makePrepared (48000.0, 512);
    EXPECT_EQ (p->getBufferCapacity(), 512);

    auto signal = makeSignal (2, 1000);
    auto reference = signal;
    processBlock (*p, signal);
    EXPECT_EQ (p->getBufferCapacity(), 512);
    for (int m = 0; m < 6; ++m)
        EXPECT_EQ (p->getModel (m).getMaxBlockSize(), 512);

    p->prepareToPlay (48000.0, 800);
    EXPECT_EQ (p->getBufferCapacity(), 800);
    for (int m = 0; m < 6; ++m)
        EXPECT_EQ (p->getModel (m).getMaxBlockSize(), 800);

    p->prepareToPlay (48000.0, 256);
    EXPECT_EQ (p->getBufferCapacity(), 800);
    for (int m = 0; m < 6; ++m)
        EXPECT_EQ (p->getModel (m).getMaxBlockSize(), 256);

    // every type processes a long block in all of these states without touching memory it lacks
    for (int type = 0; type < 6; ++type)
    {
        p->setParameterNotifyingHost (filterType, typeValue (type));
        auto block = makeSignal (2, 3000);
        processBlock (*p, block);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < 3000; ++i)
                ASSERT_TRUE (std::isfinite (block.getSample (ch, i)));
    }
}

TEST (ProcessorPreparation, SyncLeavesTheRampAtRest)
{
    auto p = makePrepared();
    p->setParameterNotifyingHost (onBypass, 0.0f);
    auto signal = makeSignal (2, 300);
    processBlock (*p, signal); // a fade-out is running now
    EXPECT_GT (p->getBypassFadeGain(), 0.0f);
    EXPECT_LT (p->getBypassFadeGain(), 1.0f);

    p->syncModels (false);
    EXPECT_EQ (p->getBypassFadeGain(), 0.0f);
    EXPECT_FALSE (p->isModelFadeActive());

    p->setParameterNotifyingHost (onBypass, 1.0f);
    p->syncCurrentModel();
    EXPECT_EQ (p->getBypassFadeGain(), 1.0f);
}

// Changes made while the processor is not prepared start no switch; the preparation then makes
// the chosen type current at once.
TEST (ProcessorPreparation, TypeChosenBeforePreparation)
{
    SonovraQT2914AudioProcessor p;
    p.setParameterNotifyingHost (filterType, typeValue (3));
    EXPECT_FALSE (p.isModelFadeActive());
    p.prepareToPlay (48000.0, 512);
    EXPECT_EQ (p.getCurrentModelIndex(), 3);
    EXPECT_EQ (p.getTargetModelIndex(), 3);
    EXPECT_FALSE (p.isModelFadeActive());
}

TEST (ProcessorPreparation, TypeChangeStartsACrossFadeAtTheNextBlock)
{
    auto p = makePrepared();
    p->setParameterNotifyingHost (filterType, typeValue (3));
    juce::AudioBuffer<float> empty (2, 0);
    processBlock (*p, empty);
    EXPECT_EQ (p->getCurrentModelIndex(), 0);
    EXPECT_EQ (p->getTargetModelIndex(), 3);
    EXPECT_TRUE (p->isModelFadeActive());
    EXPECT_EQ (p->getModelFadeGain(), 1.0f);
    EXPECT_EQ (p->getModelFadeStep(), -1.0f / 2048.0f);

    // the same type again changes nothing more
    p->setParameterNotifyingHost (filterType, typeValue (3));
    processBlock (*p, empty);
    EXPECT_EQ (p->getModelFadeGain(), 1.0f);
    EXPECT_EQ (p->getTargetModelIndex(), 3);
}
