/*
 * Compiles the common model with the wah engine once, here, and gives the model its name.
 */
#include "dsp/CryBabyWah535Q.h"
#include "dsp/ModelCommonImpl.h"

template class ModelCommon<ModuleModel, WahEngine<CryBabyWahCircuit>>;

CryBabyWah535Q::CryBabyWah535Q() : ModelCommon ("CryBabyWah535Q") {}
CryBabyWah535Q::~CryBabyWah535Q() = default;
