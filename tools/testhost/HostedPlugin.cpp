#include "tools/testhost/HostedPlugin.h"

#include "tools/messageloop/MessageLoop.h"

namespace
{
// Hosts name a VST3 by its bundle folder. JUCE's hosting on Windows loads only the module inside it
// (Contents\x86_64-win\<bundle name>); elsewhere it takes the folder itself.
juce::File fileToLoad (HostedPlugin::Format format, const juce::File& file)
{
   #if JUCE_WINDOWS
    if (format == HostedPlugin::Format::vst3 && file.isDirectory())
        return file.getChildFile ("Contents").getChildFile ("x86_64-win").getChildFile (file.getFileName());
   #else
    juce::ignoreUnused (format);
   #endif
    return file;
}
} // namespace

HostedPlugin::HostedPlugin (Format f, const juce::File& plugin) : format (f)
{
    const auto file = fileToLoad (format, plugin);

    std::unique_ptr<juce::AudioPluginFormat> pluginFormat;
    if (format == Format::vst3)
        pluginFormat = std::make_unique<juce::VST3PluginFormat>();
    else
        pluginFormat = std::make_unique<juce::VSTPluginFormat>();

    juce::OwnedArray<juce::PluginDescription> found;
    pluginFormat->findAllTypesForFile (found, file.getFullPathName());
    formats.addFormat (pluginFormat.release());

    if (found.isEmpty())
    {
        error = "no plug-in found in " + file.getFullPathName();
        return;
    }

    description = *found[0];
    instance = formats.createPluginInstance (description, rate, block, error);
}

std::unique_ptr<juce::AudioPluginInstance> HostedPlugin::createAnother (double sampleRate, int blockSize)
{
    juce::String message;
    return formats.createPluginInstance (description, sampleRate, blockSize, message);
}

void HostedPlugin::prepare (double sampleRate, int blockSize, int numChannels)
{
    rate = sampleRate;
    block = blockSize;
    channels = numChannels;

    const auto set = numChannels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    instance->setBusesLayout (layout);
    instance->setRateAndBufferSizeDetails (sampleRate, blockSize);
    instance->prepareToPlay (sampleRate, blockSize);
}

juce::AudioProcessorParameter* HostedPlugin::findParameter (const juce::String& name) const
{
    for (auto* p : instance->getParameters())
        if (p->getName (100) == name)
            return p;
    return nullptr;
}

void HostedPlugin::setParameter (const juce::String& name, float normalisedValue)
{
    if (auto* p = findParameter (name))
    {
        p->beginChangeGesture();
        p->setValueNotifyingHost (normalisedValue);
        p->endChangeGesture();
    }
    deliverPostedMessages();
}

juce::AudioBuffer<float> HostedPlugin::process (int numBlocks, juce::MidiBuffer midi, juce::AudioBuffer<float>* input)
{
    juce::AudioBuffer<float> buffer (channels, block);

    for (int b = 0; b < numBlocks; ++b)
    {
        for (int i = 0; i < block; ++i)
        {
            const auto t = (double) (sampleClock + i) / rate;
            const auto s = (float) (0.25 * std::sin (2.0 * juce::MathConstants<double>::pi * 440.0 * t));
            for (int ch = 0; ch < channels; ++ch)
                buffer.setSample (ch, i, ch == 0 ? s : 0.5f * s);
        }
        sampleClock += block;

        if (input != nullptr)
            input->makeCopyOf (buffer);

        juce::MidiBuffer blockMidi;
        if (b == 0)
            blockMidi.swapWith (midi);

        instance->processBlock (buffer, blockMidi);
    }

    return buffer;
}

void HostedPlugin::setPluginState (juce::AudioPluginInstance& target, const juce::MemoryBlock& pluginState)
{
    juce::MemoryBlock container;

    if (format == Format::vst3)
    {
        juce::XmlElement xml ("VST3PluginState");
        xml.createNewChildElement ("IComponent")->addTextElement (pluginState.toBase64Encoding());
        juce::AudioProcessor::copyXmlToBinary (xml, container);
    }
    else
    {
        // the opaque-chunk bank: big-endian header fields, 128 reserved bytes, size, data
        juce::MemoryOutputStream out (container, false);
        auto big = [&out] (juce::int32 v) { out.writeIntBigEndian (v); };
        const auto headerAfterSize = 5 * 4 + 128 + 4;
        big ((juce::int32) juce::ByteOrder::bigEndianInt ("CcnK"));
        big ((juce::int32) (headerAfterSize + (int) pluginState.getSize()));
        big ((juce::int32) juce::ByteOrder::bigEndianInt ("FBCh"));
        big (1);
        big (description.uniqueId);
        big (1);
        big (target.getNumPrograms());
        for (int i = 0; i < 128; ++i)
            out.writeByte (0);
        big ((juce::int32) pluginState.getSize());
        out.write (pluginState.getData(), pluginState.getSize());
    }

    target.setStateInformation (container.getData(), (int) container.getSize());
    deliverPostedMessages();
}
