#pragma once

#include <cmath>

// (base^x - 1) / (base - 1): 0 at 0, 1 at 1, bending harder the larger the base. The models
// evaluate it in single precision, the knob texts in double; both take their constants from the
// one pair of numbers here. The divisor is its own constant, not base - 1 computed at run time.
struct ExponentialCurve
{
    constexpr ExponentialCurve (double curveBase, double curveDivisor) noexcept
        : base ((float) curveBase), divisor ((float) curveDivisor), wideBase (curveBase), wideDivisor (curveDivisor)
    {
    }

    float operator() (float x) const noexcept { return (std::pow (base, x) - 1.0f) / divisor; }
    double operator() (double x) const noexcept { return (std::pow (wideBase, x) - 1.0) / wideDivisor; }

    float base, divisor;
    double wideBase, wideDivisor;
};

namespace ExponentialCurves
{
    // Sweep taper of the wah pots and the Q controls: (16^x - 1) / 15.
    inline constexpr ExponentialCurve base16 { 16.0, 15.0 };
    // Sweep taper of the envelope filters and every output level: (5.445^x - 1) / 4.445.
    inline constexpr ExponentialCurve base5445 { 5.445, 4.445 };

    // The single-precision constants are the nearest floats to the decimal numbers (no double
    // rounding on the way), and 4.445 is exactly 5.445 - 1 in single precision.
    static_assert (base5445.base == 5.445f && base5445.divisor == 4.445f && base5445.divisor == 5.445f - 1.0f);
    static_assert (base16.base == 16.0f && base16.divisor == 15.0f);
}
