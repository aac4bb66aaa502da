#include "dsp/TanhRounded.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>

using namespace vorlans;

namespace
{
std::int64_t ulpDistance (float a, float b)
{
    std::int32_t ia, ib;
    std::memcpy (&ia, &a, sizeof (a));
    std::memcpy (&ib, &b, sizeof (b));
    return std::abs ((std::int64_t) ia - (std::int64_t) ib);
}
} // namespace

TEST (TanhRounded, StaysWithinOneUlpOfTheExactValue)
{
    // Every 1009th float from 0 to 16, both signs: the series, exponential and saturated ranges
    // and their joins, with equal weight per octave.
    std::int64_t worst = 0;
    int checked = 0;
    const float top = 16.0f;
    std::int32_t topBits;
    std::memcpy (&topBits, &top, sizeof (top));

    for (std::int32_t bits = 0; bits < topBits; bits += 1009, ++checked)
    {
        float x;
        std::memcpy (&x, &bits, sizeof (x));
        worst = std::max (worst, ulpDistance (tanhRounded (x), (float) std::tanh ((double) x)));
        worst = std::max (worst, ulpDistance (tanhRounded (-x), (float) std::tanh (-(double) x)));
    }

    EXPECT_GT (checked, 1000000);
    EXPECT_LE (worst, 1);

    for (const float x : { 0.0f, -0.0f, 1.0e-30f, 3.9999e-4f, 4.0e-4f, 9.1f, 9.1000004f, 1.0e30f, -1.0e30f })
        EXPECT_LE (ulpDistance (tanhRounded (x), (float) std::tanh ((double) x)), 1) << x;
}

TEST (TanhRounded, RoundsLikeDoubleTanhAroundEveryTableJoin)
{
    // The value comes from a polynomial per 1/32 step; a wrong coefficient or index shows first
    // where one step hands over to the next, as a rounding that differs from tanh in double.
    std::int64_t worst = 0;
    int differing = 0, checked = 0;

    for (int step = 0; step <= 292; ++step)
    {
        for (const float centre : { (float) step / 32.0f, ((float) step + 0.5f) / 32.0f })
        {
            std::int32_t centreBits;
            std::memcpy (&centreBits, &centre, sizeof (centre));

            for (std::int32_t bits = std::max (0, centreBits - 300); bits <= centreBits + 300; ++bits, ++checked)
            {
                float x;
                std::memcpy (&x, &bits, sizeof (x));

                for (const float v : { x, -x })
                {
                    const float expected = (float) std::tanh ((double) v);
                    const std::int64_t distance = ulpDistance (tanhRounded (v), expected);
                    worst = std::max (worst, distance);
                    differing += distance != 0 ? 1 : 0;
                }
            }
        }
    }

    EXPECT_LE (worst, 1);
    EXPECT_LE (differing, checked / 10000) << "of " << checked;
}
