#include "dsp/MuHP.h"
#include "dsp/ModelCommonImpl.h"

template class ModelCommon<FxBase, EnvelopeFilterEngine<EnvelopeFilterOutput::highPass>>;

MuHP::MuHP() : ModelCommon ("MuHP") {}
MuHP::~MuHP() = default;
