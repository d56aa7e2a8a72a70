#pragma once

#include "dsp/EnvelopeFilterEngine.h"

// Filter type "MuBP": the band-pass output of the envelope-filter circuit.
class MuBP final : public EnvelopeFilterEngine<EnvelopeFilterOutput::bandPass>
{
public:
    MuBP() : EnvelopeFilterEngine ("MuBP") {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuBP)
};
