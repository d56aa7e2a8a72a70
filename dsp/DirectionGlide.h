#pragma once

#include <cmath>

// The sweep direction as a weight that glides: 0 sweeps up, 1 down. A flip of the switch turns the
// pot from x to 1 - x, a step of up to the whole sweep, and the wah circuits' recursions answer a
// step of their coefficients with a burst. So a flip reaches the taper the way every other move of
// the pot does, through a one-pole glide at the follower's 10 Hz. The glide keeps the distance
// still to go, which decays to nothing in single precision (a weight near 1 would stick a few
// steps short), and lands exactly once within a millionth: from then on the taper is the plain
// up or down law again.
struct DirectionGlide
{
    static constexpr float cornerHz = 10.0f;
    static constexpr float landing = 1.0e-6f;

    void setSampleRate (float fs) noexcept { coef = std::exp (-6.2831855f * cornerHz / fs); }

    void snap (bool sweepDown) noexcept
    {
        down = sweepDown;
        remaining = 0.0f;
    }

    bool arrived (bool sweepDown) const noexcept { return down == sweepDown && remaining == 0.0f; }

    // The weight of a direction that stands.
    static float target (bool sweepDown) noexcept { return sweepDown ? 1.0f : 0.0f; }

    float weight() const noexcept { return down ? 1.0f - remaining : remaining; }

    // One frame towards the direction; the frame uses the new weight.
    float step (bool sweepDown) noexcept
    {
        if (sweepDown != down)
        {
            // turned round: the distance left is what was covered so far
            down = sweepDown;
            remaining = 1.0f - remaining;
        }
        remaining *= coef;
        if (remaining < landing)
            remaining = 0.0f;
        return weight();
    }

private:
    float coef = 0.0f;
    bool down = false;       // where the weight is heading
    float remaining = 0.0f;  // its distance from there
};
