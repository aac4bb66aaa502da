#pragma once

#include <array>
#include <cmath>
#include <cstdint>
#include <cstring>

namespace vorlans
{
namespace tanh_rounded_detail
{
constexpr int stepsPerUnit = 32;
constexpr int lastStep = 292; // 9.125, past the point where tanh rounds to 1
constexpr int degree = 7;

using Row = std::array<double, degree + 1>;

constexpr long double expSeries (long double x)
{
    long double sum = 1.0L, term = 1.0L;

    for (int n = 1; n < 200 && term > 1.0e-25L * sum; ++n)
    {
        term *= x / n;
        sum += term;
    }

    return sum;
}

/** Row i holds the Taylor coefficients of tanh around i / 32, in powers of x - i / 32, from the
    series of f' = 1 - f^2. Built by the compiler in long double. */
constexpr std::array<Row, lastStep + 1> makeTaylorRows()
{
    std::array<Row, lastStep + 1> rows {};

    for (int i = 0; i <= lastStep; ++i)
    {
        const long double e = expSeries (2.0L * i / stepsPerUnit);
        long double c[degree + 1] {};
        c[0] = (e - 1.0L) / (e + 1.0L);

        for (int n = 0; n < degree; ++n)
        {
            long double square = 0.0L;

            for (int j = 0; j <= n; ++j)
                square += c[j] * c[n - j];

            c[n + 1] = ((n == 0 ? 1.0L : 0.0L) - square) / (n + 1);
        }

        for (int n = 0; n <= degree; ++n)
            rows[(size_t) i][(size_t) n] = (double) c[n];
    }

    return rows;
}

inline constexpr auto taylorRows = makeTaylorRows();

/** A magnitude 0 <= a <= 9.1 as its nearest table step i / 32 and the offset a - i / 32:
    adding 1.5 * 2^18, whose float ulp is 1/32, rounds a to the step and leaves i in the low
    bits; both differences are exact. */
struct Step
{
    std::uint32_t index;
    float offset;
};

inline Step nearestStep (float a) noexcept
{
    constexpr float roundingBias = 393216.0f;
    const float r = a + roundingBias;
    std::uint32_t bits;
    std::memcpy (&bits, &r, sizeof (r));
    return { bits & 0x1ffu, a - (r - roundingBias) };
}
} // namespace tanh_rounded_detail

/** tanh for float, evaluated in double and rounded: it matches tanh computed in double and
    rounded to float. It sits on the filters' feedback path, so its latency counts: a table of
    Taylor polynomials every 1/32 (|step| <= 1/64, error near 1e-16) needs neither exp nor a
    division. */
inline float tanhRounded (float x) noexcept
{
    namespace detail = tanh_rounded_detail;
    const float a = std::abs (x);

    if (! (a <= 9.1f)) // tanh rounds to +-1 in float from here on; NaN passes
        return x > 0.0f ? 1.0f : (x < 0.0f ? -1.0f : x);

    const auto step = detail::nearestStep (a);
    const double b = (double) step.offset;
    const auto& c = detail::taylorRows[step.index];
    const double b2 = b * b;
    const double low = (c[0] + c[1] * b) + b2 * (c[2] + c[3] * b);
    const double high = (c[4] + c[5] * b) + b2 * (c[6] + c[7] * b);
    return std::copysign ((float) (low + b2 * b2 * high), x);
}
} // namespace vorlans
