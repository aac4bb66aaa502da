#include "ui/look/ThemeDocument.h"

#include "shared/OutsideFile.h"
#include "shared/Palette.h"
#include "ui/look/ColourThemes.h"

#include <vector>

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

        if ((lead & 0xe0) == 0xc0)
        {
            extra = 1;
            value = lead & 0x1fu;
            minimum = 0x80;
        }
        else if ((lead & 0xf0) == 0xe0)
        {
            extra = 2;
            value = lead & 0x0fu;
            minimum = 0x800;
        }
        else if ((lead & 0xf8) == 0xf0)
        {
            extra = 3;
            value = lead & 0x07u;
            minimum = 0x10000;
        }
        else
            return false;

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

/** Walks theme text as JUCE 7.0.5's JSON parser reads it, without recursing, and says what
    the parser must not be given: nesting deeper than the limit (the parser recurses once per
    level), a number whose integer part overflows its 64-bit accumulator or whose exponent
    overflows an int, a minus sign not followed by a digit (the parser then reads past the end
    of the text). Strings follow the parser's own rules: quoted with '"', or with '\'' where a
    value stands, and a backslash escapes the next character. Anything else the parser would
    refuse is refused here too, so the parser only ever reads text that was walked. The walk
    stops where the parser stops, after the outer object or array. */
class JsonScanner
{
public:
    JsonScanner (juce::String::CharPointerType text, int maxDepthToUse)
        : p (text),
          maxDepth (maxDepthToUse)
    {}

    /** Empty when the parser may read the text. */
    juce::String scan()
    {
        skipSpace();

        // Nothing but white space parses to nothing.
        if (*p == 0)
            return {};

        const auto c = *p;

        if (c != '{' && c != '[')
            return notJson();

        ++p;

        if (auto problem = open (c); problem.isNotEmpty())
            return problem;

        while (! containers.empty())
            if (auto problem = step(); problem.isNotEmpty())
                return problem;

        return {};
    }

private:
    static constexpr int maxIntegerDigits = 18;
    static constexpr int maxExponentDigits = 4;

    static bool isSpace (juce::juce_wchar c)
    {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
    }
    static bool isDigit (juce::juce_wchar c) { return c >= '0' && c <= '9'; }
    static juce::String notJson() { return "the text is not valid JSON"; }

    void skipSpace()
    {
        while (isSpace (*p))
            ++p;
    }

    juce::String open (juce::juce_wchar bracket)
    {
        if ((int) containers.size() >= maxDepth)
            return "the JSON is nested too deeply";

        containers.push_back (bracket);
        afterElement = false;
        return {};
    }

    void close()
    {
        containers.pop_back();
        afterElement = true;
    }

    /** One member or element of the innermost container, or its end. */
    juce::String step()
    {
        skipSpace();
        const bool inObject = containers.back() == '{';
        const auto c = *p;

        if (afterElement)
        {
            if (c != ',' && c != (inObject ? '}' : ']'))
                return notJson();

            ++p;

            if (c == ',')
                afterElement = false;
            else
                close();

            return {};
        }

        if (c == (inObject ? '}' : ']'))
        {
            ++p;
            close();
            return {};
        }

        if (! inObject)
            return value();

        if (c != '"')
            return notJson();

        ++p;
        int length = 0;

        if (auto problem = string ('"', length); problem.isNotEmpty())
            return problem;

        // The parser takes a member's name as an identifier, which must not be empty.
        if (length == 0)
            return notJson();

        skipSpace();

        if (*p != ':')
            return notJson();

        ++p;
        return value();
    }

    juce::String value()
    {
        skipSpace();
        const auto c = *p;

        if (isDigit (c))
            return number();

        if (c == 0)
            return notJson();

        ++p;

        switch (c)
        {
            case '{':
            case '[': return open (c);

            case '"':
            case '\'':
            {
                int length = 0;
                auto problem = string (c, length);
                afterElement = true;
                return problem;
            }

            case '-': skipSpace(); return isDigit (*p) ? number() : notJson();

            case 't': return literal ("rue");
            case 'f': return literal ("alse");
            case 'n': return literal ("ull");

            default: return notJson();
        }
    }

    juce::String literal (const char* rest)
    {
        for (; *rest != 0; ++rest, ++p)
            if (*p != (juce::juce_wchar) *rest)
                return notJson();

        afterElement = true;
        return {};
    }

    juce::String string (juce::juce_wchar quote, int& length)
    {
        for (;;)
        {
            auto c = *p;

            if (c == 0)
                return notJson();

            ++p;

            if (c == quote)
                return {};

            if (c == '\\')
            {
                c = *p;

                if (c == 0)
                    return notJson();

                ++p;

                if (c == 'u')
                {
                    juce::uint32 code = 0;

                    for (int i = 0; i < 4; ++i, ++p)
                    {
                        const auto digit = juce::CharacterFunctions::getHexDigitValue (*p);

                        if (digit < 0)
                            return notJson();

                        code = (code << 4) | (juce::uint32) digit;
                    }

                    // The parser takes a character 0 for the end of the text.
                    if (code == 0)
                        return notJson();
                }
            }

            ++length;
        }
    }

    /** From the first digit. */
    juce::String number()
    {
        afterElement = true;

        for (int digits = 0; isDigit (*p); ++p)
            if (++digits > maxIntegerDigits)
                return "the JSON holds a number too long to read";

        const auto c = *p;

        if (c != '.' && c != 'e' && c != 'E')
            return isSpace (c) || c == ',' || c == '}' || c == ']' || c == 0 ? juce::String() : notJson();

        if (c == '.')
            for (++p; isDigit (*p); ++p)
            {}

        if (*p == 'e' || *p == 'E')
        {
            ++p;

            if (*p == '+' || *p == '-')
                ++p;

            int digits = 0;

            for (; isDigit (*p); ++p)
                if (++digits > maxExponentDigits)
                    return "the JSON holds a number too long to read";

            if (digits == 0)
                return notJson();
        }

        return {};
    }

    juce::String::CharPointerType p;
    const int maxDepth;
    std::vector<juce::juce_wchar> containers;
    bool afterElement = false;
};

juce::String colourText (juce::Colour colour)
{
    const auto argb = colour.getARGB();
    return "#"
           + (colour.isOpaque() ? juce::String::toHexString ((int) (argb & 0xffffffu)).paddedLeft ('0', 6)
                                : juce::String::toHexString ((int) argb).paddedLeft ('0', 8));
}
} // namespace

juce::Result parseThemeText (const juce::String& text, juce::var& json)
{
    json = juce::var();

    if ((juce::int64) text.getNumBytesAsUTF8() > maxThemeFileBytes)
        return juce::Result::fail ("the text is larger than 64 KB");

    if (auto problem = JsonScanner (text.getCharPointer(), maxThemeJsonDepth).scan(); problem.isNotEmpty())
        return juce::Result::fail (problem);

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

    juce::MemoryBlock bytes;

    if (const auto read = readOutsideFile (file, (std::size_t) maxThemeFileBytes, bytes); read.failed())
    {
        // In the settings panel's words: the cap as a round figure, and the file named so.
        const auto reason = read.getErrorMessage();
        return juce::Result::fail (reason.startsWith ("larger") ? juce::String ("the file is larger than 64 KB")
                                                                : reason.replaceFirstOccurrenceOf ("it ", "the file "));
    }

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
