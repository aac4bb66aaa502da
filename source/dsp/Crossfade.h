#pragma once

#include <cmath>

namespace vorlans
{
/** Length of the 5 ms crossfades (mode changes, phase restarts) in samples at rate; at least 1. */
inline int fiveMillisecondSteps (double rate) noexcept
{
    const double steps = std::floor (rate * 0.005 + 0.5);
    return steps < 1.0 ? 1 : (steps > 1.0e9 ? 1000000000 : (int) steps);
}

/** The new side's weight (3 - 2t) t² of a smoothstep fade with `remaining` of `steps` samples
    still to run (phase restarts and the output fade-in). */
inline float smoothstepWeight (int remaining, int steps) noexcept
{
    const float t = 1.0f - (float) remaining / (float) steps;
    return (3.0f - 2.0f * t) * t * t;
}

/** The two gains of a crossfade with `remaining` of `steps` samples still to run: the new side
    comes in along the smoothstep and the old one goes out along its complement, so the gains sum
    to one. The paths faded between carry one signal through different stages (curves, filter
    models, orders, routes), and correlated signals keep their level only under gains that sum to
    one; cos and sin lifted them by up to 3 dB halfway through. */
struct CrossfadeGains
{
    float fadeOut, fadeIn;
};

inline CrossfadeGains crossfadeGains (int remaining, int steps) noexcept
{
    const float fadeIn = smoothstepWeight (remaining, steps);
    return { 1.0f - fadeIn, fadeIn };
}
} // namespace vorlans
