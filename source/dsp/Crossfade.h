#pragma once

#include <cmath>

/** Length of the 5 ms crossfades (mode changes, phase restarts) in samples at rate; at least 1. */
inline int fiveMillisecondSteps (double rate) noexcept
{
    const double steps = std::floor (rate * 0.005 + 0.5);
    return steps < 1.0 ? 1 : (steps > 1.0e9 ? 1000000000 : (int) steps);
}

/** The two gains of an equal-power crossfade with `remaining` of `steps` samples still to run:
    the old side along cos, the new along sin of t pi/2, t the share already run. */
struct EqualPowerGains
{
    float fadeOut, fadeIn;
};

inline EqualPowerGains equalPowerGains (int remaining, int steps) noexcept
{
    const float angle = (1.0f - (float) remaining / (float) steps) * 1.5707964f;
    return { std::cos (angle), std::sin (angle) };
}

/** The new side's weight (3 - 2t) t² of a smoothstep fade with `remaining` of `steps` samples
    still to run (phase restarts and the output fade-in). */
inline float smoothstepWeight (int remaining, int steps) noexcept
{
    const float t = 1.0f - (float) remaining / (float) steps;
    return (3.0f - 2.0f * t) * t * t;
}
