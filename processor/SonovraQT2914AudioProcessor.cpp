#include "processor/SonovraQT2914AudioProcessor.h"

#include "dsp/FadeLength.h"
#include "processor/DenormalsOff.h"

#include <cstring>

#include "ProductIdentity.h"

namespace
{
using namespace ParameterTable;

// the gains count as zero below this (the float nearest to 1e-15)
constexpr float gainZero = 1e-15f;

// model parameter 0 ("OnBypass") is held on: the footswitch acts through the dry/wet ramp only
constexpr float modelAlwaysOn = 1.0f;

// AAX plug-in ids: "jcaa" native, "jyaa" AudioSuite; mono to mono adds one
constexpr juce::int32 aaxNativeId = 0x6A636161;
constexpr juce::int32 aaxAudioSuiteId = 0x6A796161;

bool drivesModels (int index) noexcept { return parameters[(size_t) index].modelParameter != noModelParameter; }

// the framework parameter that a row of the parameter table declares
std::unique_ptr<juce::RangedAudioParameter> makeParameter (const Parameter& row)
{
    const juce::ParameterID id { row.id, 1 };

    switch (row.kind)
    {
        case Kind::toggle:
            return std::make_unique<juce::AudioParameterBool> (id, row.name, row.defaultValue >= 0.5f);

        case Kind::choice:
        {
            juce::StringArray choices;
            for (auto* type : filterTypes)
                choices.add (type);
            return std::make_unique<juce::AudioParameterChoice> (id, row.name, choices, (int) row.defaultValue);
        }

        case Kind::continuous:
            break;
    }

    const juce::NormalisableRange<float> unitRange { 0.0f, 1.0f, continuousInterval, 1.0f, false };
    return std::make_unique<juce::AudioParameterFloat> (id, row.name, unitRange, row.defaultValue);
}

template <typename Param>
Param* parameterAt (const juce::Array<juce::AudioProcessorParameter*>& all, int index)
{
    auto* param = dynamic_cast<Param*> (all[index]);
    jassert (param != nullptr); // the table's kind and the member's type disagree
    return param;
}
} // namespace

//==================================================================================================
SonovraQT2914AudioProcessor::SonovraQT2914AudioProcessor (EditorFactory makeEditor)
    : editorFactory (makeEditor),
      models { &cryBabyWah535Q, &vertexAxisWah, &voxGreyWah, &muLP, &muBP, &muHP }
{
    for (const auto& row : parameters)
    {
        auto param = makeParameter (row);
        param->addListener (this);

        auto* record = new ParamRecord();
        record->paramID = param->getParameterID();
        record->maxValue = maxValue (row);
        record->isDiscrete = isDiscrete (row);
        record->initialValue = row.defaultValue;

        addParameter (param.release());
        record->parameterIndex = getParameters().getLast()->getParameterIndex();
        paramRecords.add (record);
    }

    const auto& all = getParameters();
    onBypassParam = parameterAt<juce::AudioParameterBool> (all, onBypass);
    filterTypeParam = parameterAt<juce::AudioParameterChoice> (all, filterType);
    sweepDownOnParam = parameterAt<juce::AudioParameterBool> (all, sweepDownOn);
    linkOnParam = parameterAt<juce::AudioParameterBool> (all, linkOn);
    pedalPosParam = parameterAt<juce::AudioParameterFloat> (all, pedalPos);
    rangeParam = parameterAt<juce::AudioParameterFloat> (all, range);
    qParam = parameterAt<juce::AudioParameterFloat> (all, q);
    envAmountParam = parameterAt<juce::AudioParameterFloat> (all, envAmount);
    envAttackParam = parameterAt<juce::AudioParameterFloat> (all, envAttack);
    envReleaseParam = parameterAt<juce::AudioParameterFloat> (all, envRelease);
    levelParam = parameterAt<juce::AudioParameterFloat> (all, level);

    for (int slot = 0; slot < numLearnSlots; ++slot)
    {
        auto* learnSlot = new MidiLearnSlot();
        learnSlot->slotIndex = slot;
        learnSlot->paramID = getParamID (parameterForLearnSlot (slot));
        midiLearnSlots.add (learnSlot);
    }

    initPresets();
    clearMidiLearn();

    // nothing was prepared: setting parameters so far only marked them for the models
    dirtyParameters.store (0);
}

