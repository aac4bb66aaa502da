#include "dsp/DriveShaper.h"

#include "dsp/Crossfade.h"

namespace vorlans
{
void DriveShaper::prepare (double rate) noexcept
{
    fadeSteps = fiveMillisecondSteps (rate);
    clear();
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
