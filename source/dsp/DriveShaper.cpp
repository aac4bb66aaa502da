#include "dsp/DriveShaper.h"

#include "dsp/Crossfade.h"

namespace vorlans
{
void DriveShaper::prepare (double rate) noexcept
{
    fadeSteps = fiveMillisecondSteps (rate);
    clear();
}

float DriveShaper::processFading (float x, bool bypassed) noexcept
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

    float y = x;

    if (! bypassed || bypassFadeCounter > 0)
    {
        // Fading, the curve side holds the amount just above 0 dB, where the curves meet the bypass.
        const float a = std::max (amount, curveEdgeAmount);
        const float curved =
            fadeCounter < 1 ? drive (mode, x, a) : crossfade (drive (prevMode, x, a), drive (mode, x, a), fadeCounter);

        if (bypassFadeCounter > 0)
        {
            y = bypassed ? crossfade (curved, x, bypassFadeCounter) : crossfade (x, curved, bypassFadeCounter);
            --bypassFadeCounter;
        }
        else
        {
            y = curved;
        }
    }

    if (fadeCounter > 0)
        --fadeCounter;

    remember (x);
    return y;
}
} // namespace vorlans
