/*
 * Turns typed text into parameter values. parseValueText strips a unit, scales by it and clamps
 * into range. shownUnit and inShownUnit give a bare typed number the unit the control shows.
 * parseTypedValue rereads a bare number that is too large for seconds or kilohertz in the smaller
 * unit. The last two functions match typed text against a list of labels.
 */
#include "ui/wiring/ValueParsing.h"

#include "dsp/SyncDivisionTable.h"

#include <cmath>
#include <limits>
#include <utility>

namespace vorlans::ui::widgets
{
// Strips the suffix in place only when the text ends with it. An empty suffix never matches.
bool stripSuffix (juce::String& text, const char* suffix)
{
    const auto ending = juce::String (juce::CharPointer_UTF8 (suffix));

    if (ending.isEmpty() || ! text.endsWith (ending))
        return false;

    text = text.dropLastCharacters (ending.length());
    return true;
}

std::optional<double> parseValueText (juce::String text, double minimum, double maximum)
{
    // Lower-cased so every suffix match ignores case. Inner white space is removed, so "2 k hz"
    // reads like "2khz".
    text = text.trim().toLowerCase().replace (juce::CharPointer_UTF8 ("\xe2\x88\x92"), "-");
    text = text.removeCharacters (" \t\r\n");

    if (text.isEmpty())
        return std::nullopt;

    double factor = 1.0;

    // Only one unit is taken, longer spellings first: "secs" comes before "s", else "2secs" would
    // lose only its last letter and fail.
    if (stripSuffix (text, "khz"))
        factor = 1000.0;
    else if (stripSuffix (text, "hz"))
        factor = 1.0;
    else if (stripSuffix (text, "ms"))
        factor = 0.001;
    else
        for (auto* unit : { "secs", "sec", "s", "db", "\xc2\xa2" })
            if (stripSuffix (text, unit))
                break;

    const auto percent = stripSuffix (text, "%");

    // A "k" left after the unit multiplies, so "1.5k" gives 1500.
    if (stripSuffix (text, "k"))
        factor *= 1000.0;

    if (text.isEmpty() || text == "+" || text == "-")
        return std::nullopt;

    auto number = text.getDoubleValue();

    // getDoubleValue gives 0 for text it cannot read, so a zero with no '0' typed, as in "abc", is
    // refused.
    if (juce::approximatelyEqual (number, 0.0) && ! text.containsChar ('0'))
        return std::nullopt;

    number *= factor;

    // A percentage scales only for a range within -1 to 1: "50%" gives 0.5 there, but 50 on a 0 to
    // 100 range.
    if (percent && minimum >= -1.0 && maximum <= 1.0)
        number *= 0.01;

    // "1e999", "inf" and "nan" read as numbers that no parameter can hold.
    if (! std::isfinite (number))
        return std::nullopt;

    // Out-of-range numbers clamp rather than fail: 5000 on a 20 to 2000 range gives 2000.
    return number < minimum ? minimum : juce::jmin (number, maximum);
}

namespace
{
constexpr juce::juce_wchar infinity = 0x221e;

bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

/** The text trimmed, with the typographic minus made ASCII. */
juce::String withAsciiMinus (const juce::String& text)
{
    return text.trim().replace (juce::CharPointer_UTF8 ("\xe2\x88\x92"), "-");
}
} // namespace

// Any unit or letter makes this false, and at least one digit is needed, so "-" alone fails.
bool isPlainNumber (const juce::String& text)
{
    const auto plain = withAsciiMinus (text);
    return plain.containsOnly ("0123456789.+-eE") && plain.containsAnyOf ("0123456789");
}

// Scans back to the last digit or infinity mark and returns what follows: "440 Hz" gives "Hz", and
// text with no digit gives an empty unit.
juce::String shownUnit (const juce::String& shownText)
{
    const auto text = shownText.trim();

    for (int i = text.length(); --i >= 0;)
        if (isDigit (text[i]) || text[i] == infinity)
            return text.substring (i + 1).trim();

    return {};
}

juce::String inShownUnit (const juce::String& typedText, const juce::String& unit)
{
    const auto typed = typedText.trim();
    const auto last = typed.getLastCharacter();

    // "2" on a control showing "s" becomes "2 s", while "200ms" passes unchanged.
    if (unit.isEmpty() || ! (isDigit (last) || last == '.'))
        return typedText;

    return typed + " " + unit;
}

std::optional<double> parseTypedValue (const juce::String& typedText, const juce::String& unit, double minimum,
                                       double maximum)
{
    const auto value = parseValueText (inShownUnit (typedText, unit), minimum, maximum);

    // A failed read, or text that carried its own unit, is kept as read. Only a bare number gets
    // the fallback below.
    if (! value || ! isPlainNumber (typedText))
        return value;

    for (const auto& [larger, smaller] : { std::pair { "s", "ms" }, std::pair { "khz", "hz" } })
    {
        if (! unit.equalsIgnoreCase (larger))
            continue;

        // Read again without the clamp. On a 0 to 10 s control, "250" reads 250 s, above 10, so it
        // is reread as 250 ms, giving 0.25.
        const auto unclamped = parseValueText (inShownUnit (typedText, unit), std::numeric_limits<double>::lowest(),
                                               std::numeric_limits<double>::max());

        if (unclamped && *unclamped > maximum)
            return parseValueText (inShownUnit (typedText, smaller), minimum, maximum);
    }

    return value;
}

// Compares case-sensitively, with white space removed, to a whole label or to its part after the
// first slash. The first matching index wins.
std::optional<int> syncDivisionFromText (const juce::String& text)
{
    const auto typed = text.removeCharacters (" \t\r\n");

    for (int i = 0; i < SyncDivisionTable::count; ++i)
    {
        const juce::String label (SyncDivisionTable::at (i).label);

        if (typed == label || typed == label.fromFirstOccurrenceOf ("/", false, false))
            return i;
    }

    return std::nullopt;
}

// A case-blind name match comes first. A plain number then matches an item that is itself a plain
// number of equal value, so "2.0" picks an item "2".
std::optional<int> choiceFromText (const juce::StringArray& items, const juce::String& text)
{
    const auto typed = text.trim();

    if (typed.isEmpty())
        return std::nullopt;

    for (int i = 0; i < items.size(); ++i)
        if (items[i].trim().equalsIgnoreCase (typed))
            return i;

    if (! isPlainNumber (typed))
        return std::nullopt;

    const auto number = withAsciiMinus (typed).getDoubleValue();

    for (int i = 0; i < items.size(); ++i)
        if (isPlainNumber (items[i]) && juce::approximatelyEqual (withAsciiMinus (items[i]).getDoubleValue(), number))
            return i;

    return std::nullopt;
}
} // namespace vorlans::ui::widgets
