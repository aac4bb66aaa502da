#pragma once

#include <juce_graphics/juce_graphics.h>

#include <cstddef>

namespace vorlans::ui::views
{
/** Decodes PNG bytes with libpng, stopping at the first error it reports: a damaged file
    (a bad checksum, missing bytes, an unknown critical chunk) gives an empty image.
    JUCE 7.0.5's own PNG reader does not stop there when built against the system's libpng:
    its error handler returns, and libpng then jumps into a stack frame that has already
    ended, which crashes the program (or the host the plug-in runs in). Images wider or
    taller than maxSide are refused before their pixels are allocated. */
juce::Image decodePreviewPng (const void* data, std::size_t size, int maxSide);
} // namespace vorlans::ui::views
