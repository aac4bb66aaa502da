/*
 * Builds the processor's whole parameter layout, one group after another, in the order the
 * parameters are appended. The helpers in the anonymous namespace each wrap one JUCE parameter
 * type and give every ID the same version hint. makeSkewedRange shapes ranges whose useful values
 * crowd near the bottom, and addEnvelopeParameters appends the four stages of an envelope at once.
 * createParameterLayout calls these for every section and then hands the owned parameters over to
 * the layout it returns.
 */
#include "processor/ParameterLayout.h"

#include "processor/VorlansAudioProcessor.h"
#include "shared/ChoiceLists.h"

#include <cmath>

namespace vorlans
{
namespace
{
using ParameterVector = std::vector<std::unique_ptr<juce::RangedAudioParameter>>;

juce::ParameterID idFor (const juce::String& id)
{
    // Every parameter gets version hint 1, so a parameter added later with the same hint cannot be
    // told apart by version.
    return { id, 1 };
}

void addFloat (ParameterVector& layout, const juce::String& id, const juce::String& name,
               juce::NormalisableRange<float> range, float defaultValue)
{
    layout.push_back (std::make_unique<juce::AudioParameterFloat> (idFor (id), name, range, defaultValue));
}

void addLinear (ParameterVector& layout, const juce::String& id, const juce::String& name, float start, float end,
                float defaultValue)
{
    // A plain linear range with no step and no skew.
    addFloat (layout, id, name, juce::NormalisableRange<float> (start, end), defaultValue);
}

void addStepped (ParameterVector& layout, const juce::String& id, const juce::String& name, float start, float end,
                 float defaultValue)
{
    // Interval 1 snaps to whole values: semitone -12 to 12 gives 25 positions, fine -50 to 50
    // gives 101.
    addFloat (layout, id, name, juce::NormalisableRange<float> (start, end, 1.0f), defaultValue);
}

void addChoice (ParameterVector& layout, const juce::String& id, const juce::String& name,
                const juce::StringArray& items, int defaultIndex)
{
    layout.push_back (std::make_unique<juce::AudioParameterChoice> (idFor (id), name, items, defaultIndex));
}

void addBool (ParameterVector& layout, const juce::String& id, const juce::String& name, bool defaultValue)
{
    layout.push_back (std::make_unique<juce::AudioParameterBool> (idFor (id), name, defaultValue));
}
} // namespace

juce::NormalisableRange<float> makeSkewedRange (float start, float end)
{
    // Fallback skew for a range that touches or crosses zero, where the geometric mean below
    // cannot be taken; glide (0 to 2 s) ends up here.
    float skew = 0.4f;

    if (start > 0.0f && end > 0.0f)
    {
        const float centre = std::sqrt (start * end);
        // JUCE maps proportion^skew to the normalised position, so this skew puts the geometric
        // mean at 0.5. For 20 to 20000 Hz: centre ≈ 632.5, proportion ≈ 0.0307, skew ≈ 0.199. For
        // 0.001 to 4 s: centre ≈ 0.063, skew ≈ 0.167.
        skew = std::log (0.5f) / std::log ((centre - start) / (end - start));
    }

    // Interval 0 keeps the range continuous; false makes the skew one-sided rather than symmetric
    // about the middle.
    return juce::NormalisableRange<float> (start, end, 0.0f, skew, false);
}

void addEnvelopeParameters (ParameterVector& layout, const ParameterIds::Envelope& ids, const juce::String& namePrefix,
                            float attack, float decay, float sustain, float release)
{
    // All three time stages share the 0.001 to 4 s range, so zero attack, decay or release is not
    // reachable.
    addFloat (layout, ids.attack, namePrefix + " attack", makeSkewedRange (0.001f, 4.0f), attack);
    addFloat (layout, ids.decay, namePrefix + " decay", makeSkewedRange (0.001f, 4.0f), decay);
    addLinear (layout, ids.sustain, namePrefix + " sustain", 0.0f, 1.0f, sustain);
    addFloat (layout, ids.release, namePrefix + " release", makeSkewedRange (0.001f, 4.0f), release);
}

juce::AudioProcessorValueTreeState::ParameterLayout VorlansAudioProcessor::createParameterLayout()
{
    namespace id = ParameterIds;
    ParameterVector p;
    // The arrow is built from its code point, so names such as "vel→drive" come out without a
    // non-ASCII literal in the source.
    const juce::String arrow = juce::String::charToString ((juce::juce_wchar) 0x2192);

    // Oscillator 1
    addChoice (p, id::osc1Wave, "osc 1 wave", ChoiceLists::waves, 0);
    addLinear (p, id::osc1DcwDepth, "osc 1 dcw", 0.0f, 1.0f, 0.0f);
    addEnvelopeParameters (p, id::osc1DcwEnvelope, "osc 1 dcw", 0.005f, 0.5f, 0.8f, 0.3f);
    addLinear (p, id::osc1Level, "osc 1 level", -60.0f, 6.0f, 0.0f);
    addLinear (p, id::osc1PulseWidth, "osc 1 pw", 0.05f, 0.95f, 0.5f);
    addStepped (p, id::osc1Semitone, "osc 1 semitone", -12.0f, 12.0f, 0.0f);
    addStepped (p, id::osc1Fine, "osc 1 fine", -50.0f, 50.0f, 0.0f);
    addBool (p, id::syncOsc1, "osc 1 sync", false);

    // Oscillator 2
    addChoice (p, id::osc2Wave, "osc 2 wave", ChoiceLists::waves, 0);
    addLinear (p, id::osc2DcwDepth, "osc 2 dcw", 0.0f, 1.0f, 0.0f);
    addEnvelopeParameters (p, id::osc2DcwEnvelope, "osc 2 dcw", 0.005f, 0.5f, 0.8f, 0.3f);
    // Osc 2 starts at -60 dB, the bottom of its range, unlike osc 1 at 0 dB.
    addLinear (p, id::osc2Level, "osc 2 level", -60.0f, 6.0f, -60.0f);
    addLinear (p, id::osc2Detune, "osc 2 detune", -100.0f, 100.0f, 0.0f);
    addLinear (p, id::osc2DetuneHz, "osc 2 detune hz", -20.0f, 20.0f, 0.0f);
    addChoice (p, id::detuneMode, "detune mode", ChoiceLists::detuneModes, 0);
    addLinear (p, id::osc2PhaseOffset, "osc 2 phase", -180.0f, 180.0f, 0.0f);
    addLinear (p, id::osc2PulseWidth, "osc 2 pw", 0.05f, 0.95f, 0.5f);
    addStepped (p, id::osc2Semitone, "osc 2 semitone", -12.0f, 12.0f, 0.0f);
    addStepped (p, id::osc2Fine, "osc 2 fine", -50.0f, 50.0f, 0.0f);
    addBool (p, id::syncOsc2, "osc 2 sync", false);
    addLinear (p, id::oscDrift, "drift", 0.0f, 1.0f, 0.0f);

    // Sub and noise
    addChoice (p, id::subMode, "sub mode", ChoiceLists::subModes, 0);
    addChoice (p, id::subWave, "sub wave", ChoiceLists::waves, 0);
    addChoice (p, id::subOctave, "sub octave", ChoiceLists::subOctaves, 1);
    addStepped (p, id::subSemitone, "sub semitone", -12.0f, 12.0f, 0.0f);
    addStepped (p, id::subFine, "sub fine", -50.0f, 50.0f, 0.0f);
    addLinear (p, id::subDcwDepth, "sub dcw", 0.0f, 1.0f, 0.0f);
    // The sub's default of -90 dB sits inside its -120 to 0 range, not at either end.
    addLinear (p, id::subLevel, "sub", -120.0f, 0.0f, -90.0f);
    addChoice (p, id::subRouting, "sub routing", ChoiceLists::subRoutings, 0);
    // Noise starts at -90 dB, the very bottom of its range.
    addLinear (p, id::noiseLevel, "noise level", -90.0f, 0.0f, -90.0f);
    addChoice (p, id::noiseColour, "noise colour", ChoiceLists::noiseColours, 0);
    addLinear (p, id::noiseRouting, "noise routing", 0.0f, 1.0f, 0.0f);
    addChoice (p, id::mode, "mode", ChoiceLists::oscMixModes, 0);

    // Drive
    addLinear (p, id::driveMix, "drive mix", 0.0f, 1.0f, 1.0f);
    addLinear (p, id::drive, "drive", 0.0f, 24.0f, 0.0f);
    addLinear (p, id::velToDrive, "vel" + arrow + "drive", 0.0f, 1.0f, 0.0f);
    addLinear (p, id::driveGain, "drive makeup", -12.0f, 24.0f, 0.0f);
    addBool (p, id::driveAutoMakeup, "auto makeup", false);
    addChoice (p, id::driveMode, "drive mode", ChoiceLists::driveModes, 0);
    addChoice (p, id::drivePosition, "drive position", ChoiceLists::drivePositions, 0);

    // Filter
    addBool (p, id::filterEnabled, "filter enabled", true);
    // Cutoff defaults to the top of its range, 20000 Hz.
    addFloat (p, id::filterCutoff, "cutoff", makeSkewedRange (20.0f, 20000.0f), 20000.0f);
    addLinear (p, id::filterReso, "resonance", 0.0f, 1.0f, 0.0f);
    addLinear (p, id::filterEnvAmount, "env amount", -48.0f, 48.0f, 0.0f);
    addLinear (p, id::velToFilterEnv, "vel" + arrow + "filter", 0.0f, 1.0f, 0.0f);
    addChoice (p, id::filterModel, "filter model", ChoiceLists::filterModels, 0);
    addEnvelopeParameters (p, id::filterEnvelope, "filter", 0.005f, 0.5f, 0.6f, 0.3f);

    // Amp envelope
    addEnvelopeParameters (p, id::ampEnvelope, "amp", 0.005f, 0.1f, 1.0f, 0.2f);

    // Voice
    addFloat (p, id::glideTime, "glide", makeSkewedRange (0.0f, 2.0f), 0.0f);
    addBool (p, id::legato, "legato", false);
    // Choice defaults are indices into the ChoiceLists arrays, so reordering a list silently
    // changes which item is the default.
    addChoice (p, id::phaseMode, "phase", ChoiceLists::phaseModes, 2);
    addChoice (p, id::stereoMode, "stereo", ChoiceLists::stereoModes, 1);
    addLinear (p, id::stereoWidth, "stereo width", 0.0f, 1.0f, 0.0f);
    addChoice (p, id::octave, "octave", ChoiceLists::octaves, 2);
    addLinear (p, id::outputGain, "output", -60.0f, 6.0f, -6.0f);

    // LFO
    addFloat (p, id::lfo1Rate, "lfo 1 rate", makeSkewedRange (0.05f, 20.0f), 1.0f);
    addLinear (p, id::lfo1Depth, "lfo 1 depth", 0.0f, 1.0f, 0.0f);
    addChoice (p, id::lfo1Shape, "lfo 1 shape", ChoiceLists::lfoShapes, 0);
    addChoice (p, id::lfo1Sync, "lfo 1 sync", ChoiceLists::lfoSyncModes, 0);
    addLinear (p, id::lfoSyncBpm, "sync bpm", 40.0f, 240.0f, 120.0f);
    addLinear (p, id::lfo1Phase, "lfo 1 phase", -180.0f, 180.0f, 0.0f);
    addChoice (p, id::lfo1Retrig, "lfo 1 retrig", ChoiceLists::lfoRetrigModes, 0);

    // Modulation matrix: only slot 1 (velocity to amp) is active by default.
    for (int slot = 1; slot <= (int) id::matrixSlots.size(); ++slot)
    {
        const juce::String n (slot);
        const bool first = slot == 1;
        // Slot numbers are 1-based for the names, and the IDs are read zero-based.
        const auto& ids = id::matrixSlots[(size_t) slot - 1];
        // Only slot 1 departs from index 0: source 1, destination 3 and amount 0.5. These pairings
        // depend on the order of modSources and modDestinations.
        addChoice (p, ids.source, "mod " + n + " src", ChoiceLists::modSources, first ? 1 : 0);
        addChoice (p, ids.destination, "mod " + n + " dst", ChoiceLists::modDestinations, first ? 3 : 0);
        addLinear (p, ids.amount, "mod " + n + " amt", -1.0f, 1.0f, first ? 0.5f : 0.0f);
        addChoice (p, ids.curve, "mod " + n + " curve", ChoiceLists::curves, 0);
    }

    // The layout's iterator constructor moves each unique_ptr out of p, leaving p holding nulls,
    // so p must not be used afterwards.
    return { p.begin(), p.end() };
}
} // namespace vorlans
