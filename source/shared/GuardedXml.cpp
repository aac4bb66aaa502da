/*
 * Vets XML bytes from outside the program before JUCE's parser sees them, then parses them and
 * reports refusals. findXmlHazard caps the size, strips a UTF-8 byte-order mark, checks the
 * encoding of every byte, and then hands the same bytes to MarkupScanner. MarkupScanner is one
 * forward pass that keeps a stack of open element names and counts elements and attributes against
 * XmlLimits. parseGuardedXml parses only when that check returns an empty reason, readGuardedXml
 * adds a log line, and readGuardedXmlFile feeds it bytes that readOutsideFile read under the same
 * byte cap.
 */
#include "shared/GuardedXml.h"

#include "shared/OutsideFile.h"
#include "shared/Utf8.h"

#include <algorithm>
#include <cstring>
#include <utility>
#include <vector>

namespace vorlans
{
namespace
{
using Byte = unsigned char;

bool isSpace (Byte c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r';
}
bool isAsciiLetter (Byte c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}
bool isDigit (Byte c)
{
    return c >= '0' && c <= '9';
}
// Names are ASCII only: a byte of 0x80 or above neither starts nor continues one, so a non-ASCII
// tag name is refused as a tag without a name.
bool isNameStart (Byte c)
{
    return isAsciiLetter (c) || c == '_' || c == ':';
}
bool isNameChar (Byte c)
{
    return isNameStart (c) || isDigit (c) || c == '-' || c == '.';
}

// Gives -1 for a byte that is not a hex digit, and readReference treats that as a malformed
// reference.
int hexValue (Byte c)
{
    if (isDigit (c))
        return c - '0';
    if (c >= 'a' && c <= 'f')
        return c - 'a' + 10;
    if (c >= 'A' && c <= 'F')
        return c - 'A' + 10;
    return -1;
}

// This is the XML 1.0 Char production: tab, LF and CR, then ranges that leave out the other C0
// controls, the surrogates, and U+FFFE and U+FFFF.
bool isXmlChar (std::uint32_t c)
{
    return c == 0x9 || c == 0xa || c == 0xd || (c >= 0x20 && c <= 0xd7ff) || (c >= 0xe000 && c <= 0xfffd)
           || (c >= 0x10000 && c <= 0x10ffff);
}

bool startsWithUtf8Bom (const Byte* data, std::size_t size)
{
    return size >= 3 && data[0] == 0xef && data[1] == 0xbb && data[2] == 0xbf;
}

/** Strict UTF-8: no overlong forms, surrogates or code points above U+10FFFF; no NUL and no
    control characters other than tab, line feed and carriage return. */
juce::String findEncodingHazard (const Byte* data, std::size_t size)
{
    for (std::size_t i = 0; i < size;)
    {
        const Byte lead = data[i];

        // ASCII is judged directly. For 'A' (0x41) i moves one byte, while 0x00 or 0x1b is refused
        // along with its offset.
        if (lead < 0x80)
        {
            if (! isXmlChar (lead))
                return "control character at byte " + juce::String ((juce::int64) i);

            ++i;
            continue;
        }

        // i advances by the decoded length. Any result other than ok or truncated, and any code
        // outside the XML ranges, counts as invalid.
        const auto c = readUtf8Char (data + i, size - i);

        if (c.read == Utf8Char::Read::truncated)
            return "truncated UTF-8 at byte " + juce::String ((juce::int64) i);

        if (c.read != Utf8Char::Read::ok || ! isXmlChar (c.code))
            return "invalid UTF-8 at byte " + juce::String ((juce::int64) i);

        i += c.length;
    }

    return {};
}

/** The markup pass. Every step moves forward, so it ends after at most one look at each byte
    plus the short terminator searches, which also only move forward. */
class MarkupScanner
{
public:
    MarkupScanner (const Byte* begin, std::size_t size, const XmlLimits& limitsToUse)
        : start (begin),
          p (begin),
          end (begin + size),
          limits (limitsToUse)
    {
        // Because push_back only happens while size is below maxDepth, this reserve means open
        // never reallocates. std::max keeps a negative limit from becoming a huge size.
        open.reserve ((std::size_t) std::max (0, limits.maxDepth));
    }

