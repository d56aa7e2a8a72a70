#pragma once

#include "dsp/EnvelopeFilterEngine.h"

// Filter type "MuHP": the high-pass output of the envelope-filter circuit.
class MuHP final : public EnvelopeFilterEngine<EnvelopeFilterOutput::highPass>
{
public:
    MuHP() : EnvelopeFilterEngine ("MuHP") {}

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (MuHP)
};
