#include "dsp/TanhFast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

using namespace vorlans;

namespace
{
float fromBits (std::int32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

std::int32_t toBits (float x)
{
    std::int32_t bits;
    std::memcpy (&bits, &x, sizeof (x));
    return bits;
}

} // namespace

TEST (TanhFast, StaysWithinTwoTenthsOfAMillionthEverywhere)
{
    // Every 1009th float from 0 to 16, both signs: the small-argument, table and saturated
    // ranges with equal weight per octave. Float itself resolves about 6e-8 near 1.
    double worstAbsolute = 0.0, worstRelative = 0.0;
    int checked = 0;

    for (std::int32_t bits = 1; bits < toBits (16.0f); bits += 1009, ++checked)
    {
        for (const float x : { fromBits (bits), -fromBits (bits) })
        {
            const double exact = std::tanh ((double) x);
            const double e = std::abs ((double) tanhFast (x) - exact);
            worstAbsolute = std::max (worstAbsolute, e);
            worstRelative = std::max (worstRelative, e / std::abs (exact));
        }
    }

    EXPECT_GT (checked, 1000000);
    EXPECT_LE (worstAbsolute, 1.2e-7);
    EXPECT_LE (worstRelative, 3.0e-7);
}

TEST (TanhFast, HoldsItsBoundAroundEveryTableJoin)
{
    // A cubic per 1/32 step: a wrong coefficient or index shows first where one step hands over
    // to the next, and at the middle of a step, farthest from its centre.
    double worst = 0.0;

    for (int step = 0; step <= 292; ++step)
        for (const float centre : { (float) step / 32.0f, ((float) step + 0.5f) / 32.0f })
            for (std::int32_t bits = std::max (1, toBits (centre) - 300); bits <= toBits (centre) + 300; ++bits)
                for (const float x : { fromBits (bits), -fromBits (bits) })
                    worst = std::max (worst, std::abs ((double) tanhFast (x) - std::tanh ((double) x)));

    EXPECT_LE (worst, 1.2e-7);
}

TEST (TanhFast, IsOddAndSaturatesAndPassesNaN)
{
    for (const float x : { 1.0e-30f, 3.0e-4f, 0.015625f, 0.3f, 1.0f, 2.4539f, 9.1f })
        EXPECT_EQ (tanhFast (-x), -tanhFast (x)) << x;

    struct Row
    {
        float x, expected;
    };
    const Row rows[] = {
        { 0.0f, 0.0f },
        { 9.1000004f, 1.0f },
        { -9.1000004f, -1.0f },
        { 1.0e30f, 1.0f },
        { -1.0e30f, -1.0f },
        { std::numeric_limits<float>::infinity(), 1.0f },
        { -std::numeric_limits<float>::infinity(), -1.0f },
    };

    for (const auto& row : rows)
        EXPECT_EQ (tanhFast (row.x), row.expected) << row.x;

    EXPECT_TRUE (std::signbit (tanhFast (-0.0f)));
    EXPECT_TRUE (std::isnan (tanhFast (std::numeric_limits<float>::quiet_NaN())));
}
