#pragma once

#include <juce_audio_processors/juce_audio_processors.h>
#include <juce_dsp/juce_dsp.h>

#include "dsp/DcBlocker.h"
#include "dsp/DriveShaper.h"
#include "dsp/AdsrEnvelope.h"
#include "dsp/ControlSmoothers.h"
#include "dsp/FilterModel.h"
#include "dsp/LfoState.h"
#include "dsp/ModulationMatrix.h"
#include "dsp/NoiseGenerator.h"
#include "dsp/PdOscillator.h"
#include "dsp/SubOscillator.h"
#include "shared/ModulationIndices.h"
#include "shared/ParameterIds.h"

#include <array>
#include <atomic>
#include <iterator>
#include <vector>

namespace vorlans
{
/** How the two oscillators combine, the "mode" choice indices. */
namespace MixMode
{
enum : int
{
    mix = 0,
    ring = 1
};
} // namespace MixMode

/** The slots of the oscillator array: each oscillator plays as a left and a right copy. */
namespace OscSlot
{
enum : size_t
{
    osc1Left = 0,
    osc1Right = 1,
    osc2Left = 2,
    osc2Right = 3,
    count = 4
};
} // namespace OscSlot

/** The monophonic phase-distortion voice. Reads its parameters from the tree's raw
    values into its ramps (ControlSmoothers) and its modulation matrix (ModulationMatrix),
    runs its control layer once per host sample and the oscillators, drive and filter at
    twice the host rate through a 2x oversampler, and adds its output into the processor's
    buffer. */
class SynthEngine
{
public:
    explicit SynthEngine (juce::AudioProcessorValueTreeState& parameters);

    /** Sizes every buffer and rebuilds the rate-dependent state. Audio must be stopped. */
    void prepare (double sampleRate, int maximumBlockSize);
    /** The oversampler's latency in host samples; valid after prepare. */
    int getLatencySamples() const;

    void noteOn (int note, float velocity, bool legato);
    /** Sends every envelope into its release. */
    void releaseAll();

    /** Adds the voice into [start, start + count) of the buffer's first one or two channels. */
    void render (juce::AudioBuffer<float>& buffer, int start, int count);

    std::atomic<float> hostBpm { 0.0f };
    float pitchBend = 0.0f;
    std::atomic<float> modWheel { 0.0f };
    std::atomic<float> aftertouch { 0.0f };
    int currentNote = -1;
    std::array<std::atomic<float>, ModulationMatrix::slotCount> slotOutputs {};
    /** The voice skips work whose result it already has: while the two sides are alike (no
        stereo spread, no pre-filter noise) it computes the left one and copies it; oscillator 1
        (unless synced to a spread oscillator 2) and the sub are computed once for both sides; the
        sub's wave is not read while its level is exactly zero, nor the LFO's value while no
        matrix slot reads it; while every control holds still the sound path's settings are
        worked out once per chunk instead of once per sample, and while the ramps are settled a
        sample whose modulation sources repeat the last one's works out only its pitches. False
        does all the work: the output is the same, only slower. */
    bool skipUnheardWork = true;
    /** The glide's pitch as a note number, and whether the last chunk found every control
        holding still (so its settings were worked out once): for checks of the glide's landing. */
    double glidePitch() const noexcept { return currentPitch; }
    bool heldStillInLastChunk() const noexcept { return heldStill; }

    //==============================================================================
    using LinearSmoother = ControlSmoothers::Linear;

