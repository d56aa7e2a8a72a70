#pragma once

#include "dsp/WahCircuits.h"

// Filter type "AX": the shared wah engine with its circuit table.
class VertexAxisWah final : public WahEngine<VertexAxisWahCircuit>
{
public:
    VertexAxisWah() : WahEngine ("VertexAxisWah") {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VertexAxisWah)
};