SonovraQT2914AudioProcessor::~SonovraQT2914AudioProcessor() = default;

//==================================================================================================
const juce::String SonovraQT2914AudioProcessor::getName() const { return ProductIdentity::productName; }
void SonovraQT2914AudioProcessor::releaseResources() {}
double SonovraQT2914AudioProcessor::getTailLengthSeconds() const { return 0.0; }
bool SonovraQT2914AudioProcessor::acceptsMidi() const { return true; }
bool SonovraQT2914AudioProcessor::producesMidi() const { return false; }
bool SonovraQT2914AudioProcessor::isMidiEffect() const { return false; }
bool SonovraQT2914AudioProcessor::hasEditor() const { return true; }
int SonovraQT2914AudioProcessor::getNumPrograms() { return numPrograms; }
int SonovraQT2914AudioProcessor::getCurrentProgram() { return currentPreset.load(); }

juce::AudioProcessorEditor* SonovraQT2914AudioProcessor::createEditor()
{
    return editorFactory != nullptr ? editorFactory (*this) : nullptr;
}

void SonovraQT2914AudioProcessor::updateHostDisplay()
{
    juce::AudioProcessor::updateHostDisplay();
}

void SonovraQT2914AudioProcessor::updateHostDisplay (const ChangeDetails& details)
{
    juce::AudioProcessor::updateHostDisplay (details);
}

juce::int32 SonovraQT2914AudioProcessor::getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                                         const juce::AudioChannelSet& mainOutputLayout,
                                                                         bool idForAudioSuite) const
{
    const auto base = idForAudioSuite ? aaxAudioSuiteId : aaxNativeId;
    const bool monoToMono = mainInputLayout == juce::AudioChannelSet::mono()
                         && mainOutputLayout == juce::AudioChannelSet::mono();
    return base + (monoToMono ? 1 : 0);
}

//==================================================================================================
void SonovraQT2914AudioProcessor::prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock)
{
    // a host that announces no block size still sends blocks: chunking needs room for one sample
    blockSize = juce::jmax (1, maximumExpectedSamplesPerBlock);

    // Buffers only grow; a smaller maximum keeps them, and the models are told to reallocate
    // exactly when ours grow, so theirs always hold at least blockSize samples (longer host
    // blocks are cut into chunks, so the models never grow theirs on their own).
    const bool grew = bufferCapacity < blockSize;
    if (grew)
    {
        bufferCapacity = blockSize;
        for (auto* buffer : { &switchBufferL, &switchBufferR, &dryBufferL, &dryBufferR })
            buffer->assign ((size_t) bufferCapacity, 0.0f);
    }
    else
    {
        for (auto* buffer : { &switchBufferL, &switchBufferR, &dryBufferL, &dryBufferR })
            std::fill (buffer->begin(), buffer->begin() + blockSize, 0.0f);
    }

    fadeLength = fadeLengthFor (sampleRate);
    bypassFadeCounter = fadeLength;
    invFadeLength = 1.0f / (float) fadeLength;

    for (auto* model : models)
        model->setSampleRate ((float) sampleRate);

    for (auto* model : models)
        model->setMaxBlockSize (blockSize, grew);

    syncModels (true);

    prepared.store (true);
    midiLearn.setLearnWindow ((int) (sampleRate * 3.0));
}

void SonovraQT2914AudioProcessor::syncModels (bool allModels)
{
    // a full load makes every pending change redundant; after a partial load the other models
    // still need the pending values, so they stay marked
    if (allModels)
        dirtyParameters.exchange (0, std::memory_order_acq_rel);

    bypassFadeCounter = fadeLength;
    effectOn = isFootswitchOn();
    bypassFadeStep = 0.0f;
    bypassFadeGain = bypassFadeTarget = effectOn ? 1.0f : 0.0f;

    modelFadeActive = false;
    modelFadeGain = 0.0f;
    modelFadeStep = 0.0f;
    currentModel = targetModel = selectedFilterType();

    for (int m = 0; m < numModels; ++m)
    {
        if (! allModels && m != currentModel)
            continue;

        auto* model = models[(size_t) m];
        model->reset();
        model->setParameter (ModelParameters::onBypass, modelAlwaysOn);
        for (int k = 0; k < count; ++k)
            if (drivesModels (k))
                model->setParameter (parameters[(size_t) k].modelParameter, usableValue (k));
        model->prepare();
    }

    modelsSynced.store (true);
}