    /** Every parameter ID the engine binds, in the order it binds them. */
    static juce::StringArray parameterIdsRead();
    /** The IDs of parameterIdsRead() that the tree lacked at the last prepare: each plays its
        fallback. Empty with the processor's layout. */
    const juce::StringArray& missingParameterIds() const noexcept { return missingIds; }

private:
    //==============================================================================
    /** The single parameters the engine binds; parameterTable below gives each one's ID. */
    enum Parameter
    {
        pPhaseMode,
        pMode,
        pDetuneMode,
        pStereoWidth,
        pOsc1Wave,
        pOsc2Wave,
        pSubWave,
        pSubMode,
        pSubOctave,
        pSubSemitone,
        pSubFine,
        pSyncOsc1,
        pSyncOsc2,
        pDriveMode,
        pDrivePosition,
        pDriveAutoMakeup,
        pFilterModel,
        pNoiseColour,
        pSubRouting,
        pVelToFilterEnv,
        pVelToDrive,
        pOsc2PhaseOffset,
        pLfo1Retrig,
        pGlideTime,
        pOctave,
        pOsc1Level,
        pOsc2Level,
        pSubLevel,
        pDrive,
        pOsc2Detune,
        pOsc2DetuneHz,
        pOsc1DcwDepth,
        pOsc2DcwDepth,
        pOscDrift,
        pSubDcwDepth,
        pFilterCutoff,
        pFilterReso,
        pFilterEnvAmount,
        pOutputGain,
        pLfo1Rate,
        pLfo1Depth,
        pLfo1Phase,
        pNoiseLevel,
        pNoiseRouting,
        pOsc1PulseWidth,
        pOsc2PulseWidth,
        pOsc1Semitone,
        pOsc1Fine,
        pOsc2Semitone,
        pOsc2Fine,
        pDriveGain,
        pDriveMix,
        pFilterEnabled,
        pLfo1Shape,
        pLfo1Sync,
        numParameters
    };

    struct ParameterEntry
    {
        Parameter index;
        const char* id;
    };

    /** Every Parameter with its ID, in enum order; checked at compile time (tableMatchesEnum). */
    static constexpr ParameterEntry parameterTable[] = {
        { pPhaseMode, ParameterIds::phaseMode },
        { pMode, ParameterIds::mode },
        { pDetuneMode, ParameterIds::detuneMode },
        { pStereoWidth, ParameterIds::stereoWidth },
        { pOsc1Wave, ParameterIds::osc1Wave },
        { pOsc2Wave, ParameterIds::osc2Wave },
        { pSubWave, ParameterIds::subWave },
        { pSubMode, ParameterIds::subMode },
        { pSubOctave, ParameterIds::subOctave },
        { pSubSemitone, ParameterIds::subSemitone },
        { pSubFine, ParameterIds::subFine },
        { pSyncOsc1, ParameterIds::syncOsc1 },
        { pSyncOsc2, ParameterIds::syncOsc2 },
        { pDriveMode, ParameterIds::driveMode },
        { pDrivePosition, ParameterIds::drivePosition },
        { pDriveAutoMakeup, ParameterIds::driveAutoMakeup },
        { pFilterModel, ParameterIds::filterModel },
        { pNoiseColour, ParameterIds::noiseColour },
        { pSubRouting, ParameterIds::subRouting },
        { pVelToFilterEnv, ParameterIds::velToFilterEnv },
        { pVelToDrive, ParameterIds::velToDrive },
        { pOsc2PhaseOffset, ParameterIds::osc2PhaseOffset },
        { pLfo1Retrig, ParameterIds::lfo1Retrig },
        { pGlideTime, ParameterIds::glideTime },
        { pOctave, ParameterIds::octave },
        { pOsc1Level, ParameterIds::osc1Level },
        { pOsc2Level, ParameterIds::osc2Level },
        { pSubLevel, ParameterIds::subLevel },
        { pDrive, ParameterIds::drive },
        { pOsc2Detune, ParameterIds::osc2Detune },
        { pOsc2DetuneHz, ParameterIds::osc2DetuneHz },
        { pOsc1DcwDepth, ParameterIds::osc1DcwDepth },
        { pOsc2DcwDepth, ParameterIds::osc2DcwDepth },
        { pOscDrift, ParameterIds::oscDrift },
        { pSubDcwDepth, ParameterIds::subDcwDepth },
        { pFilterCutoff, ParameterIds::filterCutoff },
        { pFilterReso, ParameterIds::filterReso },
        { pFilterEnvAmount, ParameterIds::filterEnvAmount },
        { pOutputGain, ParameterIds::outputGain },
        { pLfo1Rate, ParameterIds::lfo1Rate },
        { pLfo1Depth, ParameterIds::lfo1Depth },
        { pLfo1Phase, ParameterIds::lfo1Phase },
        { pNoiseLevel, ParameterIds::noiseLevel },
        { pNoiseRouting, ParameterIds::noiseRouting },
        { pOsc1PulseWidth, ParameterIds::osc1PulseWidth },
        { pOsc2PulseWidth, ParameterIds::osc2PulseWidth },
        { pOsc1Semitone, ParameterIds::osc1Semitone },
        { pOsc1Fine, ParameterIds::osc1Fine },
        { pOsc2Semitone, ParameterIds::osc2Semitone },
        { pOsc2Fine, ParameterIds::osc2Fine },
        { pDriveGain, ParameterIds::driveGain },
        { pDriveMix, ParameterIds::driveMix },
        { pFilterEnabled, ParameterIds::filterEnabled },
        { pLfo1Shape, ParameterIds::lfo1Shape },
        { pLfo1Sync, ParameterIds::lfo1Sync },
    };

