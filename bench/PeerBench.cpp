// Our six models side by side with two open-source peers hosted in the same process through JUCE's
// LV2 hosting: the guitarix GCB-95 wah (circuit-modelled, mono) and Calf's envelope filter (stereo),
// all processing the same guitar-like audio at 48 kHz in 256-frame blocks. Then the whole processor
// fully bypassed. Install the peers with bench/setup-peers.sh; run in a Release tree:
//   qt2914_peer_bench [runs]
// Every figure is the minimum over the runs (default 25) of one second of audio, in ns per channel
// sample: the least disturbed by other work on the machine. The runs go round all the cases in turn
// (peers, models, processor), so that a change of load on a shared machine meets every case alike
// and the ratios stay fair. bench/compare.py runs two builds of this program against each other.
// Nothing here is a test.
#include "bench/BenchSignals.h"
#include "dsp/FilterModels.h"
#include "processor/ParameterTable.h"
#include "processor/SonovraQT2914AudioProcessor.h"
#include <juce_audio_processors/juce_audio_processors.h>
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <vector>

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

    // One thing measured: a pass over the audio, and the number of values (channel samples or
    // frames) its time is divided by.
    struct Case
    {
        std::function<void()> pass;
        double values;
        double best = 1.0e30;

        void run()
        {
            const auto start = std::chrono::steady_clock::now();
            pass();
            const auto ns = std::chrono::duration<double, std::nano> (std::chrono::steady_clock::now() - start).count();
            best = std::min (best, ns / values);
        }
    };

    // One of our models: every block is copied from the source into a work block first, as a host's
    // buffer would be filled; the peers pay the same copy.
    Case modelCase (int type, bool stereo, bool linked, bool sweeping, const Audio& audio)
    {
        std::shared_ptr<FxBase> model = FilterModels::create (type);
        BenchSignals::prepare (*model, sampleRate, blockSize, linked, sweeping);
        auto l = std::make_shared<std::vector<float>> (blockSize), r = std::make_shared<std::vector<float>> (blockSize);
        return { [model, l, r, stereo, &audio]
                 {
                     for (int pos = 0; pos < frames; pos += blockSize)
                     {
                         std::copy_n (audio.left.data() + pos, blockSize, l->data());
                         std::copy_n (audio.right.data() + pos, blockSize, r->data());
                         if (stereo)
                             model->processStereo (l->data(), r->data(), blockSize);
                         else
                             model->processMono (l->data(), blockSize);
                     }
                 },
                 (double) frames * (stereo ? 2 : 1) };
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
    Case peerCase (juce::AudioPluginInstance& peer, int channels, const Audio& audio)
    {
        auto buffer = std::make_shared<juce::AudioBuffer<float>> (std::max (peer.getTotalNumInputChannels(), peer.getTotalNumOutputChannels()),
                                                                  blockSize);
        auto midi = std::make_shared<juce::MidiBuffer>();
        return { [&peer, buffer, midi, channels, &audio]
                 {
                     for (int pos = 0; pos < frames; pos += blockSize)
                     {
                         buffer->clear();
                         buffer->copyFrom (0, 0, audio.left.data() + pos, blockSize);
                         if (channels > 1)
                             buffer->copyFrom (1, 0, audio.right.data() + pos, blockSize);
                         peer.processBlock (*buffer, *midi);
                     }
                 },
                 (double) frames * channels };
    }

    // The whole processor with the footswitch off after its ramp, called as the format wrappers
    // call it (under the callback lock): per stereo frame.
    Case bypassedProcessorCase (int block)
    {
        auto processor = std::make_shared<SonovraQT2914AudioProcessor>();
        processor->setRateAndBufferSizeDetails (sampleRate, block);
        processor->prepareToPlay (sampleRate, block);
        processor->setParameterNotifyingHost (ParameterTable::onBypass, 0.0f);
        auto buffer = std::make_shared<juce::AudioBuffer<float>> (2, block);
        buffer->clear();
        auto midi = std::make_shared<juce::MidiBuffer>();
        auto run = [processor, buffer, midi] (int blocks)
        {
            for (int i = 0; i < blocks; ++i)
            {
                const juce::ScopedLock sl (processor->getCallbackLock());
                processor->processBlock (*buffer, *midi);
            }
        };
        run (8192 / block + 2); // the ramp to bypass ends
        const int blocks = frames / block;
        return { [run, blocks] { run (blocks); }, (double) blocks * block };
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

    std::vector<Case> cases;
    cases.push_back (peerCase (*wahPeer, 1, audio));
    cases.push_back (peerCase (*envelopePeer, 2, audio));
    for (int type = 0; type < FilterModels::count; ++type)
        for (bool sweeping : { false, true })
            for (int mode = 0; mode < 3; ++mode)
                cases.push_back (modelCase (type, mode != 0, mode == 2, sweeping, audio));
    const int blocks[] = { 64, 512 };
    for (int block : blocks)
        cases.push_back (bypassedProcessorCase (block));

    for (auto& c : cases)
        c.pass(); // caches, smoothers and envelopes settle
    for (int run = 0; run < runs; ++run)
        for (auto& c : cases)
            c.run();

    const double wah = cases[0].best, envelope = cases[1].best;
    std::printf ("48 kHz, %d-frame blocks, ns per channel sample, minimum of %d runs\n\n", blockSize, runs);
    std::printf ("| peer | ns per channel sample |\n|---|---|\n");
    std::printf ("| guitarix GCB-95 wah (%s), mono | %.2f |\n", wahPeer->getName().toRawUTF8(), wah);
    std::printf ("| Calf envelope filter (%s), stereo | %.2f |\n\n", envelopePeer->getName().toRawUTF8(), envelope);

    std::printf ("| model | case | ns per channel sample | / GCB-95 | / Calf |\n|---|---|---|---|---|\n");
    const char* const names[] = { "CB", "AX", "VG", "MuLP", "MuBP", "MuHP" };
    size_t next = 2;
    for (int type = 0; type < FilterModels::count; ++type)
        for (bool sweeping : { false, true })
            for (int mode = 0; mode < 3; ++mode)
            {
                const double ns = cases[next++].best;
                std::printf ("| %s | %s, %s | %.2f | %.2f | %.2f |\n", names[type], sweeping ? "sweeping" : "at rest",
                             mode == 0 ? "mono" : mode == 1 ? "stereo" : "linked", ns, ns / wah, ns / envelope);
            }

    std::printf ("\n| fully bypassed processor | ns per stereo frame |\n|---|---|\n");
    for (int block : blocks)
        std::printf ("| block %d | %.3f |\n", block, cases[next++].best);
    return 0;
}
