#pragma once

#include <juce_core/juce_core.h>

/** A string from a UTF-8 literal: JUCE reads a plain char* as ASCII. */
inline juce::String utf8 (const char* text)
{
    return juce::String (juce::CharPointer_UTF8 (text));
}
