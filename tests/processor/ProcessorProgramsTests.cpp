// Programs, A/B channels, preset files and host state through the processor itself.
#include <chrono>
#include <cstdlib>
#include <fstream>
#include <thread>
#include <sys/syscall.h>
#include <unistd.h>

#include "tests/processor/ProcessorTestSupport.h"
#include "tests/processor/PatchStateSupport.h"

using namespace ProcessorTest;
using namespace PatchStateTest;
using Processor = SonovraQT2914AudioProcessor;

namespace
{
    juce::MemoryBlock stateOf (Processor& p)
    {
        juce::MemoryBlock block;
        p.getStateInformation (block);
        return block;
    }

    float parameter (Processor& p, int k) { return p.getParameters()[k]->getValue(); }

    // Gives every program and channel its own values, paths and active channel.
    void fillDistinct (Processor& p)
    {
        const char* paths[] = { "Funk/Slow Quack.vqtp", "A & B <wah> \"quoted\" 'single'.vqtp",
                                "Größe/Überwah – ÄÖÜ.vqtp", "日本/ワウ.vqtp", "deep/er/still/x.vqtp", "Funk\\Windows.vqtp" };
        for (int prog = 0; prog < 12; ++prog)
        {
            p.setCurrentProgram (prog);
            for (int c = 1; c >= 0; --c)
            {
                p.switchChannel (c);
                p.setPresetPath (juce::String (juce::CharPointer_UTF8 (paths[(prog + c) % 6])) + juce::String (prog));
                for (int k = 0; k < 11; ++k)
                {
                    const float v = std::fmod (0.0137f * (float) (prog * 31 + c * 7 + k * 3), 1.0f);
                    const bool isSwitch = k == onBypass || k == sweepDownOn || k == linkOn;
                    p.setParameterNotifyingHost (k, k == filterType ? typeValue ((prog + c) % 6)
                                                                    : (isSwitch ? (float) ((prog + c + k) % 2) : v));
                }
            }
            if (prog % 3 == 1)
                p.switchChannel (1);
        }
        p.setMidiMapping (0, PatchXml::validatedMapping (true, 3, 1000));
        p.setMidiMapping (1, PatchXml::validatedMapping (false, 16, 11));
        p.setCurrentProgram (7);
    }

    void expectParametersShowActiveChannel (Processor& p)
    {
        const auto& slot = p.presets[p.currentPreset];
        for (int k = 0; k < 11; ++k)
        {
            const float stored = slot.channelValues[slot.activeChannel][k];
            if (k == onBypass || k == sweepDownOn || k == linkOn)
                EXPECT_EQ (parameter (p, k), stored >= 0.5f ? 1.0f : 0.0f) << k;
            else // the parameters snap to their interval
                EXPECT_NEAR (parameter (p, k), stored, 1.0e-5f) << k;
        }
    }

    void expectSameTable (Processor& a, Processor& b)
    {
        EXPECT_EQ (a.currentPreset.load(), b.currentPreset.load());
        for (int prog = 0; prog < 12; ++prog)
        {
            EXPECT_EQ (a.presets[prog].activeChannel.load(), b.presets[prog].activeChannel.load()) << prog;
            for (int c = 0; c < 2; ++c)
            {
                EXPECT_EQ (a.presets[prog].presetPath[c].get(), b.presets[prog].presetPath[c].get());
                for (int k = 0; k < 11; ++k)
                    EXPECT_NEAR (a.presets[prog].channelValues[c][k].load(), b.presets[prog].channelValues[c][k].load(), 6.0e-6f);
            }
        }
        for (int s = 0; s < 2; ++s)
        {
            EXPECT_EQ (a.getMidiMapping (s).useRPNNRPN, b.getMidiMapping (s).useRPNNRPN);
            EXPECT_EQ (a.getMidiMapping (s).midiChannel, b.getMidiMapping (s).midiChannel);
            EXPECT_EQ (a.getMidiMapping (s).midiNumber, b.getMidiMapping (s).midiNumber);
        }
    }

    void clearFlags (Processor& p)
    {
        p.presetChanged = false;
        p.parametersChanged = false;
        p.channelChanged = false;
    }

    bool anyFlag (Processor& p) { return p.presetChanged || p.parametersChanged || p.channelChanged; }

