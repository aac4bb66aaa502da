/*
 * Turns a parameter's plain value into display text by its ID, finds the modulation destination a
 * parameter feeds, and hands a dropped modulation source to the matrix. In formatParameterValue
 * the rules are tried in order and the first one that matches decides, so an ID named in an
 * earlier rule never reaches the suffix and prefix tests further down. Destinations are looked up
 * in a fixed table of ID pairs by linear search.
 */
#include "ui/widgets/controls/ParameterValueText.h"

#include "shared/ModulationIndices.h"
#include "shared/ParameterIds.h"
#include "ui/look/ValueText.h"
#include "ui/wiring/ModulationAssignment.h"

#include <array>
#include <utility>

namespace vorlans::ui
{
// Worked example: a fraction of 0.456 becomes round(45.6) = 46, giving "46" followed by whatever
// unitSuffix gives for the spacing; -0.004 rounds to 0.
juce::String formatPercent (double fraction, int unitSpacing)
{
    return juce::String (juce::roundToInt (fraction * 100.0)) + unitSuffix (unitSpacing, "%");
}
} // namespace vorlans::ui

namespace vorlans::ui::widgets
{
namespace
{
// Compares against each candidate in turn and stops at the first equal one; an empty list gives
// false.
bool isOneOf (const juce::String& id, std::initializer_list<const char*> ids)
{
    for (auto* candidate : ids)
        if (id == candidate)
            return true;

    return false;
}

// plusSign goes into both the second and the last flag of formatSignedNumber, so the gain rules
// and the filter-envelope rule differ only in that choice; the typographic minus is always on.
juce::String decibels (double value, bool plusSign)
{
    return formatSignedNumber (value, 1, plusSign, true, plusSign) + " dB";
}
} // namespace

// A null unit counts as empty, so the result then ends in a single trailing space.
juce::String formatNumberWithUnit (double value, int decimals, const char* unitUtf8, bool plusSign,
                                   bool typographicMinus)
{
    return formatSignedNumber (value, decimals, plusSign, typographicMinus, false) + " "
           + juce::String (juce::CharPointer_UTF8 (unitUtf8 != nullptr ? unitUtf8 : ""));
}

juce::String formatParameterValue (const juce::String& id, double x)
{
    if (id == ParameterIds::filterCutoff)
    {
        // The test uses the raw value, so 999.6 shows as "1000 Hz", while 1500 shows as "1.50
        // kHz".
        if (std::abs (x) < 1000.0)
            return juce::String (juce::roundToInt (x)) + " Hz";

        return juce::String (x / 1000.0, 2) + " kHz";
    }

    if (id == ParameterIds::lfo1Rate)
        return juce::String (x, 2) + " Hz";

    // No fixed decimal count here; juce::String's default formatting of the double is used.
    if (id == ParameterIds::lfoSyncBpm)
        return juce::String (x);

    if (isOneOf (id, { ParameterIds::drive, ParameterIds::driveGain, ParameterIds::outputGain, ParameterIds::osc1Level,
                       ParameterIds::osc2Level, ParameterIds::subLevel, ParameterIds::noiseLevel }))
    {
        // At or below -90 the number is replaced by a fixed UTF-8 text, so very low gains never
        // show as large negative numbers.
        if (x <= -90.0)
            return juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92\xe2\x88\x9e dB"));

        return decibels (x, false);
    }

    if (id == ParameterIds::filterEnvAmount)
        return decibels (x, true);

    if (isOneOf (id,
                 { ParameterIds::osc2Detune, ParameterIds::subFine, ParameterIds::osc1Fine, ParameterIds::osc2Fine }))
        return formatNumberWithUnit (x, 1, "\xc2\xa2", false, true);

    if (isOneOf (id, { ParameterIds::subSemitone, ParameterIds::osc1Semitone, ParameterIds::osc2Semitone }))
    {
        const auto semitones = juce::roundToInt (x);
        // Only positive values get an explicit plus: 3 gives "+3 st", 0 gives "0 st", -2 gives "-2
        // st" with the ASCII minus.
        return (semitones > 0 ? "+" : "") + juce::String (semitones) + " st";
    }

    if (id == ParameterIds::osc2DetuneHz)
        return formatSignedNumber (x, 1, false, true, false) + " Hz";

    if (isOneOf (id, { ParameterIds::osc2PhaseOffset, ParameterIds::lfo1Phase }))
        return formatSignedInteger (juce::roundToInt (x), false, true)
               + juce::String (juce::CharPointer_UTF8 ("\xc2\xb0"));

    // Matched by suffix, so any ID ending in one of these words is shown as a time, even one that
    // is not named anywhere else.
    if (id.endsWith ("Attack") || id.endsWith ("Decay") || id.endsWith ("Release"))
        return formatTime (x, 2, 1, std::nullopt);

    if (id.endsWith ("Sustain")
        || isOneOf (id, { ParameterIds::lfo1Depth, ParameterIds::osc1DcwDepth, ParameterIds::osc2DcwDepth,
                          ParameterIds::subDcwDepth }))
        return formatPercent (x, 1);

    if (id == ParameterIds::filterReso)
        return juce::String (x, 2);

    if (isOneOf (id, { ParameterIds::oscDrift, ParameterIds::stereoWidth, ParameterIds::osc1PulseWidth,
                       ParameterIds::osc2PulseWidth, ParameterIds::velToDrive, ParameterIds::velToFilterEnv }))
        return formatPercent (x, 1);

    if (id == ParameterIds::glideTime)
        return formatTime (x, 2, 1, std::nullopt);

    if (id == ParameterIds::noiseRouting)
        return formatPercent (x, 1);

    // Every ID that starts with "mod" and ends with "Amount" is shown as a signed percentage.
    if (id.startsWith ("mod") && id.endsWith ("Amount"))
        return formatSignedPercent (x, true);

    // An empty string tells the caller that this ID has no rule of its own.
    return {};
}

int modulationDestinationFor (const juce::String& id)
{
    // Built once on first call. The array size must match the number of entries, so adding a
    // destination means raising the 20.
    static const std::array<std::pair<const char*, int>, 20> table { {
        { ParameterIds::filterCutoff, ModDestination::cutoff },
        { ParameterIds::drive, ModDestination::drive },
        { ParameterIds::osc1DcwDepth, ModDestination::osc1Dcw },
        { ParameterIds::osc2DcwDepth, ModDestination::osc2Dcw },
        { ParameterIds::subLevel, ModDestination::subLevel },
        { ParameterIds::osc1Level, ModDestination::osc1Level },
        { ParameterIds::osc2Level, ModDestination::osc2Level },
        { ParameterIds::osc2Detune, ModDestination::osc2Detune },
        { ParameterIds::osc2DetuneHz, ModDestination::osc2DetuneHz },
        { ParameterIds::osc2PhaseOffset, ModDestination::osc2Phase },
        { ParameterIds::subDcwDepth, ModDestination::subDcw },
        { ParameterIds::filterReso, ModDestination::resonance },
        { ParameterIds::filterEnvAmount, ModDestination::filterEnv },
        { ParameterIds::oscDrift, ModDestination::drift },
        { ParameterIds::lfo1Rate, ModDestination::lfo1Rate },
        { ParameterIds::lfo1Depth, ModDestination::lfo1Depth },
        { ParameterIds::outputGain, ModDestination::output },
        { ParameterIds::noiseLevel, ModDestination::noiseLevel },
        { ParameterIds::osc1PulseWidth, ModDestination::osc1Pw },
        { ParameterIds::osc2PulseWidth, ModDestination::osc2Pw },
    } };

    for (const auto& [parameterId, destination] : table)
        if (id == parameterId)
            return destination;

    // Any ID not in the table, such as glideTime, maps to no destination.
    return ModDestination::off;
}

bool assignDroppedSource (juce::AudioProcessorValueTreeState& tree, int source, int destination)
{
    // The matrix's result is passed back unchanged, so a false from it reaches the drop handler as
    // is.
    return matrix::assignModulation (tree, source, destination);
}
} // namespace vorlans::ui::widgets
