#include "dsp/FoldCosine.h"

#include "support/SameBits.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <cstring>
#include <limits>
#include <random>

using namespace vorlans;

namespace
{
float fromBits (std::uint32_t bits)
{
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}
} // namespace

TEST (FoldCosine, RoundsTheExactCosineToTheNearestFloat)
{
    // Every 997th float up to the reduction's limit, both signs. The long double cosine stands
    // for the exact one; a float within half an ulp of it is the correctly rounded one.
    long checked = 0, notNearest = 0;

    for (std::uint32_t bits = 0; fromBits (bits) <= 1.0e5f; bits += 997)
    {
        for (const float x : { fromBits (bits), -fromBits (bits) })
        {
            const long double exact = std::cos ((long double) x);
            const float y = foldCosine (x);
            const float ulp = std::nextafter (std::abs (y), 2.0f) - std::abs (y);
            ASSERT_LT (std::abs ((long double) y - exact), (long double) ulp) << "x " << x;
            notNearest += y != (float) exact ? 1 : 0;
            ++checked;
        }
    }

    EXPECT_GT (checked, 2000000);
    EXPECT_LT ((double) notNearest / (double) checked, 1.0e-4);
}

TEST (FoldCosine, LanesGiveTheFloatFormsBitsAndTheLibraryTakesTheRest)
{
    const float inf = std::numeric_limits<float>::infinity();
    const float nan = std::numeric_limits<float>::quiet_NaN();

    // Beyond the reduction's limit, and for what is not finite, the library answers.
    for (const float x : { 1.0e5f + 8.0f, -3.0e7f, 1.0e30f, inf, -inf })
        EXPECT_TRUE (sameBits (foldCosine (x), std::cos (x))) << x;

    EXPECT_TRUE (std::isnan (foldCosine (nan)));

    const float table[] = { 0.0f,   -0.0f,   1.0e-40f, 0.5f,    1.5707964f,    -1.5707964f, 3.1415927f, 4.712389f,
                            100.0f, -2.0e4f, 1.0e5f,   -1.0e5f, 1.0e5f + 8.0f, inf,         -inf,       nan };
    std::mt19937 random (5);
    std::uniform_real_distribution<float> wide (-2000.0f, 2000.0f);

    const auto check = [] (float left, float right)
    {
        const StereoLanes both = foldCosine (stereoLanes (left, right));
        EXPECT_TRUE (sameBits (both[0], foldCosine (left))) << left << " beside " << right;
        EXPECT_TRUE (sameBits (both[1], foldCosine (right))) << right << " beside " << left;
    };

    for (const float left : table)
        for (const float right : table)
            check (left, right);

    for (int n = 0; n < 100000; ++n)
        check (wide (random), wide (random));
}

// The double lanes that the fold's smoothing works in: sine and cosine within a few units of the
// last place of a double, so that differences of nearby values keep their precision. (The long
// double reference reduces large arguments less exactly than the lanes do, so the range is that
// of the fold's arguments, a few hundred.)
TEST (FoldCosine, DoubleLanesGiveSineAndCosineToDoublePrecision)
{
    using fold_cosine_detail::Doubles;
    std::mt19937 random (17);
    std::uniform_real_distribution<double> wide (-2000.0, 2000.0), near (-4.0, 4.0);

    for (int n = 0; n < 200000; ++n)
    {
        const double x = n % 2 == 0 ? wide (random) : near (random);
        const Doubles s = fold_cosine_detail::sine (Doubles { x, -x });
        const Doubles c = fold_cosine_detail::cosine (Doubles { x, -x });
        const long double exactSine = std::sin ((long double) x), exactCosine = std::cos ((long double) x);

        ASSERT_NEAR ((long double) s[0], exactSine, 4.0e-16L) << x;
        ASSERT_NEAR ((long double) s[1], -exactSine, 4.0e-16L) << x;
        ASSERT_NEAR ((long double) c[0], exactCosine, 4.0e-16L) << x;
        ASSERT_NEAR ((long double) c[1], exactCosine, 4.0e-16L) << x;
    }
}
