#pragma once

#include <cmath>
#include <vector>

/** Integrated loudness of a stereo take after ITU-R BS.1770-4: K-weighting (a high shelf and a
    high-pass), mean squares over 400 ms blocks every 100 ms, an absolute gate at -70 LUFS and a
    relative gate 10 LU below the loudness of the blocks above it. */
namespace loudness
{
namespace detail
{
struct Biquad
{
    double b0, b1, b2, a1, a2;
    double z1 = 0.0, z2 = 0.0;

    double process (double x)
    {
        const double y = b0 * x + z1;
        z1 = b1 * x - a1 * y + z2;
        z2 = b2 * x - a2 * y;
        return y;
    }
};

/** The two K-weighting stages at a sample rate, from the standard's analogue prototypes. */
inline std::vector<Biquad> kWeighting (double rate)
{
    const double pi = 3.14159265358979323846;

    // Stage 1: a +4 dB shelf above about 1.7 kHz.
    const double k1 = std::tan (pi * 1681.974450955533 / rate);
    const double q1 = 0.7071752369554196;
    const double vh = std::pow (10.0, 3.999843853973347 / 20.0);
    const double vb = std::pow (vh, 0.4996667741545416);
    const double a01 = 1.0 + k1 / q1 + k1 * k1;
    const Biquad shelf { (vh + vb * k1 / q1 + k1 * k1) / a01, 2.0 * (k1 * k1 - vh) / a01,
                         (vh - vb * k1 / q1 + k1 * k1) / a01, 2.0 * (k1 * k1 - 1.0) / a01,
                         (1.0 - k1 / q1 + k1 * k1) / a01 };

    // Stage 2: a high-pass near 38 Hz.
    const double k2 = std::tan (pi * 38.13547087602444 / rate);
    const double q2 = 0.5003270373238773;
    const double a02 = 1.0 + k2 / q2 + k2 * k2;
    const Biquad highPass { 1.0, -2.0, 1.0, 2.0 * (k2 * k2 - 1.0) / a02, (1.0 - k2 / q2 + k2 * k2) / a02 };

    return { shelf, highPass };
}

inline std::vector<double> weightedSquares (const std::vector<float>& x, double rate)
{
    auto stages = kWeighting (rate);
    std::vector<double> squares (x.size());

    for (size_t i = 0; i < x.size(); ++i)
    {
        const double y = stages[1].process (stages[0].process (x[i]));
        squares[i] = y * y;
    }

    return squares;
}
} // namespace detail

/** LUFS of left and right together (both weighted 1); -inf below the absolute gate throughout. */
inline double integrated (const std::vector<float>& left, const std::vector<float>& right, double rate)
{
    const auto l = detail::weightedSquares (left, rate);
    const auto r = detail::weightedSquares (right, rate);
    const auto block = (size_t) std::lround (0.4 * rate), hop = (size_t) std::lround (0.1 * rate);
    const auto toLufs = [] (double power) { return -0.691 + 10.0 * std::log10 (power); };

    std::vector<double> powers;

    for (size_t start = 0; start + block <= l.size(); start += hop)
    {
        double sum = 0.0;

        for (size_t i = start; i < start + block; ++i)
            sum += l[i] + r[i];

        powers.push_back (sum / (double) block);
    }

    const auto gatedMean = [&] (double gateLufs)
    {
        double sum = 0.0;
        int count = 0;

        for (const double p : powers)
        {
            if (p > 0.0 && toLufs (p) > gateLufs)
            {
                sum += p;
                ++count;
            }
        }

        return count > 0 ? sum / count : 0.0;
    };

    const double aboveAbsolute = gatedMean (-70.0);

    if (aboveAbsolute <= 0.0)
        return -INFINITY;

    const double aboveRelative = gatedMean (toLufs (aboveAbsolute) - 10.0);
    return toLufs (aboveRelative);
}
} // namespace loudness
