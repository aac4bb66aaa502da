#include "dsp/DriveShaper.h"

#include "dsp/Crossfade.h"

namespace vorlans
{
void DriveShaper::prepare (double rate) noexcept
{
    fadeSteps = fiveMillisecondSteps (rate);
    clear();
}

float DriveShaper::nextFold (float a, bool foldWarm) noexcept
{
    auto& f = foldState;

    if (! foldWarm)
        f = {};

    foldRan = true;
    const auto& t = Fold::taps;
    // The output is decimated from the points the samples before smoothed, a sample later
    // than it could be: the sine and the division of this sample then hold nothing up.
    const float out = 0.5f * f.even[3] + t[0] * (f.odd[0] + f.odd[7]) + t[1] * (f.odd[1] + f.odd[6])
                      + t[2] * (f.odd[2] + f.odd[5]) + t[3] * (f.odd[3] + f.odd[4]);
    const auto& r = recent;
    // The point half way between the inputs three and four samples back, then the third again.
    const float between =
        2.0f * (t[0] * (r[0] + r[7]) + t[1] * (r[1] + r[6]) + t[2] * (r[2] + r[5]) + t[3] * (r[3] + r[4]));
    const float passed = r[3];

    const double a2 = (double) foldGain (a);
    const fold::Doubles u0 { a2 * (double) between, a2 * (double) passed };
    const double u1 = a2 * (double) f.before[0], u2 = a2 * (double) f.before[1];
    fold::Doubles y;

    if (foldFromScratch || ! fold::samplePair (u0, u1, u2, f.memory, y))
    {
        if (foldFromScratch)
            f.memory = {};

        y[0] = fold::sample (u0[0], u1, u2, f.memory);

        if (foldFromScratch)
            f.memory = {};

        y[1] = fold::sample (u0[1], u0[0], u1, f.memory);
    }

    f.before[0] = passed;
    f.before[1] = between;
    f.odd.push ((float) y[1]);
    f.even.push ((float) y[0]);
    return out;
}

float DriveShaper::processFading (float x, bool bypassed, bool foldWarm) noexcept
{
    if (bypassState == BypassState::undecided)
    {
        bypassState = bypassed ? BypassState::bypassed : BypassState::curved;
    }
    else if (bypassed != (bypassState == BypassState::bypassed))
    {
        bypassState = bypassed ? BypassState::bypassed : BypassState::curved;
        // Turning back mid-fade continues from the gains reached.
        bypassFadeCounter = fadeSteps - bypassFadeCounter;
    }

    // The dry fades with the same gains as the output, so it stays lined up with it.
    float y = x;
    dry = x;

    if (! bypassed || bypassFadeCounter > 0)
    {
        // Fading, the curve side holds the amount just above 0 dB, where the curves meet the bypass.
        const float a = std::max (amount, curveEdgeAmount);
        float curved = drive (mode, x, a, foldWarm), curvedDry = dryFor (mode, x);

        if (fadeCounter > 0)
        {
            curved = crossfade (drive (prevMode, x, a, foldWarm), curved, fadeCounter);
            curvedDry = crossfade (dryFor (prevMode, x), curvedDry, fadeCounter);
        }

        if (bypassFadeCounter > 0)
        {
            y = bypassed ? crossfade (curved, x, bypassFadeCounter) : crossfade (x, curved, bypassFadeCounter);
            dry = bypassed ? crossfade (curvedDry, x, bypassFadeCounter) : crossfade (x, curvedDry, bypassFadeCounter);
            --bypassFadeCounter;
        }
        else
        {
            y = curved;
            dry = curvedDry;
        }
    }

    if (fadeCounter > 0)
        --fadeCounter;

    return y;
}
} // namespace vorlans
