#pragma once

#include "dsp/AdsrEnvelope.h"
#include "dsp/Crossfade.h"
#include "dsp/PdWave.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cstdint>

namespace vorlans
{
/** The polyBLEP residual for a jump of 2 (from -1 to +1): t is the phase since (t < dt) or
    before (t > 1 - dt) the jump, dt the phase increment per sample. Zero for dt <= 0. */
inline float polyBlep (float t, float dt) noexcept
{
    if (dt <= 0.0f)
        return 0.0f;

    if (t < dt)
    {
        const float x = t / dt;
        return 2.0f * x - x * x - 1.0f;
    }

    if (t > 1.0f - dt)
    {
        const float x = (t - 1.0f) / dt;
        return x * x + 2.0f * x + 1.0f;
    }

    return 0.0f;
}

/** One phase-distortion oscillator with its own DCW envelope.

    Per tick: the phase advances by frequency / rate and always stays in [0, 1), whatever the
    sign of the frequency. The DCW is the envelope times dcwDepth, limited by 1 - |frequency| /
    1600 Hz so high notes get darker instead of aliasing. Hard sync restarts the cycle when the master
    wraps, with a two-sample polyBLEP spread over this tick and the next (blepCarry). The "pwm" wave is a
    pulse-width square with polyBLEP edges; synced, it plays a sample late with every edge, wrap
    and restart band-limited (syncedPulse). The "respulse" wave ends its cycle with a step that
    is band-limited the same way. A phase restart (restartPhase) lets the old cycle run
    on for 5 ms and crossfades to the new one along a smoothstep. */
struct PdOscillator
{
    double rate = 44100.0;
    float inverseRate = 1.0f / 44100.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    float frequency = 0.0f;
    float dcwDepth = 1.0f;
    float waveGain = 1.0f;
    int waveType = 0;
    AdsrEnvelope dcwEnvelope;
    float pulseWidth = 0.5f;
    PdOscillator* syncMaster = nullptr;
    bool syncEnabled = false;
    bool wrapped = false;
    float wrapFraction = 0.0f;
    float blepCarry = 0.0f;
    int restartFadeSteps = 1;
    int restartFadeCounter = 0;
    float restartFadePhase = 0.0f;
    float restartFadeDcw = 0.0f;
    float effectiveDcw = 0.0f;
    /** The phase and increment of the last sample put out, and the synced pulse's residual
        still owed to the sample it puts out next. */
    float lastPhase = 0.0f;
    float lastIncrement = 0.0f;
    float pulseCarry = 0.0f;

    static constexpr float resonanceRatio = 16.0f;

    /** Sets the tick rate and zeroes phase, increment and the fades. Leaves the envelope's
        state and the sync link alone. Also builds the wave gain table if nobody has yet. */
    void prepare (double newRate);

    /** Jumps to a new phase; the abandoned cycle fades out over restartFadeSteps ticks. */
    void restartPhase (float newPhase) noexcept
    {
        restartFadePhase = phase;
        restartFadeDcw = effectiveDcw;
        restartFadeCounter = restartFadeSteps;
        phase = wrap (newPhase);
    }

    /** Drops a running restart fade and any pending sync correction or wrap, as for a fresh
        start: the phase stays where it is. */
    void startClean() noexcept
    {
        restartFadeCounter = 0;
        blepCarry = 0.0f;
        pulseCarry = 0.0f;
        wrapped = false;
        wrapFraction = 0.0f;
        effectiveDcw = 0.0f;
        lastPhase = phase;
        lastIncrement = 0.0f;
    }

    /** One output sample. */
    float tick() noexcept
    {
        const bool masterWrapped = syncEnabled && syncMaster != nullptr && syncMaster->wrapped;
        return nextSample (masterWrapped, masterWrapped ? syncMaster->wrapFraction : 0.0f);
    }

    /** count output samples into out, exactly as count calls of tick() would give them and
        leaving every member as they would. Before sample n's work, frequency, dcwDepth and
        pulseWidth are set from frequencies[n], dcwDepths[n] and pulseWidths[n]; they keep the
        last values.

        Sync reads the master's wrap from masterWrapped / masterWrapFractions instead of
        syncMaster: entry n is what tick() would find in the master's wrapped / wrapFraction
        at sample n. Both nullptr (or syncEnabled false) means no sync. wrappedOut and
        wrapFractionsOut, if given, receive wrapped and wrapFraction after each sample, for a
        partner that syncs to this one. */
    void renderBlock (const float* frequencies, const float* dcwDepths, const float* pulseWidths, int count, float* out,
                      const std::uint8_t* masterWrapped = nullptr, const float* masterWrapFractions = nullptr,
                      std::uint8_t* wrappedOut = nullptr, float* wrapFractionsOut = nullptr) noexcept;

