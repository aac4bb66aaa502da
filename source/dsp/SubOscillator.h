#pragma once

#include "dsp/Crossfade.h"
#include "dsp/PdWave.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorlans
{
/** The sub oscillator: a sine, or a phase-distortion wave with its own DCW, that follows the
    voice's pitch a fixed interval away. A phase restart keeps the abandoned cycle running for
    5 ms and fades it out along a smoothstep, v = (1 - w)·old + w·new with w = (3 - 2t)·t². A
    change between the sine and the wave fades the same way over 5 ms, both read at one phase. */
struct SubOscillator
{
    double rate = 44100.0;
    float inverseRate = 1.0f / 44100.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    int mode = 0;
    int prevMode = 0;
    int modeFadeCounter = 0;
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
        modeFadeCounter = 0;
        prevMode = mode;
    }

    /** Switches between the sine (0) and the wave (any other) with a 5 ms fade. */
    void changeMode (int newMode) noexcept
    {
        if (newMode == mode)
            return;

        prevMode = mode;
        mode = newMode;
        modeFadeCounter = restartFadeSteps;
    }

    /** Takes a mode as it is, without a fade. */
    void startWithoutFade (int newMode) noexcept
    {
        mode = prevMode = newMode;
        modeFadeCounter = 0;
    }

    /** Starts a new cycle at phase 0 while the old one fades out. */
    void restart() noexcept
    {
        restartFadePhase = phase;
        restartFadeCounter = restartFadeSteps;
        phase = 0.0f;
    }

    /** The sub's value at phase p in one mode; the shape is rebuilt only when wave or dcw change. */
    float valueIn (int m, float p) noexcept
    {
        return m == 0 ? pdwave_detail::sinCycles (p) : shape.get (wave, dcw, 16.0f).at (p) * waveGain;
    }

    /** The sub's value at phase p, during a mode change the fade of both modes. */
    float valueAt (float p) noexcept
    {
        const float v = valueIn (mode, p);

        if (modeFadeCounter <= 0)
            return v;

        const float w = smoothstepWeight (modeFadeCounter, restartFadeSteps);
        return (1.0f - w) * valueIn (prevMode, p) + w * v;
    }

    float tick() noexcept
    {
        const float v = sampleAt (phase);
        advancePhase();
        return v;
    }

    /** Advances exactly as tick() would without reading the wave, for a sub whose level is
        exactly zero: a later tick() returns what it would have after full ticks. */
    void tickMuted() noexcept
    {
        if (restartFadeCounter > 0)
            advanceRestartFade();

        if (modeFadeCounter > 0)
            --modeFadeCounter;

        advancePhase();
    }

    /** count samples into out, exactly as count calls of tick() would give them and leaving
        every member as they would: before sample n's work, increment and dcw are set from
        increments[n] and dcws[n]; they keep the last values. */
    void renderBlock (const float* increments, const float* dcws, int count, float* out) noexcept
    {
        for (int start = 0; start < count; start += blockPiece)
            renderPiece (increments + start, dcws + start, std::min (blockPiece, count - start), out + start);
    }

    /** count calls of tickMuted(), increment set from increments[n] before each. */
    void renderBlockMuted (const float* increments, int count) noexcept
    {
        for (int n = 0; n < count; ++n)
        {
            increment = increments[n];
            tickMuted();
        }
    }

private:
    PdWaveShapeCache shape;

    // renderBlock's record of the phase each sample reads; longer blocks go in pieces.
    static constexpr int blockPiece = 256;
    std::array<float, blockPiece> phaseRecord {};

    void renderPiece (const float* increments, const float* dcws, int count, float* out) noexcept
    {
        // The phase in a local: the record's stores could reach the member, which would then go
        // through memory every sample. The steps are advancePhase()'s.
        float p = phase;

        for (int n = 0; n < count; ++n)
        {
            phaseRecord[(size_t) n] = p;
            p += increments[n];

            if (p >= 1.0f)
                p -= std::floor (p);
        }

        phase = p;

        const int faded = std::min (std::max (restartFadeCounter, modeFadeCounter), count);

        // The fades' samples one by one as tick() works them out, first, so the shape is last
        // read with the last sample's dcw, as tick() leaves it; the rest in vectorised loops.
        for (int n = 0; n < faded; ++n)
        {
            increment = increments[n];
            dcw = dcws[n];
            out[n] = sampleAt (phaseRecord[(size_t) n]);
        }

        renderWave (dcws, faded, count, out);

        if (count > 0)
        {
            increment = increments[count - 1];
            dcw = dcws[count - 1];
        }
    }

    /** valueAt the recorded phases of samples begin..end in vectorised loops: the sine, or
        the wave through one shape while the dcw holds, else through one built per sample. */
    void renderWave (const float* dcws, int begin, int end, float* out) noexcept
    {
        if (mode == 0)
        {
            pdwave_detail::renderSinCycles (phaseRecord.data() + begin, out + begin, end - begin);
            return;
        }

        shape.render (wave, dcws + begin, 16.0f, phaseRecord.data() + begin, out + begin, end - begin);

        const float gain = waveGain;

        for (int n = begin; n < end; ++n)
            out[n] *= gain;
    }

    /** tick()'s value at phase p, with the fades' steps; the phase itself is not advanced. */
    float sampleAt (float p) noexcept
    {
        float v = valueAt (p);

        if (restartFadeCounter > 0)
        {
            const float old = valueAt (restartFadePhase);
            const float w = smoothstepWeight (restartFadeCounter, restartFadeSteps);
            v = (1.0f - w) * old + w * v;
            advanceRestartFade();
        }

        if (modeFadeCounter > 0)
            --modeFadeCounter;

        return v;
    }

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
} // namespace vorlans
