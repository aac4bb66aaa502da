#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui::widgets
{
/** The colours of the "✕" close and clear buttons: no background in either state and no
    outline, and the given text colours off and on. */
void styleCloseButton (juce::TextButton& button, juce::Colour textOff, juce::Colour textOn);
} // namespace vorlans::ui::widgets