    /** Two oscillators that restart each other, one ticking first in each sample: count samples
        of each, exactly as count rounds of one.tick() then two.tick() would give them with
        one's sync master two and two's one (both syncEnabled), whatever syncMaster holds. As
        renderBlock, the settings come from the arrays per sample, and wrappedOut /
        wrapFractionsOut, if given, receive one's wrapped and wrapFraction after each sample. */
    static void renderMutualPair (PdOscillator& one, PdOscillator& two, const float* const (&frequencies)[2],
                                  const float* const (&dcwDepths)[2], const float* const (&pulseWidths)[2], int count,
                                  float* const (&out)[2], std::uint8_t* wrappedOut = nullptr,
                                  float* wrapFractionsOut = nullptr) noexcept;

    /** The wave without polyBLEP: "pwm" is the DC-free square at pulseWidth. */
    float rawWave (float atPhase, float dcw) const noexcept
    {
        if (waveType == WaveKind::pwm)
            return pulseLevel (atPhase);

        return pdWave (waveType, atPhase, dcw, resonanceRatio);
    }

    /** The square at pulseWidth moved by its own mean: +-1 has the mean 2 width - 1, so adding
        1 - 2 width leaves no DC (+1.5 / -0.5 at width 0.25). */
    float pulseLevel (float atPhase) const noexcept { return pulseLevelAt (atPhase, pulseWidth); }

    /** x - floor(x), kept strictly below 1 against rounding of tiny negative x. */
    static float wrap (float x) noexcept
    {
        const float w = x - std::floor (x);
        return w < 1.0f ? w : 0.0f;
    }

private:
    PdWaveShapeCache shape, restartFadeShape;

    // renderBlock's per-sample records: the increment, the phase and dcw each sample's wave
    // reads, the sync jump (0 without one) and whether the sample restarted on a sync. Longer
    // blocks go in pieces of this size.
    static constexpr int blockPiece = 256;
    std::array<float, blockPiece> stepRecord {}, phaseRecord {}, dcwRecord {}, jumpRecord {};
    std::array<std::uint8_t, blockPiece> restartRecord {};

    void renderPiece (const float* frequencies, const float* dcwDepths, const float* pulseWidths, int count, float* out,
                      const std::uint8_t* masterWrapped, const float* masterWrapFractions, std::uint8_t* wrappedOut,
                      float* wrapFractionsOut) noexcept;

    template <bool pwm, bool synced, bool held>
    int recordPiece (const float* frequencies, const float* dcwDepths, const float* pulseWidths, int count, float* out,
                     const std::uint8_t* masterWrapped, const float* masterWrapFractions, std::uint8_t* wrappedOut,
                     float* wrapFractionsOut) noexcept;

    /** A piece's work that needs no sample before it, ahead of its serial part: the increments
        and, while the envelope holds, the dcw. Tells whether the envelope holds. */
    bool beginPiece (const float* frequencies, const float* dcwDepths, int count) noexcept;

    /** A piece's work after its serial part: the settings it ends on, the wave, the corners'
        residuals and the corrections. restarted (nullptr for none) flags the samples that
        restarted on a sync; lastSync is the last of them, or -1. */
    void endPiece (const float* frequencies, const float* dcwDepths, const float* pulseWidths, int count, float* out,
                   const std::uint8_t* restarted, int lastSync) noexcept;

    template <bool heldOne, bool heldTwo>
    static void recordMutualPiece (PdOscillator& one, PdOscillator& two, const float* const (&frequencies)[2],
                                   const float* const (&dcwDepths)[2], const float* const (&pulseWidths)[2], int count,
                                   std::uint8_t* wrappedOut, float* wrapFractionsOut, int (&lastSync)[2]) noexcept;

    static float pulseLevelAt (float atPhase, float pulseWidth) noexcept
    {
        const float width = pdwave_detail::clampf (pulseWidth, 0.0f, 1.0f);
        return (atPhase < width ? 1.0f : -1.0f) + (1.0f - 2.0f * width);
    }

    /** wrap (x) for a phase moved by one increment: inside the cycle that is x itself (+0 for
        -0), so the floor stays off the phase's tick-to-tick chain except at a wrap. */
    static float wrapAdvanced (float x) noexcept
    {
        if (x >= 0.0f && x < 1.0f)
            return x + 0.0f;

        return wrap (x);
    }

    /** rawWave through a cached shape, so a steady dcw builds it only once. */
    float cachedWave (PdWaveShapeCache& cache, float atPhase, float dcw, float width) noexcept
    {
        if (waveType == WaveKind::pwm)
            return pulseLevelAt (atPhase, width);

        return cache.get (waveType, dcw, resonanceRatio).at (atPhase);
    }