    /** True when the table has one entry per Parameter, each at its own index and with an ID. */
    static constexpr bool tableMatchesEnum() noexcept
    {
        if (std::size (parameterTable) != (size_t) numParameters)
            return false;

        for (size_t i = 0; i < std::size (parameterTable); ++i)
            if ((size_t) parameterTable[i].index != i || parameterTable[i].id == nullptr
                || parameterTable[i].id[0] == 0)
                return false;

        return true;
    }

    enum Envelope
    {
        ampEnvelopeSettings,
        filterEnvelopeSettings,
        osc1DcwEnvelopeSettings,
        osc2DcwEnvelopeSettings,
        numEnvelopeSettings
    };

    /** The parameters of each Envelope, in enum order. */
    static constexpr ParameterIds::Envelope envelopeTable[] = {
        ParameterIds::ampEnvelope,
        ParameterIds::filterEnvelope,
        ParameterIds::osc1DcwEnvelope,
        ParameterIds::osc2DcwEnvelope,
    };

    /** A parameter's raw value with the range it was declared with. Any writer can store any
        float in the atomic, so every read is clamped to the range (a non-finite value reads as
        the fallback); an unbound parameter reads as the fallback. */
    struct Binding
    {
        std::atomic<float>* value = nullptr;
        float low = 0.0f;
        float high = 0.0f;

        bool isBound() const noexcept { return value != nullptr; }
        float load (float fallback) const noexcept;
    };

    struct MatrixBinding
    {
        Binding source, destination, amount, curve;
    };

    struct EnvelopeCache
    {
        std::array<Binding, 4> bindings {};
        juce::ADSR::Parameters last;
        bool valid = false;
    };

    //==============================================================================
    // Parameter reading.
    /** Looks the ID up; a missing one is noted in missingIds and reads as its fallback. */
    Binding bind (const char* id);
    void bindParameters();
    void bindMatrixParameters();
    void bindEnvelopeParameters (Envelope which);
    void updateSmoothedTargets();
    void readMatrixSlots();
    void updateEnvelopeRates();
    void updateDiscreteParameters();
    void applyNoteStartParameters();
    void updateLfoRate (float rate, float divisionRate, float phaseDegrees);
    void glideCoefficient();
    void readLfoModes();
    void readLevelCeilings();
    void jumpSmoothersToTargets() noexcept;

    float read (Parameter p, float fallback = 0.0f) const noexcept;
    int readIndex (Parameter p) const noexcept;
    juce::ADSR::Parameters readEnvelope (Envelope e) const noexcept;
    int targetNoteFor (int note) const noexcept;
    void setOscillatorWaves();
    /** The sub's mode and wave; a mode change fades over 5 ms unless the note starts. */
    void setSubWaves (bool fadeModeChange);
    void changeMixMode (int mode) noexcept;

