#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace vorlans::ui
{
/** Theme files come from outside: anything larger is refused before it is read. A theme
    needs about 1.3 KB. */
static constexpr juce::int64 maxThemeFileBytes = 64 * 1024;

/** Deepest nesting of objects and arrays accepted before the JSON parser sees the text;
    a theme needs two levels, and the parser recurses once per level. The check reads
    strings as the parser does, single quotes included. */
static constexpr int maxThemeJsonDepth = 16;

/** Parses theme text into json after checking its size, its nesting and its numbers (JUCE's
    parser overflows on 19 or more digits, or on a long exponent). A failure leaves json
    empty and says why in a few lower-case words ("the text is not valid JSON"). Whether the
    result is an object is the caller's matter. */
juce::Result parseThemeText (const juce::String& text, juce::var& json);

/** Reads a theme file whole as text after checking that it is a regular file (not a FIFO or
    a device), no larger than the cap as read, and UTF-8 without zero bytes (a byte-order mark
    is dropped). */
juce::Result readThemeFile (const juce::File& file, juce::String& text);

/** A theme document of exactly these 32 colours in palette order, as the template file
    lays it out: ten lines joined by "\r\n", colours as '#' and six lower-case digits, or
    eight with alpha first when a colour is not opaque. */
juce::String themeJsonText (const std::array<juce::Colour, 32>& colours);

/** The palette's 32 themable colours as a theme document: what a custom theme is kept as. */
juce::String paletteThemeJson();

/** The template offered to users: the Dark theme's colours under the name "Custom". */
juce::String themeTemplateText();
} // namespace vorlans::ui
