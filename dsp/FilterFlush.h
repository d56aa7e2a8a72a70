#pragma once

#include "dsp/ChannelPair.h"
#include <array>
#include <cmath>
#include <cstddef>

// What every filter output of the models passes through before it is stored and played, for one
// channel (double) or two side by side (ChannelPair::Doubles, lane by lane the same result).
namespace FilterFlush
{
    // Subtracting and adding 1e-20 turns results below about 1e-36 into exactly 0, so a decaying
    // history never reaches the slow subnormal range.
    //
    // From 2^-12 up, half the spacing of doubles around y exceeds 1e-20, so both steps round back to
    // y exactly: only smaller values need the arithmetic. Skipping it there takes two additions off
    // the chain from one output to the next, and changes no result.
    constexpr double exactFrom = 0x1p-12;

    inline double flush (double y) noexcept
    {
        if (__builtin_expect (std::abs (y) >= exactFrom, 1))
            return y;
        return (y - 1.0e-20) + 1.0e-20;
    }

    // A pair is flushed as a whole when either lane needs it: in the other lane the arithmetic
    // gives back its value exactly, as above.
    inline ChannelPair::Doubles flush (ChannelPair::Doubles y) noexcept
    {
        if (__builtin_expect (ChannelPair::both (ChannelPair::atLeast (y, exactFrom)), 1))
            return y;
        return (y - 1.0e-20) + 1.0e-20;
    }

    // The rounding of that same step can keep a resonance ringing for ever at up to about 3e-29
    // (a zero-input limit cycle, worst at high sample rates and high Q). When a filter's whole
    // history, new input and output included, has fallen below this level (some 480 dB below full
    // scale, far above such cycles) it is cleared at once, so that silence in gives exactly 0 out.
    // Clearing all of it, not only the output, matters: the direct form would turn an output
    // zeroed alone into a new transient.
    constexpr double silence = 1.0e-24;

    // Call after the history has moved on; returns the output to use.
    template <size_t N>
    inline double settle (double y, std::array<double, N>& history) noexcept
    {
        for (double h : history)
            if (std::abs (h) >= silence)
                return y;
        history.fill (0.0);
        return 0.0;
    }

    // The same for each lane of a pair. As above, a value that is not at least the level (a NaN
    // too) counts as quiet.
    template <size_t N>
    inline ChannelPair::Doubles settle (ChannelPair::Doubles y, std::array<ChannelPair::Doubles, N>& history) noexcept
    {
        using Mask = ChannelPair::Mask;
        Mask loud {};
        for (const auto& h : history)
        {
            loud |= ChannelPair::atLeast (h, silence);
            if (__builtin_expect (ChannelPair::both (loud), 1))
                return y;
        }
        for (auto& h : history)
            h = (ChannelPair::Doubles) ((Mask) h & loud);
        return (ChannelPair::Doubles) ((Mask) y & loud);
    }
}
