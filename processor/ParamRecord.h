#pragma once

#include <juce_core/juce_core.h>

// What the program table, the patch XML and the editor need to know about one host parameter.
struct ParamRecord
{
    int parameterIndex = 0;
    juce::String paramID;
    int maxValue = 0;        // 0 for a switch, choices - 1 for the choice, 1 for a float
    bool isDiscrete = false; // true only for the choice parameter
    float initialValue = 0.0f;

    // The value the programs start from, in the 0..1 form the parameters use.
    float normalisedInitialValue() const noexcept
    {
        if (maxValue == 0)
            return initialValue;
        if (maxValue < 0)
            return 0.0f;
        if (isDiscrete)
            return initialValue / ((float) maxValue + 0.000001f);
        return initialValue / (float) maxValue;
    }
};

struct MidiLearnSlot
{
    int slotIndex = 0;
    juce::String paramID;
};
