#include "dsp/SynthEngine.h"

#include "dsp/Crossfade.h"
#include "dsp/PdWave.h"

#include <cmath>

namespace vorlans
{
namespace
{
constexpr double rampSeconds = 0.005;
constexpr double fadeInSeconds = 0.003;
constexpr double driftHoldSeconds = 0.22;
constexpr double driftTimeConstant = 0.035;
} // namespace

SynthEngine::SynthEngine (juce::AudioProcessorValueTreeState& parameters)
    : apvts (parameters)
{
    // Built here so that its one-time construction never lands on the audio thread.
    waveNormalisationGains();
}

void SynthEngine::prepare (double sampleRate, int maximumBlockSize)
{
    const double sr = sampleRate;
    const double internalRate = 2.0 * sr;
    hostSampleRate = sr;

    for (auto& oscillator : oscillators)
        oscillator.prepare (internalRate);

    for (auto& sub : subOscillators)
        sub.prepare (internalRate);

    driftRandom.setSeed (0x5A0D1234);
    driftValue = driftTarget = 0.0f;
    driftCounter = 0;
    driftHoldSamples = std::max (1, (int) (sr * driftHoldSeconds + 0.5));
    driftCoeff = sr > 0.0 ? (float) (1.0 - std::exp (-1.0 / (sr * driftTimeConstant))) : 1.0f;

    for (auto* chain : { &drives, &altDrives })
        for (auto& drive : *chain)
            drive.prepare (internalRate);

    for (auto* chain : { &filters, &altFilters })
        for (auto& filter : *chain)
            filter.prepare (internalRate);

    positionFadeSteps = routingFadeSteps = mixFadeSteps = fiveMillisecondSteps (internalRate);
    positionFadeCounter = routingFadeCounter = mixFadeCounter = 0;

    noise[0].prepare (sr, NoiseGenerator::leftSeed);
    noise[1].prepare (sr, NoiseGenerator::rightSeed);

    // Each side's oscillators restart one another's cycle when hard sync is on.
    oscillators[OscSlot::osc1Left].syncMaster = &oscillators[OscSlot::osc2Left];
    oscillators[OscSlot::osc2Left].syncMaster = &oscillators[OscSlot::osc1Left];
    oscillators[OscSlot::osc1Right].syncMaster = &oscillators[OscSlot::osc2Right];
    oscillators[OscSlot::osc2Right].syncMaster = &oscillators[OscSlot::osc1Right];

    for (auto& blocker : voiceDcBlockers)
        blocker.prepare (internalRate, 15.0f);

    for (auto& blocker : outputDcBlockers)
        blocker.prepare (sr, 10.0f);

    // Whatever the sides held before, they start out alike.
    copyLeftSideToRight();
    sidesMatch = osc1SidesMatch = true;

    for (auto* envelope : { &ampEnvelope, &filterEnvelope, &dcw1Envelope, &dcw2Envelope })
        envelope->setSampleRate (sr);

    // A note still sounding gets its envelope times recomputed for the new rate at the next chunk.
    for (auto& cache : envelopes)
        cache.valid = false;

    lfo.prepare (sr);

    const int blockLength = std::max (maximumBlockSize, 64);
    oversampler.initProcessing ((size_t) blockLength);
    oversampler.reset();
    ampGainBuffer.assign ((size_t) blockLength, 0.0f);
    noisePostLeft.assign ((size_t) blockLength, 0.0f);
    noisePostRight.assign ((size_t) blockLength, 0.0f);
    chunkBuffers.prepare (blockLength);

    fadeInSteps = std::max (1, (int) (sr * fadeInSeconds + 0.5));
    fadeInCounter = 0;

    if (scratch.getNumChannels() != 2 || scratch.getNumSamples() != blockLength)
    {
        scratch.setSize (2, blockLength);
        scratch.clear();
    }

    bindParameters();
    bindMatrixParameters();
    readLevelCeilings();

    for (int which = 0; which < numEnvelopeSettings; ++which)
        bindEnvelopeParameters ((Envelope) which);

    readLfoModes();

    if (auto* rateParameter = dynamic_cast<juce::RangedAudioParameter*> (apvts.getParameter (ParameterIds::lfo1Rate)))
        lfoRateRange = rateParameter->getNormalisableRange();

    controlCache = {};

    const int rampLength = std::max (0, (int) std::floor (sr * rampSeconds));
    smoothing.reset (rampLength);
    matrix.prepare (rampLength);
    velocitySmoother.reset (rampLength);
    velocitySmoother.setCurrentAndTargetValue (velocity);

    updateSmoothedTargets();
    readMatrixSlots();
    jumpSmoothersToTargets();

    updateLfoRate (smoothing[ControlSmoothers::lfoRate].getCurrentValue(),
                   smoothing[ControlSmoothers::lfoRate].getCurrentValue(),
                   smoothing[ControlSmoothers::lfoPhase].getCurrentValue());
}

int SynthEngine::getLatencySamples() const
{
    return (int) oversampler.getLatencyInSamples();
}

//==============================================================================
int SynthEngine::targetNoteFor (int note) const noexcept
{
    const int shift = bindings[pOctave].isBound() ? (readIndex (pOctave) - 2) * 12 : 0;
    return juce::jlimit (0, 127, note + shift);
}

void SynthEngine::noteOn (int note, float noteVelocity, bool legato)
{
    const bool wasIdle = ! ampEnvelope.isActive();
    currentNote = note;

    const int target = targetNoteFor (note);
    targetPitch = (float) target;

    if (wasIdle)
        currentPitch = (double) targetPitch;

    velocity = juce::jlimit (0.0f, 1.0f, std::isfinite (noteVelocity) ? noteVelocity : 0.0f);
    keyValue = (float) target / 127.0f;

    applyNoteStartParameters();

    velToFilterAmount = juce::jlimit (0.0f, 1.0f, read (pVelToFilterEnv));
    velToDriveAmount = juce::jlimit (0.0f, 1.0f, read (pVelToDrive));

    // A note from silence starts at its own velocity; over a sounding voice it ramps there.
    if (wasIdle)
        velocitySmoother.setCurrentAndTargetValue (velocity);
    else
        velocitySmoother.setTargetValue (velocity);

    glideCoefficient();

    if (wasIdle)
    {
        updateSmoothedTargets();
        readMatrixSlots();
        jumpSmoothersToTargets();
        // Carried from the last sample of the last note; a note from silence starts without them.
        lfoRateMod = lfoDepthMod = 0.0f;
    }

    if (! legato)
    {
        const int phaseMode = readIndex (pPhaseMode);
        const bool restart = phaseMode == 2 || (phaseMode == 1 && wasIdle);

        // The LFO restarts first, so that the note's own sources below read it where it starts.
        if (restart)
            lfo.restart();

        if (readIndex (pLfo1Retrig) == 1)
            lfo.restart();

        if (restart)
            resetPhases ((read (pOsc2PhaseOffset) + noteStartModulation (ModDestination::osc2Phase, wasIdle))
                         * 0.0027777778f);
    }

    if (wasIdle)
    {
        fadeInCounter = fadeInSteps;
        clearVoicePath();
        lfo.startEdgeAfresh();
    }

    if (! legato)
    {
        for (auto& oscillator : oscillators)
            oscillator.dcwEnvelope.noteOn();

        for (auto* envelope : { &ampEnvelope, &filterEnvelope, &dcw1Envelope, &dcw2Envelope })
            envelope->noteOn();
    }
}

float SynthEngine::noteStartModulation (int destination, bool fromSilence) const noexcept
{
    // The sources as the note starts them: its own velocity and key, the controllers where they
    // are, the LFO where it (re)starts and the DCW envelopes where they go on from, which is
    // silence for a note from silence.
    float sources[sourceCount] {};
    sources[ModSource::velocity] = velocity;
    sources[ModSource::key] = keyValue;
    sources[ModSource::modWheel] = smoothing[ControlSmoothers::modWheel].getCurrentValue();
    sources[ModSource::aftertouch] = smoothing[ControlSmoothers::aftertouch].getCurrentValue();
    const float depth =
        juce::jlimit (0.0f, 1.0f, smoothing[ControlSmoothers::lfoDepth].getCurrentValue() + lfoDepthMod);
    sources[ModSource::lfo1] = sources[ModulationMatrix::edgedLfoSource] = lfo.peek() * depth;
    sources[ModSource::dcwEnv1] = fromSilence ? 0.0f : dcw1Envelope.currentLevel();
    sources[ModSource::dcwEnv2] = fromSilence ? 0.0f : dcw2Envelope.currentLevel();
    return matrix.sumFor (destination, sources);
}

void SynthEngine::clearVoicePath() noexcept
{
    // Whatever the last note left in the sound path (a cycle to fade from, filter and drive
    // states, a blocked offset, the oversampler's memory, envelopes still on their way down)
    // stays out of a note from silence: it starts the same after any note.
    for (auto& oscillator : oscillators)
    {
        oscillator.startClean();
        oscillator.dcwEnvelope.reset();
    }

    for (auto& sub : subOscillators)
        sub.restartFadeCounter = 0;

    for (auto* chain : { &drives, &altDrives })
        for (auto& drive : *chain)
            drive.clear();

    for (auto* chain : { &filters, &altFilters })
        for (auto& filter : *chain)
            filter.clear();

    for (auto& blocker : voiceDcBlockers)
        blocker.x1 = blocker.y1 = 0.0f;

    // The output blockers may still be letting the last note's offset decay, which goes on
    // under the new note; only a state that is no number any more goes.
    for (auto& blocker : outputDcBlockers)
        blocker.forgetIfNotFinite();

    oversampler.reset();

    for (auto* envelope : { &filterEnvelope, &dcw1Envelope, &dcw2Envelope })
        envelope->reset();
}

void SynthEngine::releaseAll()
{
    for (auto& oscillator : oscillators)
        oscillator.dcwEnvelope.noteOff();

    for (auto* envelope : { &ampEnvelope, &filterEnvelope, &dcw1Envelope, &dcw2Envelope })
        envelope->noteOff();

    currentNote = -1;
}

//==============================================================================
void SynthEngine::render (juce::AudioBuffer<float>& buffer, int start, int count)
{
    if (count <= 0)
        return;

    if (! ampEnvelope.isActive())
    {
        renderOutputTail (buffer, start, count);
        return;
    }

    const int chunk = scratch.getNumSamples();

    if (chunk < 1)
        return;

    for (int offset = 0; offset < count; offset += chunk)
        renderChunk (buffer, start + offset, std::min (count - offset, chunk));
}

void SynthEngine::renderChunk (juce::AudioBuffer<float>& buffer, int start, int count)
{
    if (count <= 0)
        return;

    if (! ampEnvelope.isActive())
    {
        renderOutputTail (buffer, start, count);
        return;
    }

    updateSmoothedTargets();
    readMatrixSlots();
    updateEnvelopeRates();

    if (currentNote >= 0)
    {
        const int target = targetNoteFor (currentNote);
        targetPitch = (float) target;
        keyValue = (float) target / 127.0f;
        glideCoefficient();
    }

    updateDiscreteParameters();

    // A missing, silly or non-finite tempo never reaches the LFO.
    const float bpm = hostBpm.load (std::memory_order_relaxed);
    lfo.tempo = (std::isfinite (bpm) && bpm > 0.0f) ? bpm : 120.0f;
    readLfoModes();
    updateLfoRate (smoothing[ControlSmoothers::lfoRate].getCurrentValue(),
                   smoothing[ControlSmoothers::lfoRate].getCurrentValue(),
                   smoothing[ControlSmoothers::lfoPhase].getCurrentValue());

    changeMixMode (readIndex (pMode));
    detuneMode = readIndex (pDetuneMode);
    subRatio =
        std::exp2 (read (pSubSemitone) / 12.0f + (float) (readIndex (pSubOctave) - 2) + read (pSubFine) / 1200.0f);

    scratch.clear (0, 0, count);
    scratch.clear (1, 0, count);

    // The voice is born at the internal rate: nothing goes up through the oversampler, and its
    // up path would only filter silence. A call without samples hands over its buffer, which
    // holds room for the prepared block; the voice writes every sample of it before going down.
    // That is JUCE 7's Oversampling as it is written, not as it is documented: the test
    // EngineOversampler (tests/dsp/SynthEngineTest.cpp) fails should a JUCE change it.
    auto* const* channels = scratch.getArrayOfWritePointers();
    juce::dsp::AudioBlock<float> input (channels, 2, (size_t) count);
    auto upsampled = oversampler.processSamplesUp (input.getSubBlock (0, 0));

    const int voiced = renderVoice (upsampled.getChannelPointer (0), upsampled.getChannelPointer (1), count);
    auto voicedInput = input.getSubBlock (0, (size_t) voiced);
    oversampler.processSamplesDown (voicedInput);

    const float* left = scratch.getReadPointer (0);
    const float* right = scratch.getReadPointer (1);
    const int numChannels = buffer.getNumChannels();
    const bool stereo = numChannels >= 2;
    float* out0 = numChannels > 0 ? buffer.getWritePointer (0, start) : nullptr;
    float* out1 = stereo ? buffer.getWritePointer (1, start) : nullptr;

    for (int i = 0; i < voiced; ++i)
    {
        float g = ampGainBuffer[(size_t) i];

        if (fadeInCounter > 0)
        {
            g *= smoothstepWeight (fadeInCounter, fadeInSteps);
            --fadeInCounter;
        }

        const float l = outputDcBlockers[0].process ((left[i] + noisePostLeft[(size_t) i]) * g);
        const float r = outputDcBlockers[1].process ((right[i] + noisePostRight[(size_t) i]) * g);

        if (stereo)
        {
            out0[i] += l;
            out1[i] += r;
        }
        else if (out0 != nullptr)
        {
            out0[i] += (l + r) * 0.7071068f;
        }
    }

    smoothing.skipFilterEnvelope (voiced);

    // Inputs are cleaned, but should a sample ever come out as no number, it goes with the chunk
    // instead of sounding on through the blockers' memory.
    for (auto& blocker : outputDcBlockers)
        blocker.forgetIfNotFinite();

    // The voice stopped where the amp envelope ended; the rest of the chunk is the output's tail.
    if (voiced < count)
        renderOutputTail (buffer, start + voiced, count - voiced);
}

void SynthEngine::renderOutputTail (juce::AudioBuffer<float>& buffer, int start, int count)
{
    // When the amp envelope ends, the output DC blockers still hold the tail of the offset they
    // were removing. It decays here, so the sound ends without a step and the next note starts
    // from a clean state; below -140 dBFS it ends at exactly zero.
    const auto settled = [] (const DcBlocker& b) { return b.x1 == 0.0f && b.y1 == 0.0f; };

    for (auto& blocker : outputDcBlockers)
        blocker.forgetIfNotFinite();

    if (settled (outputDcBlockers[0]) && settled (outputDcBlockers[1]))
        return;

    const int numChannels = buffer.getNumChannels();
    float* out0 = numChannels > 0 ? buffer.getWritePointer (0, start) : nullptr;
    float* out1 = numChannels > 1 ? buffer.getWritePointer (1, start) : nullptr;

    constexpr float silence = 1.0e-7f;

    for (int i = 0; i < count; ++i)
    {
        const float l = outputDcBlockers[0].process (0.0f);
        const float r = outputDcBlockers[1].process (0.0f);

        if (out1 != nullptr)
        {
            out0[i] += l;
            out1[i] += r;
        }
        else if (out0 != nullptr)
        {
            out0[i] += (l + r) * 0.7071068f;
        }

        // Checked every sample, so the tail ends on the same sample whatever the block size.
        if (std::abs (outputDcBlockers[0].y1) < silence && std::abs (outputDcBlockers[1].y1) < silence)
        {
            for (auto& blocker : outputDcBlockers)
                blocker.x1 = blocker.y1 = 0.0f;

            return;
        }
    }
}
} // namespace vorlans
