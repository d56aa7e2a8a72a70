#pragma once

#include "dsp/ModuleModel.h"
#include "dsp/WahCircuits.h"

extern template class ModelCommon<ModuleModel, WahEngine<VertexAxisWahCircuit>>; // compiled once, in VertexAxisWah.cpp

// Filter type "AX": the common model base with the wah engine and its circuit table.
class VertexAxisWah final : public ModelCommon<ModuleModel, WahEngine<VertexAxisWahCircuit>>
{
public:
    VertexAxisWah();
    ~VertexAxisWah() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VertexAxisWah)
};
