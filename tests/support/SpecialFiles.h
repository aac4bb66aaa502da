#pragma once

#include <juce_core/juce_core.h>

#include <string>
#include <sys/stat.h>
#include <unistd.h>

/** Files that are not what a reader expects a file to be: a FIFO, whose opening for reading
    waits for a writer that never comes, and a link to an endless device that reports a size
    of 0. The parent folder is created first. */
namespace specialFiles
{
inline bool makeFifo (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    return ::mkfifo (file.getFullPathName().toRawUTF8(), 0600) == 0;
}

inline bool linkToEndlessDevice (const juce::File& file)
{
    file.getParentDirectory().createDirectory();
    return ::symlink ("/dev/zero", file.getFullPathName().toRawUTF8()) == 0;
}

/** An XML document of the given depth, with no attributes or text. */
inline std::string nestedXml (const std::string& tag, int depth)
{
    std::string text;
    text.reserve ((std::size_t) depth * (tag.size() * 2 + 5));

    for (int i = 0; i < depth; ++i)
        text += "<" + tag + ">";

    for (int i = 0; i < depth; ++i)
        text += "</" + tag + ">";

    return text;
}
} // namespace specialFiles
