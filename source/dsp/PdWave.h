#pragma once

#include "dsp/WideLoops.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <type_traits>

namespace vorlans
{
/** The waveform codes, the "osc1Wave", "osc2Wave" and "subWave" choice indices (ChoiceLists::waves). */
namespace WaveKind
{
enum : int
{
    saw = 0,
    square = 1,
    pulse = 2,
    sinePulse = 3,
    halfSine = 4,
    resSaw = 5,
    resTriangle = 6,
    resTrapezoid = 7,
    pwm = 8,
    resPulse = 9
};
} // namespace WaveKind

/** Number of waveforms of the wave function; the index of ChoiceLists::waves. */
constexpr int pdWaveCount = 10;

/** visit (std::integral_constant<int, kind>) for a known wave kind, else otherwise (): the one
    place that turns a run-time wave index into one fixed at compile time. */
template <typename Visit, typename Otherwise>
inline decltype (auto) visitWaveKind (int type, Visit&& visit, Otherwise&& otherwise)
{
    using std::integral_constant;

    switch (type)
    {
        case WaveKind::saw: return visit (integral_constant<int, WaveKind::saw> {});
        case WaveKind::square: return visit (integral_constant<int, WaveKind::square> {});
        case WaveKind::pulse: return visit (integral_constant<int, WaveKind::pulse> {});
        case WaveKind::sinePulse: return visit (integral_constant<int, WaveKind::sinePulse> {});
        case WaveKind::halfSine: return visit (integral_constant<int, WaveKind::halfSine> {});
        case WaveKind::resSaw: return visit (integral_constant<int, WaveKind::resSaw> {});
        case WaveKind::resTriangle: return visit (integral_constant<int, WaveKind::resTriangle> {});
        case WaveKind::resTrapezoid: return visit (integral_constant<int, WaveKind::resTrapezoid> {});
        case WaveKind::pwm: return visit (integral_constant<int, WaveKind::pwm> {});
        case WaveKind::resPulse: return visit (integral_constant<int, WaveKind::resPulse> {});
        default: return otherwise();
    }
}

// The block loops vectorise only with the whole wave inlined into them, which the inlining
// budget of a large caller may otherwise cut short.
#if defined(__GNUC__)
    #define VORLANS_WAVE_LOOP __attribute__ ((flatten))
#else
    #define VORLANS_WAVE_LOOP
#endif

namespace pdwave_detail
{
constexpr float twoPi = 6.2831855f;
constexpr float pi = 3.1415927f;
constexpr float fourPi = 12.566371f;

// Lower bound first, upper bound last: the upper bound wins when they cross.
inline float clampf (float v, float lo, float hi) noexcept
{
    return std::min (std::max (v, lo), hi);
}

/** x - floor (x) for x >= 0 (below 2^31), where truncation is the floor: unlike std::floor it
    vectorises on plain SSE2. */
inline float fracNonNegative (float x) noexcept
{
    return x - (float) (int) x;
}

inline std::uint32_t bitsOf (float x) noexcept
{
    std::uint32_t bits;
    std::memcpy (&bits, &x, sizeof (bits));
    return bits;
}

inline float fromBits (std::uint32_t bits) noexcept
{
    float x;
    std::memcpy (&x, &bits, sizeof (x));
    return x;
}

/** takeFirst ? x : y on the bits, so both sides are worked out: the compiler does not move
    float arithmetic that may trap out of a branch, and a branch keeps a loop from vectorising. */
inline float select (bool takeFirst, float x, float y) noexcept
{
    const std::uint32_t mask = 0u - (std::uint32_t) takeFirst;
    return fromBits ((bitsOf (x) & mask) | (bitsOf (y) & ~mask));
}

/** clampf (v, lo, hi) to the bit, through select: with std::min and std::max the compiler
    splits the work after a clamp by the side it took, and the branches keep a loop scalar. */
inline float clampSelect (float v, float lo, float hi) noexcept
{
    const float low = select (v < lo, lo, v);
    return select (hi < low, hi, low);
}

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
    const float c =
        1.0f - 0.5f * z + z * z * (4.166664568298827e-2f + z * (-1.388731625493765e-3f + z * 2.443315711809948e-5f));
    const float s = f + f * z * (-1.6666654611e-1f + z * (8.3321608736e-3f + z * -1.9515295891e-4f));
    // Picked and negated on the bits (see select); flipping the sign bit is exactly -r.
    const float r = select ((n & 1) != 0, s, c);
    return fromBits (bitsOf (r) ^ ((std::uint32_t) ((n + 1) & 2) << 30));
}

/** sin(2 pi x) for x in cycles, as cosCycles a quarter cycle later. */
inline float sinCycles (float x) noexcept
{
    return cosCycles (x - 0.25f);
}

/** out[n] = sinCycles (x[n]) for a whole block, in a loop the compiler vectorises. */
VORLANS_WAVE_LOOP inline void renderSinCycles (const float* x, float* out, int count) noexcept
{
    for (int n = 0; n < count; ++n)
        out[n] = sinCycles (x[n]);
}
} // namespace pdwave_detail

