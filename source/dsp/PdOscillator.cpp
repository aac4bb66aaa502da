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

float PdOscillator::restartOnSync() noexcept
{
    const float f = pdwave_detail::clampf (syncMaster->wrapFraction, 0.0f, 1.0f);
    const float before = cachedWave (shape, phase, effectiveDcw);
    phase = wrap ((1.0f - f) * increment);
    return cachedWave (shape, phase, effectiveDcw) - before;
}

float PdOscillator::applySyncBlep (float y, float step) noexcept
{
    if (increment > 0.0f && std::abs (step) > 1.0e-9f)
    {
        y += step * (0.5f * polyBlep (phase + 1.0f - increment, increment) - 1.0f);
        blepCarry = 0.5f * step * polyBlep (phase, increment);
    }
    else if (blepCarry != 0.0f)
    {
        y += blepCarry;
        blepCarry = 0.0f;
    }

    return y;
}

float PdOscillator::mixRestartFade (float y) noexcept
{
    const float old = cachedWave (restartFadeShape, restartFadePhase, restartFadeDcw) * waveGain;
    restartFadePhase = wrapAdvanced (restartFadePhase + increment);
    const float w = smoothstepWeight (restartFadeCounter, restartFadeSteps);
    --restartFadeCounter;
    return (1.0f - w) * old + w * y;
}
