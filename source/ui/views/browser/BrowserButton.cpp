/*
 * Paints the browser's buttons in one of three looks fixed by the style number given at
 * construction: the sort chip, the filled "LOAD" chip and the favourite star. Style 1 draws its
 * own accent chip, dimmed when disabled; the other styles use the shared chip painter and then
 * draw either an upper-case label or a ten-point star that is filled while toggled on. Only the
 * star toggles its state on a click.
 */
#include "ui/views/browser/BrowserButton.h"

#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/FocusRing.h"
#include "ui/look/Typography.h"
#include "ui/views/browser/PanelHelpers.h"

#include <cmath>

namespace vorlans::ui::views::browser
{
BrowserButton::BrowserButton (int buttonStyle, const juce::String& buttonText)
    : MainButtonOnly<juce::Button> (buttonText),
      style (buttonStyle)
{
    setButtonText (buttonText);
    setClickingTogglesState (style == 2);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::PointingHandCursor);
    setTitle (style == 2 ? juce::String ("Favourite preset") : buttonText);

    const char* const tooltips[] = { "Sort the list from A to Z, or the most recent first",
                                     "Load the selected preset and go back to the synth page",
                                     "Mark the selected preset as a favourite" };
    // jlimit clamps any other style number to 0 or 2, so the tooltip array is never read out of
    // range.
    setTooltip (tooltips[juce::jlimit (0, 2, style)]);
}

void BrowserButton::paintButton (juce::Graphics& g, bool highlighted, bool down)
{
    const auto bounds = getLocalBounds().toFloat();

    if (style == 1)
    {
        // With nothing to load the button steps back to a plain, dimmed chip.
        const auto enabled = isEnabled();
        // The chip darkens 15% while pressed and brightens 5% on hover.
        auto fill = enabled ? Palette::accent.primary : disabledChipFill();

        if (down)
            fill = fill.darker (0.15f);
        else if (highlighted)
            fill = fill.brighter (0.05f);

        g.setColour (fill);
        g.fillRoundedRectangle (bounds, 2.0f);

        // The outline is inset half a pixel so the 1.5-pixel stroke stays inside the bounds; jmax
        // keeps its size from going negative on a tiny button.
        const juce::Rectangle<float> outline (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                              juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                              juce::jmax (0.0f, bounds.getHeight() - 1.0f));
        g.setColour (enabled ? Palette::accent.primary : Palette::border.hair);
        g.drawRoundedRectangle (outline, 2.0f, 1.5f);

        if (showsFocusRing (*this))
            drawFocusRing (g, bounds);

        drawRoleText (g, TypeRole::section, getButtonText().toUpperCase(), getLocalBounds(),
                      juce::Justification::centred, isEnabled() ? Palette::bg.ground : disabledInk());
        return;
    }

    // Only the star passes its toggle state, so the sort chip never looks pressed in.
    drawChip (g, bounds, highlighted, down, style == 2 && getToggleState(), showsFocusRing (*this), isEnabled());

    // Later settings win: disabled over toggled on, toggled on over hover.
    auto colour = highlighted ? Palette::text.primary : Palette::text.secondary;

    if (style == 2 && getToggleState())
        colour = Palette::accent.primary;

    if (! isEnabled())
        colour = disabledInk();

    if (style == 0)
    {
        drawRoleText (g, TypeRole::label, getButtonText().toUpperCase(), getLocalBounds(), juce::Justification::centred,
                      colour);
        return;
    }

    // Ten points alternate between radius 10 and 4, 0.2π apart, starting at -0.5π, which is
    // straight up because y grows downward: point 0 lies at (centre.x, centre.y - 10).
    juce::Path star;
    const auto centre = bounds.getCentre();

    for (int k = 0; k < 10; ++k)
    {
        const auto angle = (0.2f * (float) k - 0.5f) * juce::MathConstants<float>::pi;
        const auto radius = k % 2 == 0 ? 10.0f : 4.0f;
        const juce::Point<float> point (centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle));

        if (k == 0)
            star.startNewSubPath (point);
        else
            star.lineTo (point);
    }

    star.closeSubPath();
    g.setColour (colour);

    // Filled when marked, a 1-pixel outline otherwise.
    if (getToggleState())
        g.fillPath (star);
    else
        g.strokePath (star, juce::PathStrokeType (1.0f));
}
} // namespace vorlans::ui::views::browser
