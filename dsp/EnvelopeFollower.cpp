/*
 * Prepares the follower's 10 Hz low-pass and per-channel state, turns times into one-pole
 * coefficients, and steps one or both channels, overwriting each pedal value with the result.
 */
#include "dsp/EnvelopeFollower.h"

EnvelopeFollower::EnvelopeFollower()
{
    clearState();
}

void EnvelopeFollower::setSampleRate (float fs)
{
    sampleRate = fs;
    lowPass.setSampleRate (fs);
    lowPass.setCutoff (lowPassHz);
    lowPass.updateCoefficients();
}

void EnvelopeFollower::resetCoefficients()
{
    // Resetting clears the coefficients, so the cutoff is set and designed again.
    lowPass.resetCoefficients();
    lowPass.setCutoff (lowPassHz);
    lowPass.updateCoefficients();
}

void EnvelopeFollower::clearState()
{
    peak[0] = peak[1] = 0.0f;
    smooth[0] = smooth[1] = 0.0f;
    lowPass.clearState();
}

float EnvelopeFollower::coefficientFor (float ms) const
{
    const float t = ms > 0.5f ? ms : 0.5f;
    // Per-sample weight that covers 1 - 1/e of a step in t ms; for example 48 kHz and 10 ms give 1
    // - exp(-1/480), about 0.0021.
    return 1.0f - std::exp (-1.0f / (sampleRate * t * 0.001f));
}

void EnvelopeFollower::processSample (double x, float* pedal)
{
    *pedal = (float) step (0, x, *pedal);
}

void EnvelopeFollower::processSampleStereo (double xLeft, double xRight, float* pedalLeft, float* pedalRight)
{
    *pedalLeft = (float) step (0, xLeft, *pedalLeft);
    *pedalRight = (float) step (1, xRight, *pedalRight);
}
