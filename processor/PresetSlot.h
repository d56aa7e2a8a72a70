#pragma once

#include <juce_core/juce_core.h>

// One program: two complete settings (channels A and B) and the preset file each came from.
struct PresetSlot
{
    static constexpr int numChannels = 2;
    static constexpr int numValues = 11;

    int activeChannel = 0; // 0 = A, 1 = B
    juce::String presetPath[numChannels];
    float channelValues[numChannels][numValues] {};
};
