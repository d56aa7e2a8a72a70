#pragma once

#include "dsp/ModuleModel.h"
#include "dsp/WahCircuits.h"

// Filter type "CB": the common model base with the wah engine and its circuit table.
class CryBabyWah535Q final : public ModelCommon<ModuleModel, WahEngine<CryBabyWahCircuit>>
{
public:
    CryBabyWah535Q() : ModelCommon ("CryBabyWah535Q") {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CryBabyWah535Q)
};
