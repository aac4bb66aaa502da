#pragma once

#include <juce_core/juce_core.h>

#include <initializer_list>

/** A block of the given bytes, each taken as a char, for hand-made binary documents. */
inline juce::MemoryBlock bytesOf (std::initializer_list<int> bytes)
{
    juce::MemoryBlock block;

    for (const auto byte : bytes)
    {
        const auto value = (char) byte;
        block.append (&value, 1);
    }

    return block;
}
