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
void drawChip (juce::Graphics& g, juce::Rectangle<float> bounds, bool hover, bool down, bool active, bool focused,
               bool enabled);

/** The veil laid over a control under the pointer: the theme's primary text colour at the
    hover overlay's alpha, so it lightens a dark ground and darkens a light one. */
juce::Colour hoverVeil();

/** The tint of a selected or active control: the theme's accent at the accent overlay's
    alpha, so a selection takes the colour of the theme it is shown in. */
juce::Colour accentVeil();

/** The veil laid over a disabled control: the theme's panel colour at the disabled overlay's
    alpha, so a disabled control fades toward the ground it sits on in a light theme as in a
    dark one, never heavier than its enabled neighbours. */
juce::Colour disabledVeil();

/** The fill of a disabled, inactive chip: the control fill under the disabled veil. */
juce::Colour disabledChipFill();

/** The text and symbols of a disabled control: the theme's disabled text colour, moved
    toward its primary text just as far as it takes to read at 3:1 on a disabled chip. Fainter
    than an enabled control's label, yet legible. */
juce::Colour disabledInk();

/** The ink of a symbol drawn on a chip that has no on state (an arrow, the settings gear, a
    step's sign): disabledInk on a disabled chip, the primary text colour under the pointer,
    else the secondary. */
juce::Colour symbolInk (bool enabled, bool hover);
} // namespace vorlans::ui
