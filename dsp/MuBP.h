#pragma once

#include "dsp/EnvelopeFilterEngine.h"
#include "dsp/FxBase.h"

extern template class ModelCommon<FxBase, EnvelopeFilterEngine<EnvelopeFilterOutput::bandPass>>; // compiled once, in MuBP.cpp

// Filter type "MuBP": the band-pass output of the envelope-filter circuit.
class MuBP final : public ModelCommon<FxBase, EnvelopeFilterEngine<EnvelopeFilterOutput::bandPass>>
{
public:
    MuBP();
    ~MuBP() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuBP)
};
