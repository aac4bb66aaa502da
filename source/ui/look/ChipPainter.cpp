#include "ui/look/ChipPainter.h"

#include "shared/Palette.h"

namespace vorlans::ui
{
void drawChip (juce::Graphics& g, juce::Rectangle<float> bounds,
               bool hover, bool down, bool active, bool focused, bool enabled)
{
    constexpr float corner = 2.0f;

    auto veil = [&] (juce::Colour colour)
    {
        g.setColour (colour);
        g.fillRoundedRectangle (bounds, corner);
    };

    veil (active ? Palette::control.fillActive : Palette::control.fill);

    if (active)
    {
        veil (Palette::overlay.accentTint);
        g.setColour (Palette::control.value);
        g.fillRect (bounds.withHeight (2.0f));
    }

    if (hover)
        veil (Palette::overlay.hover);

    if (down)
        veil (Palette::overlay.pressed);

    if (! enabled)
        veil (Palette::overlay.disabled);

    // The focus border stays on a disabled chip so keyboard users can see where they are.
    auto borderColour = Palette::control.border;
    auto thickness = 1.0f;

    if (focused)
    {
        borderColour = Palette::border.focus;
        thickness = 2.0f;
    }
    else if (! enabled)
    {
        borderColour = borderColour.withAlpha (0.28f);
    }

    // Half-pixel inset puts a 1-pixel line on whole pixels.
    const juce::Rectangle<float> outline (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                          juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                          juce::jmax (0.0f, bounds.getHeight() - 1.0f));
    g.setColour (borderColour);
    g.drawRoundedRectangle (outline, corner, thickness);
}
} // namespace vorlans::ui
