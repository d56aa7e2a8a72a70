#include "tools/testhost/RenderCheck.h"

#include "tools/messageloop/MessageLoop.h"
#include "tools/testhost/Checker.h"

#include <cstring>
#include <iostream>

namespace
{
struct Scene
{
    const char* name;
    double rate;
    int channels;
    int block;
    int filterType;
};

// Every filter type in stereo and mono at 48 kHz, then the other fade lengths (44.1 and 96 kHz)
// and block sizes that do not divide the ramps.
const Scene scenes[] = {
    { "CB stereo 48k", 48000.0, 2, 256, 0 },   { "CB mono 48k", 48000.0, 1, 256, 0 },
    { "AX stereo 48k", 48000.0, 2, 256, 1 },   { "AX mono 48k", 48000.0, 1, 256, 1 },
    { "VG stereo 48k", 48000.0, 2, 256, 2 },   { "VG mono 48k", 48000.0, 1, 256, 2 },
    { "MuLP stereo 48k", 48000.0, 2, 256, 3 }, { "MuLP mono 48k", 48000.0, 1, 256, 3 },
    { "MuBP stereo 48k", 48000.0, 2, 256, 4 }, { "MuBP mono 48k", 48000.0, 1, 256, 4 },
    { "MuHP stereo 48k", 48000.0, 2, 256, 5 }, { "MuHP mono 48k", 48000.0, 1, 256, 5 },
    { "VG stereo 44.1k, blocks of 100", 44100.0, 2, 100, 2 },
    { "MuHP stereo 96k, blocks of 1000", 96000.0, 2, 1000, 5 },
};

// A plucked, slightly noisy sawtooth with a different pitch on each side: integer phase, an LCG
// for the noise and a decay by repeated multiplication. No library maths, so no platform's
// rounding of sin or exp enters the input.
class TestSignal
{
public:
    explicit TestSignal (int numChannels) : channels (numChannels) {}

    void fill (juce::AudioBuffer<float>& buffer)
    {
        for (int i = 0; i < buffer.getNumSamples(); ++i, ++n)
        {
            if (n % 12000 == 0)
                envelope = 0.8f;
            envelope *= 0.99985f;
            for (int ch = 0; ch < channels; ++ch)
            {
                const juce::uint32 period = ch == 0 ? 109u : 73u;
                const auto saw = (float) (n % period) / (float) period * 2.0f - 1.0f;
                noise = noise * 1664525u + 1013904223u;
                const auto hiss = (float) ((noise >> 9) & 0xffffu) / 65536.0f - 0.5f;
                buffer.setSample (ch, i, envelope * saw + 0.02f * hiss);
            }
        }
    }

private:
    int channels;
    juce::uint32 n = 0;
    juce::uint32 noise = 2914u;
    float envelope = 0.0f;
};

// Builds for different platforms use different C maths libraries (glibc; mingw-w64's own exp and
// pow), which round a small share of results differently in the last bit. A comparison across
// platforms accepts that much: every difference below -100 dBFS.
constexpr double closeEnough = 1.0e-5;

// 64-bit Windows starts every thread with the x87 unit at 53-bit precision; wine keeps Linux's
// 64-bit setting. mingw-w64's exp and pow are x87 code, so render as on a Windows host's thread.
void useWindowsThreadPrecision()
{
   #if JUCE_WINDOWS && defined (__GNUC__) && defined (__x86_64__)
    const unsigned short x87ControlWord = 0x27f;
    __asm__ volatile ("fldcw %0" : : "m" (x87ControlWord));
   #endif
}

struct Rendered
{
    juce::String name;
    std::vector<float> samples; // per block: input channels, then output channels
};

void setParameter (juce::AudioPluginInstance& p, const juce::String& name, float value)
{
    for (auto* param : p.getParameters())
        if (param->getName (100) == name)
        {
            param->beginChangeGesture();
            param->setValueNotifyingHost (value);
            param->endChangeGesture();
        }
}

Rendered renderScene (HostedPlugin& host, const Scene& scene, juce::String& error)
{
    Rendered result { scene.name, {} };
    auto instance = host.createAnother (scene.rate, scene.block);
    if (instance == nullptr)
    {
        error = "cannot create an instance";
        return result;
    }

    auto& p = *instance;
    const auto set = scene.channels == 1 ? juce::AudioChannelSet::mono() : juce::AudioChannelSet::stereo();
    juce::AudioProcessor::BusesLayout layout;
    layout.inputBuses.add (set);
    layout.outputBuses.add (set);
    p.setBusesLayout (layout);
    p.setRateAndBufferSizeDetails (scene.rate, scene.block);
    p.prepareToPlay (scene.rate, scene.block);

    const auto type = [] (int t) { return (float) t / 5.0f; };
    const std::pair<const char*, float> settings[] = {
        { "filterType", type (scene.filterType) },
        { "pedalPos", 0.3f }, { "range", 0.6f }, { "q", 0.7f }, { "envAmount", 0.8f },
        { "envAttack", 0.3f }, { "envRelease", 0.4f }, { "level", 0.55f },
        { "linkOn", scene.filterType % 2 == 1 ? 1.0f : 0.0f },
        { "sweepDownOn", scene.filterType >= 3 ? 1.0f : 0.0f },
    };
    for (const auto& [name, value] : settings)
        setParameter (p, name, value);
    deliverPostedMessages();

    TestSignal signal (scene.channels);
    juce::AudioBuffer<float> buffer (scene.channels, scene.block);
    const int blocksPerSecond = (int) (scene.rate / scene.block);

    // what happens at which block: pedal automation, a model change, footswitch off and on
    const auto step = [&] (int b)
    {
        if (b > 0 && b % 8 == 0 && b < 48)
            setParameter (p, "pedalPos", 0.3f + 0.1f * (float) (b / 8));
        if (b == 48)
            setParameter (p, "filterType", type ((scene.filterType + 1) % 6));
        if (b == 72)
            setParameter (p, "onBypass", 0.0f);
        if (b == 72 + blocksPerSecond / 8)
            setParameter (p, "onBypass", 1.0f);
    };

    const int numBlocks = 72 + blocksPerSecond / 4;
    for (int b = 0; b < numBlocks; ++b)
    {
        step (b);
        signal.fill (buffer);
        for (int ch = 0; ch < scene.channels; ++ch)
            result.samples.insert (result.samples.end(), buffer.getReadPointer (ch),
                                   buffer.getReadPointer (ch) + scene.block);

        juce::MidiBuffer midi;
        p.processBlock (buffer, midi);
        for (int ch = 0; ch < scene.channels; ++ch)
            result.samples.insert (result.samples.end(), buffer.getReadPointer (ch),
                                   buffer.getReadPointer (ch) + scene.block);
    }

    p.releaseResources();
    return result;
}

juce::uint64 fingerprint (const std::vector<Rendered>& rendering)
{
    juce::uint64 h = 14695981039346656037ull; // FNV-1a
    for (const auto& r : rendering)
        for (auto s : r.samples)
        {
            juce::uint32 bits;
            std::memcpy (&bits, &s, sizeof bits);
            for (int k = 0; k < 4; ++k)
                h = (h ^ ((bits >> (8 * k)) & 0xffu)) * 1099511628211ull;
        }
    return h;
}

bool write (const std::vector<Rendered>& rendering, const juce::File& file)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    if (! out.openedOk())
        return false;
    for (const auto& r : rendering)
        for (auto s : r.samples)
            out.writeFloat (s);
    return out.getStatus().wasOk();
}

