#include "dsp/MuLP.h"
#include "dsp/ModelCommonImpl.h"

template class ModelCommon<FxBase, EnvelopeFilterEngine<EnvelopeFilterOutput::lowPass>>;

MuLP::MuLP() : ModelCommon ("MuLP") {}
MuLP::~MuLP() = default;