void SonovraQT2914AudioProcessor::syncCurrentModel()
{
    if (prepared.load())
        syncModels (false);
}

//==================================================================================================
void SonovraQT2914AudioProcessor::parameterValueChanged (int parameterIndex, float newValue)
{
    if (parameterIndex >= 0 && parameterIndex < paramRecords.size())
        onParameterChanged (parameterIndex, newValue);
}

void SonovraQT2914AudioProcessor::parameterGestureChanged (int, bool) {}

void SonovraQT2914AudioProcessor::onParameterChanged (int index, float value)
{
    if (index < 0 || index >= paramRecords.size())
        return;

    auto& slot = currentProgram();
    const int channel = slot.activeChannelIndex();
    if (std::isfinite (value)) // host automation may send anything; the table holds only 0..1
        slot.channelValues[channel][index].store (juce::jlimit (0.0f, 1.0f, value));
    parametersChanged.store (true);

    // the footswitch is read by the block itself; everything else reaches the models on the audio
    // thread at the start of the next block
    if (index != onBypass)
        dirtyParameters.fetch_or (std::uint32_t (1) << index, std::memory_order_release);
}

void SonovraQT2914AudioProcessor::applyDirtyParameters()
{
    // Most blocks find nothing to do: a plain load sees that without the locked exchange. A bit
    // set after the load waits for the next block, as one set after the exchange would.
    if (dirtyParameters.load (std::memory_order_relaxed) == 0)
        return;

    const auto dirty = dirtyParameters.exchange (0, std::memory_order_acq_rel);

    for (int index = 0; index < count; ++index)
    {
        if (! drivesModels (index) || (dirty & (std::uint32_t (1) << index)) == 0)
            continue;

        const float value = usableValue (index);
        for (auto* model : models)
            model->setParameter (parameters[(size_t) index].modelParameter, value);

        updateModelForParameter (index);
    }

    // last, so that the outgoing model has seen every other change and the incoming one is
    // prepared with all of them
    if ((dirty & (std::uint32_t (1) << filterType)) != 0)
        updateModelForParameter (filterType);
}

void SonovraQT2914AudioProcessor::updateModelForParameter (int index)
{
    if (! modelsSynced.load())
        return;

    if (index == filterType)
        startModelSwitch();
    else if (index >= 0 && index < count && drivesModels (index) && targetModel >= 0 && targetModel < numModels)
        models[(size_t) targetModel]->parameterChanged (parameters[(size_t) index].modelParameter);
}

void SonovraQT2914AudioProcessor::startModelSwitch()
{
    if (! prepared.load())
        return;

    const int n = selectedFilterType();
    if (n == targetModel || n < 0 || n >= numModels)
        return;

    targetModel = n;
    modelFadeGain = 1.0f;
    modelFadeStep = -1.0f * invFadeLength;
    models[(size_t) n]->reset();
    models[(size_t) n]->prepare();
    modelFadeActive = true;
}

//==================================================================================================
void SonovraQT2914AudioProcessor::processMidi (const juce::MidiBuffer& midiMessages, int numSamples)
{
    midiLearn.process (midiMessages, numSamples, *this);
}

void SonovraQT2914AudioProcessor::applyMidiControl (int slot, int value, int maxValue)
{
    const int parameter = parameterForLearnSlot (slot);
    if (parameter < 0)
        return;

    if (parameters[(size_t) parameter].kind == Kind::toggle)
        setParameterNotifyingHost (parameter, value > maxValue / 2 ? 1.0f : 0.0f);
    else
        setParameterNotifyingHost (parameter, (float) value / (float) maxValue);
}

