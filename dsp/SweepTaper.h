#pragma once

#include "dsp/ChannelPair.h"
#include "dsp/ExponentialCurve.h"

// The exponential pot law that turns the follower output into a potentiometer position.
struct SweepTaper : ExponentialCurve
{
    // 1 - (base^f - 1) / divisor, unclamped; f is 1 - x, where x is the follower output (or 1 minus
    // it when the sweep runs downwards).
    float curve (float f) const noexcept { return 1.0f - (*this) (f); }

    // The pot of one channel (float) or of two (ChannelPair::Floats, lane by lane the same), from
    // the follower output as narrowed to float.
    template <typename Narrow>
    Narrow pot (Narrow followerOutput, bool sweepDown) const noexcept
    {
        const Narrow t = 1.0f - followerOutput;
        const Narrow f = sweepDown ? 1.0f - t : t;
        return ChannelPair::clampToUnit (1.0f - (ChannelPair::pow (base, f) - 1.0f) / divisor);
    }
};

namespace SweepTapers
{
    inline constexpr SweepTaper wah { ExponentialCurves::base16 };
    inline constexpr SweepTaper envelopeFilter { ExponentialCurves::base5445 };
}