    void expectUsable (Processor& p)
    {
        for (int k = 0; k < 11; ++k)
        {
            const float v = parameter (p, k);
            EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << k << " " << v;
        }
        for (const auto& slot : p.presets)
            for (int c = 0; c < 2; ++c)
                for (int k = 0; k < 11; ++k)
                {
                    const float v = slot.channelValues[c][k];
                    EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << v;
                }
        EXPECT_TRUE (p.currentPreset >= 0 && p.currentPreset < 12);

        auto signal = makeSignal (2, 2048);
        processInBlocks (p, signal, 512);
        for (int ch = 0; ch < 2; ++ch)
            for (int i = 0; i < signal.getNumSamples(); ++i)
                ASSERT_TRUE (std::isfinite (signal.getSample (ch, i)));
    }
}

//==============================================================================
TEST (StatePrograms, FreshProcessorHoldsInitialPrograms)
{
    Processor p;
    EXPECT_EQ (p.getNumPrograms(), 12);
    EXPECT_EQ (p.getCurrentProgram(), 0);
    for (int prog = 0; prog < 12; ++prog)
    {
        EXPECT_EQ (p.getProgramName (prog), "Init");
        EXPECT_EQ (p.presets[prog].activeChannel.load(), 0);
        for (int c = 0; c < 2; ++c)
            for (int k = 0; k < 11; ++k)
                EXPECT_EQ (p.presets[prog].channelValues[c][k].load(), p.getInitialNormalisedValue (k));
    }
    EXPECT_EQ (p.getProgramName (12), "");
    EXPECT_EQ (p.getProgramName (-1), "");
}

TEST (StatePrograms, ProgramChangeLoadsTheActiveChannelAndIgnoresBadIndexes)
{
    auto p = makePrepared();
    p->setParameterNotifyingHost (range, 0.8f);
    clearFlags (*p);

    for (int bad : { -1, 12, 1000 })
    {
        p->setCurrentProgram (bad);
        EXPECT_EQ (p->getCurrentProgram(), 0);
        EXPECT_FALSE (anyFlag (*p));
        EXPECT_NEAR (parameter (*p, range), 0.8f, 1.0e-6f);
    }

    p->setCurrentProgram (1);
    EXPECT_NEAR (parameter (*p, range), 0.5f, 1.0e-6f);
    EXPECT_TRUE (p->presetChanged && p->parametersChanged && p->channelChanged);
    p->setCurrentProgram (0);
    EXPECT_NEAR (parameter (*p, range), 0.8f, 1.0e-6f);

    // channel B of a program comes back when that program is selected again
    p->switchChannel (1);
    p->setParameterNotifyingHost (q, 0.9f);
    p->setCurrentProgram (2);
    p->setCurrentProgram (0);
    EXPECT_EQ (p->presets[0].activeChannel.load(), 1);
    EXPECT_NEAR (parameter (*p, q), 0.9f, 1.0e-6f);
    EXPECT_NEAR (parameter (*p, range), 0.5f, 1.0e-6f);
    expectParametersShowActiveChannel (*p);
}

namespace
{
    // Whether a thread of this process sleeps in the kernel waiting on a lock (a futex). Read
    // from /proc, so a test can know that another thread has reached a lock it cannot get.
    bool isWaitingOnALock (long threadId)
    {
        const auto task = "/proc/self/task/" + std::to_string (threadId);
        std::ifstream stat (task + "/stat"), syscallFile (task + "/syscall");
        std::string statLine;
        long number = -1;
        if (! std::getline (stat, statLine) || ! (syscallFile >> number))
            return false;
        const auto afterName = statLine.rfind (')');
        return afterName != std::string::npos && statLine.size() > afterName + 2
               && statLine[afterName + 2] == 'S' && number == SYS_futex;
    }
}

// A bulk load waits for the block that is running (the framework's callback lock) before it changes
// anything. What that block stores, from MIDI or from automation on the audio thread, belongs to the
// setting that was current when it started; the incoming setting keeps its own values.
namespace
{
    struct IncomingSetting
    {
        const char* name;
        std::function<void (Processor&)> load;
        int program, channel; // where the incoming setting is stored
    };

