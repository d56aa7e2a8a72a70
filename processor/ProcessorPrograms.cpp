#include "processor/SonovraQT2914AudioProcessor.h"

#include "processor/BoundedXml.h"
#include "processor/PatchXml.h"
#include "processor/ProductFolders.h"

#include <optional>

// Programs, A/B channels, the patch XML and host state. The documents are read into a copy of the
// program table first (PatchXml); only an accepted document is applied, in one step, so a rejected
// one changes nothing. Every load goes through loadInBulk, one at a time (bulkLoadLock), and every
// document written copies the table behind the same lock.

namespace
{
using Processor = SonovraQT2914AudioProcessor;

// A copy of the table between two loads, never halfway through one (the caller hands in the bulk
// load lock): a host saving while another thread restores gets one whole state or the other.
PatchXml::PatchState stateOf (const Processor& p, const juce::CriticalSection& bulkLoadLock)
{
    const juce::ScopedLock oneAtATime (bulkLoadLock);
    PatchXml::PatchState state;
    for (int i = 0; i < PatchXml::numPrograms; ++i)
        state.presets[i] = p.presets[i];
    state.currentPreset = p.currentProgramIndex();
    for (int s = 0; s < PatchXml::numLearnSlots; ++s)
        state.midiMappings[s] = p.getMidiMapping (s);
    return state;
}

void applyMidiMappings (Processor& p, const PatchXml::PatchState& state)
{
    for (int s = 0; s < PatchXml::numLearnSlots; ++s)
        p.setMidiMapping (s, state.midiMappings[s]);
}

// The values of a bulk load of the current program's active channel, read once the load has
// made its change to the table.
auto activeChannelValues (const Processor& p)
{
    return [&p] (int k) -> std::optional<float>
    {
        const auto& program = p.currentProgram();
        return program.channelValues[program.activeChannelIndex()][k].load();
    };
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

template <typename Store, typename ValueOf>
void SonovraQT2914AudioProcessor::loadInBulk (Store&& store, ValueOf&& valueOf)
{
    const juce::ScopedLock oneAtATime (bulkLoadLock);

    // Suspending waits for a block that is running; only then does anything change.
    suspendProcessing (true);
    store();
    modelsSynced.store (false);

    const auto numValues = juce::jmin (getParameters().size(), paramRecords.size(), PresetSlot::numValues);
    for (int k = 0; k < numValues; ++k)
        if (const std::optional<float> value = valueOf (k))
            setParameterNotifyingHost (k, *value);

    syncCurrentModel();
    suspendProcessing (false);
}

void SonovraQT2914AudioProcessor::announceProgramChange()
{
    parametersChanged.store (true);
    channelChanged.store (true);
    presetChanged.store (true);

    // A host that re-reads parameters only when asked (the VST3 route for program changes) would
    // otherwise keep showing the old program's values.
    updateHostDisplay (ChangeDetails().withProgramChanged (true));
}

void SonovraQT2914AudioProcessor::setCurrentProgram (int index)
{
    if (index < 0 || index >= numPrograms)
        return;

    loadInBulk ([this, index] { currentPreset.store (index); }, activeChannelValues (*this));
    announceProgramChange();
}

const juce::String SonovraQT2914AudioProcessor::getProgramName (int index)
{
    if (index < 0 || index >= numPrograms)
        return {};

    const auto& preset = presets[index];
    const auto path = ProductFolders::userPresetFolder().getChildFile (preset.presetPath[preset.activeChannelIndex()].get());
    return PatchXml::programNameFromPath (path.getFullPathName());
}

void SonovraQT2914AudioProcessor::changeProgramName (int, const juce::String&) {}

juce::String SonovraQT2914AudioProcessor::getPresetPath() const
{
    const auto& program = currentProgram();
    return program.presetPath[program.activeChannelIndex()].get();
}

void SonovraQT2914AudioProcessor::setPresetPath (const juce::String& path)
{
    const juce::ScopedLock oneAtATime (bulkLoadLock);
    auto& program = currentProgram();
    program.presetPath[program.activeChannelIndex()].set (path);
}

void SonovraQT2914AudioProcessor::switchChannel (int channel)
{
    if (channel < 0 || channel >= PresetSlot::numChannels)
        return;

    loadInBulk ([this, channel] { currentProgram().activeChannel.store (channel); }, activeChannelValues (*this));

    // the program stays: the editor shows the channel's preset, the host re-reads the parameters
    parametersChanged.store (true);
    presetChanged.store (true);
    updateHostDisplay();
}

void SonovraQT2914AudioProcessor::copyChannel (int fromChannel, int toChannel)
{
    if (fromChannel < 0 || fromChannel >= PresetSlot::numChannels || toChannel < 0 || toChannel >= PresetSlot::numChannels)
        return;

    const juce::ScopedLock oneAtATime (bulkLoadLock);
    auto& program = currentProgram();
    const auto numValues = juce::jmin (paramRecords.size(), PresetSlot::numValues);
    for (int k = 0; k < numValues; ++k)
        program.channelValues[toChannel][k].store (program.channelValues[fromChannel][k].load());
}

//==================================================================================================
juce::XmlElement SonovraQT2914AudioProcessor::createPatchXml (bool presetFile)
{
    const auto state = stateOf (*this, bulkLoadLock);
    return presetFile ? PatchXml::writePresetFile (state) : PatchXml::writeFullState (state);
}

juce::XmlElement SonovraQT2914AudioProcessor::createCurrentProgramXml()
{
    return PatchXml::writeProgramState (stateOf (*this, bulkLoadLock));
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

        loadInBulk ([] {}, [&read] (int k) { return k < PatchXml::numValues ? read.values[(size_t) k] : std::nullopt; });
        return read.status;
    }

    // another root changes nothing, and the host asks no more
    if (applyFullState (*xml))
        announceProgramChange();
    return PatchXml::stateLoaded;
}

bool SonovraQT2914AudioProcessor::loadCurrentProgramXml (const juce::XmlElement& xml)
{
    if (! applyProgramState (xml))
        return false;
    announceProgramChange();
    return true;
}

bool SonovraQT2914AudioProcessor::applyFullState (const juce::XmlElement& xml)
{
    // the table is read and written back as one step, with no other load in between
    const juce::ScopedLock oneAtATime (bulkLoadLock);
    auto state = stateOf (*this, bulkLoadLock);
    if (! PatchXml::readFullState (xml, state, ProductFolders::userPresetFolder()))
        return false;

    loadInBulk ([this, &state]
                {
                    for (int i = 0; i < numPrograms; ++i)
                        presets[i] = state.presets[i];
                    applyMidiMappings (*this, state);
                    currentPreset.store (state.currentPreset);
                },
                activeChannelValues (*this));
    return true;
}

bool SonovraQT2914AudioProcessor::applyProgramState (const juce::XmlElement& xml)
{
    const juce::ScopedLock oneAtATime (bulkLoadLock);
    auto state = stateOf (*this, bulkLoadLock);
    if (! PatchXml::readProgramState (xml, state, ProductFolders::userPresetFolder()))
        return false;

    loadInBulk ([this, &state]
                {
                    presets[state.currentPreset] = state.presets[state.currentPreset];
                    applyMidiMappings (*this, state);
                },
                activeChannelValues (*this));
    return true;
}

bool SonovraQT2914AudioProcessor::isPresetModified (const juce::XmlElement* xml)
{
    return PatchXml::isModified (xml, stateOf (*this, bulkLoadLock));
}

//==================================================================================================
// Host state may arrive on several host threads at once, and be saved on another meanwhile. Each
// block is parsed into a document of its own first (the longest step, touching nothing shared);
// keeping it, and so freeing the one before, and loading it happen behind the bulk load lock, as
// does every save, so no thread frees a document another is reading and no save sees half a load.
template <typename Apply>
void SonovraQT2914AudioProcessor::restoreHostState (const void* data, int sizeInBytes, Apply&& apply)
{
    auto xml = BoundedXml::parseBinary (data, sizeInBytes);
    bool loaded = false;
    {
        const juce::ScopedLock oneAtATime (bulkLoadLock);
        stateXml = std::move (xml);
        loaded = stateXml != nullptr && apply (*stateXml);
    }
    if (loaded)
        announceProgramChange();
}

void SonovraQT2914AudioProcessor::getStateInformation (juce::MemoryBlock& destData)
{
    copyXmlToBinary (createPatchXml (false), destData);
}

void SonovraQT2914AudioProcessor::setStateInformation (const void* data, int sizeInBytes)
{
    restoreHostState (data, sizeInBytes, [this] (const juce::XmlElement& xml) { return applyFullState (xml); });
}

void SonovraQT2914AudioProcessor::getCurrentProgramStateInformation (juce::MemoryBlock& destData)
{
    copyXmlToBinary (createCurrentProgramXml(), destData);
}

void SonovraQT2914AudioProcessor::setCurrentProgramStateInformation (const void* data, int sizeInBytes)
{
    restoreHostState (data, sizeInBytes, [this] (const juce::XmlElement& xml) { return applyProgramState (xml); });
}
