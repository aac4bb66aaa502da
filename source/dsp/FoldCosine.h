#pragma once

#include "dsp/StereoLanes.h"

#include <cmath>
#include <cstdint>

namespace vorlans
{
/** The drive fold's cosine and sine: worked out in double, to a double's precision for the
    fold's smoothing, and for floats rounded once, which gives the correctly rounded cosine for
    all but a vanishing few arguments (the C library's cosf is off by one ulp now and then).
    Without a call into the library, the fold's sample stays in registers, and both sides run in
    the lanes of one vector; the float and the lane forms give the same bits. Arguments beyond
    1e5, and those that are not finite, go to the library. */
namespace fold_cosine_detail
{
using Doubles = double __attribute__ ((vector_size (16)));
using Bits = std::uint64_t __attribute__ ((vector_size (16)));
/** Four lanes, for code built for AVX2. */
using Doubles4 = double __attribute__ ((vector_size (32)));
using Bits4 = std::uint64_t __attribute__ ((vector_size (32)));

/** The integer lanes of a lane type's width. */
template <typename Lanes>
struct LaneBits;
template <>
struct LaneBits<Doubles>
{
    using type = Bits;
};
template <>
struct LaneBits<Doubles4>
{
    using type = Bits4;
};

// pi/2 in two parts: the first has 33 bits, so m times it is exact for |m| < 2^20, and a float
// argument minus that is exact too; the second is the rest.
inline constexpr double halfPiHigh = 1.57079632673412561417e+00;
inline constexpr double halfPiLow = 6.07710050650619224932e-11;
inline constexpr double inversePi = 3.18309886183790671538e-01;
inline constexpr double shifter = 0x1.8p52;

// Arguments up to this size reduce to within double precision with the parts above.
inline constexpr float largestReduced = 1.0e5f;

// sin's Taylor coefficients from r^21 down to r^3: up to |r| = pi/2 the rest of the series
// stays near 1e-18, below a double's precision, which the fold's quotients of differences need.
inline constexpr double taylorSine[10] { 1.0 / 51090942171709440000.0,
                                         -1.0 / 121645100408832000.0,
                                         1.0 / 355687428096000.0,
                                         -1.0 / 1307674368000.0,
                                         1.0 / 6227020800.0,
                                         -1.0 / 39916800.0,
                                         1.0 / 362880.0,
                                         -1.0 / 5040.0,
                                         1.0 / 120.0,
                                         -1.0 / 6.0 };

/** sin (r) per lane for |r| up to about pi/2, from its series. The series in z = r² is summed
    in pairs of terms (Estrin's scheme) rather than term by term, so that its chain of dependent
    operations is a third as long: the fold works one out per sample on the voice's serial path. */
template <typename Lanes>
inline Lanes sineOfReduced (Lanes r) noexcept
{
    const auto c = [] (int power) { return taylorSine[9 - power]; }; // the coefficient of z^power
    const Lanes z = r * r, z2 = z * z, z4 = z2 * z2, z8 = z4 * z4;
    const Lanes low = (c (0) + c (1) * z) + (c (2) + c (3) * z) * z2;
    const Lanes high = (c (4) + c (5) * z) + (c (6) + c (7) * z) * z2;
    const Lanes p = (low + high * z4) + (c (8) + c (9) * z) * z8;
    return r + (r * z) * p;
}

/** cos (v) per lane: cos (v) = +-sin (r) with v = m pi/2 + r for the odd m nearest 2 v / pi,
    so |r| <= pi/2 (a hair more where the products round): m = 2 n + 1, n = round (v / pi - 1/2),
    read from the mantissa after the shifter's addition rounded it. sin keeps its precision as r
    nears 0, where the cosine does. */
template <typename Lanes>
inline Lanes cosine (Lanes v) noexcept
{
    using LanesBits = typename LaneBits<Lanes>::type;
    const Lanes shifted = (v * inversePi - 0.5) + shifter;
    const LanesBits nBits = (LanesBits) shifted;
    const Lanes n = shifted - shifter;
    const Lanes m = (n + n) + 1.0;
    const Lanes r = (v - m * halfPiHigh) - m * halfPiLow;

    // m = 1 (mod 4), n even: cos is -sin r; m = 3 (mod 4), n odd: +sin r.
    return (Lanes) ((LanesBits) sineOfReduced (r) ^ ((~nBits) << 63));
}

/** sin (v) per lane, the same way: v = m pi/2 + r for the even m = 2 n nearest 2 v / pi, and
    sin (v) = (-1)^n sin (r). */
template <typename Lanes>
inline Lanes sine (Lanes v) noexcept
{
    using LanesBits = typename LaneBits<Lanes>::type;
    const Lanes shifted = v * inversePi + shifter;
    const LanesBits nBits = (LanesBits) shifted;
    const Lanes n = shifted - shifter;
    const Lanes m = n + n;
    const Lanes r = (v - m * halfPiHigh) - m * halfPiLow;
    return (Lanes) ((LanesBits) sineOfReduced (r) ^ (nBits << 63));
}
} // namespace fold_cosine_detail

inline float foldCosine (float x) noexcept
{
    using namespace fold_cosine_detail;

    if (! (std::abs (x) <= largestReduced))
        return std::cos (x);

    // The lane form's very operations, so both forms give the same bits.
    return (float) cosine (Doubles { (double) x, (double) x })[0];
}

/** foldCosine in lanes 0 and 1 (the others read 1). */
inline StereoLanes foldCosine (StereoLanes x) noexcept
{
    using namespace fold_cosine_detail;

    if (! (std::abs (x[0]) <= largestReduced && std::abs (x[1]) <= largestReduced))
        return stereoLanes (foldCosine (x[0]), foldCosine (x[1]));

    const Doubles value = cosine (Doubles { (double) x[0], (double) x[1] });
    return StereoLanes { (float) value[0], (float) value[1], 1.0f, 1.0f };
}
} // namespace vorlans