    void expectLoadWaitsForTheRunningBlock (const IncomingSetting& incomingSetting)
    {
        struct Row
        {
            const char* name;
            int parameter;
            float value;
            std::function<void (Processor&)> restOfTheBlock;
        };
        const Row rows[] = {
            { "MIDI pedal", pedalPos, 1.0f, [] (Processor& p)
              {
                  juce::MidiBuffer midi;
                  midi.addEvent (juce::MidiMessage::controllerEvent (3, 11, 127), 0);
                  juce::AudioBuffer<float> buffer (2, 64);
                  buffer.clear();
                  processBlock (p, buffer, midi);
              } },
            { "automation on the audio thread", range, 0.9f, [] (Processor& p) { p.setParameterNotifyingHost (range, 0.9f); } },
        };

        for (const auto& row : rows)
        {
            SCOPED_TRACE (std::string (incomingSetting.name) + ", " + row.name);
            auto p = makePrepared();
            p->setMidiMapping (1, { false, 3, 11 });
            const auto& incomingValues = p->presets[incomingSetting.program].channelValues[incomingSetting.channel];
            const float incoming = incomingValues[row.parameter];

            std::atomic<long> loadingThread { 0 };
            std::thread load;
            {
                const juce::ScopedLock blockRunning (p->getCallbackLock());
                load = std::thread ([&] { loadingThread = (long) syscall (SYS_gettid); incomingSetting.load (*p); });

                // the load has reached the lock the running block holds (a generous cap: a machine
                // that never schedules the thread fails here rather than hanging)
                bool waiting = false;
                const auto end = std::chrono::steady_clock::now() + std::chrono::seconds (60);
                while (! waiting && std::chrono::steady_clock::now() < end)
                {
                    waiting = loadingThread != 0 && isWaitingOnALock (loadingThread);
                    std::this_thread::yield();
                }
                ASSERT_TRUE (waiting);

                row.restOfTheBlock (*p);
            }
            load.join();

            EXPECT_EQ (p->getCurrentProgram(), incomingSetting.program);
            EXPECT_EQ (p->presets[incomingSetting.program].activeChannel.load(), incomingSetting.channel);
            EXPECT_FLOAT_EQ (p->presets[0].channelValues[0][row.parameter], row.value);
            EXPECT_EQ (incomingValues[row.parameter], incoming);
            EXPECT_NEAR (parameter (*p, row.parameter), incoming, 1.0e-6f);
        }
    }
}

TEST (StatePrograms, ProgramChangeWaitsForTheRunningBlock)
{
    expectLoadWaitsForTheRunningBlock ({ "program change", [] (Processor& p) { p.setCurrentProgram (5); }, 5, 0 });
}

// The A/B switch the same way: a pedal moved on channel A stays on A.
TEST (StatePrograms, ChannelSwitchWaitsForTheRunningBlock)
{
    expectLoadWaitsForTheRunningBlock ({ "A/B switch", [] (Processor& p) { p.switchChannel (1); }, 0, 1 });
}

// The A/B switch loads the other channel of the current program into the parameters, tells the
// editor that the parameters and the preset changed (the program did not), and ignores a channel
// that does not exist.
TEST (StatePrograms, ChannelSwitchLoadsTheChannel)
{
    auto p = makePrepared();
    p->setCurrentProgram (4);
    p->presets[4].channelValues[1][q] = 0.25f;
    p->presets[4].channelValues[1][filterType] = typeValue (3);
    clearFlags (*p);

    p->switchChannel (1);
    EXPECT_EQ (p->presets[4].activeChannel.load(), 1);
    EXPECT_NEAR (parameter (*p, q), 0.25f, 1.0e-6f);
    EXPECT_EQ (p->getCurrentModelIndex(), 3);
    EXPECT_FALSE (p->isModelFadeActive()); // loaded at once, no cross-fade
    EXPECT_TRUE (p->parametersChanged && p->presetChanged);
    EXPECT_FALSE (p->channelChanged);
    expectParametersShowActiveChannel (*p);

    clearFlags (*p);
    for (int bad : { -1, 2 })
    {
        p->switchChannel (bad);
        EXPECT_EQ (p->presets[4].activeChannel.load(), 1);
        EXPECT_FALSE (anyFlag (*p));
    }

    p->switchChannel (0);
    EXPECT_NEAR (parameter (*p, q), 0.5f, 1.0e-6f);
    expectParametersShowActiveChannel (*p);
}

