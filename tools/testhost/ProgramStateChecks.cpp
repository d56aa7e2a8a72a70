#include "tools/testhost/ProgramStateChecks.h"

#include <atomic>
#include <iostream>
#include <thread>

#include "processor/BoundedXml.h"
#include "processor/ParameterTable.h"
#include "processor/PatchXml.h"
#include "processor/ProductFolders.h"
#include "tools/messageloop/MessageLoop.h"
#include "tools/testhost/Checker.h"

namespace
{
using PatchXml::PatchState;

using PatchXml::initialState;

// The head of the VST2 plug-in structure, as every VST2 plug-in lays it out: a magic number, then
// the entry point of every call a host makes. The opcodes of the two chunk calls.
struct Vst2EffectHead
{
    juce::int32 magic;
    juce::pointer_sized_int (*dispatcher) (Vst2EffectHead*, juce::int32 opcode, juce::int32 index,
                                           juce::pointer_sized_int value, void* ptr, float opt);
};
constexpr juce::int32 effGetChunk = 23, effSetChunk = 24;

// The plug-in structure of a hosted VST2 plug-in, or null.
Vst2EffectHead* vst2EffectOf (juce::AudioPluginInstance& plugin)
{
    struct Visitor : juce::ExtensionsVisitor
    {
        void visitVSTClient (const VSTClient& client) override { effect = reinterpret_cast<Vst2EffectHead*> (client.getAEffectPtr()); }
        Vst2EffectHead* effect = nullptr;
    } visitor;
    plugin.getExtensions (visitor);
    return visitor.effect;
}

// A value in the form the documents write it, so that a state read back matches it exactly.
float storedForm (int k, float v)
{
    return *PatchXml::valueFromText (k, PatchXml::valueText (k, v));
}

juce::MemoryBlock blockOf (const juce::XmlElement& xml)
{
    juce::MemoryBlock block;
    juce::AudioProcessor::copyXmlToBinary (xml, block);
    return block;
}

juce::String expectedName (const PatchState& s, int p)
{
    const auto& slot = s.presets[p];
    return PatchXml::programNameFromPath (slot.presetPath[slot.activeChannel.load()].get());
}

// Where the host's parameters differ from the active channel of program p (empty when they show it).
juce::StringArray programMismatches (juce::AudioPluginInstance& plugin, const PatchState& s, int p)
{
    juce::StringArray mismatches;
    if (plugin.getCurrentProgram() != p)
        mismatches.add ("current program " + juce::String (plugin.getCurrentProgram()) + ", expected " + juce::String (p));
    const auto& slot = s.presets[p];
    for (int k = 0; k < PatchXml::numValues; ++k)
    {
        const float stored = slot.channelValues[slot.activeChannel.load()][k];
        const bool toggle = ParameterTable::parameters[(size_t) k].kind == ParameterTable::Kind::toggle;
        const float expected = toggle ? (stored >= 0.5f ? 1.0f : 0.0f) : stored;
        const float actual = plugin.getParameters()[k]->getValue();
        if (std::abs (actual - expected) >= 1.0e-4f)
            mismatches.add ("program " + juce::String (p) + " parameter " + juce::String (k) + ": " + juce::String (actual) + " != " + juce::String (expected));
    }
    return mismatches;
}

// The host's parameters show the active channel of program p.
void expectProgram (Checker& c, juce::AudioPluginInstance& plugin, const PatchState& s, int p)
{
    for (const auto& mismatch : programMismatches (plugin, s, p))
        c.expect (false, mismatch);
}

// The plug-in's own state block as the host carries it: the VST2 bank (or program) chunk, or the
// VST3 component state inside the host's container.
void setPluginState (HostedPlugin::Format format, juce::AudioPluginInstance& plugin, const juce::MemoryBlock& block)
{
    if (format == HostedPlugin::Format::vst2)
    {
        juce::VSTPluginFormat::setChunkData (&plugin, block.getData(), (int) block.getSize(), false);
        return;
    }

    juce::MemoryBlock hostState;
    plugin.getStateInformation (hostState);
    auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize());
    if (xml == nullptr)
        return;
    if (auto* component = xml->getChildByName ("IComponent"))
    {
        component->deleteAllChildElements();
        component->addTextElement (block.toBase64Encoding());
    }
    juce::AudioProcessor::copyXmlToBinary (*xml, hostState);
    plugin.setStateInformation (hostState.getData(), (int) hostState.getSize());
}

