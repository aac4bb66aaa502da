#pragma once

#include "dsp/FoldCosine.h"
#include "dsp/Crossfade.h"
#include "dsp/StereoLanes.h"
#include "dsp/TanhRounded.h"

#include <algorithm>
#include <cmath>

/** The drive curve codes, the "driveMode" choice indices. */
namespace DriveCurve
{
enum : int { soft = 0, diode = 1, fold = 2 };
}

/** One channel of drive with three curves, at input gain `amount` (1 = bypass):
    0 "soft" tanh(a x) / a; 1 "diode", an asymmetric diode pair (26 mV, reverse branch 0.7 as
    strong) solved with two Newton steps; 2 "fold", 0.7 sin(a2 x) with first-order antiderivative
    anti-aliasing. A mode change fades from prevMode to mode over fadeSteps (crossfadeGains), and
    so does crossing the bypass boundary: every curve already bends loud signals just above 0 dB,
    so switching between the bypass and a curve would otherwise step. */
struct DriveShaper
{
    int mode = 0;
    int prevMode = 0;
    float amount = 1.0f;
    float prevInput = 0.0f;
    int fadeSteps = 1;
    int fadeCounter = 0;

    /** Amounts up to this bypass every curve. */
    static constexpr float bypassAmount = 1.000001f;
    /** The diode's small-signal slope at its rest point (dv/dy of the diode-pair equation at
        v = 0): dividing by it lets small signals pass at 0.9 of their level. */
    static constexpr float diodeRestSlope = 7.4376971f;

    /** Sets the fade length to 5 ms at rate and clears the state. */
    void prepare (double rate) noexcept;

    /** Forgets the previous input and any running fade. */
    void clear() noexcept
    {
        prevMode = mode;
        prevInput = 0.0f;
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

    /** One curve's output for x; reads amount and prevInput, writes nothing. */
    float shape (int m, float x) const noexcept
    {
        return amount <= bypassAmount ? x : curve (m, x, amount, nullptr);
    }

    /** One driven sample, crossfading curves while a mode change runs and between the bypass
        and the curve when the amount crosses 0 dB. */
    float process (float x) noexcept
    {
        const bool bypassed = amount <= bypassAmount;

        // Mostly no fade runs and the amount stays on its side of 0 dB: one test for all that.
        if ((fadeCounter | bypassFadeCounter) == 0 && bypassState == (bypassed ? BypassState::bypassed : BypassState::curved))
        {
            const float y = bypassed ? x : curve (mode, x, std::max (amount, curveEdgeAmount), &foldCos);
            prevInput = x;
            return y;
        }

        return processFading (x, bypassed);
    }

    /** Both sides' process() at once, left in lane 0 and right in lane 1, with the same results
        and states. While both fold at one amount and nothing fades, the two run side by side in
        the lanes (the fold's cosines are most of a driven sample's cost); otherwise, and for a
        step too small for the fold's quotient, each side runs on its own. */
    static StereoLanes processPair (DriveShaper& left, DriveShaper& right, StereoLanes x) noexcept
    {
        if (left.foldsSteadily() && right.foldsSteadily() && left.amount == right.amount)
        {
            const float a = std::max (left.amount, curveEdgeAmount);
            const float a2 = (a - 1.0f) * 6.0f + 1.0f;
            const StereoLanes u = a2 * x;
            const StereoLanes u0 = a2 * stereoLanes (left.prevInput, right.prevInput);
            const StereoLanes du = u - u0;

            if (std::abs (du[0]) >= 1.0e-4f && std::abs (du[1]) >= 1.0e-4f)
            {
                const bool remembered = u0[0] == left.foldCos.u && u0[1] == right.foldCos.u;
                const StereoLanes c0 = remembered ? stereoLanes (left.foldCos.cosU, right.foldCos.cosU) : foldCosine (u0);
                const StereoLanes c = foldCosine (u);
                left.foldCos = { u[0], c[0] };
                right.foldCos = { u[1], c[1] };
                left.prevInput = x[0];
                right.prevInput = x[1];

                // The idle lanes divide by 1, not 0.
                return 0.7f * (c0 - c) / StereoLanes { du[0], du[1], 1.0f, 1.0f };
            }
        }

        return stereoLanes (left.process (x[0]), right.process (x[1]));
    }

private:
    enum class BypassState { undecided, bypassed, curved };

    static constexpr float curveEdgeAmount = 1.0000012f;
    BypassState bypassState = BypassState::undecided;
    int bypassFadeCounter = 0;

    /** The fold's last cos (u) and its u: at a steady amount the next sample's cos (u0) is
        this same value, so half of the cosines can be skipped. */
    struct CosMemo
    {
        float u = 0.0f;
        float cosU = 1.0f;

        float cos (float v) noexcept
        {
            if (v != u)
            {
                u = v;
                cosU = foldCosine (v);
            }

            return cosU;
        }
    };

    CosMemo foldCos;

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

    static float cosOf (CosMemo* memo, float v) noexcept
    {
        return memo != nullptr ? memo->cos (v) : foldCosine (v);
    }

    /** One curve's output for x at amount a (above the bypass); reads prevInput, and reuses
        the fold's cosines through memo when one is given. */
    float curve (int m, float x, float a, CosMemo* memo) const noexcept
    {
        switch (m)
        {
            case DriveCurve::soft:
                return tanhRounded (a * x) / a;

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

            case DriveCurve::fold:
            {
                // The mean of sin over the step from the previous input: the antiderivative's
                // difference quotient, or its limit for a tiny step.
                const float a2 = (a - 1.0f) * 6.0f + 1.0f;
                const float u = a2 * x;
                const float u0 = a2 * prevInput;

                if (std::abs (u - u0) < 1.0e-4f)
                    return 0.7f * std::sin (u);

                const float c0 = cosOf (memo, u0);
                return 0.7f * (c0 - cosOf (memo, u)) / (u - u0);
            }

            default:
                return x;
        }
    }
};