/** The phase-distortion wave of one (type, dcw, resonanceRatio): everything that does not
    depend on the phase is worked out once, so an oscillator holding a note reads the wave with
    only the per-phase arithmetic. Built by pdWaveShape; at (phase) is the wave's value. */
struct PdWaveShape
{
    int type = -1;
    float a = 0.0f;  // saw, sinepulse: (0.5 - m) / (1 - m); square, pulse: q / (1 - q); halfsine: m
    float b = 0.0f;  // saw, sinepulse: (0.5 - m) / m
    float rr = 1.0f; // the "res" waves' frequency multiple

    /** The wave at 0 <= phase < 1; -1..1, or 0 for an unknown type. */
    float at (float phase) const noexcept
    {
        return visitWaveKind (
            type, [&] (auto kind) { return atType<decltype (kind)::value> (phase); }, [] { return 0.0f; });
    }

    /** out[n] = at (phase[n]) for n < count, bit for bit, as one vectorised loop per type.
        out may be phase itself, but must not overlap it otherwise. */
    void render (const float* phase, float* out, int count) const noexcept
    {
        visitWaveKind (
            type, [&] (auto kind) { renderType<decltype (kind)::value> (*this, phase, out, count); },
            [&] { fillSilence (out, count); });
    }

    /** out[n] = pdWaveShape (type, dcw[n], resonanceRatio).at (phase[n]) for n < count, bit for
        bit, for a dcw that moves from sample to sample: each sample's shape is built inside one
        vectorised loop per type. out may be phase or dcw itself, but must not overlap them
        otherwise. */
    static void renderVarying (int type, const float* dcw, float resonanceRatio, const float* phase, float* out,
                               int count) noexcept
    {
        visitWaveKind (
            type,
            [&] (auto kind) { renderVaryingType<decltype (kind)::value> (dcw, resonanceRatio, phase, out, count); },
            [&] { fillSilence (out, count); });
    }

    /** The dcw as buildType<Type> takes it: clamped to 0..1, and for the square its fourth
        root, which does not vectorise and so is kept apart from the rest of the build. */
    template <int Type>
    static float buildInput (float dcw) noexcept
    {
        const float d = pdwave_detail::clampSelect (dcw, 0.0f, 1.0f);

        if constexpr (Type == WaveKind::square)
            return std::pow (d, 0.25f);
        else
            return d;
    }

