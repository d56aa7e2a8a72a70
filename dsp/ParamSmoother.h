#pragma once

#include <cmath>

// One-pole glide with a 100 Hz corner that every model runs on four of its parameters per frame.
struct ParamSmoother
{
    float coef = 0.0f;
    float value = 1.0e-20f;
    float scale = 1.0f;

    // Single precision throughout; 0.0100000007f is one float step above 0.01.
    void setSampleRate (float fs) noexcept { coef = std::exp (-6.2831855f / (fs * 0.0100000007f)); }

    // The offset keeps a value gliding towards 0 out of the subnormal range.
    void snap (float target) noexcept { value = target * scale + 1.0e-20f; }
    void clear() noexcept { value = 1.0e-20f; }

    float step (float target) noexcept { return stepTowards (settlingPoint (target)); }

    // The two halves of a step, for a caller that holds one target for many steps.
    float settlingPoint (float target) const noexcept { return target * scale + 1.0e-20f; }

    float stepTowards (float t) noexcept
    {
        value = (value - t) * coef + t;
        return value;
    }
};