TEST (StatePrograms, PresetPathsNamesAndChannelCopy)
{
    Processor p;
    p.setCurrentProgram (3);
    p.switchChannel (1);
    p.setPresetPath ("Funk\\Slow Quack.vqtp");
    EXPECT_EQ (p.getPresetPath(), "Funk\\Slow Quack.vqtp");
    EXPECT_EQ (p.presets[3].presetPath[0].get(), "Init.vqtp");
    EXPECT_EQ (p.getProgramName (3), "Slow Quack");
    p.setPresetPath ("Funk/Sub/Slow.Quack.vqtp");
    EXPECT_EQ (p.getProgramName (3), "Slow.Quack");
    EXPECT_EQ (p.getProgramName (2), "Init");

    p.switchChannel (0);
    p.setParameterNotifyingHost (range, 0.8f);
    p.copyChannel (0, 1);
    for (int k = 0; k < 11; ++k)
        EXPECT_EQ (p.presets[3].channelValues[1][k].load(), p.presets[3].channelValues[0][k].load());
    EXPECT_EQ (p.presets[3].activeChannel.load(), 0);
    EXPECT_EQ (p.presets[3].presetPath[1].get(), "Funk/Sub/Slow.Quack.vqtp");

    p.setParameterNotifyingHost (range, 0.1f);
    p.copyChannel (0, 7);
    p.copyChannel (-1, 0);
    EXPECT_EQ (p.presets[3].channelValues[1][range].load(), 0.8f);
    EXPECT_NEAR (parameter (p, range), 0.1f, 1.0e-6f);
}

TEST (StatePrograms, FullStateRestoresInAFreshInstanceByteIdentical)
{
    auto first = makePrepared();
    fillDistinct (*first);
    const auto block = stateOf (*first);

    auto second = makePrepared();
    second->setStateInformation (block.getData(), (int) block.getSize());

    expectSameTable (*first, *second);
    EXPECT_EQ (second->getCurrentProgram(), 7);
    expectParametersShowActiveChannel (*second);
    for (int prog = 0; prog < 12; ++prog)
        EXPECT_EQ (second->getProgramName (prog), first->getProgramName (prog));
    EXPECT_EQ (stateOf (*second), block);
}

TEST (StatePrograms, ProgramStateOverwritesOnlyTheCurrentProgram)
{
    auto source = makePrepared();
    fillDistinct (*source);
    source->setCurrentProgram (2);
    juce::MemoryBlock programBlock;
    source->getCurrentProgramStateInformation (programBlock);

    auto target = makePrepared();
    target->setCurrentProgram (5);
    auto before = std::make_unique<Processor>();
    before->setStateInformation (stateOf (*target).getData(), (int) stateOf (*target).getSize());

    target->setCurrentProgramStateInformation (programBlock.getData(), (int) programBlock.getSize());

    EXPECT_EQ (target->getCurrentProgram(), 5);
    for (int prog = 0; prog < 12; ++prog)
    {
        auto& expected = prog == 5 ? source->presets[2] : before->presets[prog];
        EXPECT_EQ (target->presets[prog].activeChannel.load(), expected.activeChannel.load()) << prog;
        for (int c = 0; c < 2; ++c)
        {
            EXPECT_EQ (target->presets[prog].presetPath[c].get(), expected.presetPath[c].get()) << prog;
            for (int k = 0; k < 11; ++k)
                EXPECT_NEAR (target->presets[prog].channelValues[c][k].load(), expected.channelValues[c][k].load(), 6.0e-6f);
        }
    }
    EXPECT_EQ (target->getMidiMapping (0).midiNumber, 1000);
    EXPECT_EQ (target->getMidiMapping (1).midiChannel, 16);
    expectParametersShowActiveChannel (*target);
}

