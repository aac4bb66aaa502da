// The voice renderer: a chunk is worked out in passes (renderVoice): the control pass fills one
// PathSettings and one set of oscillator settings per host sample, the noise, the oscillators and
// the sub then render the whole chunk, and renderPath mixes them through drive and filter.
//
// Each side (left, right) carries its own state: two copies of each oscillator (OscSlot), a sub,
// a noise generator, a voice DC blocker, a drive and a filter, and the second drive and filter
// that run during a drive-position fade (altDrives, altFilters). Seven flags choose the work:
// - linked (sidesMatch): no stereo width, no noise, so the right side holds the left side's
//   state; only the left is computed and copyLeftSideToRight hands it over after the chunk.
// - shareOsc1 (osc1SidesMatch): oscillator 1's copies alike; the left copy is read for both.
// - still (controlHoldsStill): the controls hold for the chunk; the first sample's settings
//   serve every sample.
// - settled (controlsSettle): the ramps are at their targets and the amp and filter envelopes
//   sustain; a sample whose moving sources (MovingSources) repeat the last one's takes the last
//   one's settings, with only its pitches worked out (setSettledPitches).
// - paired: the two filters share their settings; they run in the lanes of one FilterModel::Pair.
// - noiseSounds: the noise level is not settled at zero; otherwise the generators stand still.
// - the fades (mixFadeCounter, routingFadeCounter, positionFadeCounter): a switch under way.
// All shortcuts are off with skipUnheardWork false, which the tests play as the reference.
//
// A new block with state per side must also go into:
// 1. prepare (SynthEngine.cpp) and clearVoicePath, for both sides and for the fading chain;
// 2. copyLeftSideToRight, or linked chunks leave its right side stale;
// 3. sidesStaySymmetric, if its settings can differ per side;
// 4. controlHoldsStill and controlsSettle, if it reads something that moves within a chunk; a
//    per-sample setting goes into PathSettings (nextPathSettings), which the still and settled
//    paths copy;
// 5. each of renderPath's steps (pairedPathStep, singlePathStep, fadingPathStep) and its
//    stages (renderPathInStages, which the fold takes while no drive-position fade runs), the
//    linked ones computing the left side only; and FilterModel::Pair, if it is a filter state;
// 6. a case row of tests/dsp/VoiceShortcutsTest.cpp that plays it alike, then apart.

#include "dsp/SynthEngine.h"

#include "dsp/Crossfade.h"
#include "shared/ModulationIndices.h"

#include <cmath>

namespace vorlans
{
namespace
{

/** A level's gain after a matrix offset in dB: -90 dB or below mutes, exactly 0 leaves it. A
    raise stops at the ceiling, the top of the level's own knob: an offset's range is for cuts as
    much as for raises, and all of it upwards would add up to 60 dB. */
inline float withOffset (float gain, float offsetDb, float ceiling) noexcept
{
    if (offsetDb == 0.0f)
        return gain;

    if (offsetDb <= -90.0f)
        return 0.0f;

    const float raised = gain * std::pow (10.0f, offsetDb / 20.0f);
    return offsetDb > 0.0f ? std::min (raised, std::max (gain, ceiling)) : raised;
}

/** One host sample of the glide. The one-pole step alone never lands: it stalls some 1e-11
    semitones short, where the step no longer moves a double, and the voice would never count as
    holding still. Within a millionth of a semitone (0.0001 cent, about a float step of the note
    number) it lands on the target instead. */
inline double glideStep (double current, float target, float coefficient) noexcept
{
    constexpr double landing = 1.0e-6;
    const double remaining = (double) target - current;
    return std::abs (remaining) < landing ? (double) target : current + remaining * (double) coefficient;
}

inline float semitonesToRatio (float semitones) noexcept
{
    return semitones == 0.0f ? 1.0f : std::exp2 (semitones * (1.0f / 12.0f));
}

inline void setResonance (FilterModel& filter, float res) noexcept
{
    filter.ladder.k = 3.95f * res;
    filter.diode.k = 4.2f * res;
    filter.state.k = 2.5f * res;
    filter.phase.k = 0.95f * res;
}

/** Drive then filter ("pre filter") or filter then drive, each stage blended with its dry
    input; the drive's dry is its input as late as its output comes (the fold's is). */
inline float driveStage (DriveShaper& drive, float in, float post, float mix) noexcept
{
    const float wet = drive.process (in);
    const float dry = drive.alignedDry();
    return dry + (wet * post - dry) * mix;
}

/** driveStage for both sides, in their lanes. */
inline StereoLanes driveStagePair (std::array<DriveShaper, 2>& drives, StereoLanes in, float post, float mix) noexcept
{
    const StereoLanes wet = DriveShaper::processPair (drives[0], drives[1], in);
    const StereoLanes dry = stereoLanes (drives[0].alignedDry(), drives[1].alignedDry());
    return dry + (wet * post - dry) * mix;
}

inline float driveAndFilter (DriveShaper& drive, FilterModel& filter, int position, float x, float post, float mix,
                             float filterOn) noexcept
{
    const auto filterStage = [&] (float in) { return in + (filter.process (in) - in) * filterOn; };

    return position == 0 ? filterStage (driveStage (drive, x, post, mix))
                         : driveStage (drive, filterStage (x), post, mix);
}

/** Copies one side's oscillator into the other's, all but the sync link, which stays within its side. */
inline void copyOscillator (const PdOscillator& from, PdOscillator& to) noexcept
{
    auto* const master = to.syncMaster;
    to = from;
    to.syncMaster = master;
}

/** The modulation sources that move while the ramps are settled (the velocity, key, wheel and
    pressure then hold): the LFO, its edged value and the DCW envelopes' copies. Compared on
    their bits one by one; a wide compare of values just stored one by one stalls. */
struct MovingSources
{
    std::uint32_t lfo, edged, dcw1, dcw2;

    static MovingSources of (const float* sources) noexcept
    {
        using pdwave_detail::bitsOf;
        return { bitsOf (sources[ModSource::lfo1]), bitsOf (sources[ModulationMatrix::edgedLfoSource]),
                 bitsOf (sources[ModSource::dcwEnv1]), bitsOf (sources[ModSource::dcwEnv2]) };
    }

