#pragma once

#include <algorithm>
#include <cmath>

/** Number of waveforms of the wave function; the index of ChoiceLists::waves. */
constexpr int pdWaveCount = 10;

namespace pdwave_detail
{
constexpr float twoPi = 6.2831855f;
constexpr float pi = 3.1415927f;
constexpr float fourPi = 12.566371f;

// Lower bound first, upper bound last: the upper bound wins when they cross.
inline float clampf (float v, float lo, float hi) noexcept { return std::min (std::max (v, lo), hi); }
inline float frac (float x) noexcept { return x - std::floor (x); }

/** cos(2 pi x) for x in cycles, without the C library: x is reduced to a quarter cycle in
    float, where the reduction is exact for the phases used here, then Cephes' single-precision
    minimax polynomials for cos and sin on [-pi/4, pi/4] give the value. Within about 1e-7 of
    the exact cosine, closer than the library's cosf of a float-rounded 2 pi x. */
inline float cosCycles (float x) noexcept
{
    const float t = x * 4.0f;
    const int n = (int) (t + (t >= 0.0f ? 0.5f : -0.5f));
    const float f = (t - (float) n) * 1.5707963f;
    const float z = f * f;
    const float c = 1.0f - 0.5f * z + z * z * (4.166664568298827e-2f + z * (-1.388731625493765e-3f + z * 2.443315711809948e-5f));
    const float s = f + f * z * (-1.6666654611e-1f + z * (8.3321608736e-3f + z * -1.9515295891e-4f));
    const float r = (n & 1) != 0 ? s : c;
    return ((n + 1) & 2) != 0 ? -r : r;
}

/** sin(2 pi x) for x in cycles, as cosCycles a quarter cycle later. */
inline float sinCycles (float x) noexcept { return cosCycles (x - 0.25f); }

// The two-segment phase warp shared by "saw" and "sinepulse": the first m of the cycle
// sweeps the first half, the rest sweeps the second half.
inline float warpedPhase (float p, float m) noexcept
{
    return p + std::min ((0.5f - m) / (1.0f - m) * (1.0f - p), (0.5f - m) / m * p);
}
} // namespace pdwave_detail

/** The phase-distortion wave function: a cosine (or sine) read through a warped phase.

    type 0..9 as ChoiceLists::waves, phase 0 <= phase < 1, dcw 0 (pure cosine) to 1 (full
    shape, clamped), resonanceRatio >= 1: the frequency multiple the "res" waves reach at
    full dcw. Returns -1..1; an unknown type returns 0. Stateless, callable from any thread. */
inline float pdWave (int type, float phase, float dcw, float resonanceRatio) noexcept
{
    using namespace pdwave_detail;

    const float p = phase;
    const float d = clampf (dcw, 0.0f, 1.0f);

    const auto resonant = [&]
    {
        const float rr = std::max ((resonanceRatio - 1.0f) * d + 1.0f, 1.0f);
        return frac (rr * p);
    };

    switch (type)
    {
        case 0: // saw
        {
            const float m = clampf (0.5f - 0.5f * d, 0.01f, 0.5f);
            return cosCycles (warpedPhase (p, m));
        }
        case 1: // square
        {
            const float q = clampf (std::pow (d, 0.25f), 0.0f, 0.999f);
            const float u = frac (2.0f * p + 1.0f);
            const float w = u - std::min (q / (1.0f - q) * (1.0f - u), u);
            return cosCycles (0.5f * (w + (p >= 0.5f ? 1.0f : 0.0f)));
        }
        case 2: // pulse
        {
            const float q = clampf (d, 0.0f, 0.99f);
            const float w = p - std::min (q / (1.0f - q) * (1.0f - p), p);
            return cosCycles (w);
        }
        case 3: // sinepulse
        {
            const float m = clampf (0.5f - 0.49f * d, 0.01f, 0.5f);
            return cosCycles (2.0f * warpedPhase (p, m));
        }
        case 4: // halfsine
        {
            if (p < 0.5f)
                return cosCycles (p);

            const float m = clampf (0.5f - 0.5f * d, 0.01f, 0.5f);
            return cosCycles (std::min ((p - 0.5f) * 0.5f / m + 0.5f, 1.0f));
        }
        case 5: // ressaw
            return 1.0f - (0.5f - 0.5f * cosCycles (resonant())) * 2.0f * (1.0f - p);
        case 6: // restriangle
        {
            const float tri = p < 0.5f ? 2.0f * p : 2.0f - 2.0f * p;
            return tri * (0.5f * cosCycles (resonant()) + 0.5f) * 2.0f - 1.0f;
        }
        case 7: // restrapezoid
            return sinCycles (resonant()) * std::min (2.0f * (1.0f - p), 1.0f);
        case 8: // pwm, as a plain square; the oscillator renders it with its pulse width
            return p < 0.5f ? 1.0f : -1.0f;
        case 9: // respulse
        {
            const float w = p < 0.5f ? 1.0f - 2.0f * p : (p - 0.5f) * 2.0f;
            return cosCycles (resonant()) * w;
        }
        default:
            return 0.0f;
    }
}

/** Level-matching gains, one per waveform, that give every waveform at full dcw the RMS of the
    full-dcw "saw". Built once per process on the first call (thread-safe); afterwards a pointer
    read. Call it before audio runs so the build never lands on the audio thread. */
const float* waveNormalisationGains() noexcept;

namespace pdwave_detail
{
/** True once the gain table exists; lets a check confirm that preparing built it. */
bool waveNormalisationGainsBuilt() noexcept;
} // namespace pdwave_detail