TEST (StatePrograms, PresetFileLoadStatusesAndModifiedMark)
{
    auto p = makePrepared();
    p->setParameterNotifyingHost (range, 0.123456f);
    p->setParameterNotifyingHost (filterType, typeValue (4));
    p->setParameterNotifyingHost (linkOn, 1.0f);
    const auto saved = p->createPatchXml (true);
    auto file = reparse (saved);
    EXPECT_FALSE (p->isPresetModified (file.get()));

    p->setParameterNotifyingHost (range, 0.123456f + 2.0e-5f);
    EXPECT_TRUE (p->isPresetModified (file.get()));
    p->setParameterNotifyingHost (range, 0.123456f + 5.0e-6f);
    EXPECT_FALSE (p->isPresetModified (file.get()));

    p->setParameterNotifyingHost (range, 0.9f);
    p->setParameterNotifyingHost (filterType, 0.0f);
    p->setParameterNotifyingHost (linkOn, 0.0f);
    EXPECT_EQ (p->loadPatchXml (file.get(), true), 1);
    EXPECT_NEAR (parameter (*p, range), 0.12346f, 1.0e-6f);
    EXPECT_EQ (p->filterTypeParam->getIndex(), 4);
    EXPECT_TRUE (p->linkOnParam->get());
    EXPECT_FALSE (p->isPresetModified (file.get()));

    auto other = BoundedXml::parse (saved.toString().replace ("com.velmor.sonovraqt2914", "com.other.product"));
    const auto beforeOther = stateOf (*p);
    EXPECT_EQ (p->loadPatchXml (other.get(), true), 2);
    EXPECT_EQ (stateOf (*p), beforeOther);
    EXPECT_EQ (p->loadPatchXml (nullptr, true), 0);
    EXPECT_EQ (p->loadPatchXml (nullptr, false), 0);

    auto newer = BoundedXml::parse (saved.toString().replace ("presetVersion=\"1.0\"", "presetVersion=\"1.5\""));
    p->setParameterNotifyingHost (range, 0.9f);
    EXPECT_EQ (p->loadPatchXml (newer.get(), true), 4);
    EXPECT_NEAR (parameter (*p, range), 0.12346f, 1.0e-6f);
}

