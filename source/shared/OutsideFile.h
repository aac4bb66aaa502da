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

/** Replaces a file's contents with these bytes, whole or not at all. They go to a new hidden
    file beside it, which is flushed to the disk, read back and compared byte for byte, and
    only then renamed over the file. A full disk, a folder that cannot be written or any other
    failure leaves the file as it was, removes what was written and says why in a few
    lower-case words ("the disk is full"). A file that is a symbolic link (into a dotfiles
    folder) is written through to where the link points, and the link stays. A replaced file
    keeps its permissions. The folder must exist. */
juce::Result writeFileWhole (const juce::File& file, const void* data, std::size_t size);
} // namespace vorlans
