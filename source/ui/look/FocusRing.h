#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui
{
/** Whether the keyboard, not the mouse, was used last: focus rings show from a key press
    until the next mouse press. Process-wide like the palette (there is one keyboard and one
    pointer); message thread only. */
bool keyboardNavigationActive();
void setKeyboardNavigationActive (bool active);

/** Whether the component draws its focus ring now: it holds the keyboard focus itself and
    the keyboard was used last. A focus that a click moved draws nothing. */
bool showsFocusRing (const juce::Component& component);

/** The focus ring of every control: 2 pixels in border.focus just inside its bounds, so no
    parent clips it. */
void drawFocusRing (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerSize = 2.0f);
} // namespace vorlans::ui
