#pragma once

#include "dsp/EnvelopeFilterEngine.h"

// Filter type "MuLP": the low-pass output of the envelope-filter circuit.
class MuLP final : public EnvelopeFilterEngine<EnvelopeFilterOutput::lowPass>
{
public:
    MuLP() : EnvelopeFilterEngine ("MuLP") {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuLP)
};
