// The section JUCE's VST3 wrapper appends to a component state: the input is the section's
// bytes, read as the wrapper reads them (vorlans::readBoundedValueTree, then JUCE's reader).

#include "FuzzSupport.h"

#include "shared/BoundedValueTree.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto tree = vorlans::readBoundedValueTree (data, size);

    if (! tree.isValid())
        return 0;

    // What passes is a tree JUCE writes back into bytes that pass again and read as the same
    // tree (compared as bytes: a property may hold NaN). A string gains its terminating zero
    // on the way, so the second reading has a little more room.
    juce::MemoryOutputStream first;
    tree.writeToStream (first);

    vorlans::ValueTreeLimits roomier;
    roomier.maxBytes = 2 * size + 1024;
    const auto again = vorlans::readBoundedValueTree (first.getData(), first.getDataSize(), roomier);

    if (! again.isValid())
        fuzz::fail ("a tree that was read is not read again once written");

    juce::MemoryOutputStream second;
    again.writeToStream (second);

    if (first.getMemoryBlock() != second.getMemoryBlock())
        fuzz::fail ("a tree written, read and written again changes");

    return 0;
}
