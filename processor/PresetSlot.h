#pragma once

#include <atomic>

#include "processor/ParameterTable.h"
#include "processor/PresetPath.h"

// One program: two complete settings (channels A and B) and the preset file each came from.
// The values and the active channel are atomics because the parameter listener writes them on
// whichever thread changed a parameter (the audio thread for automation and MIDI) while other
// threads read them for presets and host state; the paths guard themselves (PresetPath).
struct PresetSlot
{
    static constexpr int numChannels = 2;
    static constexpr int numValues = ParameterTable::count;

    std::atomic<int> activeChannel { 0 }; // 0 = A, 1 = B
    PresetPath presetPath[numChannels];
    std::atomic<float> channelValues[numChannels][numValues] {};

    // The active channel as an index into the channels, whatever the atomic was given.
    int activeChannelIndex() const noexcept
    {
        return juce::jlimit (0, numChannels - 1, activeChannel.load());
    }

    PresetSlot() = default;
    PresetSlot (const PresetSlot& other) { *this = other; }

    PresetSlot& operator= (const PresetSlot& other)
    {
        activeChannel.store (other.activeChannel.load (std::memory_order_relaxed), std::memory_order_relaxed);
        for (int c = 0; c < numChannels; ++c)
        {
            presetPath[c] = other.presetPath[c];
            for (int k = 0; k < numValues; ++k)
                channelValues[c][k].store (other.channelValues[c][k].load (std::memory_order_relaxed),
                                           std::memory_order_relaxed);
        }
        return *this;
    }
};
