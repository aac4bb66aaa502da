#include "ui/widgets/controls/ParameterValueText.h"

#include "shared/ModulationIndices.h"
#include "ui/look/ValueText.h"
#include "ui/wiring/ModulationAssignment.h"

#include <array>
#include <utility>

namespace vorlans::ui
{
juce::String formatPercent (double fraction, int unitSpacing)
{
    return juce::String (juce::roundToInt (fraction * 100.0)) + unitSuffix (unitSpacing, "%");
}
} // namespace vorlans::ui

namespace vorlans::ui::widgets
{
namespace
{
bool isOneOf (const juce::String& id, std::initializer_list<const char*> ids)
{
    for (auto* candidate : ids)
        if (id == candidate)
            return true;

    return false;
}

juce::String decibels (double value, bool plusSign)
{
    return formatSignedNumber (value, 1, plusSign, true, plusSign) + " dB";
}
} // namespace

juce::String formatNumberWithUnit (double value, int decimals, const char* unitUtf8, bool plusSign, bool typographicMinus)
{
    return formatSignedNumber (value, decimals, plusSign, typographicMinus, false) + " "
         + juce::String (juce::CharPointer_UTF8 (unitUtf8 != nullptr ? unitUtf8 : ""));
}

juce::String formatParameterValue (const juce::String& id, double x)
{
    if (id == "filterCutoff")
    {
        if (std::abs (x) < 1000.0)
            return juce::String (juce::roundToInt (x)) + " Hz";

        return juce::String (x / 1000.0, 2) + " kHz";
    }

    if (id == "lfo1Rate")
        return juce::String (x, 2) + " Hz";

    if (id == "lfoSyncBpm")
        return juce::String (x);

    if (isOneOf (id, { "drive", "driveGain", "outputGain", "osc1Level", "osc2Level", "subLevel", "noiseLevel" }))
    {
        if (x <= -90.0)
            return juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92\xe2\x88\x9e dB"));

        return decibels (x, false);
    }

    if (id == "filterEnvAmount")
        return decibels (x, true);

    if (isOneOf (id, { "osc2Detune", "subFine", "osc1Fine", "osc2Fine" }))
        return formatNumberWithUnit (x, 1, "\xc2\xa2", false, true);

    if (isOneOf (id, { "subSemitone", "osc1Semitone", "osc2Semitone" }))
    {
        const auto semitones = juce::roundToInt (x);
        return (semitones > 0 ? "+" : "") + juce::String (semitones) + " st";
    }

    if (id == "osc2DetuneHz")
        return formatSignedNumber (x, 1, false, true, false) + " Hz";

    if (isOneOf (id, { "osc2PhaseOffset", "lfo1Phase" }))
        return formatSignedInteger (juce::roundToInt (x), false, true) + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));

    if (id.endsWith ("Attack") || id.endsWith ("Decay") || id.endsWith ("Release"))
        return formatTime (x, 2, 1, std::nullopt);

    if (id.endsWith ("Sustain") || isOneOf (id, { "lfo1Depth", "osc1DcwDepth", "osc2DcwDepth", "subDcwDepth" }))
        return formatPercent (x, 1);

    if (id == "filterReso")
        return juce::String (x, 2);

    if (isOneOf (id, { "oscDrift", "stereoWidth", "osc1PulseWidth", "osc2PulseWidth", "velToDrive", "velToFilterEnv" }))
        return formatPercent (x, 1);

    if (id == "glideTime")
        return formatTime (x, 2, 1, std::nullopt);

    if (id == "noiseRouting")
        return formatPercent (x, 1);

    if (id.startsWith ("mod") && id.endsWith ("Amount"))
        return formatSignedPercent (x, true);

    return {};
}

int modulationDestinationFor (const juce::String& id)
{
    static const std::array<std::pair<const char*, int>, 20> table { {
        { "filterCutoff", ModDestination::cutoff },
        { "drive", ModDestination::drive },
        { "osc1DcwDepth", ModDestination::osc1Dcw },
        { "osc2DcwDepth", ModDestination::osc2Dcw },
        { "subLevel", ModDestination::subLevel },
        { "osc1Level", ModDestination::osc1Level },
        { "osc2Level", ModDestination::osc2Level },
        { "osc2Detune", ModDestination::osc2Detune },
        { "osc2DetuneHz", ModDestination::osc2DetuneHz },
        { "osc2PhaseOffset", ModDestination::osc2Phase },
        { "subDcwDepth", ModDestination::subDcw },
        { "filterReso", ModDestination::resonance },
        { "filterEnvAmount", ModDestination::filterEnv },
        { "oscDrift", ModDestination::drift },
        { "lfo1Rate", ModDestination::lfo1Rate },
        { "lfo1Depth", ModDestination::lfo1Depth },
        { "outputGain", ModDestination::output },
        { "noiseLevel", ModDestination::noiseLevel },
        { "osc1PulseWidth", ModDestination::osc1Pw },
        { "osc2PulseWidth", ModDestination::osc2Pw },
    } };

    for (const auto& [parameterId, destination] : table)
        if (id == parameterId)
            return destination;

    return ModDestination::off;
}

bool assignDroppedSource (juce::AudioProcessorValueTreeState& tree, int source, int destination)
{
    return matrix::assignModulation (tree, source, destination);
}
} // namespace vorlans::ui::widgets
