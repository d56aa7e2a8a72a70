#pragma once

#include "dsp/ExponentialCurve.h"
#include <algorithm>

// The exponential pot law that turns the follower output into a potentiometer position.
struct SweepTaper : ExponentialCurve
{
    // 1 - (base^f - 1) / divisor, unclamped; f is 1 - x, where x is the follower output (or 1 minus
    // it when the sweep runs downwards).
    float curve (float f) const noexcept { return 1.0f - (*this) (f); }

    float pot (double followerOutput, bool sweepDown) const noexcept
    {
        const float t = 1.0f - (float) followerOutput;
        const float f = sweepDown ? 1.0f - t : t;
        return std::min (1.0f, std::max (0.0f, curve (f)));
    }
};

namespace SweepTapers
{
    inline constexpr SweepTaper wah { ExponentialCurves::base16 };
    inline constexpr SweepTaper envelopeFilter { ExponentialCurves::base5445 };
}
