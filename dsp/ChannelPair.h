#pragma once

#include <cmath>
#include <cstring>

// Two channels' values held side by side and worked on together, one lane each (two-lane SSE2 on
// x86-64, which every 64-bit x86 processor has, so nothing is dispatched at run time). Each
// operation is the IEEE operation of the scalar type, lane by lane (add, subtract, multiply,
// divide, conversion from float), so a lane gives bit for bit what the same expression gives on a
// plain double or float. With fused multiply-adds off, as everywhere in the models, nothing is
// contracted or reordered. These are GCC's and Clang's vector extensions, which every build of
// the plug-in uses (the Windows build is MinGW's GCC).
namespace ChannelPair
{
    using Floats = float __attribute__ ((vector_size (2 * sizeof (float))));
    using Doubles = double __attribute__ ((vector_size (2 * sizeof (double))));
    // What comparing two Doubles gives: all bits set in a lane where it holds, none elsewhere.
    using Mask = long long __attribute__ ((vector_size (2 * sizeof (long long))));

    inline double widen (float x) noexcept { return (double) x; }
    inline Doubles widen (Floats x) noexcept { return __builtin_convertvector (x, Doubles); }
    inline float narrow (double x) noexcept { return (float) x; }
    inline Floats narrow (Doubles x) noexcept { return __builtin_convertvector (x, Floats); }

    inline double abs (double x) noexcept { return std::abs (x); }
    inline Doubles abs (Doubles x) noexcept { return (Doubles) ((Mask) x & 0x7fffffffffffffffLL); }

    // A value of one channel (float, double) or of both (Floats, Doubles), read from or written to
    // the channels' adjacent places in memory.
    template <typename T, typename Scalar>
    inline T load (const Scalar* p) noexcept
    {
        T v;
        std::memcpy (&v, p, sizeof v);
        return v;
    }

    template <typename T, typename Scalar>
    inline void store (Scalar* p, T v) noexcept
    {
        std::memcpy (p, &v, sizeof v);
    }

    // Whether a comparison held in both lanes, and in either.
    inline bool both (Mask m) noexcept
    {
#if defined(__SSE2__)
        return __builtin_ia32_movmskpd ((Doubles) m) == 3;
#else
        return m[0] != 0 && m[1] != 0;
#endif
    }

    // |x| at least the limit, lane by lane (a NaN is not).
    inline Mask atLeast (Doubles x, double limit) noexcept
    {
        const Mask magnitudeBits = (Mask) x & 0x7fffffffffffffffLL;
        return (Doubles) magnitudeBits >= limit;
    }

    // The double type that a float or a pair of floats widens to.
    template <typename Narrow>
    using Wide = decltype (widen (Narrow {}));

    // The same value in every lane.
    template <typename Real>
    inline Real all (double x) noexcept
    {
        if constexpr (sizeof (Real) == sizeof (double))
            return x;
        else
            return Real { x, x };
    }
}
