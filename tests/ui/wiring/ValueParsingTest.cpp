/*
 * Checks how text typed into a value field is read. parseValueText reads a number with an optional
 * sign, unit and k multiplier, then clamps it to the given range; it returns nothing for text with
 * no finite number. shownUnit takes the unit from the displayed text, and inShownUnit gives that
 * unit to a bare typed number. parseTypedValue combines these steps. syncDivisionFromText and
 * choiceFromText turn typed text into an index. Each failure message names the offending text.
 */
#include "ui/wiring/ValueParsing.h"

#include <gtest/gtest.h>

using vorlans::ui::widgets::parseValueText;
using vorlans::ui::widgets::stripSuffix;

namespace
{
// One case: the typed text, the range it is read against, and the expected value, or nullopt when
// the text must be refused.
struct ParseRow
{
    const char* text;
    double minimum, maximum;
    std::optional<double> expected;
};
} // namespace

TEST (ValueParsing, TypedTextWithUnitsSignsAndSuffixesBecomesAValueInTheRange)
{
    // Out-of-range values are clamped: "0" over 20..20000 gives 20 and "99999" gives 20000. "50%"
    // gives 0.5 over -1..1 but 50 over 0..100, so a percentage is read against the range. NaN,
    // infinities and overflowing input are refused rather than clamped, including "1e308k", which
    // overflows only once k multiplies it by 1000.
    const ParseRow rows[] = {
        { "1.5 kHz", 20.0, 20000.0, 1500.0 },
        { "440hz", 20.0, 20000.0, 440.0 },
        { "2k", 20.0, 20000.0, 2000.0 },
        { "5K", 20.0, 20000.0, 5000.0 },
        { "0", 20.0, 20000.0, 20.0 },
        { "99999", 20.0, 20000.0, 20000.0 },
        { "50%", -1.0, 1.0, 0.5 },
        { "\xe2\x88\x92"
          "25 %",
          -1.0, 1.0, -0.25 },
        { "50%", 0.0, 100.0, 50.0 },
        { "250 ms", 0.001, 4.0, 0.25 },
        { "2s", 0.001, 4.0, 2.0 },
        { "1.5 secs", 0.001, 4.0, 1.5 },
        { "0.5sec", 0.001, 4.0, 0.5 },
        { "-6 dB", -60.0, 6.0, -6.0 },
        { "  +3\tdb\n", -60.0, 6.0, 3.0 },
        { "7st", -24.0, 24.0, 7.0 },
        { "12 cents", -100.0, 100.0, 12.0 },
        { "-30\xc2\xa2", -100.0, 100.0, -30.0 },
        { "90\xc2\xb0", 0.0, 360.0, 90.0 },
        { "0.0", -1.0, 1.0, 0.0 },
        { "abc", 20.0, 20000.0, std::nullopt },
        { "", 0.0, 1.0, std::nullopt },
        { "   ", 0.0, 1.0, std::nullopt },
        { "+", -1.0, 1.0, std::nullopt },
        { "-", -1.0, 1.0, std::nullopt },
        { "%", -1.0, 1.0, std::nullopt },
        { "khz", 20.0, 20000.0, std::nullopt },
        { "nan", -1.0, 1.0, std::nullopt },
        { "inf", -1.0, 1.0, std::nullopt },
        { "-inf", -1.0, 1.0, std::nullopt },
        { "1e999", 20.0, 20000.0, std::nullopt },
        { "-1e999", 20.0, 20000.0, std::nullopt },
        { "1e308k", 20.0, 20000.0, std::nullopt },
    };

    for (const auto& row : rows)
    {
        // CharPointer_UTF8 makes the rows' multibyte symbols arrive as single characters rather
        // than as separate bytes.
        const auto result = parseValueText (juce::String (juce::CharPointer_UTF8 (row.text)), row.minimum, row.maximum);

        if (! row.expected.has_value())
        {
            // value_or shows the unexpected value without dereferencing an empty optional.
            EXPECT_FALSE (result.has_value()) << "'" << row.text << "' gave " << result.value_or (0.0);
            continue;
        }

        // ASSERT stops this test before the dereference below can run on an empty result.
        ASSERT_TRUE (result.has_value()) << "'" << row.text << "'";
        // The tolerance absorbs inexact binary results such as 35 / 100.
        EXPECT_NEAR (*result, *row.expected, 1e-9) << "'" << row.text << "'";
    }
}

