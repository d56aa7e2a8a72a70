#pragma once

#include "dsp/ModuleModel.h"
#include "dsp/WahCircuits.h"

extern template class ModelCommon<ModuleModel, WahEngine<CryBabyWahCircuit>>; // compiled once, in CryBabyWah535Q.cpp

// Filter type "CB": the common model base with the wah engine and its circuit table.
class CryBabyWah535Q final : public ModelCommon<ModuleModel, WahEngine<CryBabyWahCircuit>>
{
public:
    CryBabyWah535Q();
    ~CryBabyWah535Q() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (CryBabyWah535Q)
};