// Files and host state written by hand or by a later version: attributes in another order, more of
// them, values in forms of their own. Preset files go through real files, states through the host's
// calls. Whatever reads as meant is applied; a value that cannot be read refuses the file, which
// then changes nothing.
TEST (StatePrograms, FilesWrittenElsewhereTable)
{
    // program 3 on channel B with the pedal at 0.7, named, and the pedal learned to CC 11 on channel 2
    auto source = makePrepared();
    source->setCurrentProgram (3);
    source->switchChannel (1);
    source->setParameterNotifyingHost (pedalPos, 0.7f);
    source->setPresetPath ("Funk/Quack.vqtp");
    source->setMidiMapping (1, PatchXml::validatedMapping (false, 2, 11));
    const auto presetText = source->createPatchXml (true).toString();
    const auto fullText = source->createPatchXml (false).toString (juce::XmlElement::TextFormat().singleLine());
    const auto programText = source->createCurrentProgramXml().toString (juce::XmlElement::TextFormat().singleLine());

    const juce::TemporaryFile scratch;
    const auto folder = scratch.getFile();
    ASSERT_TRUE (folder.createDirectory().wasOk());

    enum class Kind { presetFile, fullState, programState };
    struct Case { const char* name; Kind kind; juce::String text; juce::String changed; int status; };
    const auto edit = [] (const juce::String& text, const char* from, const char* to) { return text.replace (from, to); };
    const auto pedal = "<Value property=\"Sqt4_000100\" type=\"number\">0.70000</Value>";
    const Case cases[] = {
        { "preset as saved", Kind::presetFile, presetText, presetText, 1 },
        { "preset with an attribute before the product", Kind::presetFile, presetText,
          edit (presetText, "<Properties deviceProductID", "<Properties author=\"me\" deviceProductID"), 1 },
        { "preset whose values name their type first", Kind::presetFile, presetText,
          edit (presetText, pedal, "<Value type=\"number\" property=\"Sqt4_000100\">0.70000</Value>"), 1 },
        { "preset whose value has one more attribute", Kind::presetFile, presetText,
          edit (presetText, pedal, "<Value unit=\"%\" property=\"Sqt4_000100\" type=\"number\" step=\"1\">0.70000</Value>"), 1 },
        { "preset with a parameter of a later version", Kind::presetFile, presetText,
          edit (presetText, "</Properties>", "<Value property=\"Sqt4_009900\" type=\"number\">0.3</Value></Properties>"), 1 },
        { "preset with a decimal comma", Kind::presetFile, presetText, edit (presetText, ">0.70000<", ">0,70000<"), 0 },
        { "preset with a pedal that is no number", Kind::presetFile, presetText, edit (presetText, ">0.70000<", ">nan<"), 0 },
        { "preset with an empty pedal", Kind::presetFile, presetText, edit (presetText, ">0.70000<", "><"), 0 },
        { "preset with a value naming no parameter", Kind::presetFile, presetText,
          edit (presetText, pedal, "<Value type=\"number\">0.70000</Value>"), 0 },

        { "state as saved", Kind::fullState, fullText, fullText, 5 },
        { "state of a later version with one more attribute before the program", Kind::fullState, fullText,
          edit (fullText, "presetVersion=\"1.0\" activePreset=\"3\"", "presetVersion=\"1.0\" layout=\"2\" activePreset=\"3\""), 5 },
        { "state whose programs and channels carry more, in another order", Kind::fullState, fullText,
          edit (edit (fullText, "<Preset preset=\"3\" activeChannel=\"1\">", "<Preset activeChannel=\"1\" preset=\"3\" colour=\"red\">"),
                "<Channel channel=\"1\" presetPath=\"Funk/Quack.vqtp\">", "<Channel presetPath=\"Funk/Quack.vqtp\" channel=\"1\" note=\"\">"), 5 },
        { "state whose MIDI assignments come in another order", Kind::fullState, fullText,
          edit (fullText, "<MidiCC property=\"Sqt4_000100\" useRPNNRPN=\"false\" midiChannel=\"2\" midiNumber=\"11\"/>",
                "<MidiCC midiNumber=\"11\" midiChannel=\"2\" useRPNNRPN=\"false\" property=\"Sqt4_000100\"/>"), 5 },
        { "state whose values name their type first", Kind::fullState, fullText,
          edit (edit (fullText, " type=\"number\"", ""), "<Value property", "<Value type=\"number\" property"), 5 },
        { "program state of a later version", Kind::programState, programText,
          edit (programText, "presetVersion=\"1.0\" activeChannel=\"1\"", "presetVersion=\"1.0\" layout=\"2\" activeChannel=\"1\""), 5 },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        ASSERT_TRUE (c.changed != c.text || juce::String (c.name).endsWith ("as saved")); // each edit found its place

        auto p = makePrepared();
        p->setCurrentProgram (5);
        const auto before = stateOf (*p);

        switch (c.kind)
        {
            case Kind::presetFile:
            {
                const auto file = folder.getChildFile ("Edited.vqtp");
                ASSERT_TRUE (file.replaceWithText (c.changed));
                auto xml = BoundedXml::parseFile (file);
                ASSERT_NE (xml, nullptr);
                EXPECT_EQ (p->loadPatchXml (xml.get(), true), c.status);
                break;
            }
            case Kind::fullState:
            {
                const auto block = blockOfText (c.changed);
                p->setStateInformation (block.getData(), (int) block.getSize());
                EXPECT_EQ (p->getCurrentProgram(), 3);
                EXPECT_EQ (p->currentProgram().activeChannel.load(), 1);
                EXPECT_EQ (p->getPresetPath(), "Funk/Quack.vqtp");
                EXPECT_EQ (p->getMidiMapping (1).midiChannel, 2);
                EXPECT_EQ (p->getMidiMapping (1).midiNumber, 11);
                break;
            }
            case Kind::programState:
            {
                const auto block = blockOfText (c.changed);
                p->setCurrentProgramStateInformation (block.getData(), (int) block.getSize());
                EXPECT_EQ (p->getCurrentProgram(), 5);
                EXPECT_EQ (p->currentProgram().activeChannel.load(), 1);
                EXPECT_EQ (p->getPresetPath(), "Funk/Quack.vqtp");
                break;
            }
        }

        if (c.status == 0)
        {
            EXPECT_EQ (stateOf (*p), before);
        }
        else
        {
            EXPECT_NEAR (parameter (*p, pedalPos), 0.7f, 1.0e-6f);
            expectParametersShowActiveChannel (*p);
        }
    }
}

