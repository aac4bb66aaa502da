#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui
{
/** The open hand shown over things that can be dragged, 16 x 16 pixels: a black outline
    around a white palm, the rest clear. */
juce::Image dragHandImage();

/** The open hand as a mouse cursor, its hot spot in the palm. Drawn here rather than taken
    as JUCE's standard dragging-hand cursor: on X, JUCE builds that one by decoding a GIF
    whose decoder indexes before its table (undefined behaviour a sanitizer stops at). */
juce::MouseCursor dragHandCursor();
} // namespace vorlans::ui