    bool same (const MovingSources& other) const noexcept
    {
        return ((lfo ^ other.lfo) | (edged ^ other.edged) | (dcw1 ^ other.dcw1) | (dcw2 ^ other.dcw2)) == 0;
    }
};

inline void subRoutingGains (int routing, float& pre, float& post) noexcept
{
    pre = routing == 0 ? 1.0f : 0.0f;
    post = routing == 1 ? 1.0f : 0.0f;
}
} // namespace

void SynthEngine::ChunkBuffers::prepare (int hostSamples)
{
    const auto internal = (size_t) (2 * hostSamples);

    for (auto* v : { &osc1Frequency, &osc2FrequencyLeft, &osc2FrequencyRight, &dcw1, &dcw2, &width1, &width2,
                     &subIncrement, &subDcw, &subGain, &shiftedFraction })
        v->assign (internal, 0.0f);

    for (auto& v : oscOut)
        v.assign (internal, 0.0f);

    for (auto& v : wrapFraction)
        v.assign (internal, 0.0f);

    for (auto& v : wrapped)
        v.assign (internal, 0);

    for (auto& v : subOut)
        v.assign (internal, 0.0f);

    for (auto& v : noisePre)
        v.assign (internal, 0.0f);

    for (auto* sides : { &pathIn, &subScaled })
        for (auto& v : *sides)
            v.assign (internal, 0.0f);

    for (auto& v : mixGains)
        v.assign (internal, 0.0f);

    for (auto* v : { &driveAmounts, &drivePosts, &driveMixes, &driveWet, &driveDry })
        v->assign (internal, 0.0f);

    subPre.assign (internal, 0.0f);
    subPost.assign (internal, 0.0f);

    shiftedWrapped.assign (internal, 0);
    noiseRun.assign ((size_t) (6 * hostSamples), 0.0f);

    paths.assign ((size_t) hostSamples, PathSettings {});
}

int SynthEngine::renderVoice (float* upLeft, float* upRight, int count)
{
    // A noise level settled at zero holds for the chunk; the generators then stand still.
    const auto& noiseGain = smoothing[ControlSmoothers::noiseGain];
    noiseSounds = noiseGain.isSmoothing() || noiseGain.getTargetValue() != 0.0f;

    sidesMatch = sidesMatch && sidesStaySymmetric();
    const bool linked = sidesMatch && skipUnheardWork;

    // Oscillator 1 runs at one pitch on both sides; only a sync to oscillator 2, which may
    // differ per side, can set its two copies apart.
    osc1SidesMatch = osc1SidesMatch && (sidesMatch || ! oscillators[OscSlot::osc1Left].syncEnabled);
    const bool shareOsc1 = osc1SidesMatch && skipUnheardWork;

    matrix.startChunk();
    lfoHeard = ! skipUnheardWork || matrix.readsLfo();

    const float makeupSlope = driveMode == DriveCurve::diode ? 0.55f : (driveMode == DriveCurve::fold ? 0.4f : 0.5f);

    // While the controls hold still, the first sample's settings are every sample's settings.
    const bool still = skipUnheardWork && controlHoldsStill();
    heldStill = still;
    float ampGain = 0.0f;
    auto& buffers = chunkBuffers;

    // Held still, the sources and the LFO's rate from the second sample on are those of the
    // second sample (the first still reads the previous chunk's LFO rate offset), and so is
    // everything worked out from them: the samples after it copy it (heldSamples).
    const int worked = still ? std::min (count, 2) : count;

    // Settled, every ramp at its target and the amp and filter envelopes sustaining, a sample
    // whose modulation sources repeat the last one's repeats its sums and everything worked out
    // from them and the ramps: only the pitches, which a glide or drift move, are worked out.
    const bool settled = skipUnheardWork && ! still && controlsSettle();
    MovingSources lastSources {};

    for (int i = 0; i < worked; ++i)
    {
        // Landed (as always when held still), a step leaves the glide where it is.
        if (currentPitch != (double) targetPitch)
            currentPitch = glideStep (currentPitch, targetPitch, glideCoeff);

        float sources[sourceCount];
        nextModulationSources (sources);

        // Written in place: a copy through a local, read back wide just after its fields were
        // stored one by one, stalls every sample.
        auto& path = buffers.paths[(size_t) i];

        if (settled)
        {
            const auto moving = MovingSources::of (sources);
            const bool repeats = i > 0 && moving.same (lastSources);
            lastSources = moving;

            if (repeats)
            {
                setSettledPitches (matrix.modulation());
                storeOscillatorSettings (i, i + 1);
                path = buffers.paths[(size_t) i - 1];
                ampGainBuffer[(size_t) i] = ampGain;
                noisePostLeft[(size_t) i] = noisePostLeft[(size_t) i - 1];
                buffers.subGain[(size_t) (2 * i)] = buffers.subGain[(size_t) (2 * i + 1)] = path.subGain;
                continue;
            }
        }

        if (matrix.amountsMoving())
            matrix.stepAmounts();

        matrix.evaluate (sources);

        const Modulation& mod = matrix.modulation();

        if (! still || i == 0)
        {
            setPitches (mod);
            setWaveShapes (mod);
            nextPathSettings (mod, makeupSlope, path);
            ampGain = nextAmpGain (mod);
        }
        else
        {
            path = buffers.paths[0];
        }

        if (! still)
            storeOscillatorSettings (i, i + 1);

        ampGainBuffer[(size_t) i] = ampGain;

        // Read by the next sample's LFO.
        lfoRateMod = mod[ModDestination::lfo1Rate];
        lfoDepthMod = mod[ModDestination::lfo1Depth];

        const float route = juce::jlimit (0.0f, 1.0f, smoothing.next (ControlSmoothers::noiseRouting));
        const float noiseLevel = withOffset (smoothing.next (ControlSmoothers::noiseGain),
                                             mod[ModDestination::noiseLevel], levelCeilings.noise);
        // The post-filter gain for now; the noise itself follows the control pass.
        noisePostLeft[(size_t) i] = route * noiseLevel;
        path.noisePre = (1.0f - route) * noiseLevel;
        buffers.subGain[(size_t) (2 * i)] = buffers.subGain[(size_t) (2 * i + 1)] = path.subGain;

        // The voice ends with the amp envelope's last sample, wherever a chunk ends: it then
        // stands still, as it does between notes, whatever the host's block size.
        if (! ampEnvelope.isActive())
        {
            count = i + 1;
            break;
        }
    }

    if (still)
    {
        // The oscillators' settings were worked out once, at the first sample. A sustaining amp
        // envelope does not end within the chunk.
        storeOscillatorSettings (0, count);
        heldSamples (worked, count, ampGain);
    }

    for (size_t n = 0; n < slotOutputs.size(); ++n)
        slotOutputs[n].store (matrix.output (n), std::memory_order_relaxed);

    renderNoise (count);
    renderOscillators (2 * count, linked, shareOsc1);
    renderPath (upLeft, upRight, count, linked, shareOsc1);

    if (linked)
    {
        copyLeftSideToRight();
    }
    else if (skipUnheardWork)
    {
        if (shareOsc1)
            copyOscillator (oscillators[OscSlot::osc1Left], oscillators[OscSlot::osc1Right]);

        subOscillators[1] = subOscillators[0];
    }

    return count;
}

void SynthEngine::renderNoise (int count) noexcept
{
    auto& b = chunkBuffers;

    if (! noiseSounds)
    {
        std::fill (noisePostLeft.begin(), noisePostLeft.begin() + count, 0.0f);
        std::fill (noisePostRight.begin(), noisePostRight.begin() + count, 0.0f);
        return;
    }

    // Each generator gives, per host sample, its post-filter sample and then the two
    // pre-filter ones; noisePostLeft holds the post-filter gain until here.
    float* const runLeft = b.noiseRun.data();
    float* const runRight = runLeft + 3 * count;
    NoiseGenerator::fillPair (noise[0], noise[1], runLeft, runRight, 3 * count);

    for (size_t side = 2; side-- > 0;)
    {
        const float* const run = side == 0 ? runLeft : runRight;
        float* const post = side == 0 ? noisePostLeft.data() : noisePostRight.data();
        float* const pre = b.noisePre[side].data();

        for (int i = 0; i < count; ++i)
        {
            post[i] = run[3 * i] * noisePostLeft[(size_t) i];
            pre[2 * i] = run[3 * i + 1];
            pre[2 * i + 1] = run[3 * i + 2];
        }
    }
}

void SynthEngine::heldSamples (int from, int count, float ampGain) noexcept
{
    if (from >= count)
        return;

    // Nothing reads the LFO or the DCW envelopes' copies: they only move on. The settings, the
    // gains and the noise's share are those of the sample before, where the smoothers, settled,
    // gave their targets and the matrix its same sums.
    for (int i = from; i < count; ++i)
        lfo.advance();

    dcw1Envelope.skip (count - from);
    dcw2Envelope.skip (count - from);

    auto& b = chunkBuffers;
    const auto last = (size_t) from - 1;
    std::fill (b.paths.begin() + from, b.paths.begin() + count, b.paths[last]);
    std::fill (ampGainBuffer.begin() + from, ampGainBuffer.begin() + count, ampGain);
    std::fill (noisePostLeft.begin() + from, noisePostLeft.begin() + count, noisePostLeft[last]);
    std::fill (b.subGain.begin() + 2 * from, b.subGain.begin() + 2 * count, b.paths[last].subGain);
}

void SynthEngine::storeOscillatorSettings (int from, int to) noexcept
{
    auto& b = chunkBuffers;
    const auto& o = oscillatorSettings;

    for (auto n = (size_t) (2 * from), end = (size_t) (2 * to); n < end; ++n)
    {
        b.osc1Frequency[n] = o.osc1Frequency;
        b.osc2FrequencyLeft[n] = o.osc2FrequencyLeft;
        b.osc2FrequencyRight[n] = o.osc2FrequencyRight;
        b.dcw1[n] = o.dcw1;
        b.dcw2[n] = o.dcw2;
        b.width1[n] = o.width1;
        b.width2[n] = o.width2;
        b.subIncrement[n] = o.subIncrement;
        b.subDcw[n] = o.subDcw;
    }
}

void SynthEngine::renderOscillators (int internalCount, bool linked, bool shareOsc1) noexcept
{
    auto& b = chunkBuffers;
    renderOscillatorPair (OscSlot::osc1Left, OscSlot::osc2Left, b.osc2FrequencyLeft.data(), internalCount);

    if (! linked)
    {
        if (shareOsc1)
        {
            // Oscillator 1 is the same on both sides (it is not synced then): the right
            // oscillator 2 follows the left oscillator 1's wraps.
            const bool synced = oscillators[OscSlot::osc2Right].syncEnabled;
            renderOscillator (OscSlot::osc2Right, b.osc2FrequencyRight.data(), internalCount,
                              synced ? b.wrapped[OscSlot::osc1Left].data() : nullptr,
                              synced ? b.wrapFraction[OscSlot::osc1Left].data() : nullptr);
        }
        else
        {
            renderOscillatorPair (OscSlot::osc1Right, OscSlot::osc2Right, b.osc2FrequencyRight.data(), internalCount);
        }
    }

    renderSub (subOscillators[0], b.subOut[0].data(), internalCount);

    // The sub is the same on both sides: nothing in it differs per side.
    if (! skipUnheardWork)
        renderSub (subOscillators[1], b.subOut[1].data(), internalCount);
}

void SynthEngine::renderOscillatorPair (size_t first, size_t second, const float* secondFrequency, int count) noexcept
{
    auto& b = chunkBuffers;
    auto& one = oscillators[first];
    auto& two = oscillators[second];
    const float* const firstFrequency = b.osc1Frequency.data();

    if (one.syncEnabled && two.syncEnabled)
    {
        // Each restarts the other: within a sample oscillator 1 sees oscillator 2's wrap of
        // the sample before, oscillator 2 sees oscillator 1's of this one.
        PdOscillator::renderMutualPair (one, two, { firstFrequency, secondFrequency }, { b.dcw1.data(), b.dcw2.data() },
                                        { b.width1.data(), b.width2.data() }, count,
                                        { b.oscOut[first].data(), b.oscOut[second].data() }, b.wrapped[first].data(),
                                        b.wrapFraction[first].data());
        return;
    }

    if (one.syncEnabled)
    {
        // Oscillator 1 ticks first within a sample, so it sees oscillator 2's wrap a sample late.
        b.shiftedWrapped[0] = two.wrapped ? 1 : 0;
        b.shiftedFraction[0] = two.wrapFraction;
        renderOscillator (second, secondFrequency, count, nullptr, nullptr);

        for (size_t k = 1; k < (size_t) count; ++k)
        {
            b.shiftedWrapped[k] = b.wrapped[second][k - 1];
            b.shiftedFraction[k] = b.wrapFraction[second][k - 1];
        }

        renderOscillator (first, firstFrequency, count, b.shiftedWrapped.data(), b.shiftedFraction.data());
        return;
    }

    renderOscillator (first, firstFrequency, count, nullptr, nullptr);
    renderOscillator (second, secondFrequency, count, two.syncEnabled ? b.wrapped[first].data() : nullptr,
                      two.syncEnabled ? b.wrapFraction[first].data() : nullptr);
}

void SynthEngine::renderOscillator (size_t index, const float* frequency, int count, const std::uint8_t* masterWrapped,
                                    const float* masterFraction) noexcept
{
    auto& b = chunkBuffers;
    const bool firstPair = index <= OscSlot::osc1Right;
    oscillators[index].renderBlock (
        frequency, firstPair ? b.dcw1.data() : b.dcw2.data(), firstPair ? b.width1.data() : b.width2.data(), count,
        b.oscOut[index].data(), masterWrapped, masterFraction, b.wrapped[index].data(), b.wrapFraction[index].data());
}

void SynthEngine::renderSub (SubOscillator& sub, float* out, int count) noexcept
{
    const auto& b = chunkBuffers;

    // A sub at exactly zero level (its range reaches silence; the oscillators' levels do not)
    // is not heard, so its wave is not read; it still advances, for when it is heard again.
    const auto heard = [this, &b] (int n) { return ! skipUnheardWork || b.subGain[(size_t) n] != 0.0f; };

    for (int start = 0; start < count;)
    {
        const bool hear = heard (start);
        int end = start + 1;

        while (end < count && heard (end) == hear)
            ++end;

        if (hear)
        {
            sub.renderBlock (b.subIncrement.data() + start, b.subDcw.data() + start, end - start, out + start);
        }
        else
        {
            sub.renderBlockMuted (b.subIncrement.data() + start, end - start);
            sub.dcw = b.subDcw[(size_t) end - 1];
            std::fill (out + start, out + end, 0.0f);
        }

        start = end;
    }
}

bool SynthEngine::controlHoldsStill() const noexcept
{
    // Every smoothed value settled (targets only change between chunks), no glide under way,
    // the amp and filter envelopes sustaining, no drift, and a matrix fed only by sources that
    // hold within a chunk. The LFO and the DCW envelopes still run every sample.
    return ! smoothing.anyMoving() && ! velocitySmoother.isSmoothing() && matrix.holdsStill()
           && currentPitch == (double) targetPitch && ampEnvelope.isSustaining() && filterEnvelope.isSustaining()
           && smoothing[ControlSmoothers::drift].getTargetValue() == 0.0f;
}

bool SynthEngine::controlsSettle() const noexcept
{
    // Every ramp at its target (targets only change between chunks) and the amp and filter
    // envelopes sustaining: what the control pass works out from them holds for the chunk.
    return ! smoothing.anyMoving() && ! velocitySmoother.isSmoothing() && ! matrix.amountsMoving()
           && ampEnvelope.isSustaining() && filterEnvelope.isSustaining();
}

bool SynthEngine::sidesStaySymmetric() const noexcept
{
    return smoothing.settledAtZero (ControlSmoothers::stereoWidth)
           && smoothing.settledAtZero (ControlSmoothers::noiseGain);
}

void SynthEngine::nextModulationSources (float (&sources)[sourceCount]) noexcept
{
    const float wheel = smoothing.next (ControlSmoothers::modWheel);
    const float pressure = smoothing.next (ControlSmoothers::aftertouch);
    const float noteVelocity = velocitySmoother.getNextValue();
    velFilterFactor = (noteVelocity - 1.0f) * velToFilterAmount + 1.0f;
    velDriveFactor = (noteVelocity - 1.0f) * velToDriveAmount + 1.0f;

    const float rate = smoothing.next (ControlSmoothers::lfoRate);
    const float phaseDegrees = smoothing.next (ControlSmoothers::lfoPhase);
    updateLfoRate (juce::jlimit (0.001f, 200.0f, rate + lfoRateMod), rate, phaseDegrees);
    const float depth = juce::jlimit (0.0f, 1.0f, smoothing.next (ControlSmoothers::lfoDepth) + lfoDepthMod);

    sources[ModSource::off] = 0.0f;
    sources[ModSource::velocity] = noteVelocity;
    sources[ModSource::key] = keyValue;
    sources[ModSource::modWheel] = wheel;
    sources[ModSource::aftertouch] = pressure;
    if (lfoHeard)
    {
        sources[ModSource::lfo1] = lfo.tick() * depth;
        sources[ModulationMatrix::edgedLfoSource] = lfo.edgedValue() * depth;
    }
    else
    {
        lfo.advance();
        sources[ModSource::lfo1] = sources[ModulationMatrix::edgedLfoSource] = 0.0f;
    }

    sources[ModSource::dcwEnv1] = dcw1Envelope.getNextSample();
    sources[ModSource::dcwEnv2] = dcw2Envelope.getNextSample();
}

void SynthEngine::setPitches (const Modulation& mod) noexcept
{
    const float bend = mod[ModDestination::pitch] + smoothing.next (ControlSmoothers::pitchBend);

    if (currentPitch != controlCache.pitch || bend != controlCache.bend)
    {
        controlCache.pitch = currentPitch;
        controlCache.bend = bend;
        controlCache.f0 = 440.0f * std::exp2 ((float) (currentPitch - 69.0) * (1.0f / 12.0f)) * semitonesToRatio (bend);
    }

    const float f0 = controlCache.f0;
    const float width = juce::jlimit (0.0f, 1.0f, smoothing.next (ControlSmoothers::stereoWidth));
    const float detuneCents = smoothing.next (ControlSmoothers::detuneCents);
    const float detuneHz = smoothing.next (ControlSmoothers::detuneHz);
    float base2Left, base2Right;

    // The right side's oscillator 2 is detuned by (1 - 2 width) of the left side's amount.
    if (detuneMode == 0)
    {
        const float c = detuneCents + mod[ModDestination::osc2Detune];

        if (c != controlCache.detuneCents || width != controlCache.width)
        {
            controlCache.detuneCents = c;
            controlCache.width = width;
            controlCache.detuneLeft = std::exp2 (c * (1.0f / 1200.0f));
            controlCache.detuneRight = std::exp2 (c * (1.0f - 2.0f * width) * (1.0f / 1200.0f));
        }

        base2Left = f0 * controlCache.detuneLeft;
        base2Right = f0 * controlCache.detuneRight;
    }
    else
    {
        const float h = detuneHz + mod[ModDestination::osc2DetuneHz];
        base2Left = f0 + h;
        base2Right = f0 + (1.0f - 2.0f * width) * h;
    }

    const float driftAmount =
        juce::jlimit (0.0f, 1.0f, smoothing.next (ControlSmoothers::drift) + mod[ModDestination::drift]);
    const float p1 = semitonesToRatio (smoothing.next (ControlSmoothers::osc1Pitch));
    const float p2 = semitonesToRatio (smoothing.next (ControlSmoothers::osc2Pitch));
    pitchParts = { currentPitch, f0, base2Left, base2Right, p1, p2, driftAmount };
    setDriftedFrequencies();
    oscillatorSettings.subIncrement = f0 * subRatio * subOscillators[0].inverseRate;
}

void SynthEngine::setDriftedFrequencies() noexcept
{
    const auto& q = pitchParts;
    const float driftRatio = nextDriftRatio (q.driftAmount);
    auto& o = oscillatorSettings;
    o.osc1Frequency = q.f0 * q.p1 / driftRatio;
    o.osc2FrequencyLeft = q.base2Left * q.p2 * driftRatio;
    o.osc2FrequencyRight = q.base2Right * q.p2 * driftRatio;
}

void SynthEngine::setSettledPitches (const Modulation& mod) noexcept
{
    // Settled, the ramps and the sums hold: only a glide moves the note, and drift its copies.
    if (currentPitch == pitchParts.pitch)
        setDriftedFrequencies();
    else
        setPitches (mod);
}

float SynthEngine::nextDriftRatio (float amount) noexcept
{
    // Oscillator 2 wanders up to 60 cents one way and oscillator 1 the other, towards a new
    // random target every hold time.
    if (amount <= 0.0f)
        return 1.0f;

    if (driftCounter <= 0)
    {
        driftTarget = 2.0f * driftRandom.nextFloat() - 1.0f;
        driftCounter = driftHoldSamples;
    }

    --driftCounter;
    driftValue += (driftTarget - driftValue) * driftCoeff;
    return std::exp2 (amount * driftValue * (60.0f / 1200.0f));
}

void SynthEngine::setWaveShapes (const Modulation& mod) noexcept
{
    const float dcw1 =
        juce::jlimit (0.0f, 1.0f, smoothing.next (ControlSmoothers::osc1Dcw) + mod[ModDestination::osc1Dcw]);
    const float dcw2 =
        juce::jlimit (0.0f, 1.0f, smoothing.next (ControlSmoothers::osc2Dcw) + mod[ModDestination::osc2Dcw]);
    const float subDcw =
        juce::jlimit (0.0f, 1.0f, smoothing.next (ControlSmoothers::subDcw) + mod[ModDestination::subDcw]);
    const float width1 =
        juce::jlimit (0.05f, 0.95f, smoothing.next (ControlSmoothers::osc1PulseWidth) + mod[ModDestination::osc1Pw]);
    const float width2 =
        juce::jlimit (0.05f, 0.95f, smoothing.next (ControlSmoothers::osc2PulseWidth) + mod[ModDestination::osc2Pw]);

    auto& o = oscillatorSettings;
    o.dcw1 = dcw1;
    o.dcw2 = dcw2;
    o.width1 = width1;
    o.width2 = width2;
    o.subDcw = subDcw;
}

void SynthEngine::nextPathSettings (const Modulation& mod, float makeupSlope, PathSettings& path) noexcept
{
    path.osc1Gain =
        withOffset (smoothing.next (ControlSmoothers::osc1Gain), mod[ModDestination::osc1Level], levelCeilings.osc1);
    path.osc2Gain =
        withOffset (smoothing.next (ControlSmoothers::osc2Gain), mod[ModDestination::osc2Level], levelCeilings.osc2);
    path.subGain =
        withOffset (smoothing.next (ControlSmoothers::subGain), mod[ModDestination::subLevel], levelCeilings.sub);

    // Drive: the shaper's range ends at 24 dB, and so does the make-up that follows it.
    const float driveDb = smoothing.next (ControlSmoothers::drive) * velDriveFactor + mod[ModDestination::drive];
    const float shaperDb = juce::jlimit (0.0f, 24.0f, driveDb);

    if (shaperDb != controlCache.shaperDb || makeupSlope != controlCache.makeupSlope)
    {
        controlCache.shaperDb = shaperDb;
        controlCache.makeupSlope = makeupSlope;
        controlCache.driveAmount = std::pow (10.0f, shaperDb / 20.0f);
        controlCache.makeup = std::pow (10.0f, makeupSlope * shaperDb / 20.0f);
    }

    // Switched on or off, auto make-up ramps between no make-up and the full one.
    const float makeupShare = smoothing.autoMakeup.getNextValue();
    const float fullMakeup =
        makeupShare == 1.0f ? controlCache.makeup : 1.0f + (controlCache.makeup - 1.0f) * makeupShare;
    const float makeup = makeupShare > 0.0f && driveDb > 0.01f ? fullMakeup : 1.0f;
    path.drivePost = makeup * smoothing.next (ControlSmoothers::driveMakeup);
    path.driveMix = juce::jlimit (0.0f, 1.0f, smoothing.next (ControlSmoothers::driveMix));
    path.filterOn = juce::jlimit (0.0f, 1.0f, smoothing.next (ControlSmoothers::filterOn));
    path.driveAmount = controlCache.driveAmount;

    // Filter cutoff and resonance
    const float filterEnv = filterEnvelope.getNextSample();
    const float cutoffKnob = smoothing.cutoff.getNextValue();
    const float envAmount =
        smoothing.next (ControlSmoothers::filterEnvAmount) * velFilterFactor + mod[ModDestination::filterEnv];
    const float cutoffOffset = envAmount * filterEnv + mod[ModDestination::cutoff];

    if (cutoffOffset != controlCache.cutoffOffset)
    {
        controlCache.cutoffOffset = cutoffOffset;
        controlCache.cutoffRatio = std::exp2 (cutoffOffset * (1.0f / 12.0f));
    }

    path.cutoff = juce::jlimit (20.0f, 20000.0f, cutoffKnob * controlCache.cutoffRatio);
    path.resonance =
        juce::jlimit (0.0f, 1.0f, smoothing.next (ControlSmoothers::resonance) + mod[ModDestination::resonance]);
}

void SynthEngine::applyPathSettings (const PathSettings& path, bool linked) noexcept
{
    // The second chain only sounds during a drive-position fade; it follows the main one then.
    const bool positionFading = positionFadeCounter > 0;
    const size_t sides = linked ? 1 : 2;

    for (size_t c = 0; c < sides; ++c)
    {
        drives[c].amount = path.driveAmount;
        setResonance (filters[c], path.resonance);

        if (positionFading)
        {
            altDrives[c].amount = path.driveAmount;
            setResonance (altFilters[c], path.resonance);
            altFilters[c].updateCoefficients (path.cutoff);
        }
    }

    if (path.cutoff != controlCache.cutoff)
    {
        for (size_t c = 0; c < sides; ++c)
            filters[c].updateCoefficients (path.cutoff);

        controlCache.cutoff = path.cutoff;
    }
}

float SynthEngine::nextAmpGain (const Modulation& mod) noexcept
{
    const float ampEnv = ampEnvelope.getNextSample();
    const float outputGain =
        withOffset (smoothing.next (ControlSmoothers::outputGain), mod[ModDestination::output], levelCeilings.output);
    return outputGain * ampEnv * mod.ampFactor;
}

// The drive and filter of one internal sample, in one of three forms: both sides' filters in
// the lanes of one pair, each side through its own chain, or, while the drive position changes,
// the old and the new order side by side. The first two compute the same values.

forcedinline void SynthEngine::pairedPathStep (FilterModel::Pair& pair, const PathSettings& path, float inL, float inR,
                                               float& outL, float& outR) noexcept
{
    const float post = path.drivePost, mix = path.driveMix, on = path.filterOn;
    StereoLanes out = stereoLanes (inL, inR);

    if (drivePosition == 0)
        out = driveStagePair (drives, out, post, mix);

    const StereoLanes filtered = pair.process (out);
    out = out + (filtered - out) * on;

    if (drivePosition != 0)
        out = driveStagePair (drives, out, post, mix);

    outL = out[0];
    outR = out[1];
}

forcedinline void SynthEngine::singlePathStep (const PathSettings& path, bool linked, float inL, float inR, float& outL,
                                               float& outR) noexcept
{
    outL = driveAndFilter (drives[0], filters[0], drivePosition, inL, path.drivePost, path.driveMix, path.filterOn);
    outR = linked ? outL
                  : driveAndFilter (drives[1], filters[1], drivePosition, inR, path.drivePost, path.driveMix,
                                    path.filterOn);
}

forcedinline void SynthEngine::fadingPathStep (const PathSettings& path, bool linked, float inL, float inR, float& outL,
                                               float& outR) noexcept
{
    const auto gains = crossfadeGains (positionFadeCounter, positionFadeSteps);
    const auto fade = [&] (size_t c, float in)
    {
        const float old =
            driveAndFilter (drives[c], filters[c], prevDrivePosition, in, path.drivePost, path.driveMix, path.filterOn);
        const float fresh = driveAndFilter (altDrives[c], altFilters[c], drivePosition, in, path.drivePost,
                                            path.driveMix, path.filterOn);
        return old * gains.fadeOut + fresh * gains.fadeIn;
    };

    outL = fade (0, inL);
    outR = linked ? outL : fade (1, inR);

    if (--positionFadeCounter == 0)
        finishPositionFade();
}

void SynthEngine::mixOscillators (int count, bool linked, bool shareOsc1) noexcept
{
    auto& b = chunkBuffers;
    const bool ring = mixMode == MixMode::ring;
    const bool wasRing = prevMixMode == MixMode::ring;
    const int fading = std::min (mixFadeCounter, 2 * count);
    const int internal = 2 * count;

    // Each host sample's gains serve its two internal samples: spread out once for both sides,
    // so that the mixes run as plain vectorised loops.
    float* const gain1 = b.mixGains[0].data();
    float* const gain2 = b.mixGains[1].data();
    float* const noiseGain = b.mixGains[2].data();

    for (int i = 0; i < count; ++i)
    {
        const auto& path = b.paths[(size_t) i];
        gain1[2 * i] = gain1[2 * i + 1] = path.osc1Gain;
        gain2[2 * i] = gain2[2 * i + 1] = path.osc2Gain;
        noiseGain[2 * i] = noiseGain[2 * i + 1] = path.noisePre;
    }

    for (size_t side = 0; side < (linked ? 1u : 2u); ++side)
    {
        const float* const o1 = b.oscOut[side == 0 || shareOsc1 ? OscSlot::osc1Left : OscSlot::osc1Right].data();
        const float* const o2 = b.oscOut[side == 0 ? OscSlot::osc2Left : OscSlot::osc2Right].data();
        float* const in = b.pathIn[side].data();

        if (ring)
        {
            for (int n = 0; n < internal; ++n)
                in[n] = (o1[n] * gain1[n]) * (o2[n] * gain2[n]);
        }
        else
        {
            for (int n = 0; n < internal; ++n)
                in[n] = o1[n] * gain1[n] + o2[n] * gain2[n];
        }

        // A mix mode change fades from the old mix to the new one.
        for (int n = 0; n < fading; ++n)
        {
            const float g1 = gain1[n], g2 = gain2[n];
            const float old = wasRing ? (o1[n] * g1) * (o2[n] * g2) : o1[n] * g1 + o2[n] * g2;
            const auto gains = crossfadeGains (mixFadeCounter - n, mixFadeSteps);
            in[n] = old * gains.fadeOut + in[n] * gains.fadeIn;
        }

        if (noiseSounds)
        {
            const float* const noisePre = b.noisePre[side].data();

            for (int n = 0; n < internal; ++n)
                in[n] += noisePre[n] * noiseGain[n];
        }
    }

    mixFadeCounter -= fading;
}

void SynthEngine::routeSub (int count) noexcept
{
    auto& b = chunkBuffers;

    // The sub at its level; the same on both sides but where every side works on its own.
    for (size_t side = 0; side < (skipUnheardWork ? 1u : 2u); ++side)
    {
        const float* const sub = b.subOut[side].data();
        float* const scaled = b.subScaled[side].data();

        for (int n = 0; n < 2 * count; ++n)
            scaled[n] = sub[n] * b.subGain[(size_t) n];
    }

    float pre, post;
    subRoutingGains (subRouting, pre, post);
    std::fill (b.subPre.begin(), b.subPre.begin() + 2 * count, pre);
    std::fill (b.subPost.begin(), b.subPost.begin() + 2 * count, post);

    // A routing change fades from the old route to the new one.
    const int fading = std::min (routingFadeCounter, 2 * count);
    float prevPre, prevPost;
    subRoutingGains (prevSubRouting, prevPre, prevPost);

    for (int n = 0; n < fading; ++n)
    {
        const auto gains = crossfadeGains (routingFadeCounter - n, routingFadeSteps);
        b.subPre[(size_t) n] = prevPre * gains.fadeOut + pre * gains.fadeIn;
        b.subPost[(size_t) n] = prevPost * gains.fadeOut + post * gains.fadeIn;
    }

    routingFadeCounter -= fading;
}

void SynthEngine::renderPath (float* left, float* right, int count, bool linked, bool shareOsc1) noexcept
{
    // What needs no sample before it goes first, in loops of its own: the oscillators' mix with
    // the pre-filter noise, and the sub at its level and route. The DC blockers, drive and
    // filter then run sample by sample.
    mixOscillators (count, linked, shareOsc1);
    routeSub (count);

    // The stages pay off where the fold sounds; elsewhere the steps overlap better sample by sample.
    if (skipUnheardWork && positionFadeCounter <= 0 && drives[0].mode == DriveCurve::fold)
    {
        renderPathInStages (left, right, count, linked);
        return;
    }

    const auto& b = chunkBuffers;
    const float* const inLeft = b.pathIn[0].data();
    const float* const inRight = b.pathIn[1].data();
    const float* const subLeft = b.subScaled[0].data();
    const float* const subRight = skipUnheardWork ? subLeft : b.subScaled[1].data();
    const float* const subPre = b.subPre.data();
    const float* const subPost = b.subPost.data();

    // While the sides' filters share their settings and nothing fades, they run side by side;
    // their states live in the pair until the settings change or the chunk ends.
    FilterModel::Pair pair;
    bool paired = false;

    for (int i = 0; i < count; ++i)
    {
        const auto& path = b.paths[(size_t) i];

        // Settings the chains already hold are not set again (the second chain, while it
        // fades in, takes them every sample).
        if (i == 0 || positionFadeCounter > 0 || ! path.sameChainSettings (b.paths[(size_t) i - 1]))
        {
            if (paired)
                pair.store (filters[0], filters[1]);

            paired = false;
            applyPathSettings (path, linked);
        }

        if (! paired && ! linked && positionFadeCounter <= 0 && FilterModel::Pair::canPair (filters[0], filters[1]))
        {
            pair.load (filters[0], filters[1]);
            paired = true;
        }

        for (int n = 2 * i; n < 2 * i + 2; ++n)
        {
            float inL = voiceDcBlockers[0].process (inLeft[n]);
            inL = subPre[n] * subLeft[n] + inL;
            float outL, outR;

            if (linked)
            {
                if (positionFadeCounter <= 0)
                    singlePathStep (path, true, inL, inL, outL, outR);
                else
                    fadingPathStep (path, true, inL, inL, outL, outR);

                left[n] = right[n] = outL + subPost[n] * subLeft[n];
                continue;
            }

            float inR = voiceDcBlockers[1].process (inRight[n]);
            inR = subPre[n] * subRight[n] + inR;

            if (paired)
                pairedPathStep (pair, path, inL, inR, outL, outR);
            else if (positionFadeCounter <= 0)
                singlePathStep (path, false, inL, inR, outL, outR);
            else
                fadingPathStep (path, false, inL, inR, outL, outR);

            left[n] = outL + subPost[n] * subLeft[n];
            right[n] = outR + subPost[n] * subRight[n];
        }
    }

    if (paired)
        pair.store (filters[0], filters[1]);
}

void SynthEngine::renderPathInStages (float* left, float* right, int count, bool linked) noexcept
{
    // Neither the drive nor the filter feeds back into the stage before it, so each stage can
    // take the whole chunk before the next; the filter, a loop of its own, still goes sample by
    // sample. The same operations as the per-sample steps, in the same order.
    auto& b = chunkBuffers;
    const int internal = 2 * count;
    float* const sides[2] = { b.pathIn[0].data(), b.pathIn[1].data() };
    const float* const subLeft = b.subScaled[0].data();
    const float* const subPre = b.subPre.data();
    const float* const subPost = b.subPost.data();

    // Both sides' DC blockers in one loop, so that their two chains overlap. Their states run
    // in copies: stores through the sample pointers could reach the members, so the members
    // would go through memory every sample.
    DcBlocker blockLeft = voiceDcBlockers[0], blockRight = voiceDcBlockers[1];

    if (linked)
    {
        for (int n = 0; n < internal; ++n)
            sides[0][n] = subPre[n] * subLeft[n] + blockLeft.process (sides[0][n]);
    }
    else
    {
        for (int n = 0; n < internal; ++n)
        {
            const float inL = blockLeft.process (sides[0][n]);
            const float inR = blockRight.process (sides[1][n]);
            sides[0][n] = subPre[n] * subLeft[n] + inL;
            sides[1][n] = subPre[n] * subLeft[n] + inR;
        }
    }

    voiceDcBlockers[0] = blockLeft;

    if (! linked)
        voiceDcBlockers[1] = blockRight;

    if (drivePosition == 0)
    {
        driveStages (sides, count, linked);
        filterStages (sides, count, linked);
    }
    else
    {
        filterStages (sides, count, linked);
        driveStages (sides, count, linked);
    }

    for (int n = 0; n < internal; ++n)
        left[n] = sides[0][n] + subPost[n] * subLeft[n];

    if (linked)
        std::copy (left, left + internal, right);
    else
        for (int n = 0; n < internal; ++n)
            right[n] = sides[1][n] + subPost[n] * subLeft[n];
}

void SynthEngine::driveStages (float* const (&sides)[2], int count, bool linked) noexcept
{
    auto& b = chunkBuffers;
    const int internal = 2 * count;
    float* const amounts = b.driveAmounts.data();
    float* const posts = b.drivePosts.data();
    float* const mixes = b.driveMixes.data();
    float* const wet = b.driveWet.data();
    float* const dry = b.driveDry.data();

    for (int i = 0; i < count; ++i)
    {
        const auto& path = b.paths[(size_t) i];
        amounts[2 * i] = amounts[2 * i + 1] = path.driveAmount;
        posts[2 * i] = posts[2 * i + 1] = path.drivePost;
        mixes[2 * i] = mixes[2 * i + 1] = path.driveMix;
    }

    for (size_t side = 0; side < (linked ? 1u : 2u); ++side)
    {
        float* const io = sides[side];
        drives[side].processBlock (io, amounts, wet, dry, internal, foldStretchRoom);

        for (int n = 0; n < internal; ++n)
            io[n] = dry[n] + (wet[n] * posts[n] - dry[n]) * mixes[n];
    }
}

namespace
{
/** The paired filters over samples from..to of a stretch whose settings hold, each sample
    mixed with its host sample's filter share; a loop of its own, so that the filters' states
    keep to registers. */
template <typename Path>
__attribute__ ((noinline)) void filterPairedRun (FilterModel::Pair& pair, float* l, float* r, const Path* paths, int from,
                                                 int to) noexcept
{
    // In a copy: stores through the sample pointers could reach the pair's states.
    FilterModel::Pair run = pair;

    for (int n = from; n < to; ++n)
    {
        const float on = paths[n / 2].filterOn;
        const StereoLanes in = stereoLanes (l[n], r[n]);
        const StereoLanes out = in + (run.process (in) - in) * on;
        l[n] = out[0];
        r[n] = out[1];
    }

    pair = run;
}
} // namespace

void SynthEngine::filterStages (float* const (&sides)[2], int count, bool linked) noexcept
{
    const auto& b = chunkBuffers;
    float* const l = sides[0];
    float* const r = sides[1];

    // While the sides' filters share their settings they run side by side, as in renderPath.
    FilterModel::Pair pair;
    bool paired = false;

    for (int i = 0; i < count;)
    {
        const auto& path = b.paths[(size_t) i];

        if (i == 0 || ! path.sameChainSettings (b.paths[(size_t) i - 1]))
        {
            if (paired)
                pair.store (filters[0], filters[1]);

            paired = false;
            applyPathSettings (path, linked);
        }

        if (! paired && ! linked && FilterModel::Pair::canPair (filters[0], filters[1]))
        {
            pair.load (filters[0], filters[1]);
            paired = true;
        }

        if (paired)
        {
            // The samples up to the next change of settings, in one run.
            int end = i + 1;

            while (end < count && b.paths[(size_t) end].sameChainSettings (b.paths[(size_t) end - 1]))
                ++end;

            filterPairedRun (pair, l, r, b.paths.data(), 2 * i, 2 * end);
            i = end;
            continue;
        }

        const float on = path.filterOn;

        for (int n = 2 * i; n < 2 * i + 2; ++n)
        {
            l[n] = l[n] + (filters[0].process (l[n]) - l[n]) * on;

            if (! linked)
                r[n] = r[n] + (filters[1].process (r[n]) - r[n]) * on;
        }

        ++i;
    }

    if (paired)
        pair.store (filters[0], filters[1]);
}

void SynthEngine::copyLeftSideToRight() noexcept
{
    copyOscillator (oscillators[OscSlot::osc1Left], oscillators[OscSlot::osc1Right]);
    copyOscillator (oscillators[OscSlot::osc2Left], oscillators[OscSlot::osc2Right]);
    subOscillators[1] = subOscillators[0];
    voiceDcBlockers[1] = voiceDcBlockers[0];
    drives[1] = drives[0];
    filters[1] = filters[0];
    altDrives[1] = altDrives[0];
    altFilters[1] = altFilters[0];
}

void SynthEngine::finishPositionFade() noexcept
{
    // The second chain has been running in the new order: it becomes the main chain, and the
    // old main chain waits, cleared, for the next change.
    std::swap (drives, altDrives);
    std::swap (filters, altFilters);

    for (auto& drive : altDrives)
        drive.clear();

    for (auto& filter : altFilters)
        filter.clear();

    prevDrivePosition = drivePosition;
}

void SynthEngine::resetPhases (float osc2StartPhase)
{
    const float osc2Phase = osc2StartPhase - std::floor (osc2StartPhase);

    for (size_t o = 0; o < oscillators.size(); ++o)
        oscillators[o].restartPhase (o <= OscSlot::osc1Right ? 0.0f : osc2Phase);

    for (auto& sub : subOscillators)
        sub.restart();
}
} // namespace vorlans