    // Voice.
    using Modulation = ModulationMatrix::Modulation;

    /** The sound path's settings for the two internal samples of one host sample. */
    struct PathSettings
    {
        float osc1Gain, osc2Gain, subGain, noisePre;
        float drivePost, driveMix, filterOn;
        float driveAmount, resonance, cutoff;

        /** True when applyPathSettings would give the chains what other gave them. */
        bool sameChainSettings (const PathSettings& other) const noexcept
        {
            return driveAmount == other.driveAmount && resonance == other.resonance && cutoff == other.cutoff;
        }
    };

    /** The oscillators' and the sub's settings for the two internal samples of one host sample. */
    struct OscillatorSettings
    {
        float osc1Frequency = 0.0f, osc2FrequencyLeft = 0.0f, osc2FrequencyRight = 0.0f;
        float dcw1 = 0.0f, dcw2 = 0.0f, width1 = 0.5f, width2 = 0.5f;
        float subIncrement = 0.0f, subDcw = 0.0f;
    };

    /** One chunk worked out in passes: the control pass fills the settings per sample, each
        oscillator then renders the whole chunk, and the sound path reads their outputs. */
    struct ChunkBuffers
    {
        // Per internal sample.
        std::vector<float> osc1Frequency, osc2FrequencyLeft, osc2FrequencyRight;
        std::vector<float> dcw1, dcw2, width1, width2, subIncrement, subDcw, subGain;
        std::array<std::vector<float>, OscSlot::count> oscOut, wrapFraction;
        std::array<std::vector<std::uint8_t>, OscSlot::count> wrapped;
        std::array<std::vector<float>, 2> subOut, noisePre;
        // The sound path's input per side (the mix and the pre-filter noise), the sub at its
        // level per side, and the sub's pre- and post-path gains of its route.
        std::array<std::vector<float>, 2> pathIn, subScaled;
        std::vector<float> subPre, subPost;
        // The oscillators' and the pre-filter noise's gains per internal sample.
        std::array<std::vector<float>, 3> mixGains;
        // The drive's amount, make-up and mix per internal sample, and one side's wet and
        // aligned dry, for the sound path in stages.
        std::vector<float> driveAmounts, drivePosts, driveMixes, driveWet, driveDry;
        std::vector<std::uint8_t> shiftedWrapped;
        std::vector<float> shiftedFraction, noiseRun;
        // Per host sample.
        std::vector<PathSettings> paths;

        void prepare (int hostSamples);
    };

    void renderChunk (juce::AudioBuffer<float>& buffer, int start, int count);
    void renderOutputTail (juce::AudioBuffer<float>& buffer, int start, int count);
    /** Renders up to count host samples of the voice and returns how many it rendered: fewer
        when the amp envelope ends within them, where the voice stops. */
    int renderVoice (float* upLeft, float* upRight, int count);
    void clearVoicePath() noexcept;
    /** What the matrix adds to a destination at a note's start, from that note's own sources. */
    float noteStartModulation (int destination, bool fromSilence) const noexcept;
    bool sidesStaySymmetric() const noexcept;
    bool controlHoldsStill() const noexcept;
    bool controlsSettle() const noexcept;
    static constexpr int sourceCount = ModulationMatrix::sourceCount;