MidiMapping SonovraQT2914AudioProcessor::getMidiMapping (int slot) const { return midiLearn.getMapping (slot); }
void SonovraQT2914AudioProcessor::setMidiMapping (int slot, const MidiMapping& m) { midiLearn.setMapping (slot, m); }
void SonovraQT2914AudioProcessor::requestMidiLearn (int slot) { midiLearn.requestLearn (slot); }
bool SonovraQT2914AudioProcessor::isMidiLearnActive() const { return midiLearn.isLearning(); }
int SonovraQT2914AudioProcessor::getMidiLearnSlot() const { return midiLearn.getLearnSlot(); }
int SonovraQT2914AudioProcessor::getMidiLearnCounter() const { return midiLearn.getLearnCounter(); }
int SonovraQT2914AudioProcessor::getMidiLearnWindow() const { return midiLearn.getLearnWindow(); }

void SonovraQT2914AudioProcessor::clearMidiLearn()
{
    for (int slot = 0; slot < MidiLearnController::numSlots; ++slot)
        midiLearn.setMapping (slot, MidiMapping {});
    midiLearn.requestStop();
}

//==================================================================================================
void SonovraQT2914AudioProcessor::processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages)
{
    const DenormalsOff noDenormals;

    const int numIn = getTotalNumInputChannels();
    const int numOut = getTotalNumOutputChannels();
    const int numChannels = buffer.getNumChannels();
    const int n = buffer.getNumSamples();

    for (int ch = numIn; ch < juce::jmin (numOut, numChannels); ++ch)
        buffer.clear (ch, 0, n);

    if (! prepared.load() || numChannels < 1)
        return;

    if (isSuspended())
    {
        for (int ch = 0; ch < juce::jmin (numOut, numChannels); ++ch)
            buffer.clear (ch, 0, n);
        return;
    }

    float* left = buffer.getWritePointer (0);
    const bool stereoIn = numIn > 1;
    const bool stereoOut = numOut > 1;
    float* right = nullptr;

    if ((stereoIn || stereoOut) && numChannels > 1)
    {
        right = buffer.getWritePointer (1);
        if (! stereoIn)
            std::memcpy (right, left, sizeof (float) * (size_t) n);
    }

    processMidi (midiMessages, n);
    applyDirtyParameters();

    const bool effectIsOn = isFootswitchOn();
    if (completeIfFullyBypassed (effectIsOn))
        return;

    // A block longer than the prepared size is cut into chunks that fit the buffers: the ramp,
    // the cross-fade and the models run sample by sample, so the output is the same.
    int offset = 0;
    do
    {
        const int len = juce::jmin (bufferCapacity, n - offset);
        processChunk (left + offset, right != nullptr ? right + offset : nullptr, len,
                      stereoIn && right != nullptr, right != nullptr, effectIsOn);
        offset += len;
    } while (offset < n);
}

void SonovraQT2914AudioProcessor::runModel (int index, float* left, float* right, int numSamples, bool stereoIn)
{
    if (index < 0 || index >= numModels)
        return;

    if (stereoIn)
        models[(size_t) index]->processStereo (left, right, numSamples);
    else
        models[(size_t) index]->processMono (left, numSamples);
}

bool SonovraQT2914AudioProcessor::completeIfFullyBypassed (bool effectIsOn) noexcept
{
    effectOn = effectIsOn;

    if (effectOn || bypassFadeGain >= gainZero)
        return false;

    // The input passes untouched and no model runs; a pending model switch completes at once.
    if (modelFadeActive)
    {
        modelFadeGain = 0.0f;
        modelFadeActive = false;
        currentModel = targetModel;
    }
    return true;
}

