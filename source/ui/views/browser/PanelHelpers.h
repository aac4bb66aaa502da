#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui::views::browser
{
/** Draws text in a type role's font and case, clipped to the area. */
void drawRoleText (juce::Graphics& g, int role, const juce::String& text, juce::Rectangle<int> area,
                   juce::Justification justification, juce::Colour colour);

/** Hands the keyboard to the browser, so the list's keys work after a click on a panel. */
void focusBrowser (juce::Component& panel);
} // namespace vorlans::ui::views::browser