    void nextModulationSources (float (&sources)[sourceCount]) noexcept;
    void setPitches (const Modulation& mod) noexcept;
    /** setPitches for a sample whose ramps and sums repeat the last one's. */
    void setSettledPitches (const Modulation& mod) noexcept;
    void setDriftedFrequencies() noexcept;
    float nextDriftRatio (float amount) noexcept;
    void setWaveShapes (const Modulation& mod) noexcept;
    void nextPathSettings (const Modulation& mod, float makeupSlope, PathSettings& path) noexcept;
    void applyPathSettings (const PathSettings& path, bool linked) noexcept;
    float nextAmpGain (const Modulation& mod) noexcept;
    /** Stores oscillatorSettings as the settings of host samples from .. to - 1. */
    void storeOscillatorSettings (int from, int to) noexcept;
    /** Host samples from .. count - 1 of a chunk held still, after its first ones. */
    void heldSamples (int from, int count, float ampGain) noexcept;
    void renderNoise (int count) noexcept;
    void renderOscillators (int internalCount, bool linked, bool shareOsc1) noexcept;
    void renderOscillatorPair (size_t first, size_t second, const float* secondFrequency, int count) noexcept;
    void renderOscillator (size_t index, const float* frequency, int count, const std::uint8_t* masterWrapped,
                           const float* masterFraction) noexcept;
    void renderSub (SubOscillator& sub, float* out, int count) noexcept;
    void renderPath (float* left, float* right, int count, bool linked, bool shareOsc1) noexcept;
    void mixOscillators (int count, bool linked, bool shareOsc1) noexcept;
    void routeSub (int count) noexcept;
    void pairedPathStep (FilterModel::Pair& pair, const PathSettings& path, float inL, float inR, float& outL,
                         float& outR) noexcept;
    void singlePathStep (const PathSettings& path, bool linked, float inL, float inR, float& outL,
                         float& outR) noexcept;
    void fadingPathStep (const PathSettings& path, bool linked, float inL, float inR, float& outL,
                         float& outR) noexcept;
    /** renderPath while no drive-position fade runs: the drive over the whole chunk at once,
        the filter sample by sample, in the drive position's order. */
    void renderPathInStages (float* left, float* right, int count, bool linked) noexcept;
    void driveStages (float* const (&sides)[2], int count, bool linked) noexcept;
    void filterStages (float* const (&sides)[2], int count, bool linked) noexcept;
    void copyLeftSideToRight() noexcept;
    /** Restarts the oscillators' and the sub's cycles, oscillator 2's at osc2StartPhase; the
        LFO restarts on its own, before the start phase is read from the note's sources. */
    void resetPhases (float osc2StartPhase);
    void finishPositionFade() noexcept;

    //==============================================================================
    juce::AudioProcessorValueTreeState& apvts;

    std::array<PdOscillator, OscSlot::count> oscillators;
    std::array<SubOscillator, 2> subOscillators;
    std::array<DcBlocker, 2> voiceDcBlockers;
    std::array<DriveShaper, 2> drives;
    std::array<FilterModel, 2> filters;
    std::array<DriveShaper, 2> altDrives;
    std::array<FilterModel, 2> altFilters;
    std::array<NoiseGenerator, 2> noise;
    AdsrEnvelope ampEnvelope, filterEnvelope, dcw1Envelope, dcw2Envelope;
    LfoState lfo;
    juce::dsp::Oversampling<float> oversampler { 2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true,
                                                 false };
    std::array<DcBlocker, 2> outputDcBlockers;

    double hostSampleRate = 44100.0;
    // Double, so that a slow glide's tiny steps are not lost in the rounding of the note number.
    double currentPitch = 0.0;
    float targetPitch = 0.0f;
    float glideCoeff = 1.0f;
    float velocity = 1.0f;
    float keyValue = 0.5f;
    float velFilterFactor = 1.0f;
    float velDriveFactor = 1.0f;
    // A new velocity reaches the gain, the matrix and the velocity amounts through a 5 ms ramp,
    // so a note over a sounding tail or a legato step does not step the level.
    LinearSmoother velocitySmoother;
    float velToFilterAmount = 0.0f;
    float velToDriveAmount = 0.0f;

    juce::Random driftRandom { 0x5A0D1234 };
    float driftValue = 0.0f;
    float driftTarget = 0.0f;
    float driftCoeff = 1.0f;
    int driftCounter = 0;
    int driftHoldSamples = 1;

    int drivePosition = 0, prevDrivePosition = 0;
    int positionFadeCounter = 0, positionFadeSteps = 1;
    int subRouting = 0, prevSubRouting = 0;
    int routingFadeCounter = 0, routingFadeSteps = 1;
    int fadeInCounter = 0, fadeInSteps = 1;

