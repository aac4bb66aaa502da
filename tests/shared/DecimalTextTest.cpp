/*
 * Tests vorlans::isDecimalNumber against a table. It accepts an optional sign, digits with at most
 * one point and at least one digit, and an optional exponent with digits, even one as large as
 * 1e999. Spaces, hex, commas, units, nan and inf are refused.
 */
#include "shared/DecimalText.h"

#include <gtest/gtest.h>

TEST (DecimalText, OnlyASignedDecimalWithAnOptionalExponentIsANumber)
{
    const struct
    {
        const char* text;
        bool number;
    } rows[] = {
        { "0", true },      { "-1.25", true },  { "+.5", true },   { "5.", true },     { "2.5e0", true },
        { "1E-7", true },   { "1e999", true },  { "", false },     { ".", false },     { "-", false },
        { "e5", false },    { "1e", false },    { "1e+", false },  { "0x10", false },  { "1.2.3", false },
        { "abc", false },   { "nan", false },   { "inf", false },  { "-3 dB", false }, { " 2.5", false },
        { "2.5 ", false },  { "1,5", false },   { "--1", false },  { "1e5.5", false },
    };

    for (const auto& row : rows)
        EXPECT_EQ (vorlans::isDecimalNumber (row.text), row.number) << "'" << row.text << "'";
}
