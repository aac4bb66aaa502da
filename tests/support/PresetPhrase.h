#pragma once

#include "support/VoiceRenderer.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <vector>

/** The bass phrase every factory preset is measured with: C1 to C3 at velocities 40, 100 and
    127, overlapping (legato) steps, notes that land in the previous note's release tail, a held
    note and a long release. Times in milliseconds at the renderer's rate. */
namespace phrase
{
struct Step
{
    double onMs, offMs;
    int note, velocity;
};

inline const std::vector<Step>& steps()
{
    static const std::vector<Step> s = {
        { 0.0, 420.0, 24, 100 },     // C1
        { 380.0, 800.0, 31, 127 },   // G1, overlapping
        { 760.0, 1150.0, 36, 40 },   // C2, overlapping, soft
        { 1110.0, 1500.0, 39, 127 }, // D#2, overlapping, hard
        { 1700.0, 1900.0, 43, 100 }, // G2, detached
        { 2050.0, 3200.0, 48, 127 }, // C3, held
        { 3450.0, 3650.0, 36, 40 },  // C2 into the C3 tail
        { 3800.0, 4000.0, 24, 127 }, // C1 into the soft note's tail
    };
    return s;
}

constexpr double lengthMs = 8000.0;

/** Queues the phrase on a renderer from its current position and renders it to the end. */
inline void play (VoiceRenderer& r)
{
    const auto start = r.position;

    for (const auto& s : steps())
    {
        r.noteOn (start + r.milliseconds (s.onMs), s.note, s.velocity);
        r.noteOff (start + r.milliseconds (s.offMs), s.note);
    }

    r.render (r.milliseconds (lengthMs));
}

/** The largest one-sample step of a signal against the largest other step within a window on
    either side: about 1 is a natural edge, 3 or more a click. Steps below `floor` are ignored. */
struct Click
{
    float jump = 0.0f;
    double ratio = 0.0;
    size_t at = 0;
};

inline Click worstClick (const std::vector<float>& x, size_t window, float floor = 1.0e-3f)
{
    Click worst;

    if (x.size() < 3)
        return worst;

    std::vector<float> d (x.size(), 0.0f);

    for (size_t i = 1; i < x.size(); ++i)
        d[i] = std::abs (x[i] - x[i - 1]);

    // Sliding maxima over (i - window, i - 1] and [i + 1, i + window], each in linear time.
    const auto slidingMax = [&] (bool forward)
    {
        std::vector<float> result (d.size(), 0.0f);
        std::deque<size_t> q;
        const size_t n = d.size();

        for (size_t step = 0; step < n; ++step)
        {
            const size_t i = forward ? step : n - 1 - step;
            const auto outside = [&] (size_t j) { return forward ? j + window < i : j > i + window; };

            while (! q.empty() && outside (q.front()))
                q.pop_front();

            result[i] = q.empty() ? 0.0f : d[q.front()];

            while (! q.empty() && d[q.back()] <= d[i])
                q.pop_back();

            q.push_back (i);
        }

        return result;
    };

    const auto before = slidingMax (true);
    const auto after = slidingMax (false);

    for (size_t i = 1; i < d.size(); ++i)
    {
        if (d[i] < floor)
            continue;

        const float others = std::max (before[i], after[i]);
        const double ratio = others > 0.0f ? (double) d[i] / (double) others : 1.0e9;

        if (ratio > worst.ratio)
            worst = { d[i], ratio, i };
    }

    return worst;
}

inline double decibels (double gain)
{
    return 20.0 * std::log10 (std::max (gain, 1.0e-12));
}
} // namespace phrase