    juce::String scan()
    {
        skipSpace();

        // A declaration is recognised only as '<?xml' followed by space or '?'. So
        // '<?xml-stylesheet' falls through to skipMisc, which refuses it as a processing
        // instruction.
        if (startsWith ("<?xml") && end - p > 5 && (isSpace (p[5]) || p[5] == '?'))
            if (auto problem = skipDeclaration(); problem.isNotEmpty())
                return problem;

        if (auto problem = skipMisc(); problem.isNotEmpty())
            return problem;

        // A document that was only a byte-order mark, or only white space and comments, ends here.
        if (p == end)
            return "no root element";

        if (*p != '<')
            return at ("text before the root element");

        if (auto problem = readStartTag(); problem.isNotEmpty())
            return problem;

        // A self-closed root ('<a/>') pushes nothing, so this loop is skipped. Otherwise
        // readContent runs until the close tag that matches the root pops the last entry.
        while (! open.empty())
            if (auto problem = readContent(); problem.isNotEmpty())
                return problem;

        if (auto problem = skipMisc(); problem.isNotEmpty())
            return problem;

        return p == end ? juce::String() : at ("content after the root element");
    }

private:
    juce::String at (const juce::String& what) const
    {
        // Offsets count from start, which lies after any byte-order mark that was stripped.
        return what + " at byte " + juce::String ((juce::int64) (p - start));
    }

    bool startsWith (const char* text) const
    {
        const auto length = std::strlen (text);
        // The length is checked first, so memcmp never reads past end.
        return (std::size_t) (end - p) >= length && std::memcmp (p, text, length) == 0;
    }

    bool skipSpace()
    {
        const auto* before = p;

        while (p < end && isSpace (*p))
            ++p;

        return p != before;
    }

    /** Moves past the next occurrence of the terminator; false when there is none. */
    bool skipPast (const char* terminator)
    {
        const auto length = std::strlen (terminator);
        // The search runs forward from p only. With no terminator, p stays put and the caller
        // names the unterminated construct.
        const auto* found = std::search (p, end, terminator, terminator + length);

        if (found == end)
            return false;

        p = found + length;
        return true;
    }

    juce::String skipDeclaration()
    {
        // Entered with p on '<?xml'. A '<' or '>' before '?>' is refused, so a declaration cannot
        // swallow the root tag.
        p += 5;

        for (; p < end; ++p)
        {
            if (*p == '<' || *p == '>')
                return at ("malformed XML declaration");

            if (*p == '?' && p + 1 < end && p[1] == '>')
            {
                p += 2;
                return {};
            }
        }

        return "unterminated XML declaration";
    }

    /** White space, comments, and the markup that is refused outside the root element. */
    juce::String skipMisc()
    {
        for (;;)
        {
            skipSpace();

            if (startsWith ("<!--"))
            {
                if (auto problem = skipComment(); problem.isNotEmpty())
                    return problem;

                continue;
            }

            if (startsWith ("<?"))
                return at ("processing instruction");

            // This is tested after '<!--', so comments are not caught here. It refuses '<!DOCTYPE'
            // and, with it, any entity declarations.
            if (startsWith ("<!"))
                return at ("DTD or markup declaration");

            // Anything else, such as the root's '<' or the end of input, is left for the caller to
            // judge.
            return {};
        }
    }

    juce::String skipComment()
    {
        p += 4;
        // The first '-->' after the opening ends the comment.
        return skipPast ("-->") ? juce::String() : "unterminated comment";
    }

    /** A name: its start and length, or an empty range when none begins here. */
    std::pair<std::size_t, std::size_t> readName()
    {
        // Offsets are kept rather than pointers so that open can store names. A length of zero
        // means no name began here, and p has not moved.
        const auto* nameStart = p;

        if (p < end && isNameStart (*p))
            while (p < end && isNameChar (*p))
                ++p;

        return { (std::size_t) (nameStart - start), (std::size_t) (p - nameStart) };
    }

