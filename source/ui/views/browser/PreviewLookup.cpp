#include "ui/views/browser/PreviewLookup.h"

#include "shared/OutsideFile.h"
#include "ui/views/browser/PreviewPng.h"

#include <cstring>

namespace vorlans::ui::views
{
namespace
{
constexpr int workingDirectorySteps = 6;
// The program file itself is the first step; it never holds a folder.
constexpr int programFileSteps = 8;

juce::File walkUp (juce::File location, int steps, const juce::String& previewSrc)
{
    for (int step = 0; step < steps; ++step)
    {
        if (! location.exists())
            return {};

        const auto candidate = location.getChildFile ("presets").getChildFile ("previews").getChildFile (previewSrc);

        if (candidate.existsAsFile())
            return candidate;

        const auto parent = location.getParentDirectory();

        // The root is its own parent: nothing new above it.
        if (parent == location)
            return {};

        location = parent;
    }

    return {};
}
} // namespace

juce::File findPreviewImage (const juce::String& previewSrc, const juce::File& workingDirectory,
                             const juce::File& programFile)
{
    // A name that leaves the previews folder would let the manifest point anywhere on disk.
    if (previewSrc.isEmpty() || previewSrc.containsAnyOf ("/\\") || previewSrc == "." || previewSrc == "..")
        return {};

    if (workingDirectory != juce::File())
        if (auto found = walkUp (workingDirectory, workingDirectorySteps, previewSrc); found != juce::File())
            return found;

    if (programFile != juce::File())
        return walkUp (programFile, programFileSteps, previewSrc);

    return {};
}

juce::File findPreviewImage (const juce::String& previewSrc)
{
    return findPreviewImage (previewSrc, juce::File::getCurrentWorkingDirectory(),
                             juce::File::getSpecialLocation (juce::File::currentExecutableFile));
}
juce::Image readPreviewImage (const juce::File& file)
{
    juce::MemoryBlock bytes;

    if (readOutsideFile (file, maxPreviewFileBytes, bytes).failed())
        return {};

    // The signature, then the header chunk: its length 13, "IHDR", the width and the height
    // as big-endian 32-bit numbers, checked before anything is decoded.
    const auto* data = static_cast<const unsigned char*> (bytes.getData());
    const unsigned char start[] = { 0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n', 0, 0, 0, 13, 'I', 'H', 'D', 'R' };

    if (bytes.getSize() < sizeof (start) + 8 || std::memcmp (data, start, sizeof (start)) != 0)
        return {};

    const auto width = juce::ByteOrder::bigEndianInt (data + 16);
    const auto height = juce::ByteOrder::bigEndianInt (data + 20);

    if (width == 0 || height == 0 || width > (juce::uint32) maxPreviewSide || height > (juce::uint32) maxPreviewSide)
        return {};

    return decodePreviewPng (bytes.getData(), bytes.getSize(), maxPreviewSide);
}
} // namespace vorlans::ui::views
