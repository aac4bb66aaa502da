#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui
{
/** Colours a text field: its background, its text (selected text too), its outline when idle
    and when focused, and its caret; a selection is veiled in the accent at alpha 0.3. */
void colourTextField (juce::TextEditor& field, juce::Colour background, juce::Colour text, juce::Colour outline,
                      juce::Colour focusedOutline, juce::Colour caret);

/** The font and colours of a typed value entry, the field a control opens in place of its
    value (knob, value chip, drive thumbnail). */
void styleValueEntry (juce::TextEditor& field);
} // namespace vorlans::ui
