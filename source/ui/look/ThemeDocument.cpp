#include "ui/look/ThemeDocument.h"

#include "shared/Palette.h"
#include "ui/look/ColourThemes.h"

namespace vorlans::ui
{
namespace
{
/** Strict UTF-8: no overlong forms, surrogates or values above U+10FFFF, and no zero byte,
    which would cut the text short unseen. */
bool isCleanUtf8 (const juce::uint8* data, size_t size)
{
    size_t i = 0;

    while (i < size)
    {
        const auto lead = data[i];

        if (lead == 0)
            return false;

        if (lead < 0x80)
        {
            ++i;
            continue;
        }

        int extra = 0;
        juce::uint32 value = 0, minimum = 0;

        if ((lead & 0xe0) == 0xc0)      { extra = 1; value = lead & 0x1fu; minimum = 0x80; }
        else if ((lead & 0xf0) == 0xe0) { extra = 2; value = lead & 0x0fu; minimum = 0x800; }
        else if ((lead & 0xf8) == 0xf0) { extra = 3; value = lead & 0x07u; minimum = 0x10000; }
        else return false;

        if (i + (size_t) extra >= size)
            return false;

        for (int k = 1; k <= extra; ++k)
        {
            const auto next = data[i + (size_t) k];

            if ((next & 0xc0) != 0x80)
                return false;

            value = (value << 6) | (next & 0x3fu);
        }

        if (value < minimum || value > 0x10ffff || (value >= 0xd800 && value <= 0xdfff))
            return false;

        i += (size_t) extra + 1;
    }

    return true;
}

/** The deepest nesting of objects and arrays outside strings. */
int nestingDepth (const juce::String& text)
{
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;

    for (auto p = text.getCharPointer(); ! p.isEmpty();)
    {
        const auto c = p.getAndAdvance();

        if (inString)
        {
            if (escaped)
                escaped = false;
            else if (c == '\\')
                escaped = true;
            else if (c == '"')
                inString = false;
        }
        else if (c == '"')
        {
            inString = true;
        }
        else if (c == '{' || c == '[')
        {
            deepest = juce::jmax (deepest, ++depth);
        }
        else if (c == '}' || c == ']')
        {
            --depth;
        }
    }

    return deepest;
}

juce::String colourText (juce::Colour colour)
{
    const auto argb = colour.getARGB();
    return "#" + (colour.isOpaque() ? juce::String::toHexString ((int) (argb & 0xffffffu)).paddedLeft ('0', 6)
                                    : juce::String::toHexString ((int) argb).paddedLeft ('0', 8));
}
} // namespace

juce::Result parseThemeText (const juce::String& text, juce::var& json)
{
    json = juce::var();

    if ((juce::int64) text.getNumBytesAsUTF8() > maxThemeFileBytes)
        return juce::Result::fail ("the text is larger than 64 KB");

    if (nestingDepth (text) > maxThemeJsonDepth)
        return juce::Result::fail ("the JSON is nested too deeply");

    juce::var parsed;

    // Text with neither an object nor an array in it parses to nothing.
    if (juce::JSON::parse (text, parsed).failed() || parsed.isVoid())
        return juce::Result::fail ("the text is not valid JSON");

    json = parsed;
    return juce::Result::ok();
}

juce::Result readThemeFile (const juce::File& file, juce::String& text)
{
    text.clear();

    if (! file.existsAsFile())
        return juce::Result::fail ("the file does not exist");

    if (file.getSize() > maxThemeFileBytes)
        return juce::Result::fail ("the file is larger than 64 KB");

    juce::MemoryBlock bytes;
    juce::FileInputStream stream (file);

    if (! stream.openedOk())
        return juce::Result::fail ("the file could not be read");

    // At most one byte past the cap, in case the file grew since its size was taken.
    stream.readIntoMemoryBlock (bytes, (ssize_t) maxThemeFileBytes + 1);

    if ((juce::int64) bytes.getSize() > maxThemeFileBytes)
        return juce::Result::fail ("the file is larger than 64 KB");

    auto* data = static_cast<const juce::uint8*> (bytes.getData());
    auto size = bytes.getSize();

    if (size >= 3 && data[0] == 0xef && data[1] == 0xbb && data[2] == 0xbf)
    {
        data += 3;
        size -= 3;
    }

    if (! isCleanUtf8 (data, size))
        return juce::Result::fail ("the file is not UTF-8 text");

    text = juce::String::fromUTF8 (reinterpret_cast<const char*> (data), (int) size);
    return juce::Result::ok();
}

juce::String themeJsonText (const std::array<juce::Colour, 32>& colours)
{
    juce::StringArray lines { "{", "  \"name\": \"Custom\"," };
    juce::String line, group;

    for (size_t i = 0; i < Palette::themable.size(); ++i)
    {
        const auto& entry = Palette::themable[i];

        if (group != entry.group)
        {
            if (line.isNotEmpty())
                lines.add (line + " },");

            group = entry.group;
            line = "  \"" + group + "\": { ";
        }
        else
        {
            line << ", ";
        }

        line << "\"" << entry.key << "\": \"" << colourText (colours[i]) << "\"";
    }

    lines.add (line + " }");
    lines.add ("}");
    return lines.joinIntoString ("\r\n");
}

juce::String paletteThemeJson()
{
    std::array<juce::Colour, 32> colours;

    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = *Palette::themable[i].colour;

    return themeJsonText (colours);
}

juce::String themeTemplateText()
{
    std::array<juce::Colour, 32> colours;
    const auto& dark = builtInThemes().front();

    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = dark.colourAt (i);

    return themeJsonText (colours);
}
} // namespace vorlans::ui
