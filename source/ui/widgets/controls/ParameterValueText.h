#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorlans::ui
{
/** The fraction as a whole percentage: digits of round(fraction × 100), then "%" (with a
    space before it when unitSpacing is 1). Negatives keep the ASCII minus. */
juce::String formatPercent (double fraction, int unitSpacing);
} // namespace vorlans::ui

namespace vorlans::ui::widgets
{
/** The value chip's text for a parameter value in its own range, chosen by parameter ID;
    empty when the ID has no rule of its own. */
juce::String formatParameterValue (const juce::String& parameterId, double value);

/** formatSignedNumber without a plus on zero, then a space and the unit (UTF-8). */
juce::String formatNumberWithUnit (double value, int decimals, const char* unitUtf8, bool plusSign,
                                   bool typographicMinus);

/** The modulation destination index a parameter stands for; 0 for none. */
int modulationDestinationFor (const juce::String& parameterId);

/** Places a dropped source on a destination with the matrix's slot rules; true when a slot
    was written. */
bool assignDroppedSource (juce::AudioProcessorValueTreeState& tree, int source, int destination);
} // namespace vorlans::ui::widgets
