#include "tools/testhost/AllocationCheck.h"

#include "tools/testhost/AudioThreadAllocations.h"
#include "tools/testhost/Checker.h"
#include "tools/testhost/HostChecks.h"
#include "tools/messageloop/MessageLoop.h"

#include "processor/ParameterTable.h"
#include "processor/PatchXml.h"

#include <iostream>
#include <thread>

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 256;
// One pass of the script below touches every path once; the blocks after it are counted. JUCE's
// wrappers keep a per-thread flag that a parameter notification from the plug-in reads: the first
// notification on a thread sets that up once (VST3: the loader's thread-local block of the
// plug-in, VST2: a ThreadLocalValue holder). That is once per thread, not per block.
constexpr int warmUpBlocks = 100;
constexpr int numBlocks = 600;

// The plug-in's own binary: the VST2 file itself, or the one inside a VST3 bundle.
juce::File binaryOf (const juce::File& plugin)
{
    if (! plugin.isDirectory())
        return plugin;
    const auto found = plugin.getChildFile ("Contents").findChildFiles (juce::File::findFiles, true, "*.so");
    return found.isEmpty() ? juce::File() : found.getFirst();
}

// What the host does before block b: automation of the plug-in's parameters, and the MIDI of a
// learned footswitch (channel 1, controller 64) and expression pedal (channel 1, controller 11).
void beforeBlock (juce::AudioPluginInstance& p, int b, juce::MidiBuffer& midi)
{
    using namespace ParameterTable;
    auto set = [&p] (int index, float value) { p.getParameters()[index]->setValueNotifyingHost (value); };

    set (range, 0.5f + 0.4f * (float) std::sin (b * 0.05));
    if (b % 40 == 20)
        set (filterType, choiceValue ((b / 40) % numFilterTypes));
    if (b % 23 == 11)
        set (sweepDownOn, (b / 23) % 2 == 0 ? 1.0f : 0.0f);
    if (b % 31 == 15)
        set (linkOn, (b / 31) % 2 == 0 ? 1.0f : 0.0f);
    if (b == 5)
        set (envAmount, 0.6f);

    midi.clear();
    midi.addEvent (juce::MidiMessage::controllerEvent (1, 11, b % 128), b % blockSize);
    // off long enough for the ramp to end (2048 samples), on again, and once in mid-ramp
    if (b % 100 == 50 || b % 100 == 80)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 0), 3);
    if (b % 100 == 70 || b % 100 == 82)
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, 127), 7);
}
} // namespace

namespace AllocationCheck
{
bool run (HostedPlugin::Format format, const juce::File& file)
{
    Checker c ("audio-thread-allocations");
    if (! AudioThreadAllocations::available())
    {
        std::cout << "(allocations are counted on Linux only)" << std::endl;
        return c.result();
    }

    for (int channels : { 2, 1 })
    {
        const auto where = juce::String (channels) + " ch: ";
        HostedPlugin plugin (format, file);
        if (! c.expect (plugin.isLoaded(), "load: " + plugin.getError()))
            return c.result();

        plugin.prepare (sampleRate, blockSize, channels);
        auto& p = plugin.get();

        HostChecks::restoreLearnedMidi (plugin, PatchXml::validatedMapping (false, 1, 64), PatchXml::validatedMapping (false, 1, 11));

        if (! c.expect (AudioThreadAllocations::watch (binaryOf (file)), where + "the plug-in's binary is not loaded"))
            return c.result();
        AudioThreadAllocations::reset();

        int warmUp = 0;
        std::thread audio ([&]
        {
            juce::AudioBuffer<float> buffer (channels, blockSize);
            juce::MidiBuffer midi;
            midi.ensureSize (4096);
            for (int b = 0; b < warmUpBlocks + numBlocks; ++b)
            {
                if (b == warmUpBlocks)
                {
                    warmUp = AudioThreadAllocations::counted();
                    AudioThreadAllocations::reset();
                }
                beforeBlock (p, b, midi);
                for (int ch = 0; ch < channels; ++ch)
                    for (int i = 0; i < blockSize; ++i)
                        buffer.setSample (ch, i, 0.3f * (float) std::sin ((b * blockSize + i) * (0.03 + 0.01 * ch)));

                const AudioThreadAllocations::Counting counting;
                p.processBlock (buffer, midi);
            }
        });
        audio.join();
        deliverPostedMessages();

        const int counted = AudioThreadAllocations::counted();
        std::cout << where << warmUp << " allocations in the first " << warmUpBlocks << " process calls on the thread, "
                  << counted << " in the " << numBlocks << " after them" << std::endl;
        c.expect (counted == 0, where + juce::String (counted) + " allocations on the audio thread in " + juce::String (numBlocks)
                                    + " process calls; the first from:\n" + AudioThreadAllocations::firstStack());
        p.releaseResources();
    }

    return c.result();
}
} // namespace AllocationCheck