    /** The shape of one type from buildInput<Type> (dcw): pdWaveShape and renderVarying both
        build through it, so they cannot drift apart. Free of branches, so that renderVarying's
        loops vectorise. */
    template <int Type>
    static PdWaveShape buildType (float d, float resonanceRatio) noexcept
    {
        using namespace pdwave_detail;

        PdWaveShape shape;
        shape.type = Type;

        if constexpr (Type == WaveKind::saw || Type == WaveKind::sinePulse)
        {
            // The knee m of the two-segment warp: the first m of the cycle sweeps the first
            // half, the rest sweeps the second half.
            const float m = clampSelect (0.5f - (Type == WaveKind::saw ? 0.5f : 0.49f) * d, 0.01f, 0.5f);
            shape.a = (0.5f - m) / (1.0f - m);
            shape.b = (0.5f - m) / m;
        }
        else if constexpr (Type == WaveKind::square || Type == WaveKind::pulse) // d is the square's root here
        {
            const float q = clampSelect (d, 0.0f, Type == WaveKind::square ? 0.999f : 0.99f);
            shape.a = q / (1.0f - q);
        }
        else if constexpr (Type == WaveKind::halfSine)
        {
            shape.a = clampSelect (0.5f - 0.5f * d, 0.01f, 0.5f);
        }
        else if constexpr (Type == WaveKind::resSaw || Type == WaveKind::resTriangle || Type == WaveKind::resTrapezoid
                           || Type == WaveKind::resPulse)
        {
            shape.rr = std::max ((resonanceRatio - 1.0f) * d + 1.0f, 1.0f);
        }

        return shape;
    }

    /** The wave of one type: at and render both read it, so they cannot drift apart. Written
        without branches or std::floor so that render's loops vectorise. */
    template <int Type>
    float atType (float p) const noexcept
    {
        using namespace pdwave_detail;

        if constexpr (Type == WaveKind::saw)
        {
            return cosCycles (p + std::min (a * (1.0f - p), b * p));
        }
        else if constexpr (Type == WaveKind::square)
        {
            const float u = fracNonNegative (2.0f * p + 1.0f);
            const float w = u - std::min (a * (1.0f - u), u);
            return cosCycles (0.5f * (w + (p >= 0.5f ? 1.0f : 0.0f)));
        }
        else if constexpr (Type == WaveKind::pulse)
        {
            return cosCycles (p - std::min (a * (1.0f - p), p));
        }
        else if constexpr (Type == WaveKind::sinePulse)
        {
            return cosCycles (2.0f * (p + std::min (a * (1.0f - p), b * p)));
        }
        else if constexpr (Type == WaveKind::halfSine)
        {
            // One cosine of the chosen argument, both halves worked out (see select).
            return cosCycles (select (p < 0.5f, p, std::min ((p - 0.5f) * 0.5f / a + 0.5f, 1.0f)));
        }
        else if constexpr (Type == WaveKind::resSaw)
        {
            return 1.0f - (0.5f - 0.5f * cosCycles (fracNonNegative (rr * p))) * 2.0f * (1.0f - p);
        }
        else if constexpr (Type == WaveKind::resTriangle)
        {
            const float tri = select (p < 0.5f, 2.0f * p, 2.0f - 2.0f * p);
            return tri * (0.5f * cosCycles (fracNonNegative (rr * p)) + 0.5f) * 2.0f - 1.0f;
        }
        else if constexpr (Type == WaveKind::resTrapezoid)
        {
            // std::min (edge, 1) as a select: the compiler would otherwise split the product
            // into a branch (x * 1 is x) that keeps the loop scalar.
            const float edge = 2.0f * (1.0f - p);
            return sinCycles (fracNonNegative (rr * p)) * select (1.0f < edge, 1.0f, edge);
        }
        else if constexpr (Type == WaveKind::pwm) // as a plain square; the oscillator renders it with its pulse width
        {
            return p < 0.5f ? 1.0f : -1.0f;
        }
        else
        {
            static_assert (Type == WaveKind::resPulse, "one of the ten waveforms");
            const float w = select (p < 0.5f, 1.0f - 2.0f * p, (p - 0.5f) * 2.0f);
            return cosCycles (fracNonNegative (rr * p)) * w;
        }
    }

