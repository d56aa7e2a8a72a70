#pragma once

#include "dsp/EnvelopeFilterEngine.h"
#include "dsp/FxBase.h"

extern template class ModelCommon<FxBase, EnvelopeFilterEngine<EnvelopeFilterOutput::highPass>>; // compiled once, in MuHP.cpp

// Filter type "MuHP": the high-pass output of the envelope-filter circuit.
class MuHP final : public ModelCommon<FxBase, EnvelopeFilterEngine<EnvelopeFilterOutput::highPass>>
{
public:
    MuHP();
    ~MuHP() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuHP)
};
