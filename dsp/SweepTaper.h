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
    static float exponent (float followerOutput, float downWeight) noexcept
    {
        const float t = 1.0f - followerOutput;
        if (downWeight == 0.0f)
            return t;
        if (downWeight == 1.0f)
            return 1.0f - t;
        return t + downWeight * (1.0f - 2.0f * t);
    }

    float fromPower (float power) const noexcept { return std::min (1.0f, std::max (0.0f, 1.0f - (power - 1.0f) / divisor)); }
};

namespace SweepTapers
{
    inline constexpr SweepTaper wah { ExponentialCurves::base16 };
    inline constexpr SweepTaper envelopeFilter { ExponentialCurves::base5445 };
}
