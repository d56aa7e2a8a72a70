#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

// One plug-in instance loaded through JUCE's hosting, as a DAW loads it: scan the file for its
// description, create the instance, prepare it and push audio and MIDI through it.
class HostedPlugin
{
public:
    enum class Format { vst3, vst2 };

    HostedPlugin (Format format, const juce::File& file);

    bool isLoaded() const noexcept { return instance != nullptr; }
    const juce::String& getError() const noexcept { return error; }
    const juce::PluginDescription& getDescription() const noexcept { return description; }
    juce::AudioPluginInstance& get() noexcept { return *instance; }

    // another instance of the same plug-in
    std::unique_ptr<juce::AudioPluginInstance> createAnother (double sampleRate, int blockSize);

    void prepare (double sampleRate, int blockSize, int numChannels);

    // the host's own parameter with this name (the plug-in's parameters come first)
    juce::AudioProcessorParameter* findParameter (const juce::String& name) const;

    // sets a parameter as a host's automation does (the processor takes it in its next block)
    void setParameter (const juce::String& name, float normalisedValue);

    // processes numBlocks blocks of a 440 Hz sine (amplitude 0.25) continuing from earlier calls;
    // returns the output of the last block; input receives the matching input
    juce::AudioBuffer<float> process (int numBlocks, juce::MidiBuffer midi = {},
                                      juce::AudioBuffer<float>* input = nullptr);

    // Gives the plug-in one of its own state blocks (what its getStateInformation writes) the way
    // a host restores a saved session: inside the format's container (VST3: the component state
    // in JUCE's host document; VST2: a bank chunk, as in an .fxb file).
    void setPluginState (juce::AudioPluginInstance& target, const juce::MemoryBlock& pluginState);

private:
    Format format;
    juce::AudioPluginFormatManager formats;
    juce::PluginDescription description;
    std::unique_ptr<juce::AudioPluginInstance> instance;
    juce::String error;
    double rate = 48000.0;
    int block = 512;
    int channels = 2;
    juce::int64 sampleClock = 0;
};
