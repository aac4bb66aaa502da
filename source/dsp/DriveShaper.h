#pragma once

#include "dsp/FoldCosine.h"
#include "dsp/Crossfade.h"
#include "dsp/StereoLanes.h"
#include "dsp/TanhRounded.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vorlans
{
/** The drive curve codes, the "driveMode" choice indices. */
namespace DriveCurve
{
enum : int
{
    soft = 0,
    diode = 1,
    fold = 2
};
} // namespace DriveCurve

/** The fold 0.7 sin (u), u = a2 x, smoothed over the last two steps: second-order antiderivative
    anti-aliasing. With G (u) = -0.7 sin (u), its second antiderivative, and the divided difference
    D (a, b) = (G (a) - G (b)) / (a - b), a sample is 2 (D (u0, u1) - D (u1, u2)) / (u0 - u2) for
    the inputs u0, u1, u2 of this sample and the two before. Each D is kept as its numerator and
    denominator, so that a sample takes one division. Worked out in double, where the differences
    of nearby values keep their precision; steps below 1e-5 take the formulas' limits. The float
    and the lane forms give the same bits. */
namespace fold
{
using Doubles = fold_cosine_detail::Doubles;

constexpr double smallStep = 1.0e-5;
// Beyond this the lane sine's reduction loses precision; the library takes over (never in sound).
constexpr double largestInput = 1.0e5;

/** G (u) per lane, and its derivative G' (u) = -0.7 cos (u). */
template <typename Lanes>
inline Lanes antiderivative (Lanes u) noexcept
{
    return -0.7 * fold_cosine_detail::sine (u);
}
template <typename Lanes>
inline Lanes antiderivativeSlope (Lanes u) noexcept
{
    return -0.7 * fold_cosine_detail::cosine (u);
}

inline double antiderivative (double u) noexcept
{
    return std::abs (u) <= largestInput ? antiderivative (Doubles { u, u })[0] : -0.7 * std::sin (u);
}

inline double antiderivativeSlope (double u) noexcept
{
    return std::abs (u) <= largestInput ? antiderivativeSlope (Doubles { u, u })[0] : -0.7 * std::cos (u);
}

/** D (a, b) from G (a) and G (b) as rise / run; its limit G' at the midpoint (over 1) for a
    tiny step. */
inline void difference (double a, double b, double ga, double gb, double& rise, double& run) noexcept
{
    const bool tiny = std::abs (a - b) < smallStep;
    rise = tiny ? antiderivativeSlope (0.5 * (a + b)) : ga - gb;
    run = tiny ? 1.0 : a - b;
}

/** What a sample leaves for the next: its u, G (u), and D over it and the u before it as a
    numerator and a denominator. */
struct Memory
{
    double u = std::numeric_limits<double>::quiet_NaN(), before = std::numeric_limits<double>::quiet_NaN();
    double g = 0.0, rise = 0.0, run = 1.0;

    /** True when it was left by a sample at u1 after u2. */
    bool holds (double u1, double u2) const noexcept { return u1 == u && u2 == before; }

    /** Keeps what a sample at u0 after u1 leaves, with G (u0) = g0 and G (u1) = g1. */
    void keep (double u0, double u1, double g0, double g1) noexcept
    {
        double rise01, run01;
        difference (u0, u1, g0, g1, rise01, run01);
        *this = { u0, u1, g0, rise01, run01 };
    }
};

/** True when a and b lie at least smallStep apart, where their quotients hold. */
inline bool apart (double a, double b) noexcept
{
    return std::abs (a - b) >= smallStep;
}

/** True when u0, u1, u2 take the common form: within range and every step above smallStep.
    Every test is made, without a branch: a stretch makes them for each of its samples. */
inline bool isRegular (double u0, double u1, double u2) noexcept
{
    return (std::abs (u0) <= largestInput) & (std::abs (u1) <= largestInput) & (std::abs (u2) <= largestInput)
           & apart (u0, u1) & apart (u0, u2);
}

/** The common form from the two differences over u0, u1, u2 as rises and runs, and the span
    u0 - u2: 2 (rise01 run12 - rise12 run01) / (run01 run12 (u0 - u2)). One form for every path
    and every lane count. */
template <typename Lanes>
inline Lanes quotient (Lanes rise01, Lanes run01, Lanes rise12, Lanes run12, Lanes span) noexcept
{
    return 2.0 * (rise01 * run12 - rise12 * run01) / ((run01 * run12) * span);
}

/** The sample for u0, u1, u2 in the common form, G (u1) and D (u1, u2) = rise12 / run12 given,
    G (u0) handed back. */
inline Doubles regular (Doubles u0, Doubles u1, Doubles u2, Doubles g1, Doubles rise12, Doubles run12,
                        Doubles& g0) noexcept
{
    g0 = antiderivative (u0);
    return quotient (g0 - g1, u0 - u1, rise12, run12, u0 - u2);
}

/** One side's sample, its memory brought up to date. */
inline float sample (double u0, double u1, double u2, Memory& memory) noexcept
{
    double g1, rise12, run12;

    if (memory.holds (u1, u2))
    {
        g1 = memory.g;
        rise12 = memory.rise;
        run12 = memory.run;
    }
    else
    {
        g1 = antiderivative (u1);
        difference (u1, u2, g1, antiderivative (u2), rise12, run12);
    }

    double y, g0;

    if (isRegular (u0, u1, u2))
    {
        Doubles g;
        y = regular (Doubles { u0, u0 }, Doubles { u1, u1 }, Doubles { u2, u2 }, Doubles { g1, g1 },
                     Doubles { rise12, rise12 }, Doubles { run12, run12 }, g)[0];
        g0 = g[0];
    }
    else
    {
        g0 = antiderivative (u0);
        double rise01, run01;
        difference (u0, u1, g0, g1, rise01, run01);

        if (std::abs (u0 - u2) >= smallStep)
        {
            y = 2.0 * (rise01 / run01 - rise12 / run12) / (u0 - u2);
        }
        else
        {
            // u0 and u2 alike: the limit, from the midpoint m of the two and u1.
            const double m = 0.5 * (u0 + u2), step = m - u1;
            double rise, run;
            difference (m, u1, antiderivative (m), g1, rise, run);
            y = std::abs (step) < smallStep ? 0.7 * std::sin (0.5 * (m + u1))
                                            : 2.0 * (antiderivativeSlope (m) - rise / run) / step;
        }
    }

    memory.keep (u0, u1, g0, g1);
    return (float) y;
}
/** Two successive samples at once, the u of the two before them (u1, u2) remembered: u0 holds
    the two new inputs in order. True when both took the common form, in lanes, which gives the
    bits two calls of sample() give; false, with nothing done, when either needs sample()'s
    limits or memory does not hold u1 and u2. */
inline bool samplePair (Doubles u0, double u1, double u2, Memory& memory, Doubles& y) noexcept
{
    const Doubles first { u1, u0[0] }, second { u2, u1 };

    if (! (memory.holds (u1, u2) && isRegular (u0[0], u1, u2) && isRegular (u0[1], u0[0], u1)))
        return false;

    // D (u0, u1) of the first sample is D (u1, u2) of the second.
    const Doubles g0 = antiderivative (u0);
    const Doubles g1 { memory.g, g0[0] };
    const Doubles rise01 = g0 - g1, run01 = u0 - first;
    const Doubles rise12 { memory.rise, rise01[0] }, run12 { memory.run, run01[0] };
    y = quotient (rise01, run01, rise12, run12, u0 - second);
    memory = { u0[1], u0[0], g0[1], rise01[1], run01[1] };
    return true;
}

} // namespace fold

/** The last N values, newest first (N a power of two). Each is written twice, N apart, so that
    the N of them always lie in one run. */
template <size_t N>
struct History
{
    static_assert ((N & (N - 1)) == 0);
    std::array<float, 2 * N> values {};
    size_t newest = 0;

    void push (float x) noexcept
    {
        newest = (newest + N - 1) & (N - 1);
        values[newest] = values[newest + N] = x;
    }

    /** The value pushed k pushes ago, 0 the newest. */
    float operator[] (size_t k) const noexcept { return values[newest + k]; }
};

/** One channel of drive with three curves, at input gain `amount` (1 = bypass):
    0 "soft" tanh(a x) / a; 1 "diode", an asymmetric diode pair (26 mV, reverse branch 0.7 as
    strong) solved with two Newton steps; 2 "fold", 0.7 sin(a2 x) smoothed over its last two
    steps at twice the shaper's rate (Fold below). A mode change fades from prevMode to mode over
    fadeSteps (crossfadeGains), and so does crossing the bypass boundary: every curve already
    bends loud signals just above 0 dB, so switching between the bypass and a curve would
    otherwise step. The fold comes out foldLatency samples late; alignedDry() is the input
    delayed alike, for a dry/wet mix without a comb. */
struct DriveShaper
{
    int mode = 0;
    int prevMode = 0;
    float amount = 1.0f;
    float prevInput = 0.0f;
    int fadeSteps = 1;
    int fadeCounter = 0;
    /** Works every fold sample out afresh instead of from the last one's sine and quotient: the
        same bits, only slower. For tests. */
    bool foldFromScratch = false;
    /** Works processBlock's fold in two lanes even where AVX2 would take four: the same bits.
        For tests. */
    bool foldInTwoLanes = false;

    /** Amounts up to this bypass every curve. */
    static constexpr float bypassAmount = 1.000001f;
    /** The diode's small-signal slope at its rest point (dv/dy of the diode-pair equation at
        v = 0): dividing by it lets small signals pass at 0.9 of their level. */
    static constexpr float diodeRestSlope = 7.4376971f;
    /** How many samples late the fold's output comes: its interpolation, its smoothing and its
        decimation together. */
    static constexpr int foldLatency = 8;
    /** One side of the fold's halfband taps, nearest the middle last; its middle tap is 1/2
        and every other tap 0. Scaled so that both sides together sum to 1/2: the interpolated
        points have the gain of the passed ones. */
    static constexpr float foldHalfbandTaps[4] = { -2.696711921e-04f, 9.397768383e-03f, -5.693043646e-02f,
                                                   2.978023393e-01f };

    /** Sets the fade length to 5 ms at rate and clears the state. */
    void prepare (double rate) noexcept;

    /** Forgets the previous inputs and any running fade. */
    void clear() noexcept
    {
        prevMode = mode;
        prevInput = 0.0f;
        fadeCounter = 0;
        bypassState = BypassState::undecided;
        bypassFadeCounter = 0;
        recent = {};
        dry = 0.0f;
        foldRan = false;
    }

    /** Takes a curve and the bypass state of the next amount as they are, without a fade. */
    void startWithoutFade (int newMode) noexcept
    {
        const bool folded = usesFold();
        mode = prevMode = newMode;
        forgetInputsUnlessFolded (folded);
        fadeCounter = 0;
        bypassState = BypassState::undecided;
        bypassFadeCounter = 0;
    }

    /** Switches to another curve with a crossfade; nothing happens when it is already current. */
    void changeMode (int newMode) noexcept
    {
        if (newMode == mode)
            return;

        const bool folded = usesFold();
        prevMode = mode;
        mode = newMode;
        fadeCounter = fadeSteps;
        forgetInputsUnlessFolded (folded);
    }

    /** One curve's output for x after prevInput, the fold smoothed over that one step only (its
        first-order form, at the shaper's own rate): what a display draws, with prevInput = x for
        the plain curve. Reads amount and prevInput, writes nothing. */
    float shape (int m, float x) const noexcept
    {
        if (amount <= bypassAmount)
            return x;

        if (m != DriveCurve::fold)
            return curve (m, x, amount);

        const float a2 = (amount - 1.0f) * 6.0f + 1.0f;
        const float u = a2 * x, u0 = a2 * prevInput;
        return std::abs (u - u0) < 1.0e-4f ? 0.7f * std::sin (u) : 0.7f * (foldCosine (u0) - foldCosine (u)) / (u - u0);
    }

    /** The fold's smoothing for x after x1 and x2 at amount a, worked out afresh: what the fold
        gives for three successive samples at its own rate. */
    static float foldSample (float x, float x1, float x2, float a) noexcept
    {
        fold::Memory fresh;
        const double a2 = (double) foldGain (a);
        return fold::sample (a2 * x, a2 * x1, a2 * x2, fresh);
    }

    /** One driven sample, crossfading curves while a mode change runs and between the bypass
        and the curve when the amount crosses 0 dB. */
    float process (float x) noexcept
    {
        const bool bypassed = amount <= bypassAmount;
        const bool foldWarm = foldRan;
        foldRan = false;
        remember (x);

        // Mostly no fade runs and the amount stays on its side of 0 dB: one test for all that.
        if ((fadeCounter | bypassFadeCounter) == 0
            && bypassState == (bypassed ? BypassState::bypassed : BypassState::curved))
        {
            if (bypassed)
                return dry = x;

            dry = dryFor (mode, x);
            return drive (mode, x, std::max (amount, curveEdgeAmount), foldWarm);
        }

        return processFading (x, bypassed, foldWarm);
    }

    /** The input that lines up with the last output: foldLatency samples back while the fold
        sounds, the input itself for the other curves and the bypass, and the fade of the two
        while a fade between them runs. */
    float alignedDry() const noexcept { return dry; }

    /** Both sides' process(), left in lane 0 and right in lane 1. */
    static StereoLanes processPair (DriveShaper& left, DriveShaper& right, StereoLanes x) noexcept
    {
        return stereoLanes (left.process (x[0]), right.process (x[1]));
    }

    /** The room processBlock works its stretches of fold samples in: about 20 kB, more than
        the audio thread's stack should carry, so the engine keeps one. */
    struct FoldStretch
    {
        /** The most samples one stretch takes. */
        static constexpr int length = 256;
        // Room for whole lanes of four past the last point.
        static constexpr int pointRoom = 2 * length + 2 + 4;

        float in[length + 16];
        float points[2 * length + 2];
        alignas (32) double u[pointRoom], g[pointRoom], y[pointRoom];
        double a2[length];
        float even[length + 4], odd[length + 8];
    };

    /** process() for count samples, sample n at amounts[n]: the outputs into wet and
        alignedDry() into dry, the same bits. Where the fold sounds steadily it works a stretch
        of samples at a time in room, each step across the stretch, so that no sample's sine
        waits for the one before; its state then is what process() would have left. */
    void processBlock (const float* x, const float* amounts, float* wet, float* dry, int count,
                       FoldStretch& room) noexcept;

private:
    enum class BypassState
    {
        undecided,
        bypassed,
        curved
    };

    static constexpr float curveEdgeAmount = 1.0000012f;
    BypassState bypassState = BypassState::undecided;
    int bypassFadeCounter = 0;

    /** At its own rate the fold would alias from the middle of the keyboard up: its folds reach
        far past the Nyquist frequency, and its smoothing takes the input as a straight line
        between samples, which a high note is not. So it runs at twice the shaper's rate, the
        input brought up and the output down by a 15-tap halfband (Kaiser window, beta 7), flat
        to 20 kHz and 38 dB down where the decimation folds into the audio band. Per sample it
        takes two points from about four inputs back, the one half way between the fourth and
        the third last input and then the third last itself (the halfband passes every other
        point through): both at once in the lanes of one sine. */
    struct Fold
    {
        static constexpr const float (&taps)[4] = foldHalfbandTaps;

        /** The last two points the smoothing took, the later one first; its memory; and its
            outputs: the odd points of the last eight samples and the even points of the last four,
            each newest first. */
        float before[2] {};
        fold::Memory memory;
        History<8> odd;
        History<4> even;
    };

    Fold foldState;
    /** The last inputs, newest first: the fold's interpolation reads the last eight, and its
        aligned dry is foldLatency back. */
    History<16> recent;
    float dry = 0.0f;
    /** The fold ran on the last sample, so its state follows on from it. */
    bool foldRan = false;

    static float foldGain (float a) noexcept { return (a - 1.0f) * 6.0f + 1.0f; }

    /** The inputs are kept only while the fold is one of the curves: the others need none. */
    bool usesFold() const noexcept { return mode == DriveCurve::fold || prevMode == DriveCurve::fold; }

    /** A fold that comes in finds no stale inputs: it fades in from silence, its dry with it. */
    void forgetInputsUnlessFolded (bool folded) noexcept
    {
        if (! folded && usesFold())
            recent = {};
    }

    void remember (float x) noexcept
    {
        prevInput = x;

        if (usesFold())
            recent.push (x);
    }

    float dryFor (int m, float x) const noexcept { return m == DriveCurve::fold ? recent[(size_t) foldLatency] : x; }

    /** process() while a fade runs, the amount crosses 0 dB or the state is undecided. */
    float processFading (float x, bool bypassed, bool foldWarm) noexcept;

    float crossfade (float old, float fresh, int counter) const noexcept
    {
        const auto gains = crossfadeGains (counter, fadeSteps);
        return gains.fadeOut * old + gains.fadeIn * fresh;
    }

    /** One curve's output for x at amount a (above the bypass); the fold's for the input
        remember() took last, picking up where it left off when foldWarm. */
    float drive (int m, float x, float a, bool foldWarm) noexcept
    {
        if (m != DriveCurve::fold)
            return curve (m, x, a);

        return nextFold (a, foldWarm);
    }

    /** The fold's next output at amount a (above the bypass). A fold that did not run on the
        last sample starts from silence; its input history runs on regardless, so its dry does
        not jump. Out of line: inlined, its bulk slowed the other curves and the bypass. */
    float nextFold (float a, bool foldWarm) noexcept;

    /** process() for count samples (at most FoldStretch::length) while the fold sounds
        steadily, each at amounts[n] above the bypass: nextFold's steps each across all of them. */
    void foldStretch (const float* x, const float* amounts, float* wet, float* dryOut, int count,
                      FoldStretch& room) noexcept;

    /** The soft and diode curves' output for x at amount a (above the bypass). */
    static float curve (int m, float x, float a) noexcept
    {
        switch (m)
        {
            case DriveCurve::soft: return tanhRounded (a * x) / a;

            case DriveCurve::diode:
            {
                // Newton from y = v only creeps by about 26 mV per step once v passes a few
                // tenths (the exponent is clamped), which left the curve nearly linear. Starting
                // from the dominant branch's own inverse puts both steps where they converge.
                const float v = 0.5f * a * x;
                float y = v >= 0.0f ? 0.026f * std::log1p (v * 10.0f) : -0.026f * std::log1p (v * -14.285714f);

                for (int i = 0; i < 2; ++i)
                {
                    const float e = std::exp (std::clamp (38.461536f * y, -30.0f, 30.0f));
                    const float e2 = 0.7f / e;
                    y -= (0.1f * (e - e2) + (y - v)) / (3.8461537f * (e + e2) + 1.0f);
                }

                return 0.9f * 2.0f / std::max (a, 1.0f) * y * diodeRestSlope;
            }

            default: return x;
        }
    }
};
} // namespace vorlans
