#pragma once

#include <juce_core/juce_core.h>

#include <cstddef>

namespace vorlans
{
/** Reads a whole file that comes from outside the program (a preset, a theme, the settings
    file, a preview image). Only a regular file is read: a FIFO, a device or a socket is
    refused before anything can block on it, also behind a symbolic link. At most maxBytes
    are read, whatever size the file system reports, so a file that grows while it is read
    never runs past the cap; a longer file is refused. A failure leaves bytes empty and says
    why in a few lower-case words ("it is not a regular file"). */
juce::Result readOutsideFile (const juce::File& file, std::size_t maxBytes, juce::MemoryBlock& bytes);
} // namespace vorlans
