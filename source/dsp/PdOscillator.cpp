#include "dsp/PdOscillator.h"

#include "dsp/Crossfade.h"

void PdOscillator::prepare (double newRate)
{
    // Built here, on the preparing thread, so the first wave change never builds it on the audio thread.
    waveNormalisationGains();

    rate = newRate;
    inverseRate = newRate > 0.0 ? (float) (1.0 / newRate) : 0.0f;
    phase = 0.0f;
    increment = 0.0f;

    if (newRate > 0.0)
        dcwEnvelope.setSampleRate (newRate);

    wrapped = false;
    wrapFraction = 0.0f;
    blepCarry = 0.0f;
    restartFadeCounter = 0;
    restartFadePhase = 0.0f;
    restartFadeDcw = 0.0f;
    restartFadeSteps = fiveMillisecondSteps (newRate);
}
