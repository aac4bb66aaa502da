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

float PdOscillator::restartOnSync (float masterWrapFraction) noexcept
{
    const float f = pdwave_detail::clampf (masterWrapFraction, 0.0f, 1.0f);
    const float before = cachedWave (shape, phase, effectiveDcw, pulseWidth);
    phase = wrap ((1.0f - f) * increment);
    return cachedWave (shape, phase, effectiveDcw, pulseWidth) - before;
}

float PdOscillator::applySyncBlep (float y, float step, float atPhase, float atIncrement) noexcept
{
    if (atIncrement > 0.0f && std::abs (step) > 1.0e-9f)
    {
        y += step * (0.5f * polyBlep (atPhase + 1.0f - atIncrement, atIncrement) - 1.0f);
        blepCarry = 0.5f * step * polyBlep (atPhase, atIncrement);
    }
    else if (blepCarry != 0.0f)
    {
        y += blepCarry;
        blepCarry = 0.0f;
    }

    return y;
}

float PdOscillator::mixRestartFade (float y, float atIncrement, float width) noexcept
{
    const float old = cachedWave (restartFadeShape, restartFadePhase, restartFadeDcw, width) * waveGain;
    restartFadePhase = wrapAdvanced (restartFadePhase + atIncrement);
    const float w = smoothstepWeight (restartFadeCounter, restartFadeSteps);
    --restartFadeCounter;
    return (1.0f - w) * old + w * y;
}

void PdOscillator::renderBlock (const float* frequencies, const float* dcwDepths, const float* pulseWidths, int count,
                                float* out, const std::uint8_t* masterWrapped, const float* masterWrapFractions,
                                std::uint8_t* wrappedOut, float* wrapFractionsOut) noexcept
{
    const bool synced = syncEnabled && masterWrapped != nullptr && masterWrapFractions != nullptr;
    const bool recorded = wrappedOut != nullptr && wrapFractionsOut != nullptr;

    for (int start = 0; start < count; start += blockPiece)
    {
        const int length = std::min (blockPiece, count - start);
        renderPiece (frequencies + start, dcwDepths + start, pulseWidths + start, length, out + start,
                     synced ? masterWrapped + start : nullptr, synced ? masterWrapFractions + start : nullptr,
                     recorded ? wrappedOut + start : nullptr, recorded ? wrapFractionsOut + start : nullptr);
    }
}

template <bool pwm, bool synced, bool held>
int PdOscillator::recordPiece (const float* frequencies, const float* dcwDepths, const float* pulseWidths, int count,
                               float* out, const std::uint8_t* masterWrapped, const float* masterWrapFractions,
                               std::uint8_t* wrappedOut, float* wrapFractionsOut) noexcept
{
    int lastSync = -1;

    // The state that runs from sample to sample, kept in locals so it can stay in registers.
    float at = phase, step = increment, dcw = effectiveDcw, fraction = wrapFraction;
    bool wrappedNow = wrapped;

    for (int n = 0; n < count; ++n)
    {
        step = stepRecord[(size_t) n];
        float jump = 0.0f;
        bool syncedNow = false;

        if constexpr (synced)
        {
            // Hard sync: restart where the master's wrap fell inside this sample; rare, so it
            // runs on the members.
            if (masterWrapped[n] != 0)
            {
                phase = at;
                increment = step;
                effectiveDcw = dcw;
                pulseWidth = pulseWidths[n];
                jump = restartOnSync (masterWrapFractions[n]);
                at = phase;
                syncedNow = true;
                lastSync = n;
            }

            jumpRecord[(size_t) n] = jump;
        }

        if constexpr (held)
        {
            dcw = dcwRecord[(size_t) n];
        }
        else
        {
            dcw = limitedDcw (dcwEnvelope.getNextSample(), dcwDepths[n], step);
            dcwRecord[(size_t) n] = dcw;
        }

        phaseRecord[(size_t) n] = at;

        // The pwm square's polyBLEP edges need the phase and increment of each sample.
        if constexpr (pwm)
            out[n] = pulseWithBlep (at, step, pulseWidths[n], syncedNow);

        advancePhase (at, step, wrappedNow, fraction);

        if (wrappedOut != nullptr)
        {
            wrappedOut[n] = wrappedNow ? 1 : 0;
            wrapFractionsOut[n] = fraction;
        }
    }

    phase = at;
    increment = step;
    effectiveDcw = dcw;
    wrapped = wrappedNow;
    wrapFraction = fraction;
    return lastSync;
}

