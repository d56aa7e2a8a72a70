// Our six models side by side with two open-source peers hosted in the same process through JUCE's
// LV2 hosting: the guitarix GCB-95 wah (circuit-modelled, mono) and Calf's envelope filter (stereo),
// all processing the same guitar-like audio at 48 kHz in 256-frame blocks. Then the whole processor
// fully bypassed. Install the peers with bench/setup-peers.sh; run in a Release tree:
//   qt2914_peer_bench [runs]
// Every figure is the minimum over the runs (default 25) of one second of audio, in ns per channel
// sample: the least disturbed by other work on the machine. Nothing here is a test.
#include "bench/BenchSignals.h"
#include "dsp/FilterModels.h"
#include "processor/SonovraQT2914AudioProcessor.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>

namespace
{
    constexpr float sampleRate = 48000.0f;
    constexpr int blockSize = 256;
    constexpr int frames = 48000 - 48000 % blockSize; // about one second, whole blocks

    const char* const wahPeerUri = "http://guitarix.sourceforge.net/plugins/gx_gcb_95_#_gcb_95_";
    const char* const envelopePeerUri = "http://calf.sourceforge.net/plugins/EnvelopeFilter";

    struct Audio
    {
        std::vector<float> left = BenchSignals::guitarLike (sampleRate, frames, 1.0);
        std::vector<float> right = BenchSignals::guitarLike (sampleRate, frames, 1.003);
    };

    // Minimum over runs of the time one pass takes, in ns per channel sample. One pass before
    // timing lets caches, smoothers and envelopes settle.
    double nsPerChannelSample (int runs, int channels, const std::function<void()>& pass)
    {
        pass();
        double best = 1.0e30;
        for (int run = 0; run < runs; ++run)
        {
            const auto start = std::chrono::steady_clock::now();
            pass();
            const auto ns = std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count();
            best = std::min (best, ns / ((double) frames * channels));
        }
        return best;
    }

    // One of our models: every block is copied from the source into a work block first, as a host's
    // buffer would be filled; the peers pay the same copy.
    double measureModel (int type, bool stereo, bool linked, bool sweeping, const Audio& audio, int runs)
    {
        auto model = FilterModels::create (type);
        BenchSignals::prepare (*model, sampleRate, blockSize, linked, sweeping);
        std::vector<float> l (blockSize), r (blockSize);
        return nsPerChannelSample (runs, stereo ? 2 : 1, [&]
        {
            for (int pos = 0; pos < frames; pos += blockSize)
            {
                std::copy_n (audio.left.data() + pos, blockSize, l.data());
                std::copy_n (audio.right.data() + pos, blockSize, r.data());
                if (stereo)
                    model->processStereo (l.data(), r.data(), blockSize);
                else
                    model->processMono (l.data(), blockSize);
            }
        });
    }

    std::unique_ptr<juce::AudioPluginInstance> loadPeer (juce::LV2PluginFormat& format, const char* uri)
    {
        juce::OwnedArray<juce::PluginDescription> types;
        format.findAllTypesForFile (types, uri);
        if (types.isEmpty())
            return nullptr;
        juce::String error;
        auto instance = format.createInstanceFromDescription (*types[0], sampleRate, blockSize, error);
        if (instance != nullptr)
        {
            instance->enableAllBuses();
            instance->prepareToPlay (sampleRate, blockSize);
        }
        return instance;
    }

    // A hosted peer with its own controls at their defaults; its first one or two input channels
    // get the audio, any further input (a side chain) silence.
    double measurePeer (juce::AudioPluginInstance& peer, int channels, const Audio& audio, int runs)
    {
        juce::AudioBuffer<float> buffer (std::max (peer.getTotalNumInputChannels(), peer.getTotalNumOutputChannels()), blockSize);
        juce::MidiBuffer midi;
        return nsPerChannelSample (runs, channels, [&]
        {
            for (int pos = 0; pos < frames; pos += blockSize)
            {
                buffer.clear();
                buffer.copyFrom (0, 0, audio.left.data() + pos, blockSize);
                if (channels > 1)
                    buffer.copyFrom (1, 0, audio.right.data() + pos, blockSize);
                peer.processBlock (buffer, midi);
            }
        });
    }

    // The whole processor with the footswitch off after its ramp: per stereo frame.
    double measureBypassedProcessor (int block, int runs)
    {
        SonovraQT2914AudioProcessor processor;
        processor.setRateAndBufferSizeDetails (sampleRate, block);
        processor.prepareToPlay (sampleRate, block);
        processor.setParameterNotifyingHost (0, 0.0f);
        juce::AudioBuffer<float> buffer (2, block);
        juce::MidiBuffer midi;
        auto run = [&] (int blocks)
        {
            for (int i = 0; i < blocks; ++i)
            {
                const juce::ScopedLock sl (processor.getCallbackLock());
                processor.processBlock (buffer, midi);
            }
        };
        run (8192 / block + 2); // the ramp to bypass ends
        const int blocks = frames / block;
        double best = 1.0e30;
        for (int r = 0; r < runs; ++r)
        {
            const auto start = std::chrono::steady_clock::now();
            run (blocks);
            const auto ns = std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count();
            best = std::min (best, ns / ((double) blocks * block));
        }
        return best;
    }
}

int main (int argc, char** argv)
{
    const int runs = argc > 1 ? std::max (1, std::atoi (argv[1])) : 25;
    juce::ScopedJuceInitialiser_GUI juce;
    const juce::ScopedNoDenormals noDenormals; // as in a host's audio thread

    const Audio audio;
    juce::LV2PluginFormat format;
    auto wahPeer = loadPeer (format, wahPeerUri);
    auto envelopePeer = loadPeer (format, envelopePeerUri);
    if (wahPeer == nullptr || envelopePeer == nullptr)
    {
        std::fprintf (stderr, "peer plug-ins not found: run bench/setup-peers.sh first\n");
        return 1;
    }

    const double wah = measurePeer (*wahPeer, 1, audio, runs);
    const double envelope = measurePeer (*envelopePeer, 2, audio, runs);
    std::printf ("48 kHz, %d-frame blocks, ns per channel sample, minimum of %d runs\n\n", blockSize, runs);
    std::printf ("| peer | ns per channel sample |\n|---|---|\n");
    std::printf ("| guitarix GCB-95 wah (%s), mono | %.2f |\n", wahPeer->getName().toRawUTF8(), wah);
    std::printf ("| Calf envelope filter (%s), stereo | %.2f |\n\n", envelopePeer->getName().toRawUTF8(), envelope);

    std::printf ("| model | case | ns per channel sample | / GCB-95 | / Calf |\n|---|---|---|---|---|\n");
    const char* const names[] = { "CB", "AX", "VG", "MuLP", "MuBP", "MuHP" };
    for (int type = 0; type < FilterModels::count; ++type)
        for (bool sweeping : { false, true })
            for (int mode = 0; mode < 3; ++mode)
            {
                const bool stereo = mode != 0, linked = mode == 2;
                const double ns = measureModel (type, stereo, linked, sweeping, audio, runs);
                std::printf ("| %s | %s, %s | %.2f | %.2f | %.2f |\n", names[type], sweeping ? "sweeping" : "at rest",
                             mode == 0 ? "mono" : mode == 1 ? "stereo" : "linked", ns, ns / wah, ns / envelope);
            }

    std::printf ("\n| fully bypassed processor | ns per stereo frame |\n|---|---|\n");
    for (int block : { 64, 512 })
        std::printf ("| block %d | %.3f |\n", block, measureBypassedProcessor (block, runs));
    return 0;
}
