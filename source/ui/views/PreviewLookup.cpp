#include "ui/views/PreviewLookup.h"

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
} // namespace vorlans::ui::views
