#pragma once

#include <cmath>

namespace vorlans
{
/** One-pole DC blocker: y[n] = (x[n] - x[n-1] + y[n-1]) * c with c = exp(-2 pi fc / rate).
    The coefficient scales the difference as well as the feedback, so the passband sits at unity
    only well above the corner. Used at 15 Hz in the voice and 10 Hz at the output. */
struct DcBlocker
{
    double rate = 44100.0;
    float cutoff = 10.0f;
    float coefficient = 0.995f;
    float x1 = 0.0f;
    float y1 = 0.0f;

    /** Sets rate and corner and clears the state. */
    void prepare (double newRate, float cutoffHz) noexcept
    {
        rate = newRate;
        x1 = y1 = 0.0f;
        onePoleCoefficient (cutoffHz);
    }

    /** Sets the corner, clamped to 0 .. 0.45 of the rate (20 kHz without a rate), and its coefficient. */
    void onePoleCoefficient (float cutoffHz) noexcept;

    /** Clears a state that is not finite, which would otherwise never leave. */
    void forgetIfNotFinite() noexcept
    {
        if (! (std::isfinite (x1) && std::isfinite (y1)))
            x1 = y1 = 0.0f;
    }

    float process (float x) noexcept
    {
        const float y = (x + y1 - x1) * coefficient;
        x1 = x;
        y1 = y;
        return y;
    }
};
} // namespace vorlans