    static float pulseWithBlep (float atPhase, float atIncrement, float pulseWidth, bool synced) noexcept
    {
        const float width = pdwave_detail::clampf (pulseWidth, 0.0f, 1.0f);
        float fallingEdge = atPhase - width;

        if (fallingEdge < 0.0f)
            fallingEdge += 1.0f;

        // polyBlep is the residual of a jump of 2, which is exactly each edge of the pulse.
        // On a synced tick the jump at the cycle start is the sync jump, corrected afterwards.
        const float risingBlep = synced ? 0.0f : polyBlep (atPhase, atIncrement);
        return pulseLevelAt (atPhase, pulseWidth) + risingBlep - polyBlep (fallingEdge, atIncrement);
    }

    /** The band-limiting residual of "respulse" (of the given shape) near its corners
        (PdWaveShape::resPulseWrapStep and the slope turns): its step at the wrap smoothed by
        polyBLEP like the pulse's edges (polyBlep is the residual of a step of 2), its slope's
        turns at the wrap and at half the cycle by polyBLAMP: a slope change of s per cycle, a
        share x of a sample away, takes s dt (1 - x)³ / 6. A synced tick's restart is corrected
        instead of the wrap. Zero away from the corners: see respulseCornerDue. */
    static float respulseEdgeResidual (float atPhase, float atIncrement, const PdWaveShape& resPulse,
                                       bool synced) noexcept
    {
        if (! (atIncrement > 0.0f && atIncrement < 0.5f))
            return 0.0f;

        const float fromWrap = std::min (atPhase, 1.0f - atPhase);
        const float fromHalf = std::abs (atPhase - 0.5f);
        const bool nearWrap = fromWrap < atIncrement && ! synced;

        if (! nearWrap && fromHalf >= atIncrement)
            return 0.0f;

        const auto blamp = [atIncrement] (float slopePerCycle, float distance)
        {
            const float d = 1.0f - distance / atIncrement;
            return slopePerCycle * atIncrement * d * d * d * (1.0f / 6.0f);
        };

        float residual = 0.0f;

        if (nearWrap)
        {
            residual += 0.5f * resPulse.resPulseWrapStep() * polyBlep (atPhase, atIncrement);
            residual += blamp (resPulse.resPulseWrapSlopeTurn(), fromWrap);
        }

        if (fromHalf < atIncrement)
            residual += blamp (resPulse.resPulseHalfSlopeTurn(), fromHalf);

        return residual;
    }

    /** True where respulseEdgeResidual may be other than zero: within an increment of the wrap
        or of half the cycle. Free of branches, so a block's loop over it vectorises. */
    static bool respulseCornerDue (float atPhase, float atIncrement) noexcept
    {
        const bool moving = (atIncrement > 0.0f) & (atIncrement < 0.5f);
        const bool near = (std::min (atPhase, 1.0f - atPhase) < atIncrement) | (std::abs (atPhase - 0.5f) < atIncrement);
        return moving & near;
    }

    /** Adds respulseEdgeResidual to a block's samples, at the corners only. */
    void addRespulseCorners (float* out, int count, const std::uint8_t* restarted) noexcept;

    /** One sample of the pulse while hard sync is on. A restart is known only once it has
        happened, too late to smooth the step ahead of it, so the synced pulse plays a sample
        late: it puts out the sample before this one, with the polyBLEP residuals of every edge,
        wrap and restart that fell between the two, and owes this one the rest. */
    float syncedPulse (bool masterWrapped, float masterWrapFraction) noexcept;

    // The rare parts of a tick, kept out of line so the common one stays short.
    float restartOnSync (float masterWrapFraction) noexcept;
    float applySyncBlep (float y, float step, float atPhase, float atIncrement) noexcept;
    float mixRestartFade (float y, float atIncrement, float width) noexcept;

    /** The state a sample's serial part hands to the next, which a block keeps in locals. */
    struct Running
    {
        float phase, increment, dcw, wrapFraction;
        bool wrapped;
    };

    Running running() const noexcept { return { phase, increment, effectiveDcw, wrapFraction, wrapped }; }

    void keep (const Running& r) noexcept
    {
        phase = r.phase;
        increment = r.increment;
        effectiveDcw = r.dcw;
        wrapFraction = r.wrapFraction;
        wrapped = r.wrapped;
    }

