#include "processor/MidiLearnController.h"

#include <limits>

namespace
{
// packed mapping: bit 63 RPN/NRPN, bits 32..47 the channel, bits 0..31 the number
constexpr std::uint64_t rpnBit = std::uint64_t (1) << 63;

// Calls fn (channel 1..16, controller, value) for every controller message, in buffer order.
template <typename Fn>
void forEachController (const juce::MidiBuffer& midi, Fn&& fn)
{
    for (const auto meta : midi)
    {
        if (meta.numBytes < 3)
            continue;

        const auto status = meta.data[0];
        if ((status & 0xf0) != 0xb0)
            continue;

        fn ((status & 0x0f) + 1, meta.data[1] & 0x7f, meta.data[2] & 0x7f);
    }
}
} // namespace

MidiLearnController::MidiLearnController()
{
    for (auto& m : mappings)
        m.store (pack (MidiMapping {}), std::memory_order_relaxed);
}

std::uint64_t MidiLearnController::pack (const MidiMapping& m) noexcept
{
    // a channel beyond 16 bits can never match a message: keep it unassigned rather than wrap it
    const int channel = (m.midiChannel < std::numeric_limits<std::int16_t>::min()
                         || m.midiChannel > std::numeric_limits<std::int16_t>::max())
                            ? MidiMapping::noChannel
                            : m.midiChannel;

    return (m.useRPNNRPN ? rpnBit : 0)
         | (std::uint64_t ((std::uint16_t) (std::int16_t) channel) << 32)
         | std::uint64_t ((std::uint32_t) m.midiNumber);
}

MidiMapping MidiLearnController::unpack (std::uint64_t bits) noexcept
{
    MidiMapping m;
    m.useRPNNRPN = (bits & rpnBit) != 0;
    m.midiChannel = (std::int16_t) (std::uint16_t) (bits >> 32);
    m.midiNumber = (std::int32_t) (std::uint32_t) bits;
    return m;
}

MidiMapping MidiLearnController::getMapping (int slot) const noexcept
{
    if (slot < 0 || slot >= numSlots)
        return {};
    return unpack (mappings[slot].load (std::memory_order_acquire));
}

void MidiLearnController::setMapping (int slot, const MidiMapping& mapping) noexcept
{
    if (slot >= 0 && slot < numSlots)
        mappings[slot].store (pack (mapping), std::memory_order_release);
}

void MidiLearnController::requestLearn (int slot) noexcept
{
    // a slot that names no learn slot still runs the window and learns nothing; a negative one must
    // not be clamped onto slot 0 (the footswitch)
    pendingRequest.store (slot >= 0 && slot <= noSlot ? slot : noSlot, std::memory_order_release);
}

void MidiLearnController::requestStop() noexcept
{
    pendingRequest.store (stopRequest, std::memory_order_release);
}

bool MidiLearnController::isLearning() const noexcept
{
    const int request = pendingRequest.load (std::memory_order_acquire);
    if (request == stopRequest)
        return false;
    return request >= 0 || learnActive.load (std::memory_order_relaxed);
}

int MidiLearnController::getLearnSlot() const noexcept
{
    const int request = pendingRequest.load (std::memory_order_acquire);
    if (request == stopRequest)
        return noSlot;
    return request >= 0 ? request : learnSlot.load (std::memory_order_relaxed);
}

void MidiLearnController::setLearnWindow (int samples) noexcept
{
    // a preparation ends learning, also one that was asked for and has not started yet
    pendingRequest.store (noRequest, std::memory_order_release);
    learnActive.store (false, std::memory_order_relaxed);
    learnWindow.store (samples, std::memory_order_relaxed);
    learnCounter.store (samples, std::memory_order_relaxed);
}

void MidiLearnController::takeRequest() noexcept
{
    // Almost every block finds no request: a plain load sees that without the locked exchange. A
    // request stored after the load waits for the next block, as one stored after the exchange would.
    if (pendingRequest.load (std::memory_order_relaxed) == noRequest)
        return;

    const int request = pendingRequest.exchange (noRequest, std::memory_order_acq_rel);

    if (request == stopRequest)
    {
        learnCounter.store (learnWindow.load (std::memory_order_relaxed), std::memory_order_relaxed);
        learnActive.store (false, std::memory_order_relaxed);
        learnSlot.store (noSlot, std::memory_order_relaxed);
    }
    else if (request >= 0)
    {
        learnSlot.store (request, std::memory_order_relaxed);
        learnActive.store (true, std::memory_order_relaxed);
        learnCounter.store (0, std::memory_order_relaxed);
    }
}

void MidiLearnController::process (const juce::MidiBuffer& midi, int numSamples, Target& target) noexcept
{
    takeRequest();

    if (learnCounter.load (std::memory_order_relaxed) < learnWindow.load (std::memory_order_relaxed))
        learn (midi, numSamples);
    else if (! midi.isEmpty()) // control acts on messages alone
        control (midi, target);
}

void MidiLearnController::learn (const juce::MidiBuffer& midi, int numSamples) noexcept
{
    const int slot = learnSlot.load (std::memory_order_relaxed);
    const bool slotExists = slot >= 0 && slot < numSlots;
    const int window = learnWindow.load (std::memory_order_relaxed);

    MidiMapping mapping = getMapping (slot);
    bool learned = false;

    forEachController (midi, [&] (int channel, int number, int value)
    {
        juce::MidiRPNMessage rpn;
        if (learnRpnDetector.parseControllerMessage (channel, number, value, rpn) && slotExists)
        {
            mapping = { true, rpn.channel, rpn.parameterNumber };
            learned = true;
        }
    });

    if (slotExists && ! mapping.useRPNNRPN)
    {
        // the last controller of the block wins
        forEachController (midi, [&] (int channel, int number, int)
        {
            mapping = { false, channel, number };
            learned = true;
        });
    }

    if (learned)
        setMapping (slot, mapping);

    const auto counter = learned ? (std::int64_t) window
                                 : (std::int64_t) learnCounter.load (std::memory_order_relaxed) + juce::jmax (0, numSamples);

    if (counter >= window)
    {
        learnCounter.store (window, std::memory_order_relaxed);
        learnActive.store (false, std::memory_order_relaxed);
        learnSlot.store (noSlot, std::memory_order_relaxed);
    }
    else
    {
        learnCounter.store ((int) counter, std::memory_order_relaxed);
    }
}

void MidiLearnController::control (const juce::MidiBuffer& midi, Target& target) noexcept
{
    MidiMapping current[numSlots];
    for (int i = 0; i < numSlots; ++i)
        current[i] = getMapping (i);

    forEachController (midi, [&] (int channel, int number, int value)
    {
        const auto entry = controlDataEntry.feed (channel, number, value);

        for (int i = 0; i < numSlots; ++i)
        {
            const auto& m = current[i];

            if (m.useRPNNRPN)
            {
                if (entry && entry->channel == m.midiChannel && entry->parameterNumber == m.midiNumber)
                    target.applyMidiControl (i, entry->value, entry->maxValue);
            }
            else if (number == m.midiNumber && channel == m.midiChannel)
            {
                target.applyMidiControl (i, value, 127);
            }
        }
    });
}
