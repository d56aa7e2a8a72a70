#include "processor/SonovraQT2914AudioProcessor.h"

#include "processor/BoundedXml.h"
#include "processor/PatchXml.h"
#include "processor/ProductFolders.h"

// Programs, A/B channels, the patch XML and host state. The documents are read into a copy of the
// program table first (PatchXml); only an accepted document is applied, in one step, so a rejected
// one changes nothing.

namespace
{
using Processor = SonovraQT2914AudioProcessor;

int activeChannelOf (const PresetSlot& slot)
{
    return juce::jlimit (0, PresetSlot::numChannels - 1, slot.activeChannel.load());
}

PresetSlot& currentProgram (Processor& p)
{
    return p.presets[juce::jlimit (0, Processor::numPrograms - 1, p.currentPreset.load())];
}

PatchXml::PatchState stateOf (const Processor& p)
{
    PatchXml::PatchState state;
    for (int i = 0; i < PatchXml::numPrograms; ++i)
        state.presets[i] = p.presets[i];
    state.currentPreset = juce::jlimit (0, Processor::numPrograms - 1, p.currentPreset.load());
    for (int s = 0; s < PatchXml::numLearnSlots; ++s)
        state.midiMappings[s] = p.getMidiMapping (s);
    return state;
}

void applyMidiMappings (Processor& p, const PatchXml::PatchState& state)
{
    for (int s = 0; s < PatchXml::numLearnSlots; ++s)
        p.setMidiMapping (s, state.midiMappings[s]);
}
}

static_assert (Processor::numPrograms == PatchXml::numPrograms, "the documents hold every program");

//==================================================================================================
void SonovraQT2914AudioProcessor::initPresets()
{
    const auto initial = PatchXml::initialState();
    for (int i = 0; i < numPrograms; ++i)
        presets[i] = initial.presets[i];
    currentPreset.store (initial.currentPreset);

    // the parameters show program 0, channel A; the host learns them when it asks
    for (int k = 0; k < numParameters; ++k)
        getParameters()[k]->setValue (getInitialNormalisedValue (k));

    clearMidiLearn();
}

void SonovraQT2914AudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= numPrograms)
        return;

    // Suspending waits for a block that is running; only then does the program change, so that
    // such a block stores its MIDI and automation values in the program it started with.
    suspendProcessing (true);
    currentPreset.store (index);
    modelsSynced.store (false);

    const auto& preset = presets[index];
    const int channel = activeChannelOf (preset);
    const auto numValues = juce::jmin (paramRecords.size(), PresetSlot::numValues);
    for (int k = 0; k < numValues; ++k)
        setParameterNotifyingHost (k, preset.channelValues[channel][k].load());

    syncCurrentModel();
    suspendProcessing (false);

    parametersChanged.store (true);
    channelChanged.store (true);
    presetChanged.store (true);

    // A host that re-reads parameters only when asked (the VST3 route for program changes) would
    // otherwise keep showing the old program's values.
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

const juce::String SonovraQT2914AudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numPrograms)
        return {};

    const auto& preset = presets[index];
    const auto path = ProductFolders::userPresetFolder().getChildFile (preset.presetPath[activeChannelOf (preset)].get());
    return PatchXml::programNameFromPath (path.getFullPathName());
}

void SonovraQT2914AudioProcessor::changeProgramName (int, const juce::String&) {}

juce::String SonovraQT2914AudioProcessor::getPresetPath() const
{
    const auto& preset = presets[juce::jlimit (0, numPrograms - 1, currentPreset.load())];
    return preset.presetPath[activeChannelOf (preset)].get();
}

void SonovraQT2914AudioProcessor::setPresetPath (const juce::String& path)
{
    auto& preset = currentProgram (*this);
    preset.presetPath[activeChannelOf (preset)].set (path);
}

void SonovraQT2914AudioProcessor::copyChannel (int fromChannel, int toChannel)
{
    if (fromChannel < 0 || fromChannel >= PresetSlot::numChannels || toChannel < 0 || toChannel >= PresetSlot::numChannels)
        return;

    auto& preset = currentProgram (*this);
    const auto numValues = juce::jmin (paramRecords.size(), PresetSlot::numValues);
    for (int k = 0; k < numValues; ++k)
        preset.channelValues[toChannel][k].store (preset.channelValues[fromChannel][k].load());
}

//==================================================================================================
juce::XmlElement SonovraQT2914AudioProcessor::createPatchXml (bool presetFile)
{
    const auto state = stateOf (*this);
    return presetFile ? PatchXml::writePresetFile (state) : PatchXml::writeFullState (state);
}

juce::XmlElement SonovraQT2914AudioProcessor::createCurrentProgramXml()
{
    return PatchXml::writeProgramState (stateOf (*this));
}

int SonovraQT2914AudioProcessor::loadPatchXml (const juce::XmlElement* xml, bool presetFile)
{
    if (xml == nullptr)
        return PatchXml::notAPatch;

    if (presetFile)
    {
        const auto read = PatchXml::readPresetFile (xml);
        if (read.status != PatchXml::presetLoaded && read.status != PatchXml::newerPreset)
            return read.status;

        suspendProcessing (true);
        modelsSynced.store (false);
        for (int k = 0; k < PatchXml::numValues; ++k)
            if (read.values[(size_t) k].has_value())
                setParameterNotifyingHost (k, *read.values[(size_t) k]);
        syncCurrentModel();
        suspendProcessing (false);
        return read.status;
    }

    auto state = stateOf (*this);
    if (! PatchXml::readFullState (*xml, state, ProductFolders::userPresetFolder()))
        return PatchXml::stateLoaded; // another root: nothing changes, and the host asks no more

    for (int i = 0; i < numPrograms; ++i)
        presets[i] = state.presets[i];
    applyMidiMappings (*this, state);
    setCurrentProgram (state.currentPreset);
    return PatchXml::stateLoaded;
}

bool SonovraQT2914AudioProcessor::loadCurrentProgramXml (const juce::XmlElement& xml)
{
    auto state = stateOf (*this);
    if (! PatchXml::readProgramState (xml, state, ProductFolders::userPresetFolder()))
        return false;

    presets[state.currentPreset] = state.presets[state.currentPreset];
    applyMidiMappings (*this, state);
    setCurrentProgram (state.currentPreset);
    return true;
}

bool SonovraQT2914AudioProcessor::isPresetModified (const juce::XmlElement* xml)
{
    return PatchXml::isModified (xml, stateOf (*this));
}

//==================================================================================================
void SonovraQT2914AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    copyXmlToBinary (createPatchXml (false), destData);
}

void SonovraQT2914AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    stateXml = BoundedXml::parseBinary (data, sizeInBytes);
    if (stateXml != nullptr)
        loadPatchXml (stateXml.get(), false);
}

void SonovraQT2914AudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    copyXmlToBinary (createCurrentProgramXml(), destData);
}

void SonovraQT2914AudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    stateXml = BoundedXml::parseBinary (data, sizeInBytes);
    if (stateXml != nullptr)
        loadCurrentProgramXml (*stateXml);
}
