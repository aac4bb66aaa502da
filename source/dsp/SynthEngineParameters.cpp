#include "dsp/SynthEngine.h"

#include "dsp/PdWave.h"
#include "dsp/SyncDivisionTable.h"

#include <cmath>
#include <limits>

namespace vorlans
{
namespace
{
float finiteOr (float value, float fallback) noexcept
{
    return std::isfinite (value) ? value : fallback;
}

/** A choice index read as float and truncated, kept within int range whatever the value. */
int toIndex (float value) noexcept
{
    return (int) juce::jlimit (-1.0f, 1024.0f, value);
}

float decibelsToGain (float decibels, float silenceAtOrBelow) noexcept
{
    return decibels > silenceAtOrBelow ? std::pow (10.0f, decibels / 20.0f) : 0.0f;
}

float waveGainFor (int wave) noexcept
{
    // Only 0..9 may index the table; anything else renders silence anyway.
    return wave >= 0 && wave < pdWaveCount ? waveNormalisationGains()[wave] : 1.0f;
}

bool approximatelyEqual (float a, float b) noexcept
{
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const float diff = std::abs (a - b);
    return diff <= std::numeric_limits<float>::min()
        || diff <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}

bool sameSettings (const juce::ADSR::Parameters& a, const juce::ADSR::Parameters& b) noexcept
{
    return a.attack == b.attack && a.decay == b.decay && a.sustain == b.sustain && a.release == b.release;
}
} // namespace

//==============================================================================
float SynthEngine::Binding::load (float fallback) const noexcept
{
    if (value == nullptr)
        return fallback;

    return juce::jlimit (low, high, finiteOr (value->load (std::memory_order_relaxed), fallback));
}

SynthEngine::Binding SynthEngine::bind (const juce::String& id) const
{
    Binding binding;
    auto* parameter = apvts.getParameter (id);
    binding.value = parameter != nullptr ? apvts.getRawParameterValue (id) : nullptr;

    if (binding.value != nullptr)
    {
        const auto& range = parameter->getNormalisableRange();
        binding.low = std::min (range.start, range.end);
        binding.high = std::max (range.start, range.end);
    }

    return binding;
}

void SynthEngine::bindParameters()
{
    static_assert (tableMatchesEnum(), "parameterTable must list every Parameter once, in enum order");

    for (const auto& entry : parameterTable)
        bindings[(size_t) entry.index] = bind (entry.id);
}

void SynthEngine::readLevelCeilings()
{
    // The knobs' tops as their ranges declare them; an unbound level keeps unity.
    const auto top = [this] (Parameter p, float silence)
    {
        return bindings[(size_t) p].isBound() ? decibelsToGain (bindings[(size_t) p].high, silence) : 1.0f;
    };

    levelCeilings = { top (pOsc1Level, -90.0f), top (pOsc2Level, -90.0f), top (pSubLevel, -110.0f),
                      top (pNoiseLevel, -90.0f), top (pOutputGain, -90.0f) };
}

void SynthEngine::bindMatrixParameters()
{
    for (int slot = 0; slot < (int) matrixBindings.size(); ++slot)
    {
        const juce::String n (slot + 1);
        auto& binding = matrixBindings[(size_t) slot];
        binding.source = bind ("mod" + n + "Source");
        binding.destination = bind ("mod" + n + "Dest");
        binding.amount = bind ("mod" + n + "Amount");
        binding.curve = bind ("matrix" + n + "Curve");
    }
}

void SynthEngine::bindEnvelopeParameters (const juce::String& prefix)
{
    const Envelope which = prefix == "amp"       ? ampEnvelopeSettings
                         : prefix == "filter"    ? filterEnvelopeSettings
                         : prefix == "osc1Dcw"   ? osc1DcwEnvelopeSettings
                                                 : osc2DcwEnvelopeSettings;

    auto& cache = envelopes[(size_t) which];
    int i = 0;

    for (const auto* stage : { "Attack", "Decay", "Sustain", "Release" })
        cache.bindings[(size_t) i++] = bind (prefix + stage);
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
    const auto set = [this] (Smoother s, float value) { smoothers[(size_t) s].setTargetValue (value); };
    const auto clamped = [this] (Parameter p, float low, float high, float fallback = 0.0f)
    {
        return juce::jlimit (low, high, read (p, fallback));
    };

    set (osc1GainSmoother, decibelsToGain (read (pOsc1Level), -90.0f));
    set (osc2GainSmoother, decibelsToGain (read (pOsc2Level), -90.0f));
    set (subGainSmoother, decibelsToGain (read (pSubLevel), -110.0f));
    set (driveSmoother, read (pDrive));
    set (detuneCentsSmoother, read (pOsc2Detune));
    set (detuneHzSmoother, read (pOsc2DetuneHz));
    set (stereoWidthSmoother, clamped (pStereoWidth, 0.0f, 1.0f));
    set (osc1DcwSmoother, clamped (pOsc1DcwDepth, 0.0f, 1.0f));
    set (osc2DcwSmoother, clamped (pOsc2DcwDepth, 0.0f, 1.0f));
    set (driftSmoother, clamped (pOscDrift, 0.0f, 1.0f));
    set (subDcwSmoother, clamped (pSubDcwDepth, 0.0f, 1.0f));
    set (resonanceSmoother, clamped (pFilterReso, 0.0f, 1.0f));
    set (filterEnvAmountSmoother, read (pFilterEnvAmount));
    set (outputGainSmoother, decibelsToGain (read (pOutputGain), -90.0f));
    set (modWheelSmoother, finiteOr (modWheel.load (std::memory_order_relaxed), 0.0f));
    set (aftertouchSmoother, finiteOr (aftertouch.load (std::memory_order_relaxed), 0.0f));
    set (pitchBendSmoother, finiteOr (pitchBend, 0.0f));
    set (lfoRateSmoother, clamped (pLfo1Rate, 0.05f, 20.0f));
    set (lfoDepthSmoother, clamped (pLfo1Depth, 0.0f, 1.0f));
    set (lfoPhaseSmoother, clamped (pLfo1Phase, -180.0f, 180.0f));
    set (noiseGainSmoother, decibelsToGain (read (pNoiseLevel), -90.0f));
    set (noiseRoutingSmoother, clamped (pNoiseRouting, 0.0f, 1.0f));
    set (osc1PulseWidthSmoother, clamped (pOsc1PulseWidth, 0.05f, 0.95f));
    set (osc2PulseWidthSmoother, clamped (pOsc2PulseWidth, 0.05f, 0.95f));
    set (driveMakeupSmoother, decibelsToGain (read (pDriveGain), -90.0f));

    const auto& filterBindings = envelopes[filterEnvelopeSettings].bindings;
    set (filterAttackSmoother, juce::jlimit (0.0f, 4.0f, filterBindings[0].load (0.005f)));
    set (filterDecaySmoother, juce::jlimit (0.0f, 4.0f, filterBindings[1].load (0.5f)));
    set (filterSustainSmoother, juce::jlimit (0.0f, 1.0f, filterBindings[2].load (0.6f)));
    set (filterReleaseSmoother, juce::jlimit (0.0f, 4.0f, filterBindings[3].load (0.3f)));

    set (driveMixSmoother, clamped (pDriveMix, 0.0f, 1.0f));
    autoMakeupSmoother.setTargetValue (read (pDriveAutoMakeup) > 0.5f ? 1.0f : 0.0f);
    set (filterOnSmoother, read (pFilterEnabled) > 0.5f ? 1.0f : 0.0f);
    set (osc1PitchSmoother, read (pOsc1Semitone) + read (pOsc1Fine) * 0.01f);
    set (osc2PitchSmoother, read (pOsc2Semitone) + read (pOsc2Fine) * 0.01f);

    setCutoffTarget (juce::jlimit (20.0f, 20000.0f, read (pFilterCutoff)));
}

void SynthEngine::setCutoffTarget (float hz)
{
    if (! approximatelyEqual (hz, cutoffSmoother.getTargetValue()))
        cutoffSmoother.setTargetValue (hz);
}

void SynthEngine::jumpSmoothersToTargets()
{
    for (auto& smoother : smoothers)
        smoother.setCurrentAndTargetValue (smoother.getTargetValue());

    cutoffSmoother.setCurrentAndTargetValue (cutoffSmoother.getTargetValue());
    autoMakeupSmoother.setCurrentAndTargetValue (autoMakeupSmoother.getTargetValue());

    for (auto& smoother : amountSmoothers)
        smoother.setCurrentAndTargetValue (smoother.getTargetValue());
}

void SynthEngine::readMatrixSlots()
{
    for (size_t n = 0; n < matrixSlots.size(); ++n)
    {
        const auto& binding = matrixBindings[n];
        auto& slot = matrixSlots[n];
        slot.source = toIndex (binding.source.load (0.0f));
        slot.destination = toIndex (binding.destination.load (0.0f));
        slot.amount = juce::jlimit (-1.0f, 1.0f, binding.amount.load (0.0f));
        slot.curve = toIndex (binding.curve.load (0.0f));
        amountSmoothers[n].setTargetValue (slot.amount);
    }
}

//==============================================================================
juce::ADSR::Parameters SynthEngine::readEnvelope (Envelope e) const noexcept
{
    const auto& b = envelopes[(size_t) e].bindings;
    return { b[0].load (0.0f), b[1].load (0.0f), b[2].load (0.0f), b[3].load (0.0f) };
}

juce::ADSR::Parameters SynthEngine::filterEnvelopeSettingsNow() const noexcept
{
    return { smoothers[filterAttackSmoother].getCurrentValue(),
             smoothers[filterDecaySmoother].getCurrentValue(),
             smoothers[filterSustainSmoother].getCurrentValue(),
             smoothers[filterReleaseSmoother].getCurrentValue() };
}

void SynthEngine::updateEnvelopeRates()
{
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

    update (filterEnvelopeSettings, filterEnvelopeSettingsNow(),
            [this] (const auto& s) { filterEnvelope.setParameters (s); });

    update (osc1DcwEnvelopeSettings, readEnvelope (osc1DcwEnvelopeSettings), [this] (const auto& s)
    {
        oscillators[OscSlot::osc1Left].dcwEnvelope.setParameters (s);
        oscillators[OscSlot::osc1Right].dcwEnvelope.setParameters (s);
        dcw1Envelope.setParameters (s);
    });

    update (osc2DcwEnvelopeSettings, readEnvelope (osc2DcwEnvelopeSettings), [this] (const auto& s)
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
    envelopes[osc1DcwEnvelopeSettings].last = dcw1;
    envelopes[osc1DcwEnvelopeSettings].valid = true;
    envelopes[osc2DcwEnvelopeSettings].last = dcw2;
    envelopes[osc2DcwEnvelopeSettings].valid = true;

    setSubWaves (false);
    mixMode = prevMixMode = readIndex (pMode);
    mixFadeCounter = 0;

    const auto amp = readEnvelope (ampEnvelopeSettings);
    const auto filterSettings = filterEnvelopeSettingsNow();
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
    lfoSyncSetting = readIndex (pLfo1Sync) == 1;
}

void SynthEngine::updateLfoRate (float rate, float divisionRate, float phaseDegrees)
{
    lfo.freeRate = juce::jlimit (0.001f, 200.0f, rate);

    // The division only changes with the knob, so its (skewed) normalisation is cached.
    if (divisionRate != controlCache.divisionRate)
    {
        const float n = juce::jlimit (0.0f, 1.0f, lfoRateRange.convertTo0to1 (divisionRate));
        const int index = juce::jlimit (0, SyncDivisionTable::count - 1, (int) std::round (n * 9.0f));
        controlCache.divisionBeats = juce::jlimit (0.125f, 16.0f, SyncDivisionTable::at (index).beats);
        controlCache.divisionRate = divisionRate;
    }

    lfo.divisionBeats = controlCache.divisionBeats;

    lfo.setShape (juce::jlimit (0, 3, lfoShapeSetting));
    lfo.tempoSync = lfoSyncSetting;
    lfo.updateIncrement();
    lfo.phaseOffset = phaseDegrees * 0.017453292f * 0.15915494f;
}

void SynthEngine::glideCoefficient()
{
    const float g = read (pGlideTime);
    const float limited = std::min (g, 2.0f);

    if (g < 0.0f || limited <= 0.0f)
        glideCoeff = 1.0f;
    else
        glideCoeff = (float) (1.0 - std::exp (-1.0 / (hostSampleRate * (double) limited)));
}
} // namespace vorlans
