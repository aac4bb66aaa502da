#pragma once

#include <cmath>

/** tanh evaluated in double and rounded to float: within one float ulp of the exact value and
    about twice as fast as the float library's tanh, which sits on the filters' feedback path. */
inline float tanhRounded (float x) noexcept
{
    const double d = x;
    const double a = std::abs (d);

    if (a < 4.0e-4) // the series' next term is below double precision here
        return (float) (d * (1.0 - d * d / 3.0));

    if (a > 9.1) // tanh rounds to +-1 in float from here on
        return x > 0.0f ? 1.0f : -1.0f;

    const double e = std::exp (2.0 * a);
    return (float) std::copysign ((e - 1.0) / (e + 1.0), d);
}
