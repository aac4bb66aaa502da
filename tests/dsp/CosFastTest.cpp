#include "dsp/CosFast.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>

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

struct Errors
{
    double worstInHalfUlps = 0.0; // distance from the exact value, in half ulps of the result
    int notNearest = 0;           // results that are not the float nearest the exact value
    int checked = 0;

    void check (float x)
    {
        const double exact = std::cos ((double) x);
        const float y = cosFast (x);
        const double halfUlp = 0.5 * ((double) std::nextafter (std::abs (y), 2.0f) - (double) std::abs (y));
        worstInHalfUlps = std::max (worstInHalfUlps, std::abs ((double) y - exact) / halfUlp);
        notNearest += y != (float) exact ? 1 : 0;
        ++checked;
    }
};
} // namespace

TEST (CosFast, RoundsTheExactValueOverTheFoldsRange)
{
    // Every 97th float up to 4096, both signs: the fold's arguments reach a few hundred.
    Errors errors;

    for (std::int32_t bits = 0; bits <= toBits (4096.0f); bits += 97)
    {
        errors.check (fromBits (bits));
        errors.check (-fromBits (bits));
    }

    EXPECT_GT (errors.checked, 20000000);
    EXPECT_LE (errors.worstInHalfUlps, 1.0001);
    EXPECT_LE (errors.notNearest, errors.checked / 1000000);
}

TEST (CosFast, RoundsTheExactValueAroundEveryQuadrant)
{
    // Each multiple of pi/2 up to 4096 hands over to the other polynomial and flips a sign; a
    // wrong quadrant or a coarse reduction shows there first, where the cosine crosses zero
    // and its float ulp is smallest.
    Errors errors;

    for (int n = 0; n <= 2608; ++n)
    {
        const std::int32_t centre = toBits ((float) (n * 1.5707963267948966));

        for (std::int32_t bits = std::max (0, centre - 200); bits <= centre + 200; ++bits)
        {
            errors.check (fromBits (bits));
            errors.check (-fromBits (bits));
        }
    }

    EXPECT_LE (errors.worstInHalfUlps, 1.0001);
    EXPECT_LE (errors.notNearest, 2);
}

TEST (CosFast, HandsHugeAndNonFiniteArgumentsToTheLibrary)
{
    for (const float x : { 1048576.0f, 1048576.125f, -3.0e6f, 1.0e30f, -1.0e38f })
        EXPECT_EQ (cosFast (x), std::cos (x)) << x;

    EXPECT_TRUE (std::isnan (cosFast (std::numeric_limits<float>::infinity())));
    EXPECT_TRUE (std::isnan (cosFast (std::numeric_limits<float>::quiet_NaN())));
    EXPECT_EQ (cosFast (0.0f), 1.0f);
    EXPECT_EQ (cosFast (-0.0f), 1.0f);
}
