#pragma once

#include "dsp/EnvelopeFilterEngine.h"
#include "dsp/FxBase.h"

extern template class ModelCommon<FxBase, EnvelopeFilterEngine<EnvelopeFilterOutput::lowPass>>; // compiled once, in MuLP.cpp

// Filter type "MuLP": the low-pass output of the envelope-filter circuit.
class MuLP final : public ModelCommon<FxBase, EnvelopeFilterEngine<EnvelopeFilterOutput::lowPass>>
{
public:
    MuLP();
    ~MuLP() override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuLP)
};
