/*
 * Tests the value-text formatters by comparing each call's result with the expected UTF-8 text,
 * with the call written out in each row so a failure names it. Covers unit suffix spacing, time in
 * milliseconds or seconds, glide time, signed numbers and integers with a chosen minus sign, and
 * signed percentages.
 */
#include "ui/look/ValueText.h"

#include "support/Utf8.h"

#include <gtest/gtest.h>

using namespace vorlans::ui;

namespace
{
// A printable description of the call, its result computed when the row is built, and the expected
// text.
struct TextRow
{
    const char* call;
    juce::String actual;
    const char* expected; // UTF-8
};

void expectRows (const std::vector<TextRow>& rows)
{
    for (const auto& row : rows)
        EXPECT_EQ (row.actual, utf8 (row.expected)) << row.call;
}
} // namespace

// Only spacing 1 adds a space; 0, 2 and -1 all attach the unit directly.
TEST (ValueText, UnitSuffixPutsASpaceOnlyForSpacingOne)
{
    expectRows ({
        { "unitSuffix(1, ms)", unitSuffix (1, "ms"), " ms" },
        { "unitSuffix(0, ms)", unitSuffix (0, "ms"), "ms" },
        { "unitSuffix(2, %)", unitSuffix (2, "%"), "%" },
        { "unitSuffix(-1, s)", unitSuffix (-1, "s"), "s" },
        { "unitSuffix(1, cent sign)", unitSuffix (1, "\xc2\xa2"), " \xc2\xa2" },
    });
}

// Arguments are seconds, decimals for the seconds form, spacing, and an optional zero-below
// threshold. Milliseconds never show decimals: 0.25 gives 250 ms. 0.9996 s is below one second, so
// it stays in milliseconds and rounds to 1000 ms rather than becoming 1.00 s. 0.0125 s is 12.5 ms,
// which rounds half to even, giving 12.
TEST (ValueText, TimeReadsMillisecondsBelowOneSecondAndSecondsFromThere)
{
    expectRows ({
        { "formatTime(0.25, 2, 1)", formatTime (0.25, 2, 1, std::nullopt), "250 ms" },
        { "formatTime(1.5, 2, 1)", formatTime (1.5, 2, 1, std::nullopt), "1.50 s" },
        { "formatTime(0.25, 2, 0)", formatTime (0.25, 2, 0, std::nullopt), "250ms" },
        { "formatTime(0.0004, zeroBelow 0.001)", formatTime (0.0004, 2, 1, 0.001), "0 ms" },
        { "formatTime(0.0004, no threshold)", formatTime (0.0004, 2, 1, std::nullopt), "0 ms" },
        { "formatTime(0.002, zeroBelow 0.001)", formatTime (0.002, 2, 1, 0.001), "2 ms" },
        { "formatTime(0.9996) stays in ms", formatTime (0.9996, 2, 1, std::nullopt), "1000 ms" },
        { "formatTime(1.0)", formatTime (1.0, 2, 1, std::nullopt), "1.00 s" },
        { "formatTime(1.5, 1, 0)", formatTime (1.5, 1, 0, std::nullopt), "1.5s" },
        { "formatTime(0.005, 1, 0)", formatTime (0.005, 1, 0, std::nullopt), "5ms" },
        { "formatTime(0.0125) halves to even", formatTime (0.0125, 2, 1, std::nullopt), "12 ms" },
        { "formatTime(4.0, 2, 1)", formatTime (4.0, 2, 1, std::nullopt), "4.00 s" },
    });
}

// Glide time is formatTime with two decimals, a space and a 0.0005 s zero threshold; the loop
// checks this for values on both sides of that threshold.
TEST (ValueText, GlideTimeMatchesTimeWithHalfMillisecondZero)
{
    expectRows ({
        { "formatGlideTime(0)", formatGlideTime (0.0), "0 ms" },
        { "formatGlideTime(0.0004)", formatGlideTime (0.0004), "0 ms" },
        { "formatGlideTime(0.25)", formatGlideTime (0.25), "250 ms" },
        { "formatGlideTime(1.5)", formatGlideTime (1.5), "1.50 s" },
        { "formatGlideTime(2.0)", formatGlideTime (2.0), "2.00 s" },
    });

    for (double seconds : { 0.0, 0.0004, 0.0005, 0.0123, 0.9996, 1.0, 1.234, 2.0 })
        EXPECT_EQ (formatGlideTime (seconds), formatTime (seconds, 2, 1, 0.0005)) << seconds;
}

TEST (ValueText, SignedNumberWritesTheChosenMinusAndOptionalPlus)
{
    expectRows ({
        { "-0.04 keeps its sign (ASCII)", formatSignedNumber (-0.04, 1, false, false, false), "-0.0" },
        { "-0.04 keeps its sign (typographic)", formatSignedNumber (-0.04, 1, false, true, false),
          "\xe2\x88\x92"
          "0.0" },
        { "zero without plus on zero", formatSignedNumber (0.0, 1, true, true, false), "0.0" },
        { "zero with plus on zero", formatSignedNumber (0.0, 1, true, true, true), "+0.0" },
        { "negative zero reads as zero", formatSignedNumber (-0.0, 1, false, true, false), "0.0" },
        { "positive with plus", formatSignedNumber (12.34, 1, true, false, false), "+12.3" },
        { "positive without plus", formatSignedNumber (12.34, 1, false, false, false), "12.3" },
        { "negative typographic", formatSignedNumber (-12.0, 1, true, true, false),
          "\xe2\x88\x92"
          "12.0" },
        { "negative ASCII", formatSignedNumber (-6.0, 1, false, false, false), "-6.0" },
        { "two decimals", formatSignedNumber (-3.456, 2, false, true, false),
          "\xe2\x88\x92"
          "3.46" },
    });
}

// The lowest int comes out in full, even though its magnitude fits in no int.
TEST (ValueText, SignedIntegerNeverPutsAPlusOnZero)
{
    expectRows ({
        { "formatSignedInteger(0, plus, typographic)", formatSignedInteger (0, true, true), "0" },
        { "formatSignedInteger(5, plus, ASCII)", formatSignedInteger (5, true, false), "+5" },
        { "formatSignedInteger(5, no plus)", formatSignedInteger (5, false, false), "5" },
        { "formatSignedInteger(-3, typographic)", formatSignedInteger (-3, false, true),
          "\xe2\x88\x92"
          "3" },
        { "formatSignedInteger(-90, ASCII)", formatSignedInteger (-90, true, false), "-90" },
        { "formatSignedInteger(lowest int)", formatSignedInteger (std::numeric_limits<int>::min(), false, false),
          "-2147483648" },
    });
}

// The fraction is scaled by 100 and rounded to a whole percent, with a space before % and no plus
// even for positives. -0.004 is -0.4 %, which rounds to 0 and loses its minus.
TEST (ValueText, SignedPercentRoundsToWholePercentWithoutPlus)
{
    expectRows ({
        { "0.25", formatSignedPercent (0.25, true), "25 %" },
        { "-0.5 ASCII", formatSignedPercent (-0.5, false), "-50 %" },
        { "-0.5 typographic", formatSignedPercent (-0.5, true),
          "\xe2\x88\x92"
          "50 %" },
        { "0.35", formatSignedPercent (0.35, true), "35 %" },
        { "0", formatSignedPercent (0.0, true), "0 %" },
        { "-0.004 rounds to zero", formatSignedPercent (-0.004, true), "0 %" },
        { "1.0", formatSignedPercent (1.0, false), "100 %" },
    });
}
