#include "dsp/MuBP.h"
#include "dsp/ModelCommonImpl.h"

template class ModelCommon<FxBase, EnvelopeFilterEngine<EnvelopeFilterOutput::bandPass>>;

MuBP::MuBP() : ModelCommon ("MuBP") {}
MuBP::~MuBP() = default;
