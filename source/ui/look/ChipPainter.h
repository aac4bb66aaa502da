#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vorlans::ui
{
/** Paints the small rounded box that buttons, tabs, value chips, segment and wave cells,
    source pills and the look-and-feel's buttons and combo boxes are drawn on.

    Callers pass the component's local bounds and its states: hover and down from the
    button or the widget's own flags, active for a selected or toggled-on control (false
    for plain push buttons), focused for keyboard focus of the component itself. Colours
    are read from the Palette at each call. */
void drawChip (juce::Graphics& g, juce::Rectangle<float> bounds,
               bool hover, bool down, bool active, bool focused, bool enabled);
} // namespace vorlans::ui
