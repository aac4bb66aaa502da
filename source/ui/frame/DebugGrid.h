#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vorlans::ui
{
/** True when the environment variable holds "1", "true", "yes" or "on" in any letter case,
    white space around it ignored. */
bool debugGridRequested (const char* variableName);

/** The layout grid over the design surface: 108-pixel modules of 96-pixel cells, each split
    into four 44-pixel quarters, column numbers along the top row. */
void paintDebugGrid (juce::Graphics& g, float displayScale);
} // namespace vorlans::ui
