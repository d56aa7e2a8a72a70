#include "dsp/VertexAxisWah.h"
#include "dsp/ModelCommonImpl.h"

template class ModelCommon<ModuleModel, WahEngine<VertexAxisWahCircuit>>;

VertexAxisWah::VertexAxisWah() : ModelCommon ("VertexAxisWah") {}
VertexAxisWah::~VertexAxisWah() = default;