TEST (ValueParsing, StripSuffixRemovesOnlyAnExactEnding)
{
    juce::String text ("12khz");
    // "12khz" loses "hz" and becomes "12k". Removing "K" then fails because the letter's case
    // differs.
    EXPECT_TRUE (stripSuffix (text, "hz"));
    EXPECT_EQ (text, "12k");
    EXPECT_FALSE (stripSuffix (text, "K")) << "case matters";
    EXPECT_EQ (text, "12k");
    EXPECT_FALSE (stripSuffix (text, "")) << "an empty suffix removes nothing";

    juce::String cents (juce::CharPointer_UTF8 ("5\xc2\xa2"));
    EXPECT_TRUE (stripSuffix (cents, "\xc2\xa2"));
    EXPECT_EQ (cents, "5");
}

TEST (ValueParsing, ABareNumberTakesTheUnitShownAndATypedUnitStays)
{
    const struct
    {
        const char* shown;
        const char* unit;
        const char* typed;
        const char* read;
    } rows[] = {
        { "22 %", "%", "35", "35 %" },
        { "22%", "%", " 35. ", "35. %" },
        { "250 ms", "ms", "40", "40 ms" },
        { "1.50 s", "s", "2", "2 s" },
        { "1.0 kHz", "kHz", "1.5", "1.5 kHz" },
        { "\xe2\x88\x92\xe2\x88\x9e dB", "dB", "-6", "-6 dB" },
        { "+7 st", "st",
          "\xe2\x88\x92"
          "3",
          "\xe2\x88\x92"
          "3 st" },
        { "-3.5 \xc2\xa2", "\xc2\xa2", "12", "12 \xc2\xa2" },
        { "90\xc2\xb0", "\xc2\xb0", "45", "45\xc2\xb0" },
        { "22 %", "%", "35 %", "35 %" },
        { "250 ms", "ms", "1.2 s", "1.2 s" },
        { "250 ms", "ms", "2k", "2k" },
        { "0.22", "", "35", "35" },
        { "1/4", "", "16", "16" },
        { "SAW", "", "pwm", "pwm" },
        { "22 %", "%", "", "" },
    };

    for (const auto& row : rows)
    {
        const juce::String shown (juce::CharPointer_UTF8 (row.shown)), typed (juce::CharPointer_UTF8 (row.typed));
        // A display with no unit after its number, such as "1/4" or "SAW", yields an empty unit,
        // and typed text then passes through unchanged. Spaces are removed before comparing, so "
        // 35. " matches "35. %". Empty typed text stays empty.
        const auto unit = vorlans::ui::widgets::shownUnit (shown);
        EXPECT_EQ (unit, juce::String (juce::CharPointer_UTF8 (row.unit))) << row.shown;
        EXPECT_EQ (vorlans::ui::widgets::inShownUnit (typed, unit).removeCharacters (" "),
                   juce::String (juce::CharPointer_UTF8 (row.read)).removeCharacters (" "))
            << "'" << row.typed << "' over '" << row.shown << "'";
    }

    // Read through the parser: a fraction shown as a percentage, seconds shown in ms.
    using vorlans::ui::widgets::inShownUnit;
    // A bare 35 over a shown "%" reads as 35 %, which is 0.35 on a 0..1 range.
    EXPECT_NEAR (*parseValueText (inShownUnit ("35", "%"), 0.0, 1.0), 0.35, 1e-9);
    EXPECT_NEAR (*parseValueText (inShownUnit ("250", "ms"), 0.001, 4.0), 0.25, 1e-9);
    EXPECT_NEAR (*parseValueText (inShownUnit ("1.5", "kHz"), 20.0, 20000.0), 1500.0, 1e-9);
}

