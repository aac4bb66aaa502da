/*
 * Sets up a chip-shaped button whose clicks flip its toggle state, and paints it: the chip
 * reflects hover, press, toggle state, focus ring and enablement, and the upper-cased text sits
 * centred in the section role's font.
 */
#include "ui/widgets/controls/TabButton.h"

#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/FocusRing.h"
#include "ui/look/Typography.h"

namespace vorlans::ui::widgets
{
TabButton::TabButton (const juce::String& buttonText)
    : MainButtonOnly<juce::Button> (buttonText)
{
    setClickingTogglesState (true);
    setSize (96, 44);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle (buttonText);
}

void TabButton::paintButton (juce::Graphics& g, bool hover, bool down)
{
    const auto on = getToggleState();
    drawChip (g, getLocalBounds().toFloat(), hover, down, on, showsFocusRing (*this), isEnabled());

    // Disabled ink when disabled; otherwise primary while hovered or on, secondary at rest.
    g.setColour (! isEnabled() ? disabledInk() : (hover || on) ? Palette::text.primary : Palette::text.secondary);
    g.setFont (fontForRole (TypeRole::section));
    g.drawText (getButtonText().toUpperCase(), getLocalBounds(), juce::Justification::centred, true);
}
} // namespace vorlans::ui::widgets
