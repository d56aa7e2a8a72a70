#pragma once

#include <atomic>
#include <cstdint>
#include <juce_audio_basics/juce_audio_basics.h>

#include "processor/MidiMapping.h"
#include "processor/ParameterTable.h"
#include "processor/RpnDataEntry.h"

// MIDI learn and MIDI control for the two learnable parameters (slot 0 the footswitch, slot 1 the
// expression pedal).
//
// Threads: process() runs on the audio thread and is the only writer of the learn state. The
// message thread (editor, preset and state code) hands requests over through atomics: a learn
// request is one atomic holding the slot, so the audio thread never sees a restarted counter with
// a slot that is not yet valid; each mapping is one packed 64-bit atomic, so it is never torn.
// No lock is taken, so the audio thread never waits for the message thread.
class MidiLearnController
{
public:
    static constexpr int numSlots = ParameterTable::numLearnSlots;
    static constexpr int noSlot = 128;

    // Receives the values that MIDI control applies; called on the audio thread inside process().
    struct Target
    {
        virtual ~Target() = default;
        // value is 0..maxValue, maxValue 127 for a controller or 7-bit RPN/NRPN value, 16383 for a
        // 14-bit one (see RpnDataEntry)
        virtual void applyMidiControl (int slot, int value, int maxValue) = 0;
    };

    MidiLearnController();

    // any thread
    MidiMapping getMapping (int slot) const noexcept;
    void setMapping (int slot, const MidiMapping& mapping) noexcept;
    void requestLearn (int slot) noexcept;
    void requestStop() noexcept;
    bool isLearning() const noexcept;
    int getLearnSlot() const noexcept;
    int getLearnCounter() const noexcept { return learnCounter.load (std::memory_order_relaxed); }
    int getLearnWindow() const noexcept { return learnWindow.load (std::memory_order_relaxed); }

    // preparation only (never concurrent with process): ends any learning, window in samples
    void setLearnWindow (int samples) noexcept;

    // audio thread
    void process (const juce::MidiBuffer& midi, int numSamples, Target& target) noexcept;

private:
    static std::uint64_t pack (const MidiMapping& m) noexcept;
    static MidiMapping unpack (std::uint64_t bits) noexcept;

    void takeRequest() noexcept;
    void learn (const juce::MidiBuffer& midi, int numSamples) noexcept;
    void control (const juce::MidiBuffer& midi, Target& target) noexcept;

    // request values other than a slot (a slot is 0..noSlot)
    static constexpr int noRequest = -2;
    static constexpr int stopRequest = -1;

    std::atomic<std::uint64_t> mappings[numSlots];
    std::atomic<int> pendingRequest { noRequest };

    // written by the audio thread (and by preparation), read anywhere
    std::atomic<int> learnSlot { noSlot };
    std::atomic<int> learnCounter { 576000 };
    std::atomic<int> learnWindow { 132300 };
    std::atomic<bool> learnActive { false };

    // audio thread only: one parser for learning and one for control, so that a sequence
    // half-seen in one mode is never completed by the other (control also follows the data
    // entry LSB that comes after the MSB, which the framework's detector ignores)
    juce::MidiRPNDetector learnRpnDetector;
    RpnDataEntry controlDataEntry;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MidiLearnController)
};