    ModulationMatrix matrix;
    bool noiseSounds = true;
    // The LFO only reaches the sound through the matrix; without a slot reading it, it just moves on.
    bool lfoHeard = true;
    // True while the right side's oscillators, drives, filters and blockers hold exactly the
    // left side's state: with no stereo spread and no pre-filter noise the right side then
    // plays what the left plays, and only the left is computed.
    bool sidesMatch = true;
    // The same for oscillator 1's two copies alone.
    bool osc1SidesMatch = true;
    bool heldStill = false;
    float lfoRateMod = 0.0f;
    float lfoDepthMod = 0.0f;

    juce::AudioBuffer<float> scratch;
    std::vector<float> ampGainBuffer, noisePostLeft, noisePostRight;
    OscillatorSettings oscillatorSettings;
    ChunkBuffers chunkBuffers;
    /** The room the drive works the fold's stretches in, one side after the other. */
    DriveShaper::FoldStretch foldStretchRoom {};

    // Bindings and smoothing.
    std::array<Binding, numParameters> bindings {};
    juce::StringArray missingIds;
    std::array<MatrixBinding, ModulationMatrix::slotCount> matrixBindings {};
    static_assert (ModulationMatrix::slotCount == ParameterIds::matrixSlots.size());
    std::array<EnvelopeCache, numEnvelopeSettings> envelopes {};
    ControlSmoothers smoothing;
    juce::NormalisableRange<float> lfoRateRange { 0.05f, 20.0f };

    /** The gains at the top of each level knob, which a matrix raise does not pass. */
    struct LevelCeilings
    {
        float osc1 = 1.0f, osc2 = 1.0f, sub = 1.0f, noise = 1.0f, output = 1.0f;
    };

    LevelCeilings levelCeilings;

    // Values read once per chunk.
    int lfoShapeSetting = 0;
    bool lfoSyncSetting = false;
    int driveMode = 0;
    int mixMode = 0, prevMixMode = 0;
    // Mix and ring crossfade over 5 ms of internal samples.
    int mixFadeCounter = 0, mixFadeSteps = 1;
    int detuneMode = 0;
    float subRatio = 0.5f;

    /** Per-sample results kept while their inputs stay the same, so a held note with steady
        settings costs no power functions and no filter coefficients. */
    struct ControlCache
    {
        double pitch = -1.0;
        float bend = 0.0f, f0 = 0.0f;
        float detuneCents = 0.0f, width = 0.0f, detuneLeft = 1.0f, detuneRight = 1.0f;
        float shaperDb = 0.0f, makeupSlope = 0.0f, driveAmount = 1.0f, makeup = 1.0f;
        float cutoffOffset = 0.0f, cutoffRatio = 1.0f;
        float cutoff = -1.0f;
        float divisionRate = -1.0f, divisionBeats = 0.5f;
        // What updateLfoRate last worked from; the same again leaves the LFO as it is.
        struct LfoRateInputs
        {
            std::uint32_t rate, divisionRate, phaseDegrees, tempo, inverseRate; // the floats' bits
            int shape, sync;

            bool same (const LfoRateInputs& o) const noexcept
            {
                return rate == o.rate && divisionRate == o.divisionRate && phaseDegrees == o.phaseDegrees
                       && tempo == o.tempo && inverseRate == o.inverseRate && shape == o.shape && sync == o.sync;
            }
        };
        LfoRateInputs lfoRate { 0, 0, 0, 0, 0, -1, -1 };
    };

    ControlCache controlCache;

    /** What the last setPitches worked the oscillators' frequencies out from, but drift. */
    struct PitchParts
    {
        double pitch = -1.0;
        float f0 = 0.0f, base2Left = 0.0f, base2Right = 0.0f, p1 = 1.0f, p2 = 1.0f, driftAmount = 0.0f;
    };

    PitchParts pitchParts;

    JUCE_DECLARE_NON_COPYABLE (SynthEngine)
};
} // namespace vorlans
