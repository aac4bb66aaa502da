#pragma once

#include <cmath>

/** Length of the 5 ms crossfades (mode changes, phase restarts) in samples at rate; at least 1. */
inline int fiveMillisecondSteps (double rate) noexcept
{
    const double steps = std::floor (rate * 0.005 + 0.5);
    return steps < 1.0 ? 1 : (steps > 1.0e9 ? 1000000000 : (int) steps);
}
