#pragma once

#include "dsp/Crossfade.h"
#include "dsp/PdWave.h"

#include <algorithm>
#include <cmath>

/** The sub oscillator: a sine, or a phase-distortion wave with its own DCW, that follows the
    voice's pitch a fixed interval away. A phase restart keeps the abandoned cycle running for
    5 ms and fades it out along a smoothstep, v = (1 - w)·old + w·new with w = (3 - 2t)·t². */
struct SubOscillator
{
    double rate = 44100.0;
    float inverseRate = 1.0f / 44100.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    int mode = 0;
    int wave = 0;
    float dcw = 0.0f;
    float waveGain = 1.0f;
    int restartFadeSteps = 1;
    int restartFadeCounter = 0;
    float restartFadePhase = 0.0f;

    void prepare (double newRate) noexcept
    {
        rate = newRate;
        inverseRate = newRate > 0.0 ? (float) (1.0 / newRate) : 0.0f;
        phase = 0.0f;
        increment = 0.0f;
        restartFadeSteps = fiveMillisecondSteps (newRate);
        restartFadeCounter = 0;
        restartFadePhase = 0.0f;
    }

    /** Starts a new cycle at phase 0 while the old one fades out. */
    void restart() noexcept
    {
        restartFadePhase = phase;
        restartFadeCounter = restartFadeSteps;
        phase = 0.0f;
    }

    /** The sub's value at phase p; the shape is rebuilt only when wave or dcw change. */
    float valueAt (float p) noexcept
    {
        return mode == 0 ? pdwave_detail::sinCycles (p)
                         : shape.get (wave, dcw, 16.0f).at (p) * waveGain;
    }

    float tick() noexcept
    {
        float v = valueAt (phase);

        if (restartFadeCounter > 0)
        {
            const float old = valueAt (restartFadePhase);
            const float w = smoothstepWeight (restartFadeCounter, restartFadeSteps);
            v = (1.0f - w) * old + w * v;
            advanceRestartFade();
        }

        advancePhase();
        return v;
    }

    /** Advances exactly as tick() would without reading the wave, for a sub whose level is
        exactly zero: a later tick() returns what it would have after full ticks. */
    void tickMuted() noexcept
    {
        if (restartFadeCounter > 0)
            advanceRestartFade();

        advancePhase();
    }

private:
    PdWaveShapeCache shape;

    void advanceRestartFade() noexcept
    {
        restartFadePhase += increment;

        if (restartFadePhase >= 1.0f)
            restartFadePhase -= std::floor (restartFadePhase);

        --restartFadeCounter;
    }

    void advancePhase() noexcept
    {
        phase += increment;

        if (phase >= 1.0f)
            phase -= std::floor (phase);
    }
};