    juce::String readReference()
    {
        // Entered on '&'. The predefined entities are matched together with their ';'.
        ++p;

        for (const char* entity : { "amp;", "lt;", "gt;", "quot;", "apos;" })
        {
            if (startsWith (entity))
            {
                p += std::strlen (entity);
                return {};
            }
        }

        if (p == end || *p != '#')
            return at ("entity reference other than the predefined ones");

        ++p;
        const bool hex = p < end && (*p == 'x' || *p == 'X');
        p += hex ? 1 : 0;

        std::uint32_t code = 0;
        int digits = 0;

        for (; p < end && *p != ';'; ++p)
        {
            const int digit = hex ? hexValue (*p) : (isDigit (*p) ? *p - '0' : -1);

            // The cap of 6 hex or 7 decimal digits fits U+10FFFF (1114111) and keeps code below
            // 2^32: at most 0xFFFFFF or 9999999. Leading zeros count, so '&#00000065;' is refused.
            if (digit < 0 || ++digits > (hex ? 6 : 7))
                return at ("malformed character reference");

            code = code * (hex ? 16u : 10u) + (std::uint32_t) digit;
        }

        // This refuses input that ends before ';', '&#;' with no digits, and codes outside the XML
        // ranges, such as '&#x0;' or '&#xD800;'.
        if (p == end || digits == 0 || ! isXmlChar (code))
            return at ("malformed character reference");

        ++p;
        return {};
    }

    /** Moves over character data up to the stop byte or the end, checking its references. A
        '<' ends text; inside an attribute value, where the stop is the quote, it is refused. */
    juce::String skipCharacterData (Byte stop)
    {
        while (p < end && *p != stop)
        {
            // This can fire only when stop is a quote, because with stop '<' the loop ends first.
            if (*p == '<')
                return at ("'<' inside an attribute value");

            if (*p == '&')
            {
                if (auto problem = readReference(); problem.isNotEmpty())
                    return problem;
            }
            else
            {
                ++p;
            }
        }

        return {};
    }

    juce::String readAttributeValue()
    {
        // The opening quote is also the closing one, so a double-quoted value may contain ' and
        // the reverse.
        const Byte quote = *p++;

        if (auto problem = skipCharacterData (quote); problem.isNotEmpty())
            return problem;

        if (p == end)
            return "unterminated attribute value";

        ++p;
        return {};
    }

    juce::String readStartTag()
    {
        // Entered on '<'. The element is counted before its attributes, so self-closed tags count
        // toward maxElements too.
        ++p;
        const auto name = readName();

        if (name.second == 0)
            return at ("tag without a name");

        if (++elements > limits.maxElements)
            return "more than " + juce::String (limits.maxElements) + " elements";

        for (int attributes = 0;;)
        {
            // White space is required before each attribute, so '<a b="1"c="2">' is refused as a
            // malformed tag.
            const bool spaced = skipSpace();

            if (startsWith ("/>"))
            {
                p += 2;
                return {};
            }

            if (p < end && *p == '>')
            {
                ++p;

                // Only elements that stay open are checked. With maxDepth 32 the 33rd nested open
                // tag is refused, while a self-closed tag at that depth passes.
                if ((int) open.size() >= limits.maxDepth)
                    return "elements nested deeper than " + juce::String (limits.maxDepth);

                open.push_back (name);
                return {};
            }

            if (p == end)
                return "unterminated tag";

            // The attribute name is only moved over: its position is not kept, unlike tag names.
            if (! spaced || readName().second == 0)
                return at ("malformed tag");

            if (++attributes > limits.maxAttributesPerElement)
                return "more than " + juce::String (limits.maxAttributesPerElement) + " attributes on one element";

            // totalAttributes spans the whole document, while attributes resets for each tag.
            if (++totalAttributes > limits.maxAttributes)
                return "more than " + juce::String (limits.maxAttributes) + " attributes";

            skipSpace();

            if (p == end || *p != '=')
                return at ("attribute without a value");

            ++p;
            skipSpace();

            if (p == end || (*p != '"' && *p != '\''))
                return at ("unquoted attribute value");

            if (auto problem = readAttributeValue(); problem.isNotEmpty())
                return problem;
        }
    }

    juce::String readEndTag()
    {
        // readContent runs only while open is non-empty, so back() has an element. The comparison
        // is bytewise, so '<a></b>' is refused.
        p += 2;
        const auto name = readName();
        const auto expected = open.back();

        if (name.second != expected.second
            || std::memcmp (start + name.first, start + expected.first, name.second) != 0)
            return at ("close tag that does not match its element");

        skipSpace();

        if (p == end || *p != '>')
            return at ("malformed close tag");

        ++p;
        open.pop_back();
        return {};
    }

