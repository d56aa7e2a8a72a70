#include "dsp/VoxGreyWah.h"
#include "dsp/ModelCommonImpl.h"

template class ModelCommon<ModuleModel, WahEngine<VoxGreyWahCircuit>>;

VoxGreyWah::VoxGreyWah() : ModelCommon ("VoxGreyWah") {}
VoxGreyWah::~VoxGreyWah() = default;