// Each case is named by what it attacks. Nothing crashes; every parameter and stored value stays
// finite within 0..1; the audio stays finite; a block that is rejected changes nothing.
TEST (StatePrograms, HostileBlocksTable)
{
    auto reference = makePrepared();
    fillDistinct (*reference);
    const auto good = stateOf (*reference);
    juce::MemoryBlock programGood;
    reference->getCurrentProgramStateInformation (programGood);

    auto text = [&] (const juce::MemoryBlock& b) { return juce::String::fromUTF8 (static_cast<const char*> (b.getData()) + 8, (int) b.getSize() - 9); };
    const auto goodText = text (good);
    const auto deep = [] (int n) { std::string s; for (int i = 0; i < n; ++i) s += "<a>"; return juce::String (s); };

    juce::MemoryBlock random (100000);
    juce::Random rng (7);
    rng.fillBitsRandomly (random.getData(), random.getSize());
    juce::MemoryBlock huge (BoundedXml::maxTextBytes + 100);
    huge.fillWith ('x');
    std::memcpy (huge.getData(), good.getData(), 8);
    auto truncated = good;
    truncated.setSize (good.getSize() / 3);

    struct Case { const char* name; juce::MemoryBlock block; bool rejected; };
    const Case cases[] = {
        { "empty block", juce::MemoryBlock(), true },
        { "random bytes", random, true },
        { "wrong magic", [&] { auto b = good; static_cast<char*> (b.getData())[0] ^= 1; return b; }(), true },
        { "truncated", truncated, true },
        { "multi-megabyte", huge, true },
        { "nesting a million deep", blockOfText (deep (1000000)), true },
        { "text after an instruction, which hangs the framework's parser", blockOfText ("<velmorPatch><?x?>y</velmorPatch>"), true },
        { "entity expansion", blockOfText ("<!DOCTYPE velmorPatch [<!ENTITY e \"<Properties/>\">]><velmorPatch>&e;</velmorPatch>"), true },
        { "another root", blockOfText (goodText.replace ("velmorPatch", "otherPatch")), true },
        { "values not finite", blockOfText (goodText.replace ("0.", "nan").replace (">1<", ">1e39<")), false },
        { "values out of range", blockOfText (goodText.replace ("0.", "-4").replace (">2<", ">999<")), false },
        { "channels and programs out of range", blockOfText (goodText.replace ("activeChannel=\"1\"", "activeChannel=\"9\"").replace ("activePreset=\"7\"", "activePreset=\"40\"")), false },
        { "surplus programs", blockOfText (goodText.replace ("</Properties>", goodText.fromFirstOccurrenceOf ("<Preset ", true, false).upToLastOccurrenceOf ("</Properties>", false, false) + "</Properties>")), false },
        { "midi out of range", blockOfText (goodText.replace ("midiChannel=\"16\"", "midiChannel=\"99\"").replace ("midiNumber=\"1000\"", "midiNumber=\"-5\"")), false },
        { "paths leaving the folder", blockOfText (goodText.replace ("Funk/", "../../../../").replace ("deep/", "/etc/")), false },
    };

    for (const auto& c : cases)
    {
        SCOPED_TRACE (c.name);
        for (bool programState : { false, true })
        {
            auto p = makePrepared();
            p->setStateInformation (good.getData(), (int) good.getSize());
            const auto before = stateOf (*p);

            if (programState)
                p->setCurrentProgramStateInformation (c.block.getData(), (int) c.block.getSize());
            else
                p->setStateInformation (c.block.getData(), (int) c.block.getSize());

            if (c.rejected)
            {
                EXPECT_EQ (stateOf (*p), before);
            }
            expectUsable (*p);
            expectParametersShowActiveChannel (*p);
            for (const auto& slot : p->presets)
                for (const auto& path : slot.presetPath)
                    EXPECT_FALSE (path.get().contains ("..") || path.get().startsWith ("/") || path.get().startsWith ("~"));
        }
    }
}

TEST (StatePrograms, AutomationOutsideTheRangeCannotPoisonTheTable)
{
    Processor p;
    p.parameterValueChanged (range, 3.0f);
    EXPECT_EQ (p.getStoredValue (range), 1.0f);
    p.parameterValueChanged (range, -2.0f);
    EXPECT_EQ (p.getStoredValue (range), 0.0f);
    p.parameterValueChanged (range, 0.25f);
    p.parameterValueChanged (range, std::numeric_limits<float>::quiet_NaN());
    p.parameterValueChanged (range, std::numeric_limits<float>::infinity());
    EXPECT_EQ (p.getStoredValue (range), 0.25f);

    auto saved = reparse (p.createPatchXml (false));
    EXPECT_TRUE (saved->toString().contains (">0.25000<"));
}
