// What other threads do to the processor while the audio thread runs it, as one table of actions.
// Each action belongs to a lane, a thread of its own: the host loads programs and state on a thread
// of its own, and a second host thread restores other states at the same time, while the editor
// loads presets, switches A/B and copies channels on the message thread; readers, the editor's
// small writes and host automation may come from any thread at any time.
//
// Every action takes at least minTurns turns, and a lane takes its next turn only after the audio
// thread has started another block, so every action provably alternates with the audio however the
// machine schedules the threads; the audio runs until every action has had its turns. Run under
// ThreadSanitizer, any data race fails the test; without it, the test still checks that nothing
// breaks and that the processor ends up usable.
#include "tests/processor/ProcessorTestSupport.h"

#include <atomic>
#include <chrono>
#include <thread>

using namespace ProcessorTest;
using Processor = SonovraQT2914AudioProcessor;

namespace
{
constexpr int minTurns = 12;

enum class Lane { hostLoads, secondHostLoads, editorLoads, editor, hostReads, automation };

struct Action
{
    const char* name;
    Lane lane;
    std::function<void (Processor&, int turn)> run;
};

// A state with every program and channel its own, saved from another instance; a second one
// differs from it everywhere.
struct SavedStates
{
    juce::MemoryBlock full, program, otherFull, otherProgram;
    std::unique_ptr<juce::XmlElement> presetFile;

    SavedStates()
    {
        for (int version = 0; version < 2; ++version)
        {
            auto source = makePrepared (48000.0, 256);
            for (int prog = 0; prog < 12; ++prog)
            {
                source->setCurrentProgram (prog);
                source->setParameterNotifyingHost (range, (float) (prog + version) / 13.0f);
                source->setPresetPath ("Folder " + juce::String (version) + "/Preset " + juce::String (prog) + ".vqtp");
            }
            source->getStateInformation (version == 0 ? full : otherFull);
            source->getCurrentProgramStateInformation (version == 0 ? program : otherProgram);
            if (version == 0)
                presetFile = std::make_unique<juce::XmlElement> (source->createPatchXml (true));
        }
    }
};

void runAudio (Processor& p, std::atomic<long>& blocksStarted, const std::atomic<bool>& stop)
{
    juce::AudioBuffer<float> buffer (2, 256);
    juce::MidiBuffer midi;
    for (long b = 0; ! stop.load(); ++b)
    {
        blocksStarted.store (b + 1);
        for (int i = 0; i < 256; ++i)
            buffer.setSample (0, i, 0.3f * std::sin ((float) (b * 256 + i) * 0.05f));
        buffer.copyFrom (1, 0, buffer, 0, 0, 256);

        // a learned footswitch and pedal, and an NRPN pedal that nothing learned
        midi.clear();
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 64, (b / 7) % 2 == 0 ? 127 : 0), 0);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 11, (int) (b % 128)), 10);
        midi.addEvent (juce::MidiMessage::controllerEvent (2, 99, 0), 20);
        midi.addEvent (juce::MidiMessage::controllerEvent (2, 98, 7), 21);
        midi.addEvent (juce::MidiMessage::controllerEvent (2, 6, (int) (b % 128)), 22);
        processBlock (p, buffer, midi);
    }
}
} // namespace

