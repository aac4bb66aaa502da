/*
 * Tests drawChip, a free function that paints a chip from five booleans, by rendering into a 40×20
 * ARGB image over opaque black and sampling single pixels. Expected colours are built with
 * composed, which layers veils in order over a fill, so each row shows which veils a combination
 * of states adds and in what order. Other tests check that the palette is read at each call, and
 * that tiny or empty bounds still draw without failing.
 */
#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"

#include "support/PixelChecks.h"

#include <gtest/gtest.h>

using namespace vorlans;
using vorlans::ui::drawChip;

namespace
{
// Rows build this by position, so the order of these members sets the meaning: { true } is hover,
// { false, true } is down, and the third, fourth and fifth are active, focused and enabled.
struct ChipState
{
    bool hover = false, down = false, active = false, focused = false, enabled = true;
};

// Opaque black, so any pixel drawChip paints can differ from the untouched background.
const juce::Colour background (0xFF000000);

// The image is always 40×20; bounds default to all of it, and other bounds place the chip inside
// it.
juce::Image renderChip (ChipState s, juce::Rectangle<float> bounds = { 0.0f, 0.0f, 40.0f, 20.0f })
{
    juce::Image image (juce::Image::ARGB, 40, 20, true);
    juce::Graphics g (image);
    g.fillAll (background);
    drawChip (g, bounds, s.hover, s.down, s.active, s.focused, s.enabled);
    return image;
}
} // namespace

TEST (ChipPainter, FillVeilsAndTopBarFollowTheStates)
{
    const auto& fill = Palette::control.fill;
    const auto& fillActive = Palette::control.fillActive;
    // Both veils take the theme's own colours: its text colour and its accent.
    const auto tint = vorlans::ui::accentVeil();
    const auto hover = vorlans::ui::hoverVeil();
    const auto& pressed = Palette::overlay.pressed;
    // A disabled chip fades toward the panel it sits on.
    const auto disabled = vorlans::ui::disabledVeil();

    struct Row
    {
        const char* name;
        ChipState state;
        juce::Colour centre; // inside the chip, clear of border and top bar
        juce::Colour top;    // second pixel row: the active chip's value bar
    };

    // Veils stack in a fixed order: the accent tint on the active fill, then hover, then pressed,
    // with the disabled veil last. In row 1 the active chip shows its value bar, and a focused
    // chip shows the focus colour there, because its 2-pixel ring covers rows 0 and 1.
    const Row rows[] = {
        { "normal", {}, fill, fill },
        { "hover", { true }, composed (fill, { hover }), composed (fill, { hover }) },
        { "down", { false, true }, composed (fill, { pressed }), composed (fill, { pressed }) },
        { "hover and down", { true, true }, composed (fill, { hover, pressed }), composed (fill, { hover, pressed }) },
        { "active", { false, false, true }, composed (fillActive, { tint }), Palette::control.value },
        { "active and hovered",
          { true, false, true },
          composed (fillActive, { tint, hover }),
          composed (Palette::control.value, { hover }) },
        { "focused", { false, false, false, true }, fill, Palette::border.focus }, // the 2-pixel ring lies inside
        { "disabled",
          { false, false, false, false, false },
          composed (fill, { disabled }),
          composed (fill, { disabled }) },
        { "disabled and active",
          { false, false, true, false, false },
          composed (fillActive, { tint, disabled }),
          composed (Palette::control.value, { disabled }) },
    };

    for (const auto& row : rows)
    {
        const auto image = renderChip (row.state);
        // (20, 10) is the middle of the default 40×20 chip, clear of border and bar; the top check
        // allows a tolerance of 4.
        EXPECT_TRUE (pixelNear (image.getPixelAt (20, 10), row.centre)) << row.name << " centre";
        EXPECT_TRUE (pixelNear (image.getPixelAt (20, 1), row.top, 4)) << row.name << " top";
    }
}

TEST (ChipPainter, BorderShowsFocusAndFadesWhenDisabled)
{
    const auto& fill = Palette::control.fill;

    struct Row
    {
        const char* name;
        ChipState state;
        juce::Colour edge;  // left edge, halfway down
        juce::Colour inner; // the next pixel in: a 2-pixel focus border reaches into it
    };

    // Focus takes precedence over disabled: a focused chip's edge and next pixel show the focus
    // colour whether it is enabled or not. A disabled, unfocused chip shows its border at 0.28
    // alpha over the veiled fill.
    const Row rows[] = {
        { "enabled", {}, Palette::control.border, fill },
        { "focused", { false, false, false, true }, Palette::border.focus, Palette::border.focus },
        { "disabled",
          { false, false, false, false, false },
          composed (fill, { vorlans::ui::disabledVeil(), Palette::control.border.withAlpha (0.28f) }),
          composed (fill, { vorlans::ui::disabledVeil() }) },
        { "disabled and focused", { false, false, false, true, false }, Palette::border.focus, Palette::border.focus },
    };

    for (const auto& row : rows)
    {
        const auto image = renderChip (row.state);
        // x 0 and x 39 are the first and last columns of the 40-pixel-wide chip, so both side
        // borders are checked at y 10.
        EXPECT_TRUE (pixelNear (image.getPixelAt (0, 10), row.edge, 3)) << row.name << " edge";
        EXPECT_TRUE (pixelNear (image.getPixelAt (39, 10), row.edge, 3)) << row.name << " right edge";
        EXPECT_TRUE (pixelNear (image.getPixelAt (1, 10), row.inner, 4)) << row.name << " inner";
    }
}

TEST (ChipPainter, ReadsThePaletteAtEveryCall)
{
    // The fill is restored before any expectation runs, so the changed colour cannot leak into
    // other tests; a pixel in the new colour shows drawChip read the palette during this call.
    const auto saved = Palette::control.fill;
    Palette::control.fill = juce::Colour (0xFF204060);
    const auto image = renderChip ({});
    Palette::control.fill = saved;

    EXPECT_TRUE (pixelNear (image.getPixelAt (20, 10), juce::Colour (0xFF204060)));
}

TEST (ChipPainter, TinyChipsStillFill)
{
    // A 1-pixel-wide, a 1-pixel-high, a half-pixel and a zero-size chip are each drawn active and
    // disabled, with and without focus.
    for (auto bounds :
         { juce::Rectangle<float> (10.0f, 2.0f, 1.0f, 16.0f), juce::Rectangle<float> (2.0f, 10.0f, 30.0f, 1.0f),
           juce::Rectangle<float> (5.0f, 5.0f, 0.5f, 0.5f), juce::Rectangle<float> (5.0f, 5.0f, 0.0f, 0.0f) })
    {
        for (bool focused : { false, true })
        {
            const auto image = renderChip ({ false, false, true, focused, false }, bounds);

            // Only bounds at least 1×1 are checked at their centre; (10, 2, 1, 16) has centre
            // (10.5, 10), sampled at pixel (10, 10). Smaller bounds only have to draw without
            // failing.
            if (bounds.getWidth() >= 1.0f && bounds.getHeight() >= 1.0f)
            {
                EXPECT_NE (image.getPixelAt ((int) bounds.getCentreX(), (int) bounds.getCentreY()).getARGB(),
                           background.getARGB())
                    << bounds.toString();
            }
        }
    }
}
