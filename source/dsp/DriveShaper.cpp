#include "dsp/DriveShaper.h"

#include "dsp/Crossfade.h"

void DriveShaper::prepare (double rate) noexcept
{
    fadeSteps = fiveMillisecondSteps (rate);
    clear();
}