    /** A sample's serial part in its order, at r.increment: the restart where the master's wrap
        fell inside the sample (restarts), its dcw, the "pwm" square (pwm), whose polyBLEP edges
        need the phase and increment, and the phase moved on. Hands back the sync jump (0
        without one) and the phase the sample's wave reads. */
    float serialStep (Running& r, bool restarts, float masterWrapFraction, float dcw, bool pwm, float width,
                      float& wavePhase, float& pulse) noexcept
    {
        float jump = 0.0f;

        if (restarts)
        {
            // Rare, so it runs on the members.
            keep (r);
            pulseWidth = width;
            jump = restartOnSync (masterWrapFraction);
            r.phase = phase;
        }

        r.dcw = dcw;
        wavePhase = r.phase;

        if (pwm)
            pulse = pulseWithBlep (r.phase, r.increment, width, restarts);

        advancePhase (r.phase, r.increment, r.wrapped, r.wrapFraction);
        return jump;
    }

    /** The corrections after a sample's wave y, which it read at atPhase, in their order. */
    float finishSample (float y, float jump, float atPhase, float atIncrement, float width) noexcept
    {
        // The sync jump's residual, one sample late so it stays causal: this tick blends back
        // toward the old value by how recently the jump fell, the next tick takes the rest.
        if (jump != 0.0f)
        {
            y = applySyncBlep (y, jump, atPhase, atIncrement);
        }
        else if (blepCarry != 0.0f)
        {
            y += blepCarry;
            blepCarry = 0.0f;
        }

        // After the corrections, so they scale with the wave like the jumps they cancel.
        y *= waveGain;

        if (restartFadeCounter > 0)
            y = mixRestartFade (y, atIncrement, width);

        return y;
    }

    /** One sample, the master's wrap given: wrapped (false without sync) and wrapFraction. */
    float nextSample (bool masterWrapped, float masterWrapFraction) noexcept
    {
        increment = frequency * inverseRate;
        const bool pwm = waveType == WaveKind::pwm;

        if (pwm && syncEnabled)
            return syncedPulse (masterWrapped, masterWrapped ? masterWrapFraction : 0.0f);

        // Hard sync: restart where the master's wrap fell inside this tick.
        const bool restarts = masterWrapped;
        Running r = running();
        float at, y = 0.0f;
        const float jump =
            serialStep (r, restarts, restarts ? masterWrapFraction : 0.0f,
                        limitedDcw (dcwEnvelope.getNextSample(), dcwDepth, frequency), pwm, pulseWidth, at, y);
        keep (r);

        if (! pwm)
        {
            const auto& waveShape = shape.get (waveType, r.dcw, resonanceRatio);
            y = waveShape.at (at);

            // Only where a corner is due, as a block adds it (a sum with zero would turn -0 to +0).
            if (waveType == WaveKind::resPulse && respulseCornerDue (at, r.increment))
                y += respulseEdgeResidual (at, r.increment, waveShape, restarts);
        }

        lastPhase = at;
        lastIncrement = r.increment;
        return finishSample (y, jump, at, r.increment, pulseWidth);
    }

    void advance() noexcept { advancePhase (phase, increment, wrapped, wrapFraction); }

    /** Moves phase on by one increment and tells whether, and how far into the sample, it
        wrapped. Static, so that a block can run it on values it keeps in registers. */
    static void advancePhase (float& phase, float increment, bool& wrapped, float& wrapFraction) noexcept
    {
        const float next = phase + increment;

        if (next >= 1.0f)
        {
            wrapped = true;
            wrapFraction =
                increment > 0.0f ? pdwave_detail::clampf (1.0f - (next - 1.0f) / increment, 0.0f, 1.0f) : 0.0f;
        }
        else if (next < 0.0f)
        {
            // A negative frequency runs the cycle backwards; crossing 0 ends it.
            wrapped = true;
            wrapFraction = pdwave_detail::clampf (1.0f - next / increment, 0.0f, 1.0f);
        }
        else
        {
            wrapped = false;
            wrapFraction = 0.0f;
        }

        phase = wrapAdvanced (next);
    }

    /** The DCW: the envelope's level times depth, limited by 1 - |frequency| / 1600 Hz so high
        notes get darker instead of aliasing. The limit is a matter of the note, not of the rate,
        so a note has one timbre at every host rate. Clamped through selects, so a loop of it
        vectorises. */
    static float limitedDcw (float envelopeLevel, float depth, float frequencyHz) noexcept
    {
        using namespace pdwave_detail;
        const float envelope = clampSelect (envelopeLevel * depth, 0.0f, 1.0f);
        const float limit = clampSelect (1.0f - std::abs (frequencyHz) * (1.0f / 1600.0f), 0.0f, 1.0f);
        return select (envelope < limit, envelope, limit);
    }
};
} // namespace vorlans
