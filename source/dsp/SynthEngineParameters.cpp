/*
 * Binds each parameter ID the engine uses to the tree's raw atomic value and declared range, then
 * turns those raw values into engine state: ramp targets, matrix slots, envelope settings,
 * discrete mode choices, and LFO and glide settings. The bind methods must run before any read,
 * because an unbound Binding reads only its fallback. The update methods start 5 ms-style fades
 * for mode, position and routing changes and skip envelopes whose settings did not change.
 * applyNoteStartParameters sets the same state with no fades and marks the envelope caches valid,
 * so a following updateEnvelopeRates finds nothing new to apply.
 */
#include "dsp/SynthEngine.h"

#include "dsp/PdWave.h"
#include "dsp/SyncDivisionTable.h"

#include <cmath>

namespace vorlans
{
namespace
{
// Every value read from an atomic or a MIDI field passes through this, so a NaN or infinity stored
// by any writer becomes the caller's fallback before it is clamped or used.
float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

/** A choice index read as float and truncated, kept within int range whatever the value. */
int toIndex (float value) noexcept
{
    // Clamping before the cast keeps the float-to-int conversion defined for huge values, and the
    // cast truncates toward zero: 2.7 gives 2, -0.5 gives 0, -5 gives -1, 1e9 gives 1024.
    return (int) juce::jlimit (-1.0f, 1024.0f, value);
}

float decibelsToGain (float decibels, float silenceAtOrBelow) noexcept
{
    // At or below the threshold the gain is exactly 0, so the bottom of a level knob mutes fully
    // instead of leaving a tiny gain; above it, -6 dB gives about 0.501 and 0 dB gives 1.
    return decibels > silenceAtOrBelow ? std::pow (10.0f, decibels / 20.0f) : 0.0f;
}

// Looks up the per-wave normalisation gain that scales each oscillator's and sub's output.
float waveGainFor (int wave) noexcept
{
    // Only 0..9 may index the table; anything else renders silence anyway.
    return wave >= 0 && wave < pdWaveCount ? waveNormalisationGains()[wave] : 1.0f;
}

bool sameSettings (const juce::ADSR::Parameters& a, const juce::ADSR::Parameters& b) noexcept
{
    // Exact float equality, field by field, so only a real change to an envelope's settings
    // triggers setParameters.
    return a.attack == b.attack && a.decay == b.decay && a.sustain == b.sustain && a.release == b.release;
}
} // namespace

//==============================================================================
float SynthEngine::Binding::load (float fallback) const noexcept
{
    // An unbound binding returns the fallback unclamped, since its low and high are both 0. A
    // bound one also passes the fallback through the clamp, so a fallback outside the declared
    // range reads as the nearer end: with range 0..1 and fallback 0.5, a stored NaN reads 0.5 and
    // a stored 3 reads 1.
    if (value == nullptr)
        return fallback;

    return juce::jlimit (low, high, finiteOr (value->load (std::memory_order_relaxed), fallback));
}

SynthEngine::Binding SynthEngine::bind (const char* id)
{
    Binding binding;
    auto* parameter = apvts.getParameter (id);
    // The raw value is fetched only for an ID the tree knows, so the missing case below covers
    // both a null parameter and a null raw value.
    binding.value = parameter != nullptr ? apvts.getRawParameterValue (id) : nullptr;

    if (binding.value == nullptr)
    {
        // A name the layout lacks plays the fallback; the tests hold this list empty.
        jassertfalse;
        missingIds.add (id);
        return binding;
    }

    const auto& range = parameter->getNormalisableRange();
    // min and max keep low at or below high even for a range declared from its larger end, as
    // jlimit requires.
    binding.low = std::min (range.start, range.end);
    binding.high = std::max (range.start, range.end);
    return binding;
}

juce::StringArray SynthEngine::parameterIdsRead()
{
    // Lists the single parameters first, then four IDs per matrix slot, then four per envelope
    // (attack, decay, sustain, release).
    juce::StringArray ids;

    for (const auto& entry : parameterTable)
        ids.add (entry.id);

    for (const auto& slot : ParameterIds::matrixSlots)
        ids.addArray ({ slot.source, slot.destination, slot.amount, slot.curve });

    for (const auto& envelope : envelopeTable)
        ids.addArray ({ envelope.attack, envelope.decay, envelope.sustain, envelope.release });

    return ids;
}

void SynthEngine::bindParameters()
{
    static_assert (tableMatchesEnum(), "parameterTable must list every Parameter once, in enum order");
    // Clearing here means any binding made before this call drops out of the list. The matrix and
    // envelope bindings must follow it to have their missing IDs listed.
    missingIds.clear();

    for (const auto& entry : parameterTable)
        bindings[(size_t) entry.index] = bind (entry.id);
}

void SynthEngine::readLevelCeilings()
{
    // The knobs' tops as their ranges declare them; an unbound level keeps unity.
    const auto top = [this] (Parameter p, float silence)
    { return bindings[(size_t) p].isBound() ? decibelsToGain (bindings[(size_t) p].high, silence) : 1.0f; };

    levelCeilings = { top (pOsc1Level, -90.0f), top (pOsc2Level, -90.0f), top (pSubLevel, -110.0f),
                      top (pNoiseLevel, -90.0f), top (pOutputGain, -90.0f) };
}

void SynthEngine::bindMatrixParameters()
{
    // Each slot binds its source, destination, amount and curve in that order, matching
    // parameterIdsRead.
    for (size_t slot = 0; slot < matrixBindings.size(); ++slot)
    {
        const auto& ids = ParameterIds::matrixSlots[slot];
        auto& binding = matrixBindings[slot];
        binding.source = bind (ids.source);
        binding.destination = bind (ids.destination);
        binding.amount = bind (ids.amount);
        binding.curve = bind (ids.curve);
    }
}

void SynthEngine::bindEnvelopeParameters (Envelope which)
{
    static_assert (std::size (envelopeTable) == (size_t) numEnvelopeSettings, "envelopeTable must list every Envelope");
    const auto& ids = envelopeTable[(size_t) which];
    auto& cache = envelopes[(size_t) which];
    size_t i = 0;

    // The four bindings are stored in ADSR order, which readEnvelope and updateSmoothedTargets
    // index as 0 to 3.
    for (const auto* id : { ids.attack, ids.decay, ids.sustain, ids.release })
        cache.bindings[i++] = bind (id);
}

float SynthEngine::read (Parameter p, float fallback) const noexcept
{
    return bindings[(size_t) p].load (fallback);
}

int SynthEngine::readIndex (Parameter p) const noexcept
{
    return toIndex (read (p));
}

//==============================================================================
void SynthEngine::updateSmoothedTargets()
{
    const auto set = [this] (ControlSmoothers::Smoother s, float value) { smoothing.setTarget (s, value); };
    // The clamp here is on top of the declared range's clamp, so each ramp gets the span the
    // engine assumes, whatever range the layout declares.
    const auto clamped = [this] (Parameter p, float low, float high, float fallback = 0.0f)
    { return juce::jlimit (low, high, read (p, fallback)); };

    // Levels are ramped as linear gains, not decibels, so a knob at its floor ramps to exact
    // silence.
    set (ControlSmoothers::osc1Gain, decibelsToGain (read (pOsc1Level), -90.0f));
    set (ControlSmoothers::osc2Gain, decibelsToGain (read (pOsc2Level), -90.0f));
    set (ControlSmoothers::subGain, decibelsToGain (read (pSubLevel), -110.0f));
    set (ControlSmoothers::drive, read (pDrive));
    set (ControlSmoothers::detuneCents, read (pOsc2Detune));
    set (ControlSmoothers::detuneHz, read (pOsc2DetuneHz));
    set (ControlSmoothers::stereoWidth, clamped (pStereoWidth, 0.0f, 1.0f));
    set (ControlSmoothers::osc1Dcw, clamped (pOsc1DcwDepth, 0.0f, 1.0f));
    set (ControlSmoothers::osc2Dcw, clamped (pOsc2DcwDepth, 0.0f, 1.0f));
    set (ControlSmoothers::drift, clamped (pOscDrift, 0.0f, 1.0f));
    set (ControlSmoothers::subDcw, clamped (pSubDcwDepth, 0.0f, 1.0f));
    set (ControlSmoothers::resonance, clamped (pFilterReso, 0.0f, 1.0f));
    set (ControlSmoothers::filterEnvAmount, read (pFilterEnvAmount));
    set (ControlSmoothers::outputGain, decibelsToGain (read (pOutputGain), -90.0f));
    // The MIDI-driven values come from fields rather than the tree. A non-finite value becomes 0
    // before it reaches a ramp.
    set (ControlSmoothers::modWheel, finiteOr (modWheel.load (std::memory_order_relaxed), 0.0f));
    set (ControlSmoothers::aftertouch, finiteOr (aftertouch.load (std::memory_order_relaxed), 0.0f));
    set (ControlSmoothers::pitchBend, finiteOr (pitchBend, 0.0f));
    set (ControlSmoothers::lfoRate, clamped (pLfo1Rate, 0.05f, 20.0f));
    set (ControlSmoothers::lfoDepth, clamped (pLfo1Depth, 0.0f, 1.0f));
    set (ControlSmoothers::lfoPhase, clamped (pLfo1Phase, -180.0f, 180.0f));
    set (ControlSmoothers::noiseGain, decibelsToGain (read (pNoiseLevel), -90.0f));
    set (ControlSmoothers::noiseRouting, clamped (pNoiseRouting, 0.0f, 1.0f));
    set (ControlSmoothers::osc1PulseWidth, clamped (pOsc1PulseWidth, 0.05f, 0.95f));
    set (ControlSmoothers::osc2PulseWidth, clamped (pOsc2PulseWidth, 0.05f, 0.95f));
    set (ControlSmoothers::driveMakeup, decibelsToGain (read (pDriveGain), -90.0f));

    // The filter envelope's times go through ramps, not straight to the envelope, with fallbacks
    // (5 ms, 0.5 s, 0.6, 0.3 s) used only when a time is unbound. Each is clamped to 0..4 s, and
    // sustain to 0..1.
    const auto& filterBindings = envelopes[filterEnvelopeSettings].bindings;
    set (ControlSmoothers::filterAttack, juce::jlimit (0.0f, 4.0f, filterBindings[0].load (0.005f)));
    set (ControlSmoothers::filterDecay, juce::jlimit (0.0f, 4.0f, filterBindings[1].load (0.5f)));
    set (ControlSmoothers::filterSustain, juce::jlimit (0.0f, 1.0f, filterBindings[2].load (0.6f)));
    set (ControlSmoothers::filterRelease, juce::jlimit (0.0f, 4.0f, filterBindings[3].load (0.3f)));

    set (ControlSmoothers::driveMix, clamped (pDriveMix, 0.0f, 1.0f));
    // Switches become 0 or 1 targets, so toggling auto make-up or the filter fades through a ramp
    // rather than stepping. Auto make-up uses its own smoother, set directly.
    smoothing.autoMakeup.setTargetValue (read (pDriveAutoMakeup) > 0.5f ? 1.0f : 0.0f);
    set (ControlSmoothers::filterOn, read (pFilterEnabled) > 0.5f ? 1.0f : 0.0f);
    // Semitones plus fine cents scaled to semitones: 7 semitones and 50 cents target 7.5.
    set (ControlSmoothers::osc1Pitch, read (pOsc1Semitone) + read (pOsc1Fine) * 0.01f);
    set (ControlSmoothers::osc2Pitch, read (pOsc2Semitone) + read (pOsc2Fine) * 0.01f);

    smoothing.setCutoffTarget (juce::jlimit (20.0f, 20000.0f, read (pFilterCutoff)));
}

void SynthEngine::jumpSmoothersToTargets() noexcept
{
    // The smoothers and the matrix jump together, so neither ramps from a stale value while the
    // other starts at its target.
    smoothing.jumpToTargets();
    matrix.jumpToTargets();
}

void SynthEngine::readMatrixSlots()
{
    for (size_t n = 0; n < matrixBindings.size(); ++n)
    {
        const auto& binding = matrixBindings[n];
        ModulationMatrix::Slot slot;
        // Source, destination and curve are choice indices. Amount is clamped to -1..1, and an
        // unbound part reads 0.
        slot.source = toIndex (binding.source.load (0.0f));
        slot.destination = toIndex (binding.destination.load (0.0f));
        slot.amount = juce::jlimit (-1.0f, 1.0f, binding.amount.load (0.0f));
        slot.curve = toIndex (binding.curve.load (0.0f));
        matrix.setSlot (n, slot);
    }
}

//==============================================================================
juce::ADSR::Parameters SynthEngine::readEnvelope (Envelope e) const noexcept
{
    const auto& b = envelopes[(size_t) e].bindings;
    // Every part falls back to 0, so an envelope with unbound IDs has zero times and zero sustain.
    return { b[0].load (0.0f), b[1].load (0.0f), b[2].load (0.0f), b[3].load (0.0f) };
}

void SynthEngine::updateEnvelopeRates()
{
    // Applies settings only when they differ from the cached ones or the cache is not yet valid,
    // so unchanged settings cost nothing.
    const auto update = [this] (Envelope e, const juce::ADSR::Parameters& now, auto&& apply)
    {
        auto& cache = envelopes[(size_t) e];

        if (cache.valid && sameSettings (cache.last, now))
            return;

        cache.last = now;
        cache.valid = true;
        apply (now);
    };

    update (ampEnvelopeSettings, readEnvelope (ampEnvelopeSettings),
            [this] (const auto& s) { ampEnvelope.setParameters (s); });

    // The filter envelope takes its ramped settings, not the raw ones, so moving its knobs glides
    // its times.
    update (filterEnvelopeSettings, smoothing.filterEnvelopeNow(),
            [this] (const auto& s) { filterEnvelope.setParameters (s); });

    update (osc1DcwEnvelopeSettings, readEnvelope (osc1DcwEnvelopeSettings),
            [this] (const auto& s)
            {
                // Both copies of oscillator 1 and the separate envelope get identical settings,
                // which keeps the two sides alike.
                oscillators[OscSlot::osc1Left].dcwEnvelope.setParameters (s);
                oscillators[OscSlot::osc1Right].dcwEnvelope.setParameters (s);
                dcw1Envelope.setParameters (s);
            });

    update (osc2DcwEnvelopeSettings, readEnvelope (osc2DcwEnvelopeSettings),
            [this] (const auto& s)
            {
                oscillators[OscSlot::osc2Left].dcwEnvelope.setParameters (s);
                oscillators[OscSlot::osc2Right].dcwEnvelope.setParameters (s);
                dcw2Envelope.setParameters (s);
            });
}

//==============================================================================
void SynthEngine::setOscillatorWaves()
{
    const int wave1 = readIndex (pOsc1Wave);
    const int wave2 = readIndex (pOsc2Wave);

    for (size_t i = 0; i < oscillators.size(); ++i)
    {
        // Slots 0 and 1 play oscillator 1's wave; slots 2 and 3 play oscillator 2's.
        const int wave = i <= OscSlot::osc1Right ? wave1 : wave2;
        oscillators[i].waveType = wave;
        oscillators[i].waveGain = waveGainFor (wave);
    }
}

void SynthEngine::setSubWaves (bool fadeModeChange)
{
    const int mode = readIndex (pSubMode);
    const int wave = readIndex (pSubWave);

    for (auto& sub : subOscillators)
    {
        // changeMode fades a mode change; startWithoutFade switches at once, for a note's start.
        if (fadeModeChange)
            sub.changeMode (mode);
        else
            sub.startWithoutFade (mode);

        sub.wave = wave;
        sub.waveGain = waveGainFor (wave);
    }
}

void SynthEngine::changeMixMode (int mode) noexcept
{
    // An unchanged mode leaves any running fade alone. A change keeps the old mode as prevMixMode
    // and restarts the counter at mixFadeSteps.
    if (mode == mixMode)
        return;

    prevMixMode = mixMode;
    mixMode = mode;
    mixFadeCounter = mixFadeSteps;
}

void SynthEngine::updateDiscreteParameters()
{
    setOscillatorWaves();
    setSubWaves (true);

    driveMode = readIndex (pDriveMode);

    // The main and alternate chains both take the same drive mode and filter model.
    for (auto* chain : { &drives, &altDrives })
        for (auto& drive : *chain)
            drive.changeMode (driveMode);

    const int model = readIndex (pFilterModel);

    for (auto* chain : { &filters, &altFilters })
        for (auto& filter : *chain)
            filter.changeModel (model);

    const int colour = readIndex (pNoiseColour);

    for (auto& generator : noise)
        generator.colour = colour;

    const int position = readIndex (pDrivePosition);

    // A position or routing change keeps the previous value and restarts its fade counter at the
    // full step count.
    if (position != drivePosition)
    {
        prevDrivePosition = drivePosition;
        drivePosition = position;
        positionFadeCounter = positionFadeSteps;
    }

    const int routing = readIndex (pSubRouting);

    if (routing != subRouting)
    {
        prevSubRouting = subRouting;
        subRouting = routing;
        routingFadeCounter = routingFadeSteps;
    }
}

// Sets the same values as updateDiscreteParameters and updateEnvelopeRates, but without fades:
// prev equals current and every counter is 0. Among this file's methods, only this one reads the
// sync switches.
void SynthEngine::applyNoteStartParameters()
{
    setOscillatorWaves();

    const auto dcw1 = readEnvelope (osc1DcwEnvelopeSettings);
    const auto dcw2 = readEnvelope (osc2DcwEnvelopeSettings);
    oscillators[OscSlot::osc1Left].dcwEnvelope.setParameters (dcw1);
    oscillators[OscSlot::osc1Right].dcwEnvelope.setParameters (dcw1);
    dcw1Envelope.setParameters (dcw1);
    oscillators[OscSlot::osc2Left].dcwEnvelope.setParameters (dcw2);
    oscillators[OscSlot::osc2Right].dcwEnvelope.setParameters (dcw2);
    dcw2Envelope.setParameters (dcw2);
    // Marking the caches valid with what was just applied stops the next updateEnvelopeRates from
    // applying it again.
    envelopes[osc1DcwEnvelopeSettings].last = dcw1;
    envelopes[osc1DcwEnvelopeSettings].valid = true;
    envelopes[osc2DcwEnvelopeSettings].last = dcw2;
    envelopes[osc2DcwEnvelopeSettings].valid = true;

    setSubWaves (false);
    mixMode = prevMixMode = readIndex (pMode);
    mixFadeCounter = 0;

    const auto amp = readEnvelope (ampEnvelopeSettings);
    const auto filterSettings = smoothing.filterEnvelopeNow();
    ampEnvelope.setParameters (amp);
    filterEnvelope.setParameters (filterSettings);
    envelopes[ampEnvelopeSettings].last = amp;
    envelopes[ampEnvelopeSettings].valid = true;
    envelopes[filterEnvelopeSettings].last = filterSettings;
    envelopes[filterEnvelopeSettings].valid = true;

    const bool sync1 = read (pSyncOsc1) > 0.5f;
    const bool sync2 = read (pSyncOsc2) > 0.5f;
    oscillators[OscSlot::osc1Left].syncEnabled = oscillators[OscSlot::osc1Right].syncEnabled = sync1;
    oscillators[OscSlot::osc2Left].syncEnabled = oscillators[OscSlot::osc2Right].syncEnabled = sync2;

    driveMode = readIndex (pDriveMode);
    const int model = readIndex (pFilterModel);

    for (auto* chain : { &drives, &altDrives })
        for (auto& drive : *chain)
            drive.startWithoutFade (driveMode);

    for (auto* chain : { &filters, &altFilters })
        for (auto& filter : *chain)
        {
            filter.model = filter.prevModel = model;
            filter.fadeCounter = 0;
        }

    const int colour = readIndex (pNoiseColour);

    for (auto& generator : noise)
        generator.colour = colour;

    drivePosition = prevDrivePosition = readIndex (pDrivePosition);
    positionFadeCounter = 0;
    subRouting = prevSubRouting = readIndex (pSubRouting);
    routingFadeCounter = 0;
}

//==============================================================================
void SynthEngine::readLfoModes()
{
    lfoShapeSetting = readIndex (pLfo1Shape);
    // Sync is on only for index 1, so any other value runs the LFO free.
    lfoSyncSetting = readIndex (pLfo1Sync) == 1;
}

void SynthEngine::updateLfoRate (float rate, float divisionRate, float phaseDegrees)
{
    // Called every sample, mostly with what it was called with the sample before.
    // Compared on their bits one by one: a wide compare of fields just stored one by one stalls.
    using pdwave_detail::bitsOf;
    // Comparing bits makes NaN equal to itself and 0 differ from -0, so only an exact repeat of
    // every input, including the LFO's own tempo and inverse rate, skips the update.
    const ControlCache::LfoRateInputs inputs { bitsOf (rate),      bitsOf (divisionRate),    bitsOf (phaseDegrees),
                                               bitsOf (lfo.tempo), bitsOf (lfo.inverseRate), lfoShapeSetting,
                                               lfoSyncSetting ? 1 : 0 };
    auto& last = controlCache.lfoRate;

    if (inputs.same (last))
        return;

    last = inputs;
    // Caps the free rate to 0.001..200 Hz.
    lfo.freeRate = juce::jlimit (0.001f, 200.0f, rate);

    // The division only changes with the knob, so its (skewed) normalisation is cached.
    if (divisionRate != controlCache.divisionRate)
    {
        // lfoRateRange maps 0.05..20 to 0..1 linearly. A knob at 10 gives (10 - 0.05) / 19.95 ≈
        // 0.499, then 4.49, which rounds to division index 4. Its beats are clamped to 0.125..16.
        const float n = juce::jlimit (0.0f, 1.0f, lfoRateRange.convertTo0to1 (divisionRate));
        const int index = juce::jlimit (0, SyncDivisionTable::count - 1, (int) std::round (n * 9.0f));
        controlCache.divisionBeats = juce::jlimit (0.125f, 16.0f, SyncDivisionTable::at (index).beats);
        controlCache.divisionRate = divisionRate;
    }

    lfo.divisionBeats = controlCache.divisionBeats;

    lfo.setShape (juce::jlimit (0, 3, lfoShapeSetting));
    lfo.tempoSync = lfoSyncSetting;
    lfo.updateIncrement();
    // Degrees to cycles, that is, degrees / 360: 90 gives 0.25 and -180 gives -0.5.
    lfo.phaseOffset = phaseDegrees * 0.017453292f * 0.15915494f;
}

void SynthEngine::glideCoefficient()
{
    const float g = read (pGlideTime);
    // Glide time is capped at 2 s, and a zero or negative time gives coefficient 1.
    const float limited = std::min (g, 2.0f);

    if (g < 0.0f || limited <= 0.0f)
        glideCoeff = 1.0f;
    else
        glideCoeff = (float) (1.0 - std::exp (-1.0 / (hostSampleRate * (double) limited)));
}
} // namespace vorlans
