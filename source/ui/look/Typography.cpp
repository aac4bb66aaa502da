#include "ui/look/Typography.h"

#include "BinaryData.h"

#include <cmath>

namespace vorlans::ui
{
namespace
{
juce::Typeface::Ptr loadFace (const char* data, int size)
{
    auto typeface = juce::Typeface::createSystemTypefaceFor (data, (size_t) size);

    // A glyph loaded before the cache holds the face starts JUCE's glyph leak counter
    // first, so it outlives the cache at exit and debug builds see no leaked glyphs.
    if (typeface != nullptr)
        typeface->getStringWidth ("0");

    return typeface;
}

// The caption face also carries the display role; a family is only the system fallback.
const TypeSpec roleSpecs[TypeRole::count] = {
    { 2, "Inter", "Semi Bold", 20.0f, 0.0f, false },   // title
    { 3, "Inter", "Bold", 18.0f, 0.0f, false },        // heading
    { 2, "Inter", "Medium", 13.0f, 0.5f, true },       // section
    { 0, "Inter", "Regular", 14.0f, 0.0f, false },     // body
    { 0, "Inter", "Regular", 11.0f, 0.0f, false },     // small
    { 4, "Noto Mono", "Regular", 11.0f, 0.0f, false }, // value
    { 5, "Inter", "Medium", 10.0f, 1.2f, true },       // label
    { 5, "Inter", "Medium", 10.0f, 0.5f, true },       // micro: tighter, not smaller
    { 5, "Inter", "Medium", 10.0f, 1.2f, true },       // tag
    { 5, "Inter", "Bold", 28.0f, 0.0f, false },        // display
};
} // namespace

juce::Typeface::Ptr typefaceFor (int face)
{
    // One static per face: thread-safe one-time parsing, released at process exit.
    switch (face)
    {
        case 0:
        {
            static const juce::Typeface::Ptr t = loadFace (BinaryData::SohneBuch_otf, BinaryData::SohneBuch_otfSize);
            return t;
        }
        case 1:
        {
            static const juce::Typeface::Ptr t =
                loadFace (BinaryData::SohneBuchKursiv_otf, BinaryData::SohneBuchKursiv_otfSize);
            return t;
        }
        case 2:
        {
            static const juce::Typeface::Ptr t =
                loadFace (BinaryData::SohneHalbfett_otf, BinaryData::SohneHalbfett_otfSize);
            return t;
        }
        case 3:
        {
            static const juce::Typeface::Ptr t = loadFace (BinaryData::SohneFett_otf, BinaryData::SohneFett_otfSize);
            return t;
        }
        case 4:
        {
            static const juce::Typeface::Ptr t =
                loadFace (BinaryData::SohneBreitBuch_otf, BinaryData::SohneBreitBuch_otfSize);
            return t;
        }
        case 5:
        {
            static const juce::Typeface::Ptr t =
                loadFace (BinaryData::SohneBreitFett_otf, BinaryData::SohneBreitFett_otfSize);
            return t;
        }
        default: return {};
    }
}

const TypeSpec& typeSpecFor (int role)
{
    if (role < 0 || role >= TypeRole::count)
        return roleSpecs[TypeRole::body];

    return roleSpecs[role];
}

juce::Font buildFont (const TypeSpec& typeSpec, const juce::Typeface::Ptr& typeface)
{
    if (typeface != nullptr)
        return juce::Font (typeface).withHeight (typeSpec.size);

    const juce::String style (juce::CharPointer_UTF8 (typeSpec.style != nullptr ? typeSpec.style : ""));
    const juce::String family (juce::CharPointer_UTF8 (typeSpec.family != nullptr ? typeSpec.family : ""));

    // "Regular" relies on the plain style; the other weights are asked for by name.
    if (style.isEmpty() || style == "Regular")
        return juce::Font (family, typeSpec.size, juce::Font::plain);

    return juce::Font (family, style, typeSpec.size);
}

juce::Font fontForSpec (const TypeSpec& typeSpec)
{
    auto font = buildFont (typeSpec, typefaceFor (typeSpec.face));

    if (typeSpec.tracking != 0.0f && typeSpec.size > 0.0f)
        font.setExtraKerningFactor (typeSpec.tracking / typeSpec.size);

    return font;
}

juce::Font fontForRole (int role)
{
    return fontForSpec (typeSpecFor (role));
}

juce::String roleText (int role, const juce::String& text)
{
    return typeSpecFor (role).upperCase ? text.toUpperCase() : text;
}

int textWidthForRole (int role, const juce::String& text)
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (fontForRole (role), roleText (role, text), 0.0f, 0.0f);
    return (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
}

int widestTextWidth (const juce::Font& font, const juce::StringArray& texts)
{
    auto widest = 0;

    for (const auto& text : texts)
        widest = juce::jmax (widest, font.getStringWidth (text));

    return widest;
}

juce::Font fontFittingWidth (juce::Font font, const juce::StringArray& texts, int width)
{
    while (widestTextWidth (font, texts) > width && font.getHeight() > minimumTextHeight)
        font.setHeight (juce::jmax (minimumTextHeight, font.getHeight() - 0.5f));

    return font;
}
} // namespace vorlans::ui
