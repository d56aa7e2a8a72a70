#include "dsp/OnePole.h"

#include <cmath>

OnePole::OnePole()
{
    OnePole::clearState();
    OnePole::resetCoefficients();
}

OnePole::~OnePole() = default;

void OnePole::clearState()
{
    y[0] = 0.0;
    y[1] = 0.0;
}

void OnePole::resetCoefficients()
{
    b0 = 0.0;
    a1 = 0.0;
}

void OnePole::updateCoefficients()
{
    const double e = std::exp ((double) cutoffHz * -6.283185307179586 / (double) sampleRate);
    a1 = -e;
    b0 = 1.0 - e;
}

void OnePole::processStereo (double* left, double* right)
{
    *left = step (0, *left);
    *right = step (1, *right);
}

void OnePole::processMono (double* sample)
{
    *sample = step (0, *sample);
}
