#include "ui/look/ChipPainter.h"

#include "shared/Palette.h"
#include "ui/look/Contrast.h"
#include "ui/look/FocusRing.h"

namespace vorlans::ui
{
juce::Colour hoverVeil()
{
    return Palette::text.primary.withAlpha (Palette::overlay.hover.getFloatAlpha());
}

juce::Colour accentVeil()
{
    return Palette::accent.primary.withAlpha (Palette::overlay.accentTint.getFloatAlpha());
}

juce::Colour disabledVeil()
{
    return Palette::bg.panel.withAlpha (Palette::overlay.disabled.getFloatAlpha());
}

juce::Colour disabledChipFill()
{
    return Palette::control.fill.overlaidWith (disabledVeil());
}

juce::Colour disabledInk()
{
    // The least a label needs to be read, as for large text and the parts of a control.
    constexpr float legible = 3.0f;
    return towardContrast (Palette::text.disabled, Palette::text.primary, disabledChipFill(), legible);
}

juce::Colour symbolInk (bool enabled, bool hover)
{
    if (! enabled)
        return disabledInk();

    return hover ? Palette::text.primary : Palette::text.secondary;
}

void drawChip (juce::Graphics& g, juce::Rectangle<float> bounds, bool hover, bool down, bool active, bool focused,
               bool enabled)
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
        veil (accentVeil());
        g.setColour (Palette::control.value);
        g.fillRect (bounds.withHeight (2.0f));
    }

    if (hover)
        veil (hoverVeil());

    if (down)
        veil (Palette::overlay.pressed);

    if (! enabled)
        veil (disabledVeil());

    // The focus ring stays on a disabled chip so keyboard users can see where they are.
    if (focused)
    {
        drawFocusRing (g, bounds, corner);
        return;
    }

    auto borderColour = Palette::control.border;

    if (! enabled)
        borderColour = borderColour.withAlpha (0.28f);

    // Half-pixel inset puts a 1-pixel line on whole pixels.
    const juce::Rectangle<float> outline (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                          juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                          juce::jmax (0.0f, bounds.getHeight() - 1.0f));
    g.setColour (borderColour);
    g.drawRoundedRectangle (outline, corner, 1.0f);
}
} // namespace vorlans::ui