void PdOscillator::renderPiece (const float* frequencies, const float* dcwDepths, const float* pulseWidths, int count,
                                float* out, const std::uint8_t* masterWrapped, const float* masterWrapFractions,
                                std::uint8_t* wrappedOut, float* wrapFractionsOut) noexcept
{
    const bool pwm = waveType == 8;
    const bool held = dcwEnvelope.isSustaining() || ! dcwEnvelope.isActive();

    // The serial part: phase, sync restarts and dcw of each sample, and the pwm square, whose
    // polyBLEP edges need them per sample. One loop per case, so the common one carries
    // nothing it does not use.
    using Recorder = int (PdOscillator::*) (const float*, const float*, const float*, int, float*, const std::uint8_t*,
                                            const float*, std::uint8_t*, float*) noexcept;
    static constexpr Recorder recorders[] = {
        &PdOscillator::recordPiece<false, false, false>, &PdOscillator::recordPiece<false, false, true>,
        &PdOscillator::recordPiece<false, true, false>,  &PdOscillator::recordPiece<false, true, true>,
        &PdOscillator::recordPiece<true, false, false>,  &PdOscillator::recordPiece<true, false, true>,
        &PdOscillator::recordPiece<true, true, false>,   &PdOscillator::recordPiece<true, true, true>,
    };

    // What needs no sample before it goes ahead in loops the compiler vectorises: the
    // increments, and while the envelope holds, the dcw. Sustaining or idle, the envelope gives
    // one level at every sample until it is told otherwise.
    for (int n = 0; n < count; ++n)
        stepRecord[(size_t) n] = frequencies[n] * inverseRate;

    if (held)
    {
        const float level = dcwEnvelope.getNextSample();

        for (int n = 0; n < count; ++n)
            dcwRecord[(size_t) n] = limitedDcw (level, dcwDepths[n], stepRecord[(size_t) n]);
    }

    const int variant = (pwm ? 4 : 0) + (masterWrapped != nullptr ? 2 : 0) + (held ? 1 : 0);
    const int lastSync = (this->*recorders[variant]) (frequencies, dcwDepths, pulseWidths, count, out, masterWrapped,
                                                      masterWrapFractions, wrappedOut, wrapFractionsOut);

    frequency = frequencies[count - 1];
    dcwDepth = dcwDepths[count - 1];
    pulseWidth = pulseWidths[count - 1];

    // The wave in vectorised loops: one shape while the dcw holds, else one built per sample.
    if (! pwm)
        shape.render (waveType, dcwRecord.data(), resonanceRatio, phaseRecord.data(), out, count);

    // The corrections in tick()'s order, up to the last sample that has any: a carry from
    // before, the sample after the last sync (which takes its carry), the restart fade.
    int corrected = std::min (restartFadeCounter, count);

    if (blepCarry != 0.0f)
        corrected = std::max (corrected, 1);

    if (lastSync >= 0)
        corrected = std::max (corrected, std::min (lastSync + 2, count));

    for (int n = 0; n < corrected; ++n)
    {
        const float jump = n <= lastSync ? jumpRecord[(size_t) n] : 0.0f;
        out[n] = finishSample (out[n], jump, phaseRecord[(size_t) n], stepRecord[(size_t) n], pulseWidths[n]);
    }

    const float gain = waveGain;

    for (int n = corrected; n < count; ++n)
        out[n] *= gain;
}
