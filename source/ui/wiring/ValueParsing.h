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

/** The unit that ends a value text as a control shows it: "%" of "22 %", "ms" of "250 ms",
    "kHz" of "1.5 kHz", "dB" of "−∞ dB". Empty when the text ends with its number ("0.22",
    "1/4") or holds no number ("SAW"). */
juce::String shownUnit (const juce::String& shownText);

/** A typed text read in the unit the control showed: a bare number (nothing typed after
    its digits) gets that unit, so "35" on a control showing "22 %" means 35 %. A text with
    a unit, percent sign or "k" of its own stays as typed. */
juce::String inShownUnit (const juce::String& typedText, const juce::String& unit);

/** A typed value for a control that showed its value with a unit, over minimum..maximum:
    a bare number is read in that unit (see inShownUnit). Where the unit is one that the
    control switches to from its thousandths higher up its range (seconds from milliseconds,
    kilohertz from hertz), a bare number too large for the range in it is read in the
    thousandths, as the control shows lower down: 250 on a time showing "1.5 s" is 250 ms. */
std::optional<double> parseTypedValue (const juce::String& typedText, const juce::String& unit, double minimum,
                                       double maximum);

/** The text, blanks around it aside, is nothing but a number: sign, digits, decimal
    point, exponent, no unit. */
bool isPlainNumber (const juce::String& text);

/** The index of the sync division a typed text names: its label ("1/16") or, as the
    rate shows divisions, the bare denominator ("16"). Nothing for any other text. */
std::optional<int> syncDivisionFromText (const juce::String& text);

/** The index of the item a typed text names, letter case and surrounding blanks ignored;
    a number also names the item that reads as that number ("1" for "+1"). Nothing when no
    item matches: a choice shows names, not the index it stores. */
std::optional<int> choiceFromText (const juce::StringArray& items, const juce::String& text);
} // namespace vorlans::ui::widgets
