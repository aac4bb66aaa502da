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
    return { id, 1 };
}

void addFloat (ParameterVector& layout, const juce::String& id, const juce::String& name,
               juce::NormalisableRange<float> range, float defaultValue)
{
    layout.push_back (std::make_unique<juce::AudioParameterFloat> (idFor (id), name, range, defaultValue));
}

void addLinear (ParameterVector& layout, const juce::String& id, const juce::String& name,
                float start, float end, float defaultValue)
{
    addFloat (layout, id, name, juce::NormalisableRange<float> (start, end), defaultValue);
}

void addStepped (ParameterVector& layout, const juce::String& id, const juce::String& name,
                 float start, float end, float defaultValue)
{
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
    float skew = 0.4f;

    if (start > 0.0f && end > 0.0f)
    {
        const float centre = std::sqrt (start * end);
        skew = std::log (0.5f) / std::log ((centre - start) / (end - start));
    }

    return juce::NormalisableRange<float> (start, end, 0.0f, skew, false);
}

void addEnvelopeParameters (ParameterVector& layout, const juce::String& idPrefix, const juce::String& namePrefix,
                            float attack, float decay, float sustain, float release)
{
    addFloat (layout, idPrefix + "Attack", namePrefix + " attack", makeSkewedRange (0.001f, 4.0f), attack);
    addFloat (layout, idPrefix + "Decay", namePrefix + " decay", makeSkewedRange (0.001f, 4.0f), decay);
    addLinear (layout, idPrefix + "Sustain", namePrefix + " sustain", 0.0f, 1.0f, sustain);
    addFloat (layout, idPrefix + "Release", namePrefix + " release", makeSkewedRange (0.001f, 4.0f), release);
}

