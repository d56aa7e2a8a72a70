#pragma once

#include "dsp/WahCircuits.h"

// Filter type "CB": the shared wah engine with its circuit table.
class CryBabyWah535Q final : public WahEngine<CryBabyWahCircuit>
{
public:
    CryBabyWah535Q() : WahEngine ("CryBabyWah535Q") {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CryBabyWah535Q)
};
