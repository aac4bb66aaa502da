#pragma once

#include <juce_core/juce_core.h>

#include <optional>

namespace vorlans::ui::widgets
{
/** When the text ends with the suffix (UTF-8, case-sensitive), removes it and returns true. */
bool stripSuffix (juce::String& text, const char* suffix);

/** A typed or pasted value for a parameter over minimum..maximum: units ("khz", "hz", "ms",
    "s", "db", "¢"), a percent sign (scaled by 0.01 for ranges within -1..1) and a "k"
    multiplier are understood, white space and letter case ignored, the result clamped to
    the range. Nothing for text that is not a number, and nothing for a number that is not
    finite, so no NaN or infinity reaches a parameter. */
std::optional<double> parseValueText (juce::String text, double minimum, double maximum);
} // namespace vorlans::ui::widgets
