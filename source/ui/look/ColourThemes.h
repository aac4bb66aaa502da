#pragma once

#include "shared/Palette.h"

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace vorlans::ui
{
/** A built-in colour theme: its stored id, the name the theme list shows, and the 32
    themable palette colours as opaque 0xRRGGBB values in palette order. */
struct ThemeRecord
{
    const char* id;
    const char* displayName;
    std::array<juce::uint32, Palette::numThemable> colours;

    /** The colour at this palette position, opaque. */
    juce::Colour colourAt (size_t index) const;

    /** Writes the 32 colours into the palette; the fixed overlay and grid colours stay. */
    void applyToPalette() const;
};

static constexpr int numBuiltInThemes = 18;

/** The built-in themes in theme-list order; the first is the Dark theme. */
const std::array<ThemeRecord, numBuiltInThemes>& builtInThemes();

/** 1-based position of the theme with exactly this id, or 0. */
int builtInThemePosition (const juce::String& id);

/** Applies the built-in theme with this id; "untitled" is an older name of "velvetReactor".
    Any other id leaves the palette untouched and gives false. */
bool applyBuiltInTheme (const juce::String& id);

void applyDarkTheme();

/** Applies a parsed theme document: the Dark theme first, then every colour the document
    gives. A document that is not an object changes nothing and gives false with the
    reason in error (when given). rejectedColours (when given) counts the colours that were
    present but not valid hexadecimal text, which keep the Dark value. */
bool applyThemeJson (const juce::var& json, juce::String* error, int* rejectedColours = nullptr);

/** The least contrast, as the ratio of relative luminances (1 for none, 21 for black on
    white), that a theme's text needs on its ground to be taken: below it the text can hardly
    be told from the ground, and at 1 (all colours transparent) nothing of the editor shows. */
constexpr float minTextContrast = 2.0f;

/** Why the palette's text would not show on its ground, for instance "text.primary does not
    show on bg.ground"; an empty string when it shows. Checked are text.primary on bg.ground
    and on bg.surface laid over it, and control.text on control.fill laid over those. A
    translucent ground lets through whatever lies behind the editor, which differs from host
    to host: the text has to show over a black and over a white backdrop. */
juce::String findUnreadablePaletteText();

/** How one colour of a theme document was read. */
enum class ThemeColourRead
{
    applied, // the entry took the colour
    missing, // no such group or key: the entry is unchanged
    rejected // present but not 6 or 8 hexadecimal digits: the entry is unchanged
};

/** Reads one colour: optional '#', then RRGGBB (opaque) or AARRGGBB, white space around
    ignored. Anything else leaves the entry as it is. */
ThemeColourRead readThemeColour (const juce::var& json, const juce::String& group, const juce::String& key,
                                 juce::Colour& entry);
} // namespace vorlans::ui
