#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <cstddef>

namespace vorlans
{
/** Bounds for a juce::ValueTree in JUCE's binary form that comes from outside the program
    (the section JUCE's VST3 wrapper appends to a component state, which holds one property). */
struct ValueTreeLimits
{
    std::size_t maxBytes = 64 * 1024;
    /** Trees inside trees, and arrays inside arrays or trees, together. */
    int maxDepth = 16;
};

/** Reads bytes written by juce::ValueTree::writeToStream once a forward pass has checked
    them: every count of properties, children or array items fits in the bytes that are left,
    every name and string is whole and valid UTF-8, nothing nests deeper than the limit, and
    the bytes stay within the size. JUCE's own reader (juce::ValueTree::readFromData) trusts
    its counts and recurses once per level: a count of 2^31 - 1 keeps it looping for over a
    minute, and a few hundred thousand levels overflow the stack. An invalid tree when the
    bytes are refused; what passes reads exactly as JUCE's reader reads it. */
juce::ValueTree readBoundedValueTree (const void* data, std::size_t size, const ValueTreeLimits& limits = {});
} // namespace vorlans
