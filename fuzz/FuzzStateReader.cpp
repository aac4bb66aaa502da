// Host state: the input is the XML text of a state, handed over in JUCE's binary wrapper as
// hosts do; the raw input is handed over as well, for the wrapper's own checks.

#include "FuzzSupport.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    // One instance for the whole run: a restore replaces all of its state, or nothing.
    static auto* processor = fuzz::preparedProcessor().release();

    juce::MemoryOutputStream blob;
    blob.writeInt (0x21324356);
    blob.writeInt ((int) size);
    blob.write (data, size);
    blob.writeByte (0);

    processor->setStateInformation (blob.getData(), (int) blob.getDataSize());
    fuzz::expectFiniteOutput (*processor);
    fuzz::expectSavedIsPlayed (*processor);

    processor->setStateInformation (data, (int) size);
    fuzz::expectSavedIsPlayed (*processor);
    return 0;
}