    /** Where "respulse" (atType's last form, cos (2 pi rr p) times its window) bends, for the
        oscillator that smooths its corners. At the wrap it ends its cycle at cos (2 pi rr) and
        starts the next at 1: wrapStep is the jump, and its slope per cycle turns from
        2 cos - 2 pi rr sin of 2 pi rr (the window's -2 included) to the next cycle's -2, by
        wrapSlopeTurn. At half the cycle its window turns from -2 to +2 times cos (pi rr):
        halfSlopeTurn. Each is worked out only when asked for. */
    float resPulseWrapStep() const noexcept { return 1.0f - pdwave_detail::cosCycles (rr); }

    float resPulseWrapSlopeTurn() const noexcept
    {
        using namespace pdwave_detail;
        const float c = cosCycles (rr), s = sinCycles (rr);
        return -2.0f - 2.0f * c + twoPi * rr * s;
    }

    float resPulseHalfSlopeTurn() const noexcept { return 4.0f * pdwave_detail::cosCycles (0.5f * rr); }

private:
    static void fillSilence (float* out, int count) noexcept { std::fill (out, out + std::max (count, 0), 0.0f); }

    template <int Type>
    static void renderVaryingType (const float* dcw, float resonanceRatio, const float* phase, float* out,
                                   int count) noexcept
    {
#ifdef VORLANS_WIDE_LOOP
        if (wideLoops())
            return renderVaryingLoopWide<Type> (dcw, resonanceRatio, phase, out, count);
#endif
        renderVaryingLoop<Type> (dcw, resonanceRatio, phase, out, count);
    }

    template <int Type>
    static void renderType (const PdWaveShape& shape, const float* phase, float* out, int count) noexcept
    {
#ifdef VORLANS_WIDE_LOOP
        if (wideLoops())
            return renderLoopWide<Type> (shape, phase, out, count);
#endif
        renderLoop<Type> (shape, phase, out, count);
    }

#ifdef VORLANS_WIDE_LOOP
    // The same loops once more for processors with AVX2 (WideLoops.h), eight samples a step
    // instead of four.
    template <int Type>
    VORLANS_WIDE_LOOP static void renderVaryingLoopWide (const float* dcw, float resonanceRatio, const float* phase,
                                                         float* out, int count) noexcept
    {
        renderVaryingBody<Type> (dcw, resonanceRatio, phase, out, count);
    }

    template <int Type>
    VORLANS_WIDE_LOOP static void renderLoopWide (PdWaveShape shape, const float* phase, float* out, int count) noexcept
    {
        for (int n = 0; n < count; ++n)
            out[n] = shape.atType<Type> (phase[n]);
    }
#endif

    template <int Type>
    VORLANS_WAVE_LOOP static void renderVaryingLoop (const float* dcw, float resonanceRatio, const float* phase,
                                                     float* out, int count) noexcept
    {
        renderVaryingBody<Type> (dcw, resonanceRatio, phase, out, count);
    }

    // A local copy of the shape, so that stores to out cannot alias its fields.
    template <int Type>
    VORLANS_WAVE_LOOP static void renderLoop (PdWaveShape shape, const float* phase, float* out, int count) noexcept
    {
        for (int n = 0; n < count; ++n)
            out[n] = shape.atType<Type> (phase[n]);
    }