juce::AudioProcessorValueTreeState::ParameterLayout VorlansAudioProcessor::createParameterLayout()
{
    ParameterVector p;
    const juce::String arrow = juce::String::charToString ((juce::juce_wchar) 0x2192);

    // Oscillator 1
    addChoice (p, "osc1Wave", "osc 1 wave", ChoiceLists::waves, 0);
    addLinear (p, "osc1DcwDepth", "osc 1 dcw", 0.0f, 1.0f, 0.0f);
    addEnvelopeParameters (p, "osc1Dcw", "osc 1 dcw", 0.005f, 0.5f, 0.8f, 0.3f);
    addLinear (p, "osc1Level", "osc 1 level", -60.0f, 6.0f, 0.0f);
    addLinear (p, "osc1PulseWidth", "osc 1 pw", 0.05f, 0.95f, 0.5f);
    addStepped (p, "osc1Semitone", "osc 1 semitone", -12.0f, 12.0f, 0.0f);
    addStepped (p, "osc1Fine", "osc 1 fine", -50.0f, 50.0f, 0.0f);
    addBool (p, "syncOsc1", "osc 1 sync", false);

    // Oscillator 2
    addChoice (p, "osc2Wave", "osc 2 wave", ChoiceLists::waves, 0);
    addLinear (p, "osc2DcwDepth", "osc 2 dcw", 0.0f, 1.0f, 0.0f);
    addEnvelopeParameters (p, "osc2Dcw", "osc 2 dcw", 0.005f, 0.5f, 0.8f, 0.3f);
    addLinear (p, "osc2Level", "osc 2 level", -60.0f, 6.0f, -60.0f);
    addLinear (p, "osc2Detune", "osc 2 detune", -100.0f, 100.0f, 0.0f);
    addLinear (p, "osc2DetuneHz", "osc 2 detune hz", -20.0f, 20.0f, 0.0f);
    addChoice (p, "detuneMode", "detune mode", ChoiceLists::detuneModes, 0);
    addLinear (p, "osc2PhaseOffset", "osc 2 phase", -180.0f, 180.0f, 0.0f);
    addLinear (p, "osc2PulseWidth", "osc 2 pw", 0.05f, 0.95f, 0.5f);
    addStepped (p, "osc2Semitone", "osc 2 semitone", -12.0f, 12.0f, 0.0f);
    addStepped (p, "osc2Fine", "osc 2 fine", -50.0f, 50.0f, 0.0f);
    addBool (p, "syncOsc2", "osc 2 sync", false);
    addLinear (p, "oscDrift", "drift", 0.0f, 1.0f, 0.0f);

    // Sub and noise
    addChoice (p, "subMode", "sub mode", ChoiceLists::subModes, 0);
    addChoice (p, "subWave", "sub wave", ChoiceLists::waves, 0);
    addChoice (p, "subOctave", "sub octave", ChoiceLists::subOctaves, 1);
    addStepped (p, "subSemitone", "sub semitone", -12.0f, 12.0f, 0.0f);
    addStepped (p, "subFine", "sub fine", -50.0f, 50.0f, 0.0f);
    addLinear (p, "subDcwDepth", "sub dcw", 0.0f, 1.0f, 0.0f);
    addLinear (p, "subLevel", "sub", -120.0f, 0.0f, -90.0f);
    addChoice (p, "subRouting", "sub routing", ChoiceLists::subRoutings, 0);
    addLinear (p, "noiseLevel", "noise level", -90.0f, 0.0f, -90.0f);
    addChoice (p, "noiseColour", "noise colour", ChoiceLists::noiseColours, 0);
    addLinear (p, "noiseRouting", "noise routing", 0.0f, 1.0f, 0.0f);
    addChoice (p, "mode", "mode", ChoiceLists::oscMixModes, 0);

    // Drive
    addLinear (p, "driveMix", "drive mix", 0.0f, 1.0f, 1.0f);
    addLinear (p, "drive", "drive", 0.0f, 24.0f, 0.0f);
    addLinear (p, "velToDrive", "vel" + arrow + "drive", 0.0f, 1.0f, 0.0f);
    addLinear (p, "driveGain", "drive makeup", -12.0f, 24.0f, 0.0f);
    addBool (p, "driveAutoMakeup", "auto makeup", false);
    addChoice (p, "driveMode", "drive mode", ChoiceLists::driveModes, 0);
    addChoice (p, "drivePosition", "drive position", ChoiceLists::drivePositions, 0);

    // Filter
    addBool (p, "filterEnabled", "filter enabled", true);
    addFloat (p, "filterCutoff", "cutoff", makeSkewedRange (20.0f, 20000.0f), 20000.0f);
    addLinear (p, "filterReso", "resonance", 0.0f, 1.0f, 0.0f);
    addLinear (p, "filterEnvAmount", "env amount", -48.0f, 48.0f, 0.0f);
    addLinear (p, "velToFilterEnv", "vel" + arrow + "filter", 0.0f, 1.0f, 0.0f);
    addChoice (p, "filterModel", "filter model", ChoiceLists::filterModels, 0);
    addEnvelopeParameters (p, "filter", "filter", 0.005f, 0.5f, 0.6f, 0.3f);

    // Amp envelope
    addEnvelopeParameters (p, "amp", "amp", 0.005f, 0.1f, 1.0f, 0.2f);

    // Voice
    addFloat (p, "glideTime", "glide", makeSkewedRange (0.0f, 2.0f), 0.0f);
    addBool (p, "legato", "legato", false);
    addChoice (p, "phaseMode", "phase", ChoiceLists::phaseModes, 2);
    addChoice (p, "stereoMode", "stereo", ChoiceLists::stereoModes, 1);
    addLinear (p, "stereoWidth", "stereo width", 0.0f, 1.0f, 0.0f);
    addChoice (p, "octave", "octave", ChoiceLists::octaves, 2);
    addLinear (p, "outputGain", "output", -60.0f, 6.0f, -6.0f);

    // LFO
    addFloat (p, "lfo1Rate", "lfo 1 rate", makeSkewedRange (0.05f, 20.0f), 1.0f);
    addLinear (p, "lfo1Depth", "lfo 1 depth", 0.0f, 1.0f, 0.0f);
    addChoice (p, "lfo1Shape", "lfo 1 shape", ChoiceLists::lfoShapes, 0);
    addChoice (p, "lfo1Sync", "lfo 1 sync", ChoiceLists::lfoSyncModes, 0);
    addLinear (p, "lfoSyncBpm", "sync bpm", 40.0f, 240.0f, 120.0f);
    addLinear (p, "lfo1Phase", "lfo 1 phase", -180.0f, 180.0f, 0.0f);
    addChoice (p, "lfo1Retrig", "lfo 1 retrig", ChoiceLists::lfoRetrigModes, 0);

    // Modulation matrix: only slot 1 (velocity to amp) is active by default.
    for (int slot = 1; slot <= 4; ++slot)
    {
        const juce::String n (slot);
        const bool first = slot == 1;
        addChoice (p, "mod" + n + "Source", "mod " + n + " src", ChoiceLists::modSources, first ? 1 : 0);
        addChoice (p, "mod" + n + "Dest", "mod " + n + " dst", ChoiceLists::modDestinations, first ? 3 : 0);
        addLinear (p, "mod" + n + "Amount", "mod " + n + " amt", -1.0f, 1.0f, first ? 0.5f : 0.0f);
        addChoice (p, "matrix" + n + "Curve", "mod " + n + " curve", ChoiceLists::curves, 0);
    }

    return { p.begin(), p.end() };
}
} // namespace vorlans
