#include "dsp/ModuleBase.h"

ModuleBase::~ModuleBase() = default;
