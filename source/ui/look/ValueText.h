#pragma once

#include <juce_core/juce_core.h>

#include <optional>

/** The program's way of writing numbers: milliseconds below one second, an optional
    typographic minus sign (U+2212), an optional plus sign and an optional space before
    the unit. Knobs, value chips, the header and the envelope fields share these. */
namespace vorlans::ui
{
/** " unit" when unitSpacing is 1, else the unit alone. */
juce::String unitSuffix (int unitSpacing, const char* unitUtf8);

/** Milliseconds (whole) below one second, else seconds with the given decimals.
    Below zeroBelow, when given, the text is "0 ms". */
juce::String formatTime (double seconds, int decimals, int unitSpacing, std::optional<double> zeroBelow);

/** The header's glide text: "0 ms" below half a millisecond, "250 ms", "1.50 s". */
juce::String formatGlideTime (double seconds);

/** The value with the given decimals; negatives get "−" (typographic) or "-". A plus
    sign is written when asked for and the value is above zero, or zero with plusOnZero. */
juce::String formatSignedNumber (double value, int decimals, bool plusSign, bool typographicMinus, bool plusOnZero);

/** Like formatSignedNumber for whole numbers; zero never gets a plus sign. */
juce::String formatSignedInteger (int value, bool plusSign, bool typographicMinus);

/** The fraction as a whole percentage followed by " %"; never a plus sign. */
juce::String formatSignedPercent (double fraction, bool typographicMinus);
} // namespace vorlans::ui