TEST (ValueParsing, ANumberTooLargeForSecondsOrKilohertzIsReadInTheirThousandths)
{
    const struct
    {
        const char* typed;
        const char* unit;
        double minimum, maximum;
        std::optional<double> expected;
    } rows[] = {
        { "2", "s", 0.001, 4.0, 2.0 },         { "250", "s", 0.001, 4.0, 0.25 },
        { "250 s", "s", 0.001, 4.0, 4.0 },     { "99999", "s", 0.001, 4.0, 4.0 },
        { "5", "kHz", 20.0, 20000.0, 5000.0 }, { "500", "kHz", 20.0, 20000.0, 500.0 },
        { "500", "Hz", 20.0, 20000.0, 500.0 }, { "0.01", "kHz", 20.0, 20000.0, 20.0 },
        { "35", "%", 0.0, 1.0, 0.35 },         { "350", "%", 0.0, 1.0, 1.0 },
        { "350", "dB", -60.0, 6.0, 6.0 },      { "abc", "s", 0.001, 4.0, std::nullopt },
    };

    for (const auto& row : rows)
    {
        // A bare number too large for the range in s or kHz is read in thousandths: "250" in s
        // gives 0.25, and "500" in kHz gives 500. A typed unit stays: "250 s" clamps to 4.
        // Percentages and dB have no such rule, so "350" % clamps to 1 and "350" dB clamps to 6.
        // "0.01" kHz is 10, which clamps up to 20.
        const auto value = vorlans::ui::widgets::parseTypedValue (row.typed, row.unit, row.minimum, row.maximum);
        ASSERT_EQ (value.has_value(), row.expected.has_value()) << "'" << row.typed << "' in " << row.unit;

        if (value)
            EXPECT_NEAR (*value, *row.expected, 1e-9) << "'" << row.typed << "' in " << row.unit;
    }
}

TEST (ValueParsing, DivisionsAndChoicesAreNamedAsTheyAreShown)
{
    using vorlans::ui::widgets::choiceFromText;
    using vorlans::ui::widgets::syncDivisionFromText;

    // A bare number n is read as 1/n, so " 16 " matches "1/16". Numbers with no matching division,
    // such as 5 or 1/5, give nothing.
    EXPECT_EQ (syncDivisionFromText ("1/16"), 7);
    EXPECT_EQ (syncDivisionFromText (" 16 "), 7);
    EXPECT_EQ (syncDivisionFromText ("1"), 0);
    EXPECT_EQ (syncDivisionFromText ("5"), std::nullopt);
    EXPECT_EQ (syncDivisionFromText ("1/5"), std::nullopt);
    EXPECT_EQ (syncDivisionFromText ("4 Hz"), std::nullopt);

    const juce::StringArray octaves { "-2", "-1", "0", "+1", "+2" };
    EXPECT_EQ (choiceFromText (octaves, "+1"), 3);
    // A choice name matches without its plus sign or with its sign written another way.
    EXPECT_EQ (choiceFromText (octaves, "1"), 3);
    EXPECT_EQ (choiceFromText (octaves, juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92"
                                                                              "2"))),
               0);
    EXPECT_EQ (choiceFromText (octaves, "3"), std::nullopt);

    const juce::StringArray waves { "saw", "square", "pwm" };
    // Names match regardless of case and surrounding spaces. A bare number does not select a name
    // by its index.
    EXPECT_EQ (choiceFromText (waves, " PWM "), 2);
    EXPECT_EQ (choiceFromText (waves, "1"), std::nullopt) << "a choice shows names, not the index it stores";
    EXPECT_EQ (choiceFromText (waves, ""), std::nullopt);
}
