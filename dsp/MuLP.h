#pragma once

#include "dsp/EnvelopeFilterEngine.h"
#include "dsp/FxBase.h"

// Filter type "MuLP": the low-pass output of the envelope-filter circuit.
class MuLP final : public ModelCommon<FxBase, EnvelopeFilterEngine<EnvelopeFilterOutput::lowPass>>
{
public:
    MuLP() : ModelCommon ("MuLP") {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuLP)
};
