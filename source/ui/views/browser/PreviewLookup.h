#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vorlans::ui::views
{
/** Where a preset's preview image lies on disk: "presets/previews/<previewSrc>" under the
    working directory or one of its five nearest parents, else under the program file's
    folder or one of its six nearest parents. A walk ends early at a folder that does not
    exist. An empty file when previewSrc is empty or nothing matches. */
juce::File findPreviewImage (const juce::String& previewSrc);

/** The same search from a given working directory and program file. */
juce::File findPreviewImage (const juce::String& previewSrc, const juce::File& workingDirectory,
                             const juce::File& programFile);

/** The largest preview file read, and the largest width and height decoded. A preview is a
    few kilobytes of 348 x 52 pixels; a decoded image takes four bytes a pixel. */
constexpr std::size_t maxPreviewFileBytes = 1024 * 1024;
constexpr int maxPreviewSide = 2048;

/** Decodes a preview file found on disk: a regular file of at most maxPreviewFileBytes, read
    as a PNG (the manifest names PNG files) only once its header gives a width and a height
    of at most maxPreviewSide. An empty image for anything else, a damaged PNG included
    (decodePreviewPng). */
juce::Image readPreviewImage (const juce::File& file);
} // namespace vorlans::ui::views
