#pragma once

#include <juce_core/juce_core.h>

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
} // namespace vorlans::ui::views
