#include "ui/wiring/ValueParsing.h"

#include <gtest/gtest.h>

using vorlans::ui::widgets::parseValueText;
using vorlans::ui::widgets::stripSuffix;

namespace
{
struct ParseRow
{
    const char* text;
    double minimum, maximum;
    std::optional<double> expected;
};
} // namespace

TEST (ValueParsing, TypedTextWithUnitsSignsAndSuffixesBecomesAValueInTheRange)
{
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
        const auto result = parseValueText (juce::String (juce::CharPointer_UTF8 (row.text)), row.minimum, row.maximum);

        if (! row.expected.has_value())
        {
            EXPECT_FALSE (result.has_value()) << "'" << row.text << "' gave " << result.value_or (0.0);
            continue;
        }

        ASSERT_TRUE (result.has_value()) << "'" << row.text << "'";
        EXPECT_NEAR (*result, *row.expected, 1e-9) << "'" << row.text << "'";
    }
}

TEST (ValueParsing, StripSuffixRemovesOnlyAnExactEnding)
{
    juce::String text ("12khz");
    EXPECT_TRUE (stripSuffix (text, "hz"));
    EXPECT_EQ (text, "12k");
    EXPECT_FALSE (stripSuffix (text, "K")) << "case matters";
    EXPECT_EQ (text, "12k");
    EXPECT_FALSE (stripSuffix (text, "")) << "an empty suffix removes nothing";

    juce::String cents (juce::CharPointer_UTF8 ("5\xc2\xa2"));
    EXPECT_TRUE (stripSuffix (cents, "\xc2\xa2"));
    EXPECT_EQ (cents, "5");
}
