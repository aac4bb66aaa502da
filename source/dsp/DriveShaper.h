#pragma once

#include "dsp/FoldCosine.h"
#include "dsp/Crossfade.h"
#include "dsp/StereoLanes.h"
#include "dsp/TanhRounded.h"

#include <algorithm>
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

/** One channel of drive with three curves, at input gain `amount` (1 = bypass):
    0 "soft" tanh(a x) / a; 1 "diode", an asymmetric diode pair (26 mV, reverse branch 0.7 as
    strong) solved with two Newton steps; 2 "fold", 0.7 sin(a2 x) with second-order antiderivative
    anti-aliasing (Fold below). A mode change fades from prevMode to mode over fadeSteps (crossfadeGains), and
    so does crossing the bypass boundary: every curve already bends loud signals just above 0 dB,
    so switching between the bypass and a curve would otherwise step. */
/** The fold 0.7 sin (u), u = a2 x, smoothed over the last two steps: second-order antiderivative
    anti-aliasing. With G (u) = -0.7 sin (u), its second antiderivative, and the divided difference
    D (a, b) = (G (a) - G (b)) / (a - b), a sample is 2 (D (u0, u1) - D (u1, u2)) / (u0 - u2) for
    the inputs u0, u1, u2 of this sample and the two before; at the fold's top gain a first-order
    smoothing let its folds alias to 25 dB under the note, this one about 18 dB further down.
    Each D is kept as its numerator and denominator, so that a sample takes one division. Worked
    out in double, where the differences of nearby values keep their precision; steps below 1e-5
    take the formulas' limits. The float and the lane forms give the same bits. */
namespace fold
{
using Doubles = fold_cosine_detail::Doubles;

constexpr double smallStep = 1.0e-5;
// Beyond this the lane sine's reduction loses precision; the library takes over (never in sound).
constexpr double largestInput = 1.0e5;

/** G (u) per lane, and its derivative G' (u) = -0.7 cos (u). */
inline Doubles antiderivative (Doubles u) noexcept
{
    return -0.7 * fold_cosine_detail::sine (u);
}
inline Doubles antiderivativeSlope (Doubles u) noexcept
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

/** True when u0, u1, u2 take the common form: within range and every step above smallStep. */
inline bool isRegular (double u0, double u1, double u2) noexcept
{
    return std::abs (u0) <= largestInput && std::abs (u1) <= largestInput && std::abs (u2) <= largestInput
           && std::abs (u0 - u1) >= smallStep && std::abs (u0 - u2) >= smallStep;
}

/** The sample for u0, u1, u2 in the common form, G (u1) and D (u1, u2) = rise12 / run12 given,
    G (u0) handed back: 2 (rise01 run12 - rise12 run01) / (run01 run12 (u0 - u2)). One form for
    one side and for both. */
inline Doubles regular (Doubles u0, Doubles u1, Doubles u2, Doubles g1, Doubles rise12, Doubles run12,
                        Doubles& g0) noexcept
{
    g0 = antiderivative (u0);
    const Doubles rise01 = g0 - g1, run01 = u0 - u1;
    return 2.0 * (rise01 * run12 - rise12 * run01) / ((run01 * run12) * (u0 - u2));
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
} // namespace fold

struct DriveShaper
{
    int mode = 0;
    int prevMode = 0;
    float amount = 1.0f;
    float prevInput = 0.0f;
    /** The input before prevInput, for the fold's smoothing. */
    float prevInput2 = 0.0f;
    int fadeSteps = 1;
    int fadeCounter = 0;

    /** Amounts up to this bypass every curve. */
    static constexpr float bypassAmount = 1.000001f;
    /** The diode's small-signal slope at its rest point (dv/dy of the diode-pair equation at
        v = 0): dividing by it lets small signals pass at 0.9 of their level. */
    static constexpr float diodeRestSlope = 7.4376971f;

    /** Sets the fade length to 5 ms at rate and clears the state. */
    void prepare (double rate) noexcept;

    /** Forgets the previous inputs and any running fade. */
    void clear() noexcept
    {
        prevMode = mode;
        prevInput = prevInput2 = 0.0f;
        fadeCounter = 0;
        bypassState = BypassState::undecided;
        bypassFadeCounter = 0;
    }

    /** Takes a curve and the bypass state of the next amount as they are, without a fade. */
    void startWithoutFade (int newMode) noexcept
    {
        mode = prevMode = newMode;
        fadeCounter = 0;
        bypassState = BypassState::undecided;
        bypassFadeCounter = 0;
    }

    /** Switches to another curve with a crossfade; nothing happens when it is already current. */
    void changeMode (int newMode) noexcept
    {
        if (newMode == mode)
            return;

        prevMode = mode;
        mode = newMode;
        fadeCounter = fadeSteps;
    }