juce::MemoryBlock pluginState (HostedPlugin::Format format, juce::AudioPluginInstance& plugin)
{
    juce::MemoryBlock block;
    if (format == HostedPlugin::Format::vst2)
    {
        juce::VSTPluginFormat::getChunkData (&plugin, block, false);
        return block;
    }

    juce::MemoryBlock hostState, component;
    plugin.getStateInformation (hostState);
    if (auto xml = juce::AudioProcessor::getXmlFromBinary (hostState.getData(), (int) hostState.getSize()))
        if (auto* element = xml->getChildByName ("IComponent"))
            component.fromBase64Encoding (element->getAllSubText());

    // JUCE's VST3 wrapper saves in the VST2 layout ("VstW" header, then an "FBCh" bank chunk), so
    // that the VST3 can replace the VST2 build in a project
    const auto* bytes = static_cast<const char*> (component.getData());
    const auto bigEndian = [&] (size_t at) { return (size_t) juce::ByteOrder::bigEndianInt (bytes + at); };
    if (component.getSize() > 16 && std::memcmp (bytes, "VstW", 4) == 0)
    {
        const auto set = bigEndian (4) + 8;
        constexpr size_t chunkSizeOffset = 156, chunkOffset = 160;
        if (component.getSize() > set + chunkOffset && std::memcmp (bytes + set + 8, "FBCh", 4) == 0)
        {
            const auto size = juce::jmin (bigEndian (set + chunkSizeOffset), component.getSize() - set - chunkOffset);
            block.append (bytes + set + chunkOffset, size);
        }
    }
    return block;
}

// Runs a few blocks, then more with the host's message loop between them until the host shows
// program p. A program change may travel as a parameter that the plug-in takes in its next block,
// and JUCE's VST3 host learns the values that follow from the plug-in's own message thread, some
// time later. False if the host never showed it within a generous cap.
bool settle (juce::AudioPluginInstance& plugin, const PatchState& s, int p)
{
    juce::AudioBuffer<float> buffer (2, 512);
    const auto block = [&]
    {
        buffer.clear();
        juce::MidiBuffer midi;
        plugin.processBlock (buffer, midi);
    };
    for (int i = 0; i < 3; ++i)
        block();

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) waitCapMs;
    while (! runUntil ([&] { return programMismatches (plugin, s, p).isEmpty(); }, 5))
    {
        if (juce::Time::getMillisecondCounter() > end)
            return false;
        block();
    }
    return true;
}
}

