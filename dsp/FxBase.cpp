/*
 * Defines both effect bases' virtual destructors out of line, with default behaviour.
 */
#include "dsp/FxBase.h"

FxModuleBase::~FxModuleBase() = default;
FxBase::~FxBase() = default;
