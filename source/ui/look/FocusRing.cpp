/*
 * Keeps one process-wide flag for the input used last. setKeyboardNavigationActive updates it and
 * repaints the focused control, and showsFocusRing reads it while painting, so the ring appears
 * and disappears with the input.
 */
#include "ui/look/FocusRing.h"

#include "shared/Palette.h"

namespace vorlans::ui
{
namespace
{
bool keyboardUsedLast = false;
} // namespace

bool keyboardNavigationActive()
{
    return keyboardUsedLast;
}

void setKeyboardNavigationActive (bool active)
{
    // Setting the same value again costs no repaint.
    if (active == keyboardUsedLast)
        return;

    keyboardUsedLast = active;

    // The control holding the focus shows or drops its ring at once.
    if (auto* focused = juce::Component::getCurrentlyFocusedComponent())
        focused->repaint();
}

bool showsFocusRing (const juce::Component& component)
{
    return keyboardUsedLast && component.hasKeyboardFocus (false);
}

void drawFocusRing (juce::Graphics& g, juce::Rectangle<float> bounds, float cornerSize)
{
    g.setColour (Palette::border.focus);
    g.drawRoundedRectangle (bounds.reduced (1.0f), cornerSize, 2.0f);
}
} // namespace vorlans::ui
