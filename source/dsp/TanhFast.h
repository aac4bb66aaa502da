#pragma once

#include "dsp/TanhRounded.h"

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorlans
{
namespace tanh_fast_detail
{
using Row = std::array<float, 4>;

/** The first four of tanhRounded's Taylor coefficients per 1/32 step, in float: over a
    half step of 1/64 the cubic is off by about 1e-8, below float's own rounding. */
constexpr std::array<Row, tanh_rounded_detail::lastStep + 1> makeCubicRows()
{
    std::array<Row, tanh_rounded_detail::lastStep + 1> rows {};

    for (size_t i = 0; i < rows.size(); ++i)
        for (size_t n = 0; n < 4; ++n)
            rows[i][n] = (float) tanh_rounded_detail::taylorRows[i][n];

    return rows;
}

inline constexpr auto cubicRows = makeCubicRows();
} // namespace tanh_fast_detail

/** tanh for float, within a few float ulps (about 2e-7 absolute): the filters' feedback path
    is latency-bound, and unlike tanhRounded this works in float throughout, with a cubic
    instead of a degree-7 polynomial. Always inlined: called on the filters' per-sample loop,
    it made the loop spill its vector registers around each call. */
inline __attribute__ ((always_inline)) float tanhFast (float x) noexcept
{
    const float a = std::abs (x);

    if (! (a <= 9.1f)) // tanh rounds to +-1 in float from here on; NaN passes
        return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : x);

    const auto step = tanh_rounded_detail::nearestStep (a);
    const float b = step.offset;
    const auto& c = tanh_fast_detail::cubicRows[step.index];
    const float y = (c[0] + c[1] * b) + (b * b) * (c[2] + c[3] * b);
    return std::copysign (y, x);
}
} // namespace vorlans
