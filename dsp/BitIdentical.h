#pragma once

#include <cstdint>
#include <cstring>

// Equality of the bits, not of the values: +0 and -0 differ, a NaN equals its own copy. Two inputs
// with the same bits give the same result through any arithmetic, which == does not promise.
namespace BitIdentical
{
    inline bool same (float a, float b) noexcept
    {
        std::uint32_t x, y;
        std::memcpy (&x, &a, sizeof x);
        std::memcpy (&y, &b, sizeof y);
        return x == y;
    }
}
