/*
 * Defines the shared colour entries with their default values, and the table through which a theme
 * writes them. Each themable row pairs a group and key name with the address of one mutable
 * static, so a theme that looks up a name writes straight into that entry. Overlay and grid are
 * const and have no rows.
 */
#include "shared/Palette.h"

namespace vorlans
{
// Defined in the order in which they are initialised, so every copy and derivation
// reads an entry that is already set. Only the defaults derive from one another:
// a theme sets the control entries from its own values.

Palette::Bg Palette::bg {
    juce::Colour (11, 11, 10),
    juce::Colour (19, 22, 23),
    juce::Colour (28, 33, 34),
    juce::Colour (7, 8, 8),
};

// border.focus starts as the same colour as accent.hero, but it is a separate value that a theme
// sets on its own.
Palette::Border Palette::border {
    juce::Colour (85, 98, 102),
    juce::Colour (215, 255, 55),
};

Palette::Text Palette::text {
    juce::Colour (242, 244, 232),
    juce::Colour (197, 205, 211),
    juce::Colour (151, 164, 173),
    juce::Colour (88, 98, 100),
};

Palette::Accent Palette::accent {
    juce::Colour (200, 245, 0),  juce::Colour (237, 255, 119), juce::Colour (215, 255, 55), juce::Colour (26, 39, 0),
    juce::Colour (85, 185, 255), juce::Colour (255, 122, 26),  juce::Colour (255, 60, 119),
};

// These are fixed translucent layers. accentTint is close to accent.primary's default at 12%
// alpha, written out in floats, so it does not follow a theme's accent.
const Palette::Overlay Palette::overlay {
    juce::Colour::fromFloatRGBA (1.0f, 1.0f, 1.0f, 0.07f),
    juce::Colour::fromFloatRGBA (0.78f, 0.96f, 0.0f, 0.12f),
    juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, 0.24f),
    juce::Colour::fromFloatRGBA (0.0f, 0.0f, 0.0f, 0.40f),
};

Palette::Semantic Palette::semantic {
    juce::Colour (255, 178, 62),
    juce::Colour (255, 94, 108),
};

// label copies text.primary's default once, at initialisation. A theme that later changes
// text.primary leaves label as it was, because grid is const and has no row.
const Palette::Grid Palette::grid {
    juce::Colour (50, 230, 255),
    juce::Colour (255, 73, 154),
    juce::Colour (255, 210, 74),
    Palette::text.primary,
};

// lfo1 starts as accent.primary's colour and velocity as text.primary's, but both are copies that
// a theme sets independently.
Palette::Source Palette::source {
    juce::Colour (242, 244, 232), juce::Colour (168, 178, 190), juce::Colour (57, 212, 255),
    juce::Colour (255, 106, 193), juce::Colour (200, 245, 0),   juce::Colour (122, 184, 255),
    juce::Colour (185, 140, 255),
};

// These are copies, not links: fillActive is surface2 brightened by 0.08, while borderHover and
// value both start as accent.primary. After this, each control entry changes only through its own
// themable row.
Palette::Control Palette::control {
    Palette::bg.surface2,  Palette::bg.surface2.brighter (0.08f),
    Palette::border.hair,  Palette::accent.primary,
    Palette::text.primary, Palette::accent.primary,
};

// The array size is numThemable, so a row too many fails to compile. Groups and keys here are the
// names a theme must use.
const std::array<Palette::ThemableEntry, Palette::numThemable> Palette::themable { {
    { "bg", "ground", &Palette::bg.ground },
    { "bg", "surface", &Palette::bg.surface },
    { "bg", "surface2", &Palette::bg.surface2 },
    { "bg", "panel", &Palette::bg.panel },
    { "border", "hair", &Palette::border.hair },
    { "border", "focus", &Palette::border.focus },
    { "text", "primary", &Palette::text.primary },
    { "text", "secondary", &Palette::text.secondary },
    { "text", "tertiary", &Palette::text.tertiary },
    { "text", "disabled", &Palette::text.disabled },
    { "accent", "primary", &Palette::accent.primary },
    { "accent", "primaryText", &Palette::accent.primaryText },
    { "accent", "hero", &Palette::accent.hero },
    { "accent", "selection", &Palette::accent.selection },
    { "accent", "modRing", &Palette::accent.modRing },
    { "accent", "ember", &Palette::accent.ember },
    { "accent", "live", &Palette::accent.live },
    { "semantic", "warn", &Palette::semantic.warn },
    { "semantic", "error", &Palette::semantic.error },
    { "source", "velocity", &Palette::source.velocity },
    { "source", "key", &Palette::source.key },
    { "source", "modwheel", &Palette::source.modwheel },
    { "source", "aftertouch", &Palette::source.aftertouch },
    { "source", "lfo1", &Palette::source.lfo1 },
    { "source", "dcw1", &Palette::source.dcw1 },
    { "source", "dcw2", &Palette::source.dcw2 },
    { "control", "fill", &Palette::control.fill },
    { "control", "fillActive", &Palette::control.fillActive },
    { "control", "border", &Palette::control.border },
    { "control", "borderHover", &Palette::control.borderHover },
    { "control", "text", &Palette::control.text },
    { "control", "value", &Palette::control.value },
} };
} // namespace vorlans
