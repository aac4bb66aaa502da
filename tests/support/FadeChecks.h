#pragma once

#include <gtest/gtest.h>

#include <functional>

/** Checks a crossfade that has just started: fed a constant 1, the stage being faded out gives
    oldOutput and the one faded in gives newOutput, so step n of a fade of `steps` must give
    (1 - w) oldOutput + w newOutput with the smoothstep w = (3 - 2t) t², t = n / steps (gains that
    sum to one keep the level of the same signal on both sides), and newOutput alone once the
    fade has run. */
inline void expectLevelKeepingFade (const std::function<float (float)>& process, int steps, float oldOutput,
                                    float newOutput)
{
    for (int n = 0; n < steps; ++n)
    {
        const double t = (double) n / (double) steps;
        const double w = (3.0 - 2.0 * t) * t * t;
        ASSERT_NEAR (process (1.0f), (1.0 - w) * oldOutput + w * newOutput, 1.0e-5) << "step " << n << " of " << steps;
    }

    for (int n = 0; n < 3; ++n)
        ASSERT_NEAR (process (1.0f), newOutput, 1.0e-7) << "after the fade";
}