namespace ProgramStateChecks
{
// Every program and channel different, in the form the documents write, with preset paths in
// sub-folders and with markup characters and non-ASCII text in them.
PatchState distinctState()
{
    auto s = initialState();
    for (int p = 0; p < PatchXml::numPrograms; ++p)
    {
        s.presets[p].activeChannel = (p % 3 == 1) ? 1 : 0;
        s.presets[p].presetPath[0].set ("Funk/Sub/Slow Quack " + juce::String (p) + ".vqtp");
        s.presets[p].presetPath[1].set (juce::String (juce::CharPointer_UTF8 ("Größe\\A & B <wah> \"q\" 's' 日本 ")) + juce::String (p) + ".vqtp");
        for (int c = 0; c < PatchXml::numChannels; ++c)
            for (int k = 0; k < PatchXml::numValues; ++k)
                s.presets[p].channelValues[c][k] = storedForm (k, std::fmod (0.0731f * (float) (p * 13 + c * 5 + k * 3 + 1), 1.0f));
    }
    s.currentPreset = 4;
    s.midiMappings[0] = PatchXml::validatedMapping (true, 3, 1000);
    s.midiMappings[1] = PatchXml::validatedMapping (false, 16, 11);
    return s;
}

// A state that differs from distinctState in every program, the current program and the MIDI
// assignments.
PatchState otherState()
{
    auto s = initialState();
    for (int p = 0; p < PatchXml::numPrograms; ++p)
    {
        s.presets[p].activeChannel = p % 2;
        for (int c = 0; c < PatchXml::numChannels; ++c)
        {
            s.presets[p].presetPath[c].set ("Other/Program " + juce::String (p) + (c == 0 ? " A.vqtp" : " B.vqtp"));
            for (int k = 0; k < PatchXml::numValues; ++k)
                s.presets[p].channelValues[c][k] = storedForm (k, std::fmod (0.0419f * (float) (p * 7 + c * 3 + k * 5 + 2), 1.0f));
        }
    }
    s.currentPreset = 9;
    s.midiMappings[0] = PatchXml::validatedMapping (false, 2, 64);
    return s;
}

bool programs (HostedPlugin::Format format, const juce::File& file)
{
    Checker c { "programs" };
    HostedPlugin host (format, file);
    if (! c.expect (host.isLoaded(), "load: " + host.getError()))
        return c.result();
    host.prepare (48000.0, 512, 2);

    const auto s = distinctState();
    const auto written = blockOf (PatchXml::writeFullState (s));
    setPluginState (format, host.get(), written);
    c.expect (settle (host.get(), s, 4), "the host never showed the restored program 4");

    // the host saves what it gave, and hands that to a fresh instance
    juce::MemoryBlock first;
    host.get().getStateInformation (first);
    const auto firstPlugin = pluginState (format, host.get());
    c.expect (firstPlugin.getSize() >= written.getSize()
                  && std::memcmp (firstPlugin.getData(), written.getData(), written.getSize()) == 0,
              "the plug-in's state differs from the state it was given");

    auto other = host.createAnother (48000.0, 512);
    if (! c.expect (other != nullptr, "second instance"))
        return c.result();
    other->prepareToPlay (48000.0, 512);
    other->setStateInformation (first.getData(), (int) first.getSize());
    c.expect (settle (*other, s, 4), "the second instance never showed program 4");

    juce::MemoryBlock second;
    other->getStateInformation (second);
    c.expect (second == first, "the second instance's state is not byte-identical to the first's");

    expectProgram (c, *other, s, 4);
    // (JUCE's VST3 host reads the program names once, when it loads the plug-in)
    for (int p = 0; format == HostedPlugin::Format::vst2 && p < PatchXml::numPrograms; ++p)
    {
        // VST2 carries at most 24 bytes of a name
        const auto name = other->getProgramName (p);
        const auto expected = expectedName (s, p);
        const bool same = format == HostedPlugin::Format::vst2 ? (name.isNotEmpty() && expected.startsWith (name)) : name == expected;
        c.expect (same, "program name " + juce::String (p) + ": " + name + " != " + expected);
    }

    // program switching through the host: its program list (VST3) or program change (VST2)
    for (int p : { 0, 7, 11, 1, 4 })
    {
        other->setCurrentProgram (p);
        c.expect (settle (*other, s, p), "the host never showed program " + juce::String (p));
        // what the host shows: every parameter read back through the format
        expectProgram (c, *other, s, p);
        if (format == HostedPlugin::Format::vst3)
        {
            // and what the plug-in itself holds
            const auto now = pluginState (format, *other);
            auto xml = BoundedXml::parseBinary (now.getData(), (int) now.getSize());
            auto held = initialState();
            c.expect (xml != nullptr && PatchXml::readFullState (*xml, held, ProductFolders::userPresetFolder()) && held.currentPreset == p,
                      "the plug-in did not switch to program " + juce::String (p));
            c.expect (other->getCurrentProgram() == p, "current program " + juce::String (other->getCurrentProgram()));
        }
    }
    // JUCE's hosting clamps program numbers, so bad ones go straight to the VST2 entry point
    // (a VST3 program list value cannot name one)
    if (format == HostedPlugin::Format::vst2)
    {
        constexpr int effSetProgram = 2;
        for (int bad : { -1, 12 })
        {
            juce::VSTPluginFormat::dispatcher (other.get(), effSetProgram, 0, bad, nullptr, 0.0f);
            // (a VST2 host reads the program and the values from the plug-in directly: what
            // settle sees is what the plug-in holds at once)
            c.expect (settle (*other, s, 4), "program " + juce::String (bad) + " moved the host off program 4");
            expectProgram (c, *other, s, 4);
        }
    }

    other->releaseResources();
    return c.result();
}

bool programState (HostedPlugin::Format format, const juce::File& file)
{
    Checker c { "program-state" };
    if (format != HostedPlugin::Format::vst2)
        return c.result(); // only VST2 hosts exchange program chunks

    HostedPlugin host (format, file);
    if (! c.expect (host.isLoaded(), "load: " + host.getError()))
        return c.result();
    host.prepare (48000.0, 512, 2);

    const auto s = distinctState();
    const auto written = blockOf (PatchXml::writeFullState (s));
    setPluginState (format, host.get(), written);
    host.get().setCurrentProgram (2);
    c.expect (settle (host.get(), s, 2), "the host never showed program 2");
    juce::MemoryBlock program;
    juce::VSTPluginFormat::getChunkData (&host.get(), program, true);

    auto other = host.createAnother (48000.0, 512);
    if (! c.expect (other != nullptr, "second instance"))
        return c.result();
    other->prepareToPlay (48000.0, 512);
    const auto initial = initialState();
    other->setCurrentProgram (5);
    c.expect (settle (*other, initial, 5), "the second instance never showed program 5");
    juce::VSTPluginFormat::setChunkData (other.get(), program.getData(), (int) program.getSize(), true);
    auto afterChunk = initialState();
    afterChunk.presets[5] = s.presets[2];
    c.expect (settle (*other, afterChunk, 5), "the second instance never showed the program chunk");

    // read back what the second instance now holds
    const auto full = pluginState (format, *other);
    auto xml = BoundedXml::parseBinary (full.getData(), (int) full.getSize());
    auto held = initialState();
    if (! c.expect (xml != nullptr && PatchXml::readFullState (*xml, held, ProductFolders::userPresetFolder()), "state of the second instance"))
        return c.result();

    c.expect (held.currentPreset == 5, "current program " + juce::String (held.currentPreset));
    for (int p = 0; p < PatchXml::numPrograms; ++p)
    {
        const auto& expected = p == 5 ? s.presets[2] : initial.presets[p];
        bool same = held.presets[p].activeChannel.load() == expected.activeChannel.load();
        for (int ch = 0; ch < PatchXml::numChannels; ++ch)
        {
            same = same && held.presets[p].presetPath[ch].get() == expected.presetPath[ch].get();
            for (int k = 0; k < PatchXml::numValues; ++k)
                same = same && held.presets[p].channelValues[ch][k].load() == expected.channelValues[ch][k].load();
        }
        c.expect (same, "program " + juce::String (p) + (p == 5 ? " is not program 2 of the first instance" : " changed"));
    }
    c.expect (held.midiMappings[0].midiNumber == 1000 && held.midiMappings[1].midiChannel == 16, "MIDI assignments");
    held.presets[5] = s.presets[2];
    expectProgram (c, *other, held, 5);
    return c.result();
}

bool stateThreads (HostedPlugin::Format format, const juce::File& file)
{
    Checker c { "state-threads" };
    if (format != HostedPlugin::Format::vst2)
        return c.result(); // a VST3 host sets and gets component state on its message thread only

    HostedPlugin host (format, file);
    if (! c.expect (host.isLoaded(), "load: " + host.getError()))
        return c.result();
    host.prepare (48000.0, 512, 2);
    auto& plugin = host.get();

    const juce::MemoryBlock states[] = { blockOf (PatchXml::writeFullState (distinctState())),
                                         blockOf (PatchXml::writeFullState (otherState())) };

    // Bank chunks as a host exchanges them: straight to the plug-in's own dispatcher, which JUCE's
    // hosting would call one at a time behind a lock of its own.
    auto* effect = vst2EffectOf (plugin);
    if (! c.expect (effect != nullptr && effect->dispatcher != nullptr, "no VST2 plug-in structure"))
        return c.result();
    const auto setChunk = [effect] (const juce::MemoryBlock& block)
    {
        effect->dispatcher (effect, effSetChunk, 0, (juce::pointer_sized_int) block.getSize(), const_cast<void*> (block.getData()), 0.0f);
    };
    const auto getChunk = [effect]
    {
        void* data = nullptr;
        const auto size = effect->dispatcher (effect, effGetChunk, 0, 0, &data, 0.0f);
        return data != nullptr && size > 0 ? juce::MemoryBlock (data, (size_t) size) : juce::MemoryBlock();
    };

    setChunk (states[0]);
    c.expect (getChunk() == states[0], "the state saved is not the state given");

    // Two threads restore one state each, over and over, while a third saves and the audio runs.
    // They go on until both states have been loaded often and saved often while the loads ran.
    constexpr int minLoads = 100, minSaves = 300;
    std::atomic<int> loads[2] {}, saves { 0 }, mixed { 0 };
    std::atomic<bool> stop { false };

    std::vector<std::thread> threads;
    for (int i = 0; i < 2; ++i)
        threads.emplace_back ([&, i]
                              {
                                  while (! stop)
                                  {
                                      setChunk (states[i]);
                                      ++loads[i];
                                  }
                              });
    threads.emplace_back ([&]
                          {
                              while (! stop)
                              {
                                  const auto saved = getChunk();
                                  if (saved != states[0] && saved != states[1])
                                      ++mixed;
                                  ++saves;
                              }
                          });
    threads.emplace_back ([&]
                          {
                              juce::AudioBuffer<float> buffer (2, 512);
                              juce::MidiBuffer midi;
                              while (! stop)
                              {
                                  buffer.clear();
                                  plugin.processBlock (buffer, midi);
                              }
                          });

    const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) waitCapMs;
    while (! (loads[0] >= minLoads && loads[1] >= minLoads && saves >= minSaves) && juce::Time::getMillisecondCounter() < end)
        juce::Thread::sleep (10);
    stop = true;
    for (auto& t : threads)
        t.join();

    std::cout << "state-threads: " << loads[0] + loads[1] << " loads, " << saves << " saves, " << mixed << " mixed" << std::endl;
    c.expect (loads[0] >= minLoads && loads[1] >= minLoads && saves >= minSaves,
              "within the cap only " + juce::String (loads[0] + loads[1]) + " loads and " + juce::String (saves) + " saves");
    c.expect (mixed == 0, juce::String (mixed.load()) + " saved states were neither of the two states given");

    const auto last = getChunk();
    c.expect (last == states[0] || last == states[1], "the state at the end is neither of the two");
    deliverPostedMessages();
    plugin.releaseResources();
    return c.result();
}
}
