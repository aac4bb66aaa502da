#pragma once

#include <juce_core/juce_core.h>

namespace vorlans
{
/** True when the text, as it stands, is a decimal number as JUCE writes a float or a double:
    an optional sign, digits with an optional point (at least one digit), and an optional
    exponent with at least one digit. Nothing else, not even white space; whether the number
    is finite is the caller's to ask. */
bool isDecimalNumber (const juce::String& text);
} // namespace vorlans
