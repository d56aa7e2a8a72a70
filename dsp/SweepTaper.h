#pragma once

#include "dsp/ExponentialCurve.h"
#include <algorithm>

// The exponential pot law that turns the follower output into a potentiometer position.
struct SweepTaper : ExponentialCurve
{
    // 1 - (base^f - 1) / divisor, unclamped; f is 1 - x, where x is the follower output (or 1 minus
    // it when the sweep runs downwards).
    float curve (float f) const noexcept { return 1.0f - (*this) (f); }

    // The pot from the follower output as narrowed to float, in three steps: the exponent f, the
    // power base^f, and the clamped curve. Callers with many pots at once run each step over all
    // of them, so that the powf calls follow one another closely.
    float pot (float followerOutput, bool sweepDown) const noexcept
    {
        return fromPower (std::pow (base, exponent (followerOutput, sweepDown)));
    }

    static float exponent (float followerOutput, bool sweepDown) noexcept
    {
        const float t = 1.0f - followerOutput;
        return sweepDown ? 1.0f - t : t;
    }

    // The exponent while the direction glides from one law to the other (DirectionGlide): the
    // weight 0 is the upward law and 1 the downward one, each exactly as above; in between, the
    // exponent moves in a straight line from one to the other.
    //
    // In between, an output beyond the ends of the sweep counts as the end it passed: there both
    // laws hold the pot at an end stop anyway. Mirrored as it is, an output y would carry the
    // exponent across |2y - 1| in the glide's time, and the pot, which moves only while the
    // exponent is within 0..1, would cross the sweep in a fraction of it, far faster than the pedal
    // can move it (y reaches 6 with the envelope at full). The wah circuits answer so fast a fall
    // with a swell well above their resonance.
    static float exponent (float followerOutput, float downWeight) noexcept
    {
        if (downWeight == 0.0f || downWeight == 1.0f)
            return exponent (followerOutput, downWeight == 1.0f);
        const float t = 1.0f - std::min (1.0f, std::max (0.0f, followerOutput));
        return t + downWeight * (1.0f - 2.0f * t);
    }

    float fromPower (float power) const noexcept { return std::min (1.0f, std::max (0.0f, 1.0f - (power - 1.0f) / divisor)); }
};

namespace SweepTapers
{
    inline constexpr SweepTaper wah { ExponentialCurves::base16 };
    inline constexpr SweepTaper envelopeFilter { ExponentialCurves::base5445 };
}
