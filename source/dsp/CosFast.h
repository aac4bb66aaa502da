#pragma once

#include <cmath>
#include <cstdint>
#include <cstring>

/** cos for float arguments up to a few thousand radians, inline: reduced by pi/2 and evaluated
    in double, then rounded: it rounds like the exact value but within 2e-14 of a tie. The fold divides
    a difference of two cosines by a step that can be as small as 1e-4, so their absolute error
    counts ten thousandfold. Beyond 2^20 (and for inf and NaN) it hands over to std::cos. */
inline float cosFast (float x) noexcept
{
    if (! (std::abs (x) <= 1048576.0f))
        return std::cos (x);

    const double d = x;
    // Adding 1.5 * 2^52 rounds d 2/pi to the nearest integer n and leaves n in the low bits.
    constexpr double roundingBias = 6755399441055744.0;
    const double t = d * 0.63661977236758134 + roundingBias;
    std::uint64_t bits;
    std::memcpy (&bits, &t, sizeof (t));
    const double n = t - roundingBias;
    // pi / 2 in two parts, the first with 27 significant bits so that n times it is exact for |n| < 2^26.
    constexpr double pio2Hi = 1.570796325802803;
    constexpr double pio2Lo = 9.920935796805404e-10;
    const double r = (d - n * pio2Hi) - n * pio2Lo;
    const double r2 = r * r;
    // Taylor series to r^14 and r^13: for |r| <= pi/4 they are off by less than 2e-14.
    const double c = 1.0 + r2 * (-1.0 / 2 + r2 * (1.0 / 24 + r2 * (-1.0 / 720 + r2 * (1.0 / 40320 + r2 * (-1.0 / 3628800 + r2 * (1.0 / 479001600 + r2 * (-1.0 / 87178291200.0)))))));
    const double s = r + r * r2 * (-1.0 / 6 + r2 * (1.0 / 120 + r2 * (-1.0 / 5040 + r2 * (1.0 / 362880 + r2 * (-1.0 / 39916800 + r2 * (1.0 / 6227020800.0))))));
    // cos (n pi/2 + r) by the quadrant n mod 4: cos r, -sin r, -cos r, sin r.
    const unsigned q = (unsigned) bits & 3u;
    const double v = (q & 1u) != 0 ? s : c;
    std::uint64_t vb;
    std::memcpy (&vb, &v, sizeof (v));
    vb ^= (std::uint64_t) (((q + 1u) >> 1) & 1u) << 63;
    double out;
    std::memcpy (&out, &vb, sizeof (out));
    return (float) out;
}
