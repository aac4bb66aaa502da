#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vorlans::ui
{
/** One text role: which embedded face, at what size and letter spacing, and whether its
    texts are shown in upper case. The family and style are what the system is asked
    for when the embedded face cannot be loaded. */
struct TypeSpec
{
    int face;
    const char* family;
    const char* style;
    float size;
    float tracking; // letter spacing in pixels; 0 for none
    bool upperCase;
};

/** The text roles every painting widget picks its fonts by. */
struct TypeRole
{
    enum : int
    {
        title = 0,
        heading = 1,
        section = 2,
        body = 3,
        small = 4,
        value = 5,
        label = 6,
        micro = 7,
        tag = 8,
        display = 9
    };

    static constexpr int count = 10;
};

/** The smallest font height in design pixels that any text is drawn at: 7.5 screen pixels
    at the smallest display scale, where smaller text no longer reads. */
constexpr float minimumTextHeight = 10.0f;

/** The embedded face 0..5, parsed once per process and shared by every editor;
    null for any other index or when the face could not be loaded. */
juce::Typeface::Ptr typefaceFor (int face);

/** The TypeSpec of a role; any number outside the table gives the body role's. */
const TypeSpec& typeSpecFor (int role);

/** A font of the role's size from the typeface, or asked of the system by the role's
    family and style when there is no typeface. Letter spacing is not applied. */
juce::Font buildFont (const TypeSpec& typeSpec, const juce::Typeface::Ptr& typeface);

/** The role's font on its embedded face, with its letter spacing. */
juce::Font fontForSpec (const TypeSpec& typeSpec);

juce::Font fontForRole (int role);

/** The text as the role shows it: upper-cased for the upper-case roles. */
juce::String roleText (int role, const juce::String& text);

/** Width in whole pixels of the role's text on one line in the role's font. */
int textWidthForRole (int role, const juce::String& text);

/** Width in whole pixels of the widest of the texts on one line in the font. */
int widestTextWidth (const juce::Font& font, const juce::StringArray& texts);

/** The font made smaller in half-pixel steps until each of the texts fits the width on one
    line, or until it reaches minimumTextHeight. */
juce::Font fontFittingWidth (juce::Font font, const juce::StringArray& texts, int width);
} // namespace vorlans::ui
