#pragma once

#include "dsp/DspBase.h"

// Base of the small building blocks (OnePole).
class ModuleBase : public DspBase
{
public:
    ModuleBase() { name = "ModuleBase"; }
    ~ModuleBase() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (ModuleBase)
};
