#pragma once

#include "dsp/OnePole.h"

// Two 10 Hz high-pass stages in series ("input minus low-pass" of two OnePoles), in double
// precision, with one state per stereo channel. The envelope filters feed their circuit through it.
class DcBlocker
{
public:
    // The rate only: the coefficients follow in updateCoefficients.
    void setSampleRate (float fs)
    {
        first.setSampleRate (fs);
        second.setSampleRate (fs);
    }

    void clearState()
    {
        first.clearState();
        second.clearState();
    }

    // Until the next update both stages pass their input unchanged.
    void resetCoefficients()
    {
        first.resetCoefficients();
        second.resetCoefficients();
    }

    void prepare()
    {
        first.setCutoff (cutoffHz);
        second.setCutoff (cutoffHz);
    }

    void updateCoefficients()
    {
        first.updateCoefficients();
        second.updateCoefficients();
    }

    // Samples in place: of one channel (Real = double), or of both stereo channels side by side
    // (Real = ChannelPair::Doubles).
    template <typename Real>
    void process (Real* x, int numSamples) noexcept
    {
        OnePole::Run<Real> a (first, 0), b (second, 0);
        for (int i = 0; i < numSamples; ++i)
            x[i] = b.highPass (a.highPass (x[i]));
    }

private:
    static constexpr float cutoffHz = 10.0f;

    OnePole first, second;
};