    template <int Type>
    static inline __attribute__ ((always_inline)) void renderVaryingBody (const float* dcw, float resonanceRatio,
                                                                        const float* phase, float* out,
                                                                        int count) noexcept
    {
        if constexpr (Type == WaveKind::square)
        {
            // The roots first, a chunk at a time, so the rest of the loop still vectorises.
            constexpr int chunk = 64;
            float roots[chunk];

            for (int start = 0; start < count; start += chunk)
            {
                const int length = std::min (chunk, count - start);

                for (int n = 0; n < length; ++n)
                    roots[n] = buildInput<WaveKind::square> (dcw[start + n]);

                for (int n = 0; n < length; ++n)
                    out[start + n] = buildType<WaveKind::square> (roots[n], resonanceRatio)
                                         .template atType<WaveKind::square> (phase[start + n]);
            }
        }
        else
        {
            for (int n = 0; n < count; ++n)
                out[n] = buildType<Type> (buildInput<Type> (dcw[n]), resonanceRatio).template atType<Type> (phase[n]);
        }
    }
};

/** The shape of a waveform: type 0..9 as ChoiceLists::waves, dcw 0 (pure cosine) to 1 (full
    shape, clamped), resonanceRatio >= 1: the frequency multiple the "res" waves reach at full
    dcw. An unknown type gives a shape that is silent. */
inline PdWaveShape pdWaveShape (int type, float dcw, float resonanceRatio) noexcept
{
    return visitWaveKind (
        type,
        [&] (auto kind)
        {
            constexpr int kindValue = decltype (kind)::value;
            return PdWaveShape::buildType<kindValue> (PdWaveShape::buildInput<kindValue> (dcw), resonanceRatio);
        },
        [type]
        {
            PdWaveShape silent;
            silent.type = type;
            return silent;
        });
}

/** A PdWaveShape kept between calls and rebuilt only when its inputs change: in a held note
    the dcw stays put, so the shape is built once instead of on every sample. Keyed on the
    inputs' bits, so it hands back exactly what pdWaveShape would. */
struct PdWaveShapeCache
{
    const PdWaveShape& get (int type, float dcw, float resonanceRatio) noexcept
    {
        if (type != shape.type || bitsOf (dcw) != dcwBits || bitsOf (resonanceRatio) != ratioBits)
            rebuild (type, dcw, resonanceRatio);

        return shape;
    }

    /** out[n] = pdWaveShape (type, dcw[n], resonanceRatio).at (phase[n]) for n < count, bit
        for bit: through the cached shape when the dcw holds over the block, else with a shape
        built per sample (PdWaveShape::renderVarying). out must not overlap the inputs. */
    void render (int type, const float* dcw, float resonanceRatio, const float* phase, float* out, int count) noexcept
    {
        if (count <= 0)
            return;

        const std::uint32_t first = bitsOf (dcw[0]);
        std::uint32_t differing = 0;

        for (int n = 1; n < count; ++n)
            differing |= bitsOf (dcw[n]) ^ first;

        if (differing == 0)
            get (type, dcw[0], resonanceRatio).render (phase, out, count);
        else
            PdWaveShape::renderVarying (type, dcw, resonanceRatio, phase, out, count);
    }

private:
    static std::uint32_t bitsOf (float x) noexcept { return pdwave_detail::bitsOf (x); }

    void rebuild (int type, float dcw, float resonanceRatio) noexcept
    {
        shape = pdWaveShape (type, dcw, resonanceRatio);
        dcwBits = bitsOf (dcw);
        ratioBits = bitsOf (resonanceRatio);
    }

    // The default shape is the silent one of an unknown type, so a fresh cache rebuilds first.
    PdWaveShape shape;
    std::uint32_t dcwBits = 0, ratioBits = 0;
};

/** The phase-distortion wave function: a cosine (or sine) read through a warped phase.

    type 0..9 as ChoiceLists::waves, phase 0 <= phase < 1, dcw 0 (pure cosine) to 1 (full
    shape, clamped), resonanceRatio >= 1: the frequency multiple the "res" waves reach at
    full dcw. Returns -1..1; an unknown type returns 0. Stateless, callable from any thread. */
inline float pdWave (int type, float phase, float dcw, float resonanceRatio) noexcept
{
    return pdWaveShape (type, dcw, resonanceRatio).at (phase);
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
} // namespace vorlans
