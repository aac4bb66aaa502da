#pragma once

#include <algorithm>
#include <cmath>
#include <vector>

/** Small measurements on rendered audio, for tests that check what a patch sounds like. */
namespace analysis
{
inline double rms (const std::vector<float>& x)
{
    if (x.empty())
        return 0.0;

    double sum = 0.0;
    for (float v : x)
        sum += (double) v * v;
    return std::sqrt (sum / (double) x.size());
}

inline float peak (const std::vector<float>& x)
{
    float p = 0.0f;
    for (float v : x)
        p = std::max (p, std::abs (v));
    return p;
}

inline bool allFinite (const std::vector<float>& x)
{
    return std::all_of (x.begin(), x.end(), [] (float v) { return std::isfinite (v); });
}

/** Mean of |x[n] - x[n-1]| relative to the RMS: grows with the share of high partials. */
inline double brightness (const std::vector<float>& x)
{
    if (x.size() < 2)
        return 0.0;

    double sum = 0.0;
    for (size_t i = 1; i < x.size(); ++i)
        sum += (double) (x[i] - x[i - 1]) * (x[i] - x[i - 1]);
    const double level = rms (x);
    return level > 0.0 ? std::sqrt (sum / (double) (x.size() - 1)) / level : 0.0;
}

/** Largest step between neighbouring samples. */
inline float largestStep (const std::vector<float>& x, size_t from = 0, size_t to = (size_t) -1)
{
    to = std::min (to, x.size());
    float step = 0.0f;
    for (size_t i = std::max<size_t> (from, 1); i < to; ++i)
        step = std::max (step, std::abs (x[i] - x[i - 1]));
    return step;
}

/** Frequency from the upward zero crossings (interpolated), in Hz; 0 with fewer than two. */
inline double zeroCrossingFrequency (const std::vector<float>& x, double sampleRate)
{
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (size_t i = 1; i < x.size(); ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            const double t = (double) (i - 1) + (double) -x[i - 1] / (double) (x[i] - x[i - 1]);
            if (crossings == 0)
                first = t;
            last = t;
            ++crossings;
        }
    }

    return crossings >= 2 ? (crossings - 1) * sampleRate / (last - first) : 0.0;
}

/** Magnitude of one frequency component (Goertzel), normalised to the amplitude of a sine. */
inline double goertzel (const std::vector<float>& x, double frequency, double sampleRate)
{
    const double w = 2.0 * M_PI * frequency / sampleRate;
    const double coeff = 2.0 * std::cos (w);
    double s1 = 0.0, s2 = 0.0;

    for (float v : x)
    {
        const double s = v + coeff * s1 - s2;
        s2 = s1;
        s1 = s;
    }

    const double power = s1 * s1 + s2 * s2 - coeff * s1 * s2;
    return 2.0 * std::sqrt (std::max (0.0, power)) / (double) x.size();
}

inline std::vector<float> slice (const std::vector<float>& x, size_t from, size_t length)
{
    from = std::min (from, x.size());
    return { x.begin() + (long) from, x.begin() + (long) std::min (x.size(), from + length) };
}
} // namespace analysis