    /** Reads up to and including the next piece of markup inside the open element. */
    juce::String readContent()
    {
        // Text before the next '<' has its references checked first. The longer prefixes are then
        // tried before the bare '<!'.
        if (auto problem = skipCharacterData ('<'); problem.isNotEmpty())
            return problem;

        if (p == end)
            return "unclosed element";

        if (startsWith ("</"))
            return readEndTag();

        if (startsWith ("<!--"))
            return skipComment();

        if (startsWith ("<![CDATA["))
        {
            p += 9;
            // A CDATA body is skipped unread up to the first ']]>'.
            return skipPast ("]]>") ? juce::String() : "unterminated CDATA section";
        }

        if (startsWith ("<?"))
            return at ("processing instruction");

        if (startsWith ("<!"))
            return at ("DTD or markup declaration");

        // Any other '<' begins a child start tag, which is pushed onto open unless it is
        // self-closed.
        return readStartTag();
    }

    const Byte* const start;
    // The only cursor, and every helper moves it forward.
    const Byte* p;
    const Byte* const end;
    const XmlLimits& limits;
    // Holds the offset and length of each unclosed tag name, innermost last.
    std::vector<std::pair<std::size_t, std::size_t>> open;
    int elements = 0;
    int totalAttributes = 0;
};
} // namespace

juce::String findXmlHazard (const char* data, std::size_t size, const XmlLimits& limits)
{
    if (data == nullptr || size == 0)
        return "empty document";

    // The cap applies to the size including any byte-order mark.
    if (size > limits.maxBytes)
        return "larger than " + juce::String ((juce::int64) limits.maxBytes) + " bytes";

    auto bytes = reinterpret_cast<const Byte*> (data);

    // The mark is stripped from local copies only, so parseGuardedXml must strip it again.
    if (startsWithUtf8Bom (bytes, size))
    {
        bytes += 3;
        size -= 3;
    }

    // The encoding check covers every byte before any markup is examined, so an encoding fault
    // late in the file is reported even when the markup fails earlier.
    if (auto problem = findEncodingHazard (bytes, size); problem.isNotEmpty())
        return problem;

    return MarkupScanner (bytes, size, limits).scan();
}

std::unique_ptr<juce::XmlElement> parseGuardedXml (const char* data, std::size_t size, juce::String& problem,
                                                   const XmlLimits& limits)
{
    problem = findXmlHazard (data, size, limits);

    if (problem.isNotEmpty())
        return nullptr;

    // JUCE's parser takes a byte-order mark for text.
    if (startsWithUtf8Bom (reinterpret_cast<const Byte*> (data), size))
    {
        // Only this function's copies of data and size move; the caller's buffer is untouched.
        data += 3;
        size -= 3;
    }

    // The size passed the maxBytes check, so under the default limit of 256 KiB the int cast
    // holds.
    auto document = juce::XmlDocument::parse (juce::String::fromUTF8 (data, (int) size));

    if (document == nullptr)
        problem = "it does not parse";

    return document;
}

std::unique_ptr<juce::XmlElement> readGuardedXml (const char* data, std::size_t size, const juce::String& origin,
                                                  const XmlLimits& limits)
{
    juce::String problem;
    auto document = parseGuardedXml (data, size, problem, limits);

    if (document == nullptr)
        juce::Logger::writeToLog (origin + ": document refused: " + problem);

    return document;
}

std::unique_ptr<juce::XmlElement> readGuardedXmlFile (const juce::File& file, const XmlLimits& limits)
{
    // A missing file is the one refusal that logs nothing.
    if (! file.existsAsFile())
        return nullptr;

    const auto origin = file.getFullPathName();
    juce::MemoryBlock bytes;

    // readOutsideFile already refuses anything beyond maxBytes, so a large file stops here rather
    // than at findXmlHazard's size check.
    if (const auto read = readOutsideFile (file, limits.maxBytes, bytes); read.failed())
    {
        juce::Logger::writeToLog (origin + ": document refused: " + read.getErrorMessage());
        return nullptr;
    }

    // The full path becomes the origin, which prefixes any log line.
    return readGuardedXml (static_cast<const char*> (bytes.getData()), bytes.getSize(), origin, limits);
}
} // namespace vorlans
