#include "ui/wiring/ValueParsing.h"

#include <cmath>

namespace vorlans::ui::widgets
{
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
    text = text.trim().toLowerCase().replace (juce::CharPointer_UTF8 ("\xe2\x88\x92"), "-");
    text = text.removeCharacters (" \t\r\n");

    if (text.isEmpty())
        return std::nullopt;

    double factor = 1.0;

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

    if (stripSuffix (text, "k"))
        factor *= 1000.0;

    if (text.isEmpty() || text == "+" || text == "-")
        return std::nullopt;

    auto number = text.getDoubleValue();

    if (juce::approximatelyEqual (number, 0.0) && ! text.containsChar ('0'))
        return std::nullopt;

    number *= factor;

    if (percent && minimum >= -1.0 && maximum <= 1.0)
        number *= 0.01;

    // "1e999", "inf" and "nan" read as numbers that no parameter can hold.
    if (! std::isfinite (number))
        return std::nullopt;

    return number < minimum ? minimum : juce::jmin (number, maximum);
}
} // namespace vorlans::ui::widgets
