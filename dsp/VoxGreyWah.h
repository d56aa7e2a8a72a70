#pragma once

#include "dsp/WahCircuits.h"

// Filter type "VG": the shared wah engine with its circuit table.
class VoxGreyWah final : public WahEngine<VoxGreyWahCircuit>
{
public:
    VoxGreyWah() : WahEngine ("VoxGreyWah") {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoxGreyWah)
};