    /** One curve's output for x after prevInput, the fold smoothed over that one step only (its
        first-order form): what a display draws, with prevInput = x for the plain curve. Reads
        amount and prevInput, writes nothing; process() smooths the fold over two steps. */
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

    /** The fold's output for x after x1 and x2 at amount a, worked out afresh: what process()
        gives on the fold's steady path. */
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

        // Mostly no fade runs and the amount stays on its side of 0 dB: one test for all that.
        if ((fadeCounter | bypassFadeCounter) == 0
            && bypassState == (bypassed ? BypassState::bypassed : BypassState::curved))
        {
            const float y = bypassed ? x : drive (mode, x, std::max (amount, curveEdgeAmount));
            remember (x);
            return y;
        }

        return processFading (x, bypassed);
    }

    /** Both sides' process() at once, left in lane 0 and right in lane 1, with the same results
        and states. While both fold at one amount and nothing fades, they share the fold's lanes
        (foldSides); otherwise each side runs on its own. */
    static StereoLanes processPair (DriveShaper& left, DriveShaper& right, StereoLanes x) noexcept
    {
        if (left.foldsSteadily() && right.foldsSteadily() && left.amount == right.amount)
        {
            const StereoLanes y = foldSides (left, right, x, std::max (left.amount, curveEdgeAmount));
            left.remember (x[0]);
            right.remember (x[1]);
            return y;
        }

        return stereoLanes (left.process (x[0]), right.process (x[1]));
    }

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

    /** At a steady amount the last sample's G and D are the next one's G (u1) and D (u1, u2),
        so one sine a sample does. */
    fold::Memory foldMemory;

    static float foldGain (float a) noexcept { return (a - 1.0f) * 6.0f + 1.0f; }

    void remember (float x) noexcept
    {
        prevInput2 = prevInput;
        prevInput = x;
    }

    /** The fold on its common path: above the bypass, no fade running. */
    bool foldsSteadily() const noexcept
    {
        return mode == DriveCurve::fold && amount > bypassAmount && (fadeCounter | bypassFadeCounter) == 0
               && bypassState == BypassState::curved;
    }

    /** process() while a fade runs, the amount crosses 0 dB or the state is undecided. */
    float processFading (float x, bool bypassed) noexcept;

    float crossfade (float old, float fresh, int counter) const noexcept
    {
        const auto gains = crossfadeGains (counter, fadeSteps);
        return gains.fadeOut * old + gains.fadeIn * fresh;
    }

    /** One curve's output for x at amount a (above the bypass), the fold smoothed over the
        last two inputs through its memory. */
    float drive (int m, float x, float a) noexcept
    {
        if (m != DriveCurve::fold)
            return curve (m, x, a);

        return foldSides (*this, *this, x, a);
    }

    /** The fold at amount a (above the bypass) for one side (T = float, left and right the same
        shaper) or for both sides in their lanes (T = StereoLanes), each side's memory brought up
        to date; the caller remembers x. Where every side finds its last two inputs in its
        memory and takes the common form, the sides share the lanes of one computation (the
        sines are most of a driven sample's cost); otherwise each side runs on its own. */
    template <typename T>
    static T foldSides (DriveShaper& left, DriveShaper& right, T x, float a) noexcept
    {
        using fold::Doubles;
        constexpr bool both = sideCount<T> == 2;
        const double a2 = (double) foldGain (a);
        const Doubles u0 = a2 * Doubles { (double) side (x, 0), (double) side (x, both ? 1 : 0) };
        const Doubles u1 = a2 * Doubles { (double) left.prevInput, (double) right.prevInput };
        const Doubles u2 = a2 * Doubles { (double) left.prevInput2, (double) right.prevInput2 };
        auto& ml = left.foldMemory;
        auto& mr = right.foldMemory;
        const bool remembered = ml.holds (u1[0], u2[0]) && (! both || mr.holds (u1[1], u2[1]));

        if (! (remembered && fold::isRegular (u0[0], u1[0], u2[0])
               && (! both || fold::isRegular (u0[1], u1[1], u2[1]))))
        {
            const float y0 = fold::sample (u0[0], u1[0], u2[0], ml);
            return fromSides<T> (y0, both ? fold::sample (u0[1], u1[1], u2[1], mr) : y0);
        }

        const Doubles g1 { ml.g, mr.g };
        Doubles g0;
        const Doubles y = fold::regular (u0, u1, u2, g1, Doubles { ml.rise, mr.rise }, Doubles { ml.run, mr.run }, g0);
        // In the common form the steps are above smallStep: D's plain numerator and denominator.
        const Doubles rise = g0 - g1, run = u0 - u1;
        ml = { u0[0], u1[0], g0[0], rise[0], run[0] };

        if (both)
            mr = { u0[1], u1[1], g0[1], rise[1], run[1] };

        return fromSides<T> ((float) y[0], (float) y[1]);
    }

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
