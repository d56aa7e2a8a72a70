/*
 * Defines the root class's virtual destructor out of line, with default behaviour.
 */
#include "dsp/DspBase.h"

DspBase::~DspBase() = default;
