/*
 * Gives every parameter a fixed string ID and groups those IDs so that code can reach them by
 * number rather than by name. Each ID is a constexpr char array, and `all` lists them in host
 * order. Envelope, Oscillator and MatrixSlot hold pointers to those same arrays. The arrays
 * `oscillators` and `matrixSlots` put the groups in order, so callers can loop over oscillator 1
 * and 2 or over slots 1 to 4. oscillator(n) and matrixSlot(n) turn a 1-based number into an index
 * and give a group of empty strings when the number is out of range.
 */
#pragma once

#include <array>
#include <cstddef>

/** The parameters' IDs: the keys of the host state, the preset files, the MIDI-learn table and
    every binding. The layout, the engine and the editor take them from here, so a misspelt name
    fails to compile; scripts/make_presets.py reads this file too. Stored files hold these strings:
    never change one. */
namespace vorlans::ParameterIds
{
// Oscillator 1
inline constexpr char osc1Wave[] = "osc1Wave";
// The DCW depth and its four envelope stages are separate parameters; osc1DcwEnvelope below
// gathers the four stage IDs.
inline constexpr char osc1DcwDepth[] = "osc1DcwDepth";
inline constexpr char osc1DcwAttack[] = "osc1DcwAttack";
inline constexpr char osc1DcwDecay[] = "osc1DcwDecay";
inline constexpr char osc1DcwSustain[] = "osc1DcwSustain";
inline constexpr char osc1DcwRelease[] = "osc1DcwRelease";
inline constexpr char osc1Level[] = "osc1Level";
inline constexpr char osc1PulseWidth[] = "osc1PulseWidth";
inline constexpr char osc1Semitone[] = "osc1Semitone";
inline constexpr char osc1Fine[] = "osc1Fine";
// This ID is not prefixed "osc1" like the rest of the oscillator, so code that builds IDs from a
// prefix would miss it; it is reached as oscillators[0].sync.
inline constexpr char syncOsc1[] = "syncOsc1";

// Oscillator 2
inline constexpr char osc2Wave[] = "osc2Wave";
inline constexpr char osc2DcwDepth[] = "osc2DcwDepth";
inline constexpr char osc2DcwAttack[] = "osc2DcwAttack";
inline constexpr char osc2DcwDecay[] = "osc2DcwDecay";
inline constexpr char osc2DcwSustain[] = "osc2DcwSustain";
inline constexpr char osc2DcwRelease[] = "osc2DcwRelease";
inline constexpr char osc2Level[] = "osc2Level";
// The two detune IDs, detuneMode and the phase offset exist only for oscillator 2, so the
// Oscillator struct has no fields for them and they are named directly.
inline constexpr char osc2Detune[] = "osc2Detune";
inline constexpr char osc2DetuneHz[] = "osc2DetuneHz";
inline constexpr char detuneMode[] = "detuneMode";
inline constexpr char osc2PhaseOffset[] = "osc2PhaseOffset";
inline constexpr char osc2PulseWidth[] = "osc2PulseWidth";
inline constexpr char osc2Semitone[] = "osc2Semitone";
inline constexpr char osc2Fine[] = "osc2Fine";
inline constexpr char syncOsc2[] = "syncOsc2";
// oscDrift is not tied to either oscillator and appears in neither Oscillator entry.
inline constexpr char oscDrift[] = "oscDrift";

// Sub and noise
inline constexpr char subMode[] = "subMode";
inline constexpr char subWave[] = "subWave";
inline constexpr char subOctave[] = "subOctave";
inline constexpr char subSemitone[] = "subSemitone";
inline constexpr char subFine[] = "subFine";
// The sub has a DCW depth but no DCW envelope IDs, so it has no Envelope constant below.
inline constexpr char subDcwDepth[] = "subDcwDepth";
inline constexpr char subLevel[] = "subLevel";
inline constexpr char subRouting[] = "subRouting";
inline constexpr char noiseLevel[] = "noiseLevel";
inline constexpr char noiseColour[] = "noiseColour";
inline constexpr char noiseRouting[] = "noiseRouting";
// This ID sits with the sub and noise IDs here and in `all`, but no group below contains it.
inline constexpr char mode[] = "mode";

// Drive
inline constexpr char driveMix[] = "driveMix";
inline constexpr char drive[] = "drive";
inline constexpr char velToDrive[] = "velToDrive";
inline constexpr char driveGain[] = "driveGain";
inline constexpr char driveAutoMakeup[] = "driveAutoMakeup";
inline constexpr char driveMode[] = "driveMode";
inline constexpr char drivePosition[] = "drivePosition";

// Filter
inline constexpr char filterEnabled[] = "filterEnabled";
inline constexpr char filterCutoff[] = "filterCutoff";
inline constexpr char filterReso[] = "filterReso";
inline constexpr char filterEnvAmount[] = "filterEnvAmount";
inline constexpr char velToFilterEnv[] = "velToFilterEnv";
inline constexpr char filterModel[] = "filterModel";
inline constexpr char filterAttack[] = "filterAttack";
inline constexpr char filterDecay[] = "filterDecay";
inline constexpr char filterSustain[] = "filterSustain";
inline constexpr char filterRelease[] = "filterRelease";

// Amp envelope
inline constexpr char ampAttack[] = "ampAttack";
inline constexpr char ampDecay[] = "ampDecay";
inline constexpr char ampSustain[] = "ampSustain";
inline constexpr char ampRelease[] = "ampRelease";

// Voice
inline constexpr char glideTime[] = "glideTime";
inline constexpr char legato[] = "legato";
inline constexpr char phaseMode[] = "phaseMode";
inline constexpr char stereoMode[] = "stereoMode";
inline constexpr char stereoWidth[] = "stereoWidth";
inline constexpr char octave[] = "octave";
inline constexpr char outputGain[] = "outputGain";

// LFO
inline constexpr char lfo1Rate[] = "lfo1Rate";
inline constexpr char lfo1Depth[] = "lfo1Depth";
inline constexpr char lfo1Shape[] = "lfo1Shape";
inline constexpr char lfo1Sync[] = "lfo1Sync";
// The sync tempo ID has no "lfo1" prefix, unlike the other LFO IDs.
inline constexpr char lfoSyncBpm[] = "lfoSyncBpm";
inline constexpr char lfo1Phase[] = "lfo1Phase";
inline constexpr char lfo1Retrig[] = "lfo1Retrig";

// Modulation matrix
inline constexpr char mod1Source[] = "mod1Source";
inline constexpr char mod1Dest[] = "mod1Dest";
inline constexpr char mod1Amount[] = "mod1Amount";
// Each slot's curve uses the "matrixN" prefix while its other three IDs use "modN"; MatrixSlot
// hides the difference.
inline constexpr char matrix1Curve[] = "matrix1Curve";
inline constexpr char mod2Source[] = "mod2Source";
inline constexpr char mod2Dest[] = "mod2Dest";
inline constexpr char mod2Amount[] = "mod2Amount";
inline constexpr char matrix2Curve[] = "matrix2Curve";
inline constexpr char mod3Source[] = "mod3Source";
inline constexpr char mod3Dest[] = "mod3Dest";
inline constexpr char mod3Amount[] = "mod3Amount";
inline constexpr char matrix3Curve[] = "matrix3Curve";
inline constexpr char mod4Source[] = "mod4Source";
inline constexpr char mod4Dest[] = "mod4Dest";
inline constexpr char mod4Amount[] = "mod4Amount";
inline constexpr char matrix4Curve[] = "matrix4Curve";

/** Every ID, in host order (the layout's order). */
inline constexpr const char* all[] = {
    osc1Wave,        osc1DcwDepth,    osc1DcwAttack,  osc1DcwDecay,  osc1DcwSustain, osc1DcwRelease, osc1Level,
    osc1PulseWidth,  osc1Semitone,    osc1Fine,       syncOsc1,      osc2Wave,       osc2DcwDepth,   osc2DcwAttack,
    osc2DcwDecay,    osc2DcwSustain,  osc2DcwRelease, osc2Level,     osc2Detune,     osc2DetuneHz,   detuneMode,
    osc2PhaseOffset, osc2PulseWidth,  osc2Semitone,   osc2Fine,      syncOsc2,       oscDrift,       subMode,
    subWave,         subOctave,       subSemitone,    subFine,       subDcwDepth,    subLevel,       subRouting,
    noiseLevel,      noiseColour,     noiseRouting,   mode,          driveMix,       drive,          velToDrive,
    driveGain,       driveAutoMakeup, driveMode,      drivePosition, filterEnabled,  filterCutoff,   filterReso,
    filterEnvAmount, velToFilterEnv,  filterModel,    filterAttack,  filterDecay,    filterSustain,  filterRelease,
    ampAttack,       ampDecay,        ampSustain,     ampRelease,    glideTime,      legato,         phaseMode,
    stereoMode,      stereoWidth,     octave,         outputGain,    lfo1Rate,       lfo1Depth,      lfo1Shape,
    lfo1Sync,        lfoSyncBpm,      lfo1Phase,      lfo1Retrig,    mod1Source,     mod1Dest,       mod1Amount,
    matrix1Curve,    mod2Source,      mod2Dest,       mod2Amount,    matrix2Curve,   mod3Source,     mod3Dest,
    mod3Amount,      matrix3Curve,    mod4Source,     mod4Dest,      mod4Amount,     matrix4Curve
};

/** An envelope's four settings. */
struct Envelope
{
    // The fields point at the namespace's static arrays, so an Envelope can be copied freely and
    // its strings stay valid for the whole program.
    const char* attack;
    const char* decay;
    const char* sustain;
    const char* release;
};

// Only the two DCW envelopes, the filter envelope and the amp envelope have four-stage ID sets.
inline constexpr Envelope osc1DcwEnvelope { osc1DcwAttack, osc1DcwDecay, osc1DcwSustain, osc1DcwRelease };
inline constexpr Envelope osc2DcwEnvelope { osc2DcwAttack, osc2DcwDecay, osc2DcwSustain, osc2DcwRelease };
inline constexpr Envelope filterEnvelope { filterAttack, filterDecay, filterSustain, filterRelease };
inline constexpr Envelope ampEnvelope { ampAttack, ampDecay, ampSustain, ampRelease };

/** The parameters each of the two oscillators has, oscillator 1 first. */
struct Oscillator
{
    const char* wave;
    const char* dcwDepth;
    // Held by value, so oscillators[i].dcwEnvelope.attack reaches the same array as osc1DcwAttack
    // or osc2DcwAttack.
    Envelope dcwEnvelope;
    const char* level;
    const char* pulseWidth;
    const char* semitone;
    const char* fine;
    const char* sync;
};

// Index 0 is oscillator 1 and index 1 is oscillator 2; oscillator(n) subtracts one to reach these
// entries.
inline constexpr std::array<Oscillator, 2> oscillators { {
    { osc1Wave, osc1DcwDepth, osc1DcwEnvelope, osc1Level, osc1PulseWidth, osc1Semitone, osc1Fine, syncOsc1 },
    { osc2Wave, osc2DcwDepth, osc2DcwEnvelope, osc2Level, osc2PulseWidth, osc2Semitone, osc2Fine, syncOsc2 },
} };

/** Oscillator n's IDs (n is 1 or 2); empty ones, which name no parameter, for any other n. */
constexpr Oscillator oscillator (int n) noexcept
{
    // For example, n = 2 passes the check and reads index 1, while n = 0 or n = 3 fails it and
    // falls through to the empty group.
    if (n >= 1 && n <= (int) oscillators.size())
        return oscillators[(std::size_t) n - 1];

    // Every field, including all four envelope stages, is an empty string, so an out-of-range
    // number never gives the IDs of another oscillator.
    return { "", "", { "", "", "", "" }, "", "", "", "", "" };
}

/** The four parameters of a modulation-matrix slot, slot 1 first. */
struct MatrixSlot
{
    // Like Envelope, these are pointers into the namespace's arrays and stay valid for the
    // program's lifetime.
    const char* source;
    const char* destination;
    const char* amount;
    const char* curve;
};

// Slots are in number order, so index k holds slot k + 1.
inline constexpr std::array<MatrixSlot, 4> matrixSlots { {
    { mod1Source, mod1Dest, mod1Amount, matrix1Curve },
    { mod2Source, mod2Dest, mod2Amount, matrix2Curve },
    { mod3Source, mod3Dest, mod3Amount, matrix3Curve },
    { mod4Source, mod4Dest, mod4Amount, matrix4Curve },
} };

/** Slot n's IDs (n is 1 to 4); empty ones, which name no parameter, for any other n. */
constexpr MatrixSlot matrixSlot (int n) noexcept
{
    // For example, n = 4 reads index 3, and n = 5 or any negative n gets the empty slot.
    if (n >= 1 && n <= (int) matrixSlots.size())
        return matrixSlots[(std::size_t) n - 1];

    // All four fields are empty strings.
    return { "", "", "", "" };
}
} // namespace vorlans::ParameterIds