// Compares each scene with the same stretch of the reference file, bit for bit; a scene passes
// when it is identical or, with a tolerance, when no sample differs by more than that.
void compare (Checker& c, const std::vector<Rendered>& rendering, const juce::File& file, double tolerance)
{
    juce::MemoryBlock reference;
    if (! c.expect (file.loadFileAsData (reference), "cannot read " + file.getFullPathName()))
        return;

    size_t total = 0;
    for (const auto& r : rendering)
        total += r.samples.size();
    if (! c.expect (reference.getSize() == total * sizeof (float),
                    "reference holds " + juce::String (reference.getSize() / sizeof (float))
                        + " samples, this rendering " + juce::String (total)))
        return;

    juce::MemoryInputStream in (reference, false);
    for (const auto& r : rendering)
    {
        size_t differing = 0, first = 0;
        double largest = 0.0;
        for (size_t i = 0; i < r.samples.size(); ++i)
        {
            const auto expected = in.readFloat();
            if (std::memcmp (&expected, &r.samples[i], sizeof expected) != 0)
            {
                if (differing++ == 0)
                    first = i;
                largest = juce::jmax (largest, std::abs ((double) expected - (double) r.samples[i]));
            }
        }

        const auto report = r.name + ": " + juce::String ((juce::int64) differing) + " of "
                                + juce::String ((juce::int64) r.samples.size()) + " samples differ";
        if (differing == 0)
            std::cout << "      identical: " << r.name << " (" << r.samples.size() << " samples)" << std::endl;
        else if (largest <= tolerance)
            std::cout << "      close: " << report << ", largest by " << juce::String (largest, 3, true)
                      << " (" << juce::String (juce::Decibels::gainToDecibels (largest, -400.0), 1) << " dBFS)" << std::endl;
        else
            c.expect (false, report + ", largest by " + juce::String (largest, 3, true)
                                 + ", first at sample " + juce::String ((juce::int64) first));
    }
}
} // namespace

namespace RenderCheck
{
bool run (HostedPlugin::Format format, const juce::File& plugin, const juce::String& check)
{
    Checker c ("render");
    const auto mode = check.upToFirstOccurrenceOf ("=", false, false);
    const juce::File file (juce::File::getCurrentWorkingDirectory()
                               .getChildFile (check.fromFirstOccurrenceOf ("=", false, false)));
    if (! c.expect ((mode == "render-write" || mode == "render-compare" || mode == "render-close")
                        && check.contains ("="),
                    "use render-write=FILE, render-compare=FILE or render-close=FILE, not " + check))
        return c.result();

    useWindowsThreadPrecision();

    HostedPlugin host (format, plugin);
    if (! c.expect (host.isLoaded(), "load: " + host.getError()))
        return c.result();

    std::vector<Rendered> rendering;
    for (const auto& scene : scenes)
    {
        juce::String error;
        rendering.push_back (renderScene (host, scene, error));
        c.expect (error.isEmpty(), juce::String (scene.name) + ": " + error);
    }

    std::cout << "      fingerprint " << juce::String::toHexString ((juce::int64) fingerprint (rendering))
              << std::endl;

    if (mode == "render-write")
        c.expect (write (rendering, file), "cannot write " + file.getFullPathName());
    else
        compare (c, rendering, file, mode == "render-close" ? closeEnough : 0.0);

    return c.result();
}
} // namespace RenderCheck
