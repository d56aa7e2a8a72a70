#pragma once

#include "dsp/ModuleModel.h"
#include "dsp/WahCircuits.h"

extern template class ModelCommon<ModuleModel, WahEngine<VoxGreyWahCircuit>>; // compiled once, in VoxGreyWah.cpp

// Filter type "VG": the common model base with the wah engine and its circuit table.
class VoxGreyWah final : public ModelCommon<ModuleModel, WahEngine<VoxGreyWahCircuit>>
{
public:
    VoxGreyWah();
    ~VoxGreyWah() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoxGreyWah)
};
