#pragma once

#include "dsp/TanhRounded.h"

#include <algorithm>
#include <cmath>

/** One channel of drive with three curves, at input gain `amount` (1 = bypass):
    0 "soft" tanh(a x) / a; 1 "diode", an asymmetric diode pair (26 mV, reverse branch 0.7 as
    strong) solved with two Newton steps; 2 "fold", 0.7 sin(a2 x) with first-order antiderivative
    anti-aliasing. A mode change fades from prevMode to mode with equal power over fadeSteps. */
struct DriveShaper
{
    int mode = 0;
    int prevMode = 0;
    float amount = 1.0f;
    float prevInput = 0.0f;
    int fadeSteps = 1;
    int fadeCounter = 0;

    /** Sets the fade length to 5 ms at rate and clears the state. */
    void prepare (double rate) noexcept;

    /** Forgets the previous input and any running fade. */
    void clear() noexcept
    {
        prevMode = mode;
        prevInput = 0.0f;
        fadeCounter = 0;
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
        const float a = amount;

        if (a <= 1.000001f)
            return x;

        switch (m)
        {
            case 0:
                return tanhRounded (a * x) / a;

            case 1:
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

                return 0.9f * 2.0f / std::max (a, 1.0f) * y;
            }

            case 2:
            {
                // The mean of sin over the step from the previous input: the antiderivative's
                // difference quotient, or its limit for a tiny step.
                const float a2 = (a - 1.0f) * 6.0f + 1.0f;
                const float u = a2 * x;
                const float u0 = a2 * prevInput;

                if (std::abs (u - u0) < 1.0e-4f)
                    return 0.7f * std::sin (u);

                return 0.7f * (std::cos (u0) - std::cos (u)) / (u - u0);
            }

            default:
                return x;
        }
    }

    /** One driven sample, crossfading curves while a mode change runs. */
    float process (float x) noexcept
    {
        if (fadeCounter < 1)
        {
            const float y = shape (mode, x);
            prevInput = x;
            return y;
        }

        const float t = 1.0f - (float) fadeCounter / (float) fadeSteps;
        const float fresh = shape (mode, x);
        const float old = shape (prevMode, x);
        prevInput = x;
        --fadeCounter;

        const float angle = t * 1.5707964f;
        return std::cos (angle) * old + std::sin (angle) * fresh;
    }
};
