#pragma once

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

/** Checks an equal-power crossfade that has just started: fed a constant 1, the stage being
    faded out gives oldOutput and the one faded in gives newOutput, so step n of a fade of
    `steps` must give cos(t pi/2) oldOutput + sin(t pi/2) newOutput with t = n / steps, and
    newOutput alone once the fade has run. */
inline void expectEqualPowerFade (const std::function<float (float)>& process, int steps, float oldOutput, float newOutput)
{
    const double halfPi = 1.5707963267948966;

    for (int n = 0; n < steps; ++n)
    {
        const double t = (double) n / (double) steps;
        const double expected = std::cos (t * halfPi) * oldOutput + std::sin (t * halfPi) * newOutput;
        ASSERT_NEAR (process (1.0f), expected, 1.0e-5) << "step " << n << " of " << steps;
    }

    for (int n = 0; n < 3; ++n)
        ASSERT_NEAR (process (1.0f), newOutput, 1.0e-7) << "after the fade";
}
