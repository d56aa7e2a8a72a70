#pragma once

#include "dsp/EnvelopeFilterEngine.h"
#include "dsp/FxBase.h"

// Filter type "MuBP": the band-pass output of the envelope-filter circuit.
class MuBP final : public ModelCommon<FxBase, EnvelopeFilterEngine<EnvelopeFilterOutput::bandPass>>
{
public:
    MuBP() : ModelCommon ("MuBP") {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuBP)
};