void SonovraQT2914AudioProcessor::processChunk (float* left, float* right, int numSamples,
                                                bool stereoIn, bool stereoOut, bool effectIsOn)
{
    if (completeIfFullyBypassed (effectIsOn))
        return;

    const auto bytes = sizeof (float) * (size_t) numSamples;
    std::memcpy (dryBufferL.data(), left, bytes);
    if (stereoOut)
        std::memcpy (dryBufferR.data(), right, bytes);

    const bool switching = modelFadeActive;
    const int target = targetModel;

    if (switching)
    {
        std::memcpy (switchBufferL.data(), left, bytes);
        if (stereoIn)
            std::memcpy (switchBufferR.data(), right, bytes);
    }

    runModel (currentModel, left, right, numSamples, stereoIn);

    if (switching)
    {
        runModel (target, switchBufferL.data(), switchBufferR.data(), numSamples, stereoIn);

        for (int i = 0; i < numSamples; ++i)
        {
            if (modelFadeGain > gainZero)
                modelFadeGain += modelFadeStep;

            if (modelFadeGain <= gainZero && modelFadeActive)
            {
                modelFadeGain = 0.0f;
                modelFadeActive = false;
                currentModel = target;
            }

            const float g = modelFadeGain;
            left[i] = (1.0f - g) * switchBufferL[(size_t) i] + g * left[i];
            if (stereoIn)
                right[i] = (1.0f - g) * switchBufferR[(size_t) i] + g * right[i];
        }
    }

    const float rampTarget = effectOn ? 1.0f : 0.0f;
    if (rampTarget != bypassFadeTarget)
    {
        bypassFadeStep = (rampTarget - bypassFadeGain) * invFadeLength;
        bypassFadeCounter = 0;
        bypassFadeTarget = rampTarget;
    }

    for (int i = 0; i < numSamples; ++i)
    {
        if (bypassFadeCounter < fadeLength)
        {
            ++bypassFadeCounter;

            // a restarted ramp's step is not exact; its last step lands on the target itself
            if (bypassFadeCounter == fadeLength)
                bypassFadeGain = bypassFadeTarget;
            else
                bypassFadeGain += bypassFadeStep;

            if (bypassFadeGain > 1.0f)
                bypassFadeGain = 1.0f;
            else if (bypassFadeGain < gainZero)
                bypassFadeGain = 0.0f;
        }

        const float g = bypassFadeGain;
        left[i] = (1.0f - g) * dryBufferL[(size_t) i] + g * left[i];
        if (stereoIn)
            right[i] = (1.0f - g) * dryBufferR[(size_t) i] + g * right[i];
    }

    if (stereoOut && ! stereoIn)
        std::memcpy (right, left, bytes);

    if (! effectOn && bypassFadeGain < gainZero && currentModel >= 0 && currentModel < numModels)
        models[(size_t) currentModel]->resetState();
}

//==================================================================================================
int SonovraQT2914AudioProcessor::currentProgramIndex() const noexcept
{
    return juce::jlimit (0, numPrograms - 1, currentPreset.load());
}

PresetSlot& SonovraQT2914AudioProcessor::currentProgram() noexcept { return presets[currentProgramIndex()]; }
const PresetSlot& SonovraQT2914AudioProcessor::currentProgram() const noexcept { return presets[currentProgramIndex()]; }

juce::String SonovraQT2914AudioProcessor::getParamID (int index) const
{
    if (index < 0 || index >= paramRecords.size())
        return {};
    return paramRecords[index]->paramID;
}

float SonovraQT2914AudioProcessor::getInitialNormalisedValue (int index) const
{
    if (index < 0 || index >= paramRecords.size())
        return 0.0f;
    return paramRecords[index]->normalisedInitialValue();
}

float SonovraQT2914AudioProcessor::usableValue (int index) const noexcept
{
    const float v = getParameters()[index]->getValue();
    if (std::isnan (v))
        return normalisedDefault (parameters[(size_t) index]);
    return juce::jlimit (0.0f, 1.0f, v);
}

bool SonovraQT2914AudioProcessor::isFootswitchOn() const noexcept
{
    return usableValue (onBypass) >= 0.5f;
}

int SonovraQT2914AudioProcessor::selectedFilterType() const noexcept
{
    return juce::roundToInt (usableValue (filterType) * (float) (numFilterTypes - 1));
}

float SonovraQT2914AudioProcessor::getStoredValue (int index) const
{
    if (index < 0 || index >= paramRecords.size())
        return 0.0f;
    const auto& slot = currentProgram();
    return slot.channelValues[slot.activeChannelIndex()][index].load();
}

void SonovraQT2914AudioProcessor::setParameterNotifyingHost (int index, float value)
{
    if (index < 0 || index >= paramRecords.size())
        return;
    auto* param = getParameters()[index];
    param->setValue (value);
    param->sendValueChangedMessageToListeners (value);
}
