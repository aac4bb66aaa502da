#include "dsp/PdOscillator.h"

#include "dsp/Crossfade.h"

#include <cstring>

namespace vorlans
{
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

float PdOscillator::syncedPulse (bool masterWrapped, float masterWrapFraction) noexcept
{
    effectiveDcw = limitedDcw (dcwEnvelope.getNextSample(), dcwDepth, frequency);

    const float width = pdwave_detail::clampf (pulseWidth, 0.0f, 1.0f);
    const float from = lastPhase, speed = lastIncrement;
    float owedBefore = 0.0f, owedAfter = 0.0f;

    // A step of `jump` a share tau into the sample: the sample before takes (1 - tau)² of its
    // half, this one -tau² (the two halves of polyBlep's residual of a step of 2).
    const auto step = [&] (float jump, float tau)
    {
        owedBefore += 0.5f * jump * (1.0f - tau) * (1.0f - tau);
        owedAfter -= 0.5f * jump * tau * tau;
    };

    // From the last sample's phase at its speed, up to the restart if there is one: the falling
    // edge at the width, the wrap (rising) and the falling edge after it. Only forwards and
    // below a cycle per sample; otherwise the pulse goes unsmoothed.
    const float travel = masterWrapped ? pdwave_detail::clampf (masterWrapFraction, 0.0f, 1.0f) : 1.0f;
    const bool smooth = speed > 0.0f && speed < 1.0f;

    if (smooth)
    {
        const float end = from + speed * travel;

        if (from < width && end >= width)
            step (-2.0f, (width - from) / speed);

        if (end >= 1.0f)
        {
            step (2.0f, (1.0f - from) / speed);

            if (end - 1.0f >= width)
                step (-2.0f, (1.0f + width - from) / speed);
        }
    }

    if (masterWrapped)
    {
        const float before = pulseLevel (wrap (from + speed * travel));
        phase = wrap ((1.0f - travel) * increment);
        const float after = pulseLevel (0.0f);

        if (smooth)
        {
            step (after - before, travel);

            // After the restart, a falling edge a high note may reach within the sample.
            if (increment > 0.0f && increment < 1.0f && phase >= width)
                step (-2.0f, travel + width / increment);
        }
    }

    const float y = pulseLevel (from) + pulseCarry + owedBefore;
    pulseCarry = owedAfter;
    lastPhase = phase;
    lastIncrement = increment;

    float result = y * waveGain;

    if (restartFadeCounter > 0)
        result = mixRestartFade (result, increment, pulseWidth);

    advance();
    return result;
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
    Running r = running();

    for (int n = 0; n < count; ++n)
    {
        const auto k = (size_t) n;
        r.increment = stepRecord[k];
        const bool restarts = synced && masterWrapped[n] != 0;

        if constexpr (! held)
            dcwRecord[k] = limitedDcw (dcwEnvelope.getNextSample(), dcwDepths[n], frequencies[n]);

        float pulse = 0.0f;
        const float jump = serialStep (r, restarts, restarts ? masterWrapFractions[n] : 0.0f, dcwRecord[k], pwm,
                                       pulseWidths[n], phaseRecord[k], pulse);

        if constexpr (synced)
        {
            jumpRecord[k] = jump;

            if (restarts)
                lastSync = n;
        }

        if constexpr (pwm)
            out[n] = pulse;

        if (wrappedOut != nullptr)
        {
            wrappedOut[n] = r.wrapped ? 1 : 0;
            wrapFractionsOut[n] = r.wrapFraction;
        }
    }

    keep (r);
    return lastSync;
}

bool PdOscillator::beginPiece (const float* frequencies, const float* dcwDepths, int count) noexcept
{
    const bool held = dcwEnvelope.isSustaining() || ! dcwEnvelope.isActive();

    // What needs no sample before it goes ahead in loops the compiler vectorises: the
    // increments, and while the envelope holds, the dcw. Sustaining or idle, the envelope gives
    // one level at every sample until it is told otherwise.
    for (int n = 0; n < count; ++n)
        stepRecord[(size_t) n] = frequencies[n] * inverseRate;

    if (held)
    {
        const float level = dcwEnvelope.getNextSample();

        for (int n = 0; n < count; ++n)
            dcwRecord[(size_t) n] = limitedDcw (level, dcwDepths[n], frequencies[n]);
    }

    return held;
}

void PdOscillator::renderPiece (const float* frequencies, const float* dcwDepths, const float* pulseWidths, int count,
                                float* out, const std::uint8_t* masterWrapped, const float* masterWrapFractions,
                                std::uint8_t* wrappedOut, float* wrapFractionsOut) noexcept
{
    const bool pwm = waveType == WaveKind::pwm;

    // The synced pulse owes each sample to the one before: it runs sample by sample, as tick().
    if (pwm && syncEnabled)
    {
        for (int n = 0; n < count; ++n)
        {
            frequency = frequencies[n];
            dcwDepth = dcwDepths[n];
            pulseWidth = pulseWidths[n];
            increment = frequency * inverseRate;
            const bool restarts = masterWrapped != nullptr && masterWrapped[n] != 0;
            out[n] = syncedPulse (restarts, restarts ? masterWrapFractions[n] : 0.0f);

            if (wrappedOut != nullptr)
            {
                wrappedOut[n] = wrapped ? 1 : 0;
                wrapFractionsOut[n] = wrapFraction;
            }
        }

        return;
    }

    const bool held = beginPiece (frequencies, dcwDepths, count);

    // The serial part of each sample (serialStep, as tick() runs it), recorded for the wave
    // and the rest. One loop per case, so the common one carries nothing it does not use.
    using Recorder = int (PdOscillator::*) (const float*, const float*, const float*, int, float*, const std::uint8_t*,
                                            const float*, std::uint8_t*, float*) noexcept;
    static constexpr Recorder recorders[] = {
        &PdOscillator::recordPiece<false, false, false>, &PdOscillator::recordPiece<false, false, true>,
        &PdOscillator::recordPiece<false, true, false>,  &PdOscillator::recordPiece<false, true, true>,
        &PdOscillator::recordPiece<true, false, false>,  &PdOscillator::recordPiece<true, false, true>,
        &PdOscillator::recordPiece<true, true, false>,   &PdOscillator::recordPiece<true, true, true>,
    };

    const int variant = (pwm ? 4 : 0) + (masterWrapped != nullptr ? 2 : 0) + (held ? 1 : 0);
    const int lastSync = (this->*recorders[variant]) (frequencies, dcwDepths, pulseWidths, count, out, masterWrapped,
                                                      masterWrapFractions, wrappedOut, wrapFractionsOut);

    endPiece (frequencies, dcwDepths, pulseWidths, count, out, masterWrapped, lastSync);
}

void PdOscillator::endPiece (const float* frequencies, const float* dcwDepths, const float* pulseWidths, int count,
                             float* out, const std::uint8_t* restarted, int lastSync) noexcept
{
    const bool pwm = waveType == WaveKind::pwm;
    frequency = frequencies[count - 1];
    dcwDepth = dcwDepths[count - 1];
    pulseWidth = pulseWidths[count - 1];
    lastPhase = phaseRecord[(size_t) count - 1];
    lastIncrement = stepRecord[(size_t) count - 1];

    // The wave in vectorised loops: one shape while the dcw holds, else one built per sample.
    if (! pwm)
        shape.render (waveType, dcwRecord.data(), resonanceRatio, phaseRecord.data(), out, count);

    if (waveType == WaveKind::resPulse)
        addRespulseCorners (out, count, restarted);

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

void PdOscillator::addRespulseCorners (float* out, int count, const std::uint8_t* restarted) noexcept
{
    // A corner falls within a few samples of a cycle's hundreds: which samples are near one is
    // worked out for all in a vectorised loop, the residual only for those, eight flags at a
    // time.
    std::array<std::uint8_t, blockPiece> due;

    for (int n = 0; n < count; ++n)
        due[(size_t) n] = respulseCornerDue (phaseRecord[(size_t) n], stepRecord[(size_t) n]) ? 1 : 0;

    std::fill (due.begin() + count, due.begin() + ((count + 7) & ~7), std::uint8_t { 0 });

    for (int group = 0; group < count; group += 8)
    {
        std::uint64_t flags;
        std::memcpy (&flags, due.data() + group, sizeof (flags));

        if (flags == 0)
            continue;

        for (int n = group; n < std::min (group + 8, count); ++n)
        {
            if (due[(size_t) n] == 0)
                continue;

            const auto k = (size_t) n;
            const auto waveShape = pdWaveShape (WaveKind::resPulse, dcwRecord[k], resonanceRatio);
            out[n] += respulseEdgeResidual (phaseRecord[k], stepRecord[k], waveShape,
                                            restarted != nullptr && restarted[n] != 0);
        }
    }
}

template <bool heldOne, bool heldTwo>
void PdOscillator::recordMutualPiece (PdOscillator& one, PdOscillator& two, const float* const (&frequencies)[2],
                                      const float* const (&dcwDepths)[2], const float* const (&pulseWidths)[2],
                                      int count, std::uint8_t* wrappedOut, float* wrapFractionsOut,
                                      int (&lastSync)[2]) noexcept
{
    // Both oscillators' running state in locals; each sample's serial part in the ticks' order:
    // one restarts on two's wrap of the sample before, two on one's wrap of this sample.
    Running r[2] = { one.running(), two.running() };
    PdOscillator* const oscillators[2] = { &one, &two };

    for (int n = 0; n < count; ++n)
    {
        const auto k = (size_t) n;

        for (int o = 0; o < 2; ++o)
        {
            auto& osc = *oscillators[o];
            auto& own = r[o];
            const auto& partner = r[1 - o];
            const bool held = o == 0 ? heldOne : heldTwo;
            own.increment = osc.stepRecord[k];
            const bool restarts = partner.wrapped;

            if (! held)
                osc.dcwRecord[k] =
                    limitedDcw (osc.dcwEnvelope.getNextSample(), dcwDepths[o][n], frequencies[o][n]);

            float pulse = 0.0f;
            osc.jumpRecord[k] = osc.serialStep (own, restarts, restarts ? partner.wrapFraction : 0.0f,
                                                osc.dcwRecord[k], false, pulseWidths[o][n], osc.phaseRecord[k], pulse);
            osc.restartRecord[k] = restarts ? 1 : 0;

            if (restarts)
                lastSync[o] = n;
        }

        if (wrappedOut != nullptr)
        {
            wrappedOut[n] = r[0].wrapped ? 1 : 0;
            wrapFractionsOut[n] = r[0].wrapFraction;
        }
    }

    one.keep (r[0]);
    two.keep (r[1]);
}

void PdOscillator::renderMutualPair (PdOscillator& one, PdOscillator& two, const float* const (&frequencies)[2],
                                     const float* const (&dcwDepths)[2], const float* const (&pulseWidths)[2],
                                     int count, float* const (&out)[2], std::uint8_t* wrappedOut,
                                     float* wrapFractionsOut) noexcept
{
    const bool recorded = wrappedOut != nullptr && wrapFractionsOut != nullptr;

    // A synced pulse plays a sample late and needs its partner's wrap as it happens, and one
    // without sync reads no partner: sample by sample, as the ticks run.
    if (! (one.syncEnabled && two.syncEnabled) || one.waveType == WaveKind::pwm || two.waveType == WaveKind::pwm)
    {
        for (int n = 0; n < count; ++n)
        {
            one.frequency = frequencies[0][n];
            one.dcwDepth = dcwDepths[0][n];
            one.pulseWidth = pulseWidths[0][n];
            two.frequency = frequencies[1][n];
            two.dcwDepth = dcwDepths[1][n];
            two.pulseWidth = pulseWidths[1][n];
            const bool oneRestarts = one.syncEnabled && two.wrapped;
            out[0][n] = one.nextSample (oneRestarts, oneRestarts ? two.wrapFraction : 0.0f);
            const bool twoRestarts = two.syncEnabled && one.wrapped;
            out[1][n] = two.nextSample (twoRestarts, twoRestarts ? one.wrapFraction : 0.0f);

            if (recorded)
            {
                wrappedOut[n] = one.wrapped ? 1 : 0;
                wrapFractionsOut[n] = one.wrapFraction;
            }
        }

        return;
    }

    using Recorder = void (*) (PdOscillator&, PdOscillator&, const float* const (&)[2], const float* const (&)[2],
                               const float* const (&)[2], int, std::uint8_t*, float*, int (&)[2]) noexcept;
    static constexpr Recorder recorders[] = {
        &PdOscillator::recordMutualPiece<false, false>,
        &PdOscillator::recordMutualPiece<false, true>,
        &PdOscillator::recordMutualPiece<true, false>,
        &PdOscillator::recordMutualPiece<true, true>,
    };

    for (int start = 0; start < count; start += blockPiece)
    {
        const int length = std::min (blockPiece, count - start);
        const auto offset = (size_t) start;
        const float* const f[2] = { frequencies[0] + offset, frequencies[1] + offset };
        const float* const d[2] = { dcwDepths[0] + offset, dcwDepths[1] + offset };
        const float* const w[2] = { pulseWidths[0] + offset, pulseWidths[1] + offset };
        const bool heldOne = one.beginPiece (f[0], d[0], length);
        const bool heldTwo = two.beginPiece (f[1], d[1], length);
        int lastSync[2] = { -1, -1 };
        recorders[(heldOne ? 2 : 0) + (heldTwo ? 1 : 0)] (one, two, f, d, w, length,
                                                          recorded ? wrappedOut + offset : nullptr,
                                                          recorded ? wrapFractionsOut + offset : nullptr, lastSync);

        one.endPiece (f[0], d[0], w[0], length, out[0] + offset, one.restartRecord.data(), lastSync[0]);
        two.endPiece (f[1], d[1], w[1], length, out[1] + offset, two.restartRecord.data(), lastSync[1]);
    }
}
} // namespace vorlans
