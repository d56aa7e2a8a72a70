#pragma once

#include <array>
#include <atomic>
#include <memory>
#include <vector>

#include <juce_audio_processors/juce_audio_processors.h>

#include "dsp/CryBabyWah535Q.h"
#include "dsp/MuBP.h"
#include "dsp/MuHP.h"
#include "dsp/MuLP.h"
#include "dsp/VertexAxisWah.h"
#include "dsp/VoxGreyWah.h"
#include "kit/VelmorPresetProcessor.h"
#include "processor/MidiLearnController.h"
#include "processor/MidiMapping.h"
#include "processor/ParamRecord.h"
#include "processor/ParameterTable.h"
#include "processor/PresetSlot.h"

// The object the host talks to: eleven parameters, the six filter models, the dry/wet ramp and the
// model cross-fade, MIDI learn, and twelve programs of two channels.
//
// Threads (processor/README.md follows one parameter change through them). The parameter listener
// may run on any thread; it only stores the value in the program table, raises parametersChanged
// and marks the parameter dirty (atomics). The audio thread applies dirty parameters to the models,
// and runs an incoming model's reset/prepare, at the start of the next block after the MIDI step.
// Bulk loads (program change, host state, preset files, A/B switch, channel copy) may come from the
// host's threads and the editor's at once; bulkLoadLock, which the audio thread never takes, puts
// them one after another, and keeps the host's saves out of the middle of one. Each runs inside
// suspendProcessing, and processBlock runs under the framework's callback lock, which orders the
// two. The models are therefore only touched by one thread at a time. Preset paths are read and
// written from any thread behind their own small lock (PresetPath), which the audio thread never
// takes.
class SonovraQT2914AudioProcessor : public juce::AudioProcessor,
                                    public juce::AudioProcessorParameter::Listener,
                                    public VelmorPresetProcessor,
                                    private MidiLearnController::Target
{
public:
    static constexpr int numParameters = ParameterTable::count;
    static constexpr int numPrograms = 12;
    static constexpr int numModels = 6;

    // The plug-in's window. The processor library does not know the editor: the plug-in target,
    // where both meet, passes the function that makes it (plugin/PluginEntry.cpp). Without one,
    // as in the headless programs and tests, createEditor makes no window (JUCE's hosting accepts
    // none), while hasEditor still says what the plug-in offers.
    using EditorFactory = juce::AudioProcessorEditor* (*) (SonovraQT2914AudioProcessor&);

    explicit SonovraQT2914AudioProcessor (EditorFactory makeEditor = nullptr);
    ~SonovraQT2914AudioProcessor() override;

    //==============================================================================================
    const juce::String getName() const override;
    void prepareToPlay (double sampleRate, int maximumExpectedSamplesPerBlock) override;
    void releaseResources() override;
    void processBlock (juce::AudioBuffer<float>& buffer, juce::MidiBuffer& midiMessages) override;
    using juce::AudioProcessor::processBlock;
    double getTailLengthSeconds() const override;
    bool acceptsMidi() const override;
    bool producesMidi() const override;
    bool isMidiEffect() const override;
    juce::AudioProcessorEditor* createEditor() override;
    bool hasEditor() const override;
    int getNumPrograms() override;
    int getCurrentProgram() override;
    juce::int32 getAAXPluginIDForMainBusConfig (const juce::AudioChannelSet& mainInputLayout,
                                                const juce::AudioChannelSet& mainOutputLayout,
                                                bool idForAudioSuite) const override;

    // Programs, patch XML and host state (ProcessorPrograms.cpp)
    void initPresets();
    void setCurrentProgram (int index) override;
    const juce::String getProgramName (int index) override;
    void changeProgramName (int index, const juce::String& newName) override;
    juce::String getPresetPath() const;
    void setPresetPath (const juce::String& path) override;
    // The A/B switch: makes channel (0 = A, 1 = B) the current program's active one and loads it.
    void switchChannel (int channel);
    void copyChannel (int fromChannel, int toChannel);
    juce::XmlElement createPatchXml (bool presetFile) override;
    juce::XmlElement createCurrentProgramXml();
    int loadPatchXml (const juce::XmlElement* xml, bool presetFile) override;
    bool loadCurrentProgramXml (const juce::XmlElement& xml);
    bool isPresetModified (const juce::XmlElement* xml) override;
    void getStateInformation (juce::MemoryBlock& destData) override;
    void setStateInformation (const void* data, int sizeInBytes) override;
    void getCurrentProgramStateInformation (juce::MemoryBlock& destData) override;
    void setCurrentProgramStateInformation (const void* data, int sizeInBytes) override;
    // The framework's call, also for the preset widgets: with the default change details, or with
    // the details given.
    void updateHostDisplay() override;
    void updateHostDisplay (const ChangeDetails& details);

    //==============================================================================================
    // parameter listener (any thread)
    void parameterValueChanged (int parameterIndex, float newValue) override;
    void parameterGestureChanged (int parameterIndex, bool gestureIsStarting) override;
    void onParameterChanged (int index, float value);

    // Loads the current parameter values into the models without fades: all six, or only the model
    // of the current filter type. Call from prepareToPlay or with processing suspended.
    void syncModels (bool allModels);
    void syncCurrentModel();

    // audio thread (or with processing suspended)
    void updateModelForParameter (int index);
    void startModelSwitch();
    void processMidi (const juce::MidiBuffer& midiMessages, int numSamples);

    // accessors, bounded by the parameter count
    juce::String getParamID (int index) const;
    float getInitialNormalisedValue (int index) const;
    float getStoredValue (int index) const;
    void setParameterNotifyingHost (int index, float value);

    // MIDI learn (any thread)
    MidiMapping getMidiMapping (int slot) const;
    void setMidiMapping (int slot, const MidiMapping& m);
    void clearMidiLearn();
    void requestMidiLearn (int slot);
    bool isMidiLearnActive() const;
    int getMidiLearnSlot() const;
    int getMidiLearnCounter() const;
    int getMidiLearnWindow() const;

    // what the tests and the editor may read (audio-thread state: read it only when no block runs)
    int getFadeLength() const noexcept { return fadeLength; }
    int getBufferCapacity() const noexcept { return bufferCapacity; }
    int getCurrentModelIndex() const noexcept { return currentModel; }
    int getTargetModelIndex() const noexcept { return targetModel; }
    bool isModelFadeActive() const noexcept { return modelFadeActive; }
    float getModelFadeGain() const noexcept { return modelFadeGain; }
    float getModelFadeStep() const noexcept { return modelFadeStep; }
    float getBypassFadeGain() const noexcept { return bypassFadeGain; }
    int getBypassFadeCounter() const noexcept { return bypassFadeCounter; }
    FxBase& getModel (int index) noexcept { return *models[(size_t) index]; }

    //==============================================================================================
    // program table and the records that the state code and the editor use
    PresetSlot& currentProgram() noexcept;
    const PresetSlot& currentProgram() const noexcept;
    int currentProgramIndex() const noexcept;

    PresetSlot presets[numPrograms];
    std::atomic<int> currentPreset { 0 };
    juce::OwnedArray<ParamRecord> paramRecords;
    juce::OwnedArray<MidiLearnSlot> midiLearnSlots;

    juce::AudioParameterBool* onBypassParam = nullptr;
    juce::AudioParameterChoice* filterTypeParam = nullptr;
    juce::AudioParameterBool* sweepDownOnParam = nullptr;
    juce::AudioParameterBool* linkOnParam = nullptr;
    juce::AudioParameterFloat* pedalPosParam = nullptr;
    juce::AudioParameterFloat* rangeParam = nullptr;
    juce::AudioParameterFloat* qParam = nullptr;
    juce::AudioParameterFloat* envAmountParam = nullptr;
    juce::AudioParameterFloat* envAttackParam = nullptr;
    juce::AudioParameterFloat* envReleaseParam = nullptr;
    juce::AudioParameterFloat* levelParam = nullptr;

    // change flags that the editor polls and clears
    std::atomic<bool> presetChanged { false };
    std::atomic<bool> parametersChanged { false };
    std::atomic<bool> channelChanged { false };

    std::atomic<bool> modelsSynced { false };
    std::atomic<bool> prepared { false };

    // the document parsed by the latest state call (kept behind bulkLoadLock)
    std::unique_ptr<juce::XmlElement> stateXml;

private:
    // A parameter's value as the models and the block use it. A host can set any float, and the
    // framework hands NaN and values outside 0..1 on through getValue(): those never reach a
    // model (NaN reads as the parameter's default, the rest is clamped).
    float usableValue (int index) const noexcept;
    bool isFootswitchOn() const noexcept;
    int selectedFilterType() const noexcept;

    void applyMidiControl (int slot, int value, int maxValue) override;
    void applyDirtyParameters();
    // Sets effectOn; when the footswitch is off and its ramp has ended, completes a pending model
    // switch and returns true: the block passes untouched.
    bool completeIfFullyBypassed (bool effectIsOn) noexcept;
    void processChunk (float* left, float* right, int numSamples, bool stereoIn, bool stereoOut, bool effectIsOn);
    void runModel (int index, float* left, float* right, int numSamples, bool stereoIn);

    // The one way parameters are loaded in bulk (ProcessorPrograms.cpp): behind bulkLoadLock, and
    // with processing suspended before anything changes, so that a block still running stores its
    // MIDI and automation values in the setting it started with. Then store() changes the program
    // table, every parameter takes the value valueOf (k) gives, with host notification (none: it
    // keeps its value), and the current model is loaded without fades.
    template <typename Store, typename ValueOf>
    void loadInBulk (Store&& store, ValueOf&& valueOf);
    // What follows a new program: the editor's flags, and the host re-reads the parameters.
    void announceProgramChange();
    // Read a full state or a program state into the table and load it, behind bulkLoadLock; false
    // (and nothing changed) when the document is not a patch. The caller announces the change.
    bool applyFullState (const juce::XmlElement& xml);
    bool applyProgramState (const juce::XmlElement& xml);
    // A host state block: parsed into a document of its own, then kept as stateXml and applied
    // behind bulkLoadLock; announced when applied.
    template <typename Apply>
    void restoreHostState (const void* data, int sizeInBytes, Apply&& apply);

    // serialises the bulk loads, and keeps the host's saves out of the middle of one; never taken
    // by the audio thread
    juce::CriticalSection bulkLoadLock;

    const EditorFactory editorFactory;

    // the models, in filter-type order
    CryBabyWah535Q cryBabyWah535Q;
    VertexAxisWah vertexAxisWah;
    VoxGreyWah voxGreyWah;
    MuLP muLP;
    MuBP muBP;
    MuHP muHP;
    std::array<FxBase*, numModels> models;

    // parameters whose change the audio thread has not yet applied to the models, one bit each
    std::atomic<std::uint32_t> dirtyParameters { 0 };

    MidiLearnController midiLearn;

    // everything below belongs to the audio thread (or to preparation / a suspended bulk load)
    int blockSize = 512;
    int bufferCapacity = 0;
    std::vector<float> dryBufferL, dryBufferR, switchBufferL, switchBufferR;

    int fadeLength = 1024;
    float invFadeLength = 1.0f / 1024.0f;

    bool effectOn = true;
    int bypassFadeCounter = 1024;
    float bypassFadeStep = 0.0f;
    float bypassFadeGain = 1.0f;
    float bypassFadeTarget = 1.0f;

    int currentModel = 0;
    int targetModel = 0;
    bool modelFadeActive = false;
    float modelFadeGain = 0.0f;
    float modelFadeStep = 0.0f;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SonovraQT2914AudioProcessor)
};