TEST (ProcessorThreads, ActionsAgainstTheAudioThread)
{
    const SavedStates saved;
    juce::Random random (1);

    const Action actions[] = {
        { "program change", Lane::hostLoads, [] (Processor& p, int turn) { p.setCurrentProgram (turn % 12); } },
        { "full state written", Lane::hostLoads, [&] (Processor& p, int)
          { p.setStateInformation (saved.full.getData(), (int) saved.full.getSize()); } },
        { "program state written", Lane::hostLoads, [&] (Processor& p, int)
          { p.setCurrentProgramStateInformation (saved.program.getData(), (int) saved.program.getSize()); } },
        { "another full state written at once", Lane::secondHostLoads, [&] (Processor& p, int)
          { p.setStateInformation (saved.otherFull.getData(), (int) saved.otherFull.getSize()); } },
        { "another program state written at once", Lane::secondHostLoads, [&] (Processor& p, int)
          { p.setCurrentProgramStateInformation (saved.otherProgram.getData(), (int) saved.otherProgram.getSize()); } },

        { "preset file loaded", Lane::editorLoads, [&] (Processor& p, int)
          { (void) p.isPresetModified (saved.presetFile.get()); p.loadPatchXml (saved.presetFile.get(), true); } },
        { "A/B switched", Lane::editorLoads, [] (Processor& p, int turn) { p.switchChannel ((turn + 1) % 2); } },
        { "channel copied", Lane::editorLoads, [] (Processor& p, int turn) { p.copyChannel (turn % 2, 1 - turn % 2); } },

        { "preset path set and read", Lane::editor, [] (Processor& p, int turn)
          { p.setPresetPath ("Funk/Slow Quack " + juce::String (turn) + ".vqtp"); (void) p.getPresetPath(); } },
        { "learn requested and cleared", Lane::editor, [] (Processor& p, int turn)
          { if (turn % 4 == 3) p.clearMidiLearn(); else p.requestMidiLearn (turn % 2); (void) p.isMidiLearnActive(); } },
        { "MIDI assignments set and read", Lane::editor, [] (Processor& p, int turn)
          { p.setMidiMapping (0, { false, 1, 64 }); (void) p.getMidiMapping (turn % 2); (void) p.getMidiLearnSlot(); } },
        { "change flags polled", Lane::editor, [] (Processor& p, int)
          { (void) p.presetChanged.exchange (false); (void) p.parametersChanged.exchange (false);
            (void) p.channelChanged.exchange (false); (void) p.getStoredValue (range); } },

        { "full state read", Lane::hostReads, [] (Processor& p, int) { juce::MemoryBlock b; p.getStateInformation (b); } },
        { "program state read", Lane::hostReads, [] (Processor& p, int) { juce::MemoryBlock b; p.getCurrentProgramStateInformation (b); } },
        { "program names read", Lane::hostReads, [] (Processor& p, int)
          { for (int i = 0; i < p.getNumPrograms(); ++i) (void) p.getProgramName (i); (void) p.getCurrentProgram(); } },

        { "host automation", Lane::automation, [&random] (Processor& p, int turn)
          { p.setParameterNotifyingHost (range, random.nextFloat());
            p.setParameterNotifyingHost (filterType, typeValue (turn % 6));
            p.setParameterNotifyingHost (envAttack, random.nextFloat());
            p.setParameterNotifyingHost (q, random.nextFloat());
            p.setParameterNotifyingHost (onBypass, turn % 3 == 0 ? 0.0f : 1.0f); } },
    };
    constexpr int numActions = (int) std::size (actions);

    auto p = makePrepared (48000.0, 256);
    p->setMidiMapping (0, { false, 1, 64 });
    p->setMidiMapping (1, { false, 1, 11 });

    std::atomic<long> blocksStarted { 0 };
    std::atomic<bool> stopAudio { false };
    std::atomic<int> turns[numActions] {};
    std::atomic<int> actionsWithAllTurns { 0 };

    // a lane runs its actions in turn; between two of its turns the audio starts another block
    auto runLane = [&] (Lane lane)
    {
        long lastBlock = 0;
        for (int turn = 0; ! stopAudio.load(); ++turn)
        {
            for (int a = 0; a < numActions; ++a)
            {
                if (actions[a].lane != lane)
                    continue;

                while (blocksStarted.load() == lastBlock && ! stopAudio.load())
                    std::this_thread::yield();
                lastBlock = blocksStarted.load();

                actions[a].run (*p, turn);
                if (turns[a].fetch_add (1) + 1 == minTurns)
                    actionsWithAllTurns.fetch_add (1);
            }
        }
    };

    std::thread audio ([&] { runAudio (*p, blocksStarted, stopAudio); });
    std::vector<std::thread> lanes;
    for (auto lane : { Lane::hostLoads, Lane::secondHostLoads, Lane::editorLoads, Lane::editor, Lane::hostReads, Lane::automation })
        lanes.emplace_back (runLane, lane);

    // (a cap far beyond what a slow machine under the thread sanitizer needs; the checks below then
    // name the actions that did not get their turns)
    const auto end = std::chrono::steady_clock::now() + std::chrono::minutes (5);
    while (actionsWithAllTurns.load() < numActions && std::chrono::steady_clock::now() < end)
        std::this_thread::yield();
    stopAudio = true;

    audio.join();
    for (auto& t : lanes)
        t.join();

    for (int a = 0; a < numActions; ++a)
        EXPECT_GE (turns[a].load(), minTurns) << actions[a].name;
    EXPECT_GE (blocksStarted.load(), (long) minTurns);

    // whatever arrived in whatever order, the processor holds usable values and processes sound
    for (int k = 0; k < Processor::numParameters; ++k)
    {
        const float v = p->getParameters()[k]->getValue();
        EXPECT_TRUE (std::isfinite (v) && v >= 0.0f && v <= 1.0f) << k;
        EXPECT_TRUE (std::isfinite (p->getStoredValue (k))) << k;
    }
    auto signal = makeSignal (2, 2048);
    processInBlocks (*p, signal, 256);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < signal.getNumSamples(); ++i)
            ASSERT_TRUE (std::isfinite (signal.getSample (ch, i)));
}
