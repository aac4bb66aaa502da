/*
 * Turns times, signed numbers and percentages into display text. formatTime and
 * formatSignedInteger do the work, and the other functions fix their options or sit on top of
 * them.
 */
#include "ui/look/ValueText.h"

namespace vorlans::ui
{
namespace
{
juce::String minusSign (bool typographic)
{
    // These are the UTF-8 bytes of the typographic minus that the header names.
    return typographic ? juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92")) : juce::String ("-");
}
} // namespace

juce::String unitSuffix (int unitSpacing, const char* unitUtf8)
{
    const juce::String unit (juce::CharPointer_UTF8 (unitUtf8 != nullptr ? unitUtf8 : ""));
    // unitSuffix (1, "ms") gives " ms"; any other spacing, 0 or 2 alike, gives "ms".
    return unitSpacing == 1 ? " " + unit : unit;
}

juce::String formatTime (double seconds, int decimals, int unitSpacing, std::optional<double> zeroBelow)
{
    if (zeroBelow.has_value() && seconds < *zeroBelow)
        return "0" + unitSuffix (unitSpacing, "ms");

    // Rounded milliseconds may reach 1000 just below one second: that reads "1000 ms".
    if (seconds < 1.0)
        return juce::String (juce::roundToInt (seconds * 1000.0)) + unitSuffix (unitSpacing, "ms");

    // For 1.5 seconds with 2 decimals this gives "1.50" and then the unit, such as "1.50 s".
    return juce::String (seconds, decimals) + unitSuffix (unitSpacing, "s");
}

juce::String formatGlideTime (double seconds)
{
    // Traced: 0.0004 gives "0 ms", 0.0006 rounds to "1 ms", 0.25 gives "250 ms" and 1.5 gives
    // "1.50 s".
    return formatTime (seconds, 2, 1, 0.0005);
}

juce::String formatSignedNumber (double value, int decimals, bool plusSign, bool typographicMinus, bool plusOnZero)
{
    if (value < 0.0)
        return minusSign (typographicMinus) + juce::String (-value, decimals);

    // Negative zero reads as zero, never with a stray ASCII minus.
    if (value == 0.0)
        value = 0.0;

    const auto text = juce::String (value, decimals);
    // The plus sign follows the unrounded value, so 0.001 with one decimal reads "+0.0".
    return plusSign && (value > 0.0 || plusOnZero) ? "+" + text : text;
}

juce::String formatSignedInteger (int value, bool plusSign, bool typographicMinus)
{
    if (value < 0)
        return minusSign (typographicMinus) + juce::String (-(juce::int64) value);

    const juce::String text (value);
    return plusSign && value >= 1 ? "+" + text : text;
}

juce::String formatSignedPercent (double fraction, bool typographicMinus)
{
    // 0.256 becomes 25.6, rounds to 26 and reads "26 %"; -0.05 reads "−5 %" with the typographic
    // minus.
    return formatSignedInteger (juce::roundToInt (fraction * 100.0), false, typographicMinus) + " %";
}
} // namespace vorlans::ui
