/*
 * Tests the theme document layer: the built-in template text, writing the live palette out as JSON
 * and reading it back, a guarded parser that screens text before JUCE's JSON reader sees it, and a
 * file reader that admits only small UTF-8 files. The table-driven tests feed each row through
 * parseThemeText or readThemeFile. They compare both the success flag and the exact error message,
 * and check that a failure leaves the output empty. File tests run inside a TemporaryHome folder.
 */
#include "ui/look/ThemeDocument.h"

#include "ui/look/ColourThemes.h"

#include "support/PaletteGuard.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using namespace vorlans;
using namespace vorlans::ui;

namespace
{
// The template as users receive it, byte for byte.
const char* const templateText =
    "{\r\n"
    "  \"name\": \"Custom\",\r\n"
    "  \"bg\": { \"ground\": \"#0b0b0a\", \"surface\": \"#131617\", \"surface2\": \"#1c2122\", \"panel\": \"#070808\" },\r\n"
    "  \"border\": { \"hair\": \"#556266\", \"focus\": \"#d7ff37\" },\r\n"
    "  \"text\": { \"primary\": \"#f2f4e8\", \"secondary\": \"#c5cdd3\", \"tertiary\": \"#97a4ad\", \"disabled\": \"#586264\" },\r\n"
    "  \"accent\": { \"primary\": \"#c8f500\", \"primaryText\": \"#edff77\", \"hero\": \"#d7ff37\", \"selection\": \"#1a2700\", "
    "\"modRing\": \"#55b9ff\", \"ember\": \"#ff7a1a\", \"live\": \"#ff3c77\" },\r\n"
    "  \"semantic\": { \"warn\": \"#ffb23e\", \"error\": \"#ff5e6c\" },\r\n"
    "  \"source\": { \"velocity\": \"#f2f4e8\", \"key\": \"#a8b2be\", \"modwheel\": \"#39d4ff\", \"aftertouch\": \"#ff6ac1\", "
    "\"lfo1\": \"#c8f500\", \"dcw1\": \"#7ab8ff\", \"dcw2\": \"#b98cff\" },\r\n"
    "  \"control\": { \"fill\": \"#1c2122\", \"fillActive\": \"#263032\", \"border\": \"#7a898e\", \"borderHover\": \"#c8f500\", "
    "\"text\": \"#f2f4e8\", \"value\": \"#c8f500\" }\r\n"
    "}";

// Writes raw bytes, so rows can hold sequences a juce::String could not carry, such as broken
// UTF-8 or an embedded zero byte.
juce::File writeBytes (const juce::File& folder, const juce::String& name, const void* data, size_t size)
{
    const auto file = folder.getChildFile (name);
    file.replaceWithData (data, size);
    return file;
}

// Writes the string's UTF-8 bytes with no byte-order mark and no terminator.
juce::File writeText (const juce::File& folder, const juce::String& name, const juce::String& text)
{
    return writeBytes (folder, name, text.toRawUTF8(), text.getNumBytesAsUTF8());
}
} // namespace

TEST (ThemeDocument, TheTemplateIsTheDarkThemeInTenLines)
{
    EXPECT_EQ (themeTemplateText(), juce::String (templateText));
    EXPECT_EQ (juce::StringArray::fromTokens (themeTemplateText(), "\n", "").size(), 10);
    EXPECT_FALSE (themeTemplateText().endsWithChar ('\n'));

    juce::var json;
    // The template must pass the same guarded parser that user files go through.
    ASSERT_TRUE (parseThemeText (themeTemplateText(), json).wasOk()) << "standard JSON";
    EXPECT_EQ (json["name"].toString(), "Custom");
}

TEST (ThemeDocument, TheKeptTextReadsBackToTheSamePaletteAlphaIncluded)
{
    // PaletteGuard::current() gives a snapshot of the whole palette, used below as the value the
    // round trip must reproduce.
    PaletteGuard guard;
    applyBuiltInTheme ("vaporDaydream");
    // These two colours are not opaque, and one is almost fully transparent, so the written hex
    // must keep the alpha byte in front for the round trip to match.
    Palette::accent.selection = juce::Colour (0x80ff0000);
    Palette::control.value = juce::Colour (0x00000001);
    const auto expected = PaletteGuard::current();
    const auto text = paletteThemeJson();

    EXPECT_TRUE (text.contains ("\"selection\": \"#80ff0000\"")) << text;
    EXPECT_TRUE (text.contains ("\"value\": \"#00000001\"")) << text;
    EXPECT_TRUE (text.contains ("\"ground\": \"#fce9e0\"")) << text;

    // Switching to the dark theme first means a passing comparison can only come from the applied
    // JSON, not from colours left in place.
    applyBuiltInTheme ("dark");
    juce::var json;
    ASSERT_TRUE (parseThemeText (text, json).wasOk());
    // Starts at -1 so the test sees applyThemeJson write the count; zero means no entry in the
    // text was rejected.
    int rejected = -1;
    ASSERT_TRUE (applyThemeJson (json, nullptr, &rejected));
    EXPECT_EQ (rejected, 0);
    EXPECT_EQ (PaletteGuard::current(), expected);
}

TEST (ThemeDocument, TextIsCheckedBeforeTheParserSeesIt)
{
    struct Row
    {
        juce::String text;
        bool ok;
        const char* reason;
    };

    // 5000 opening brackets then 5000 closing: well-formed, but far beyond the nesting limit,
    // which the rows below put at 16 levels (16 pass, 17 fail).
    const auto nested = juce::String::repeatedString ("[", 5000) + juce::String::repeatedString ("]", 5000);
    // Brackets inside a quoted string are text, not nesting, so a depth check that counted them
    // would wrongly reject this.
    const auto deepButQuoted = "{\"name\":\"" + juce::String::repeatedString ("[", 100) + "\"}";
    // JUCE's parser also takes single quotes: a double quote inside them opens no string.
    const auto singleQuoteBypass = "['\"'," + juce::String::repeatedString ("[", 65530);
    // Brackets inside single quotes, with a stray double quote before the closing quote, must also
    // count as text.
    const auto deepInSingleQuotes = "{\"name\":'" + juce::String::repeatedString ("[", 100) + "\"'}";
    // A backslash-escaped single quote does not end the single-quoted string, so the brackets
    // after it stay inside it.
    const auto escapedQuotes = "['\\'" + juce::String::repeatedString ("[", 100) + "']";
    // 9 framing bytes, then maxThemeFileBytes letters, then 2 more: 11 bytes over the cap, so this
    // is rejected on size.
    const auto large = "{\"name\":\"" + juce::String::repeatedString ("x", (int) maxThemeFileBytes) + "\"}";

    const Row rows[] = {
        { themeTemplateText(), true, "" },
        { "{}", true, "" },
        { "[1]", true, "" },
        { deepButQuoted, true, "" },
        { "", false, "the text is not valid JSON" },
        { "{\"bg\": {", false, "the text is not valid JSON" },
        { "theme", false, "the text is not valid JSON" },
        { nested, false, "the JSON is nested too deeply" },
        { singleQuoteBypass, false, "the JSON is nested too deeply" },
        { deepInSingleQuotes, true, "" },
        { escapedQuotes, true, "" },
        { juce::String::repeatedString ("[", 16) + juce::String::repeatedString ("]", 16), true, "" },
        { juce::String::repeatedString ("[", 17) + juce::String::repeatedString ("]", 17), false,
          "the JSON is nested too deeply" },
        // JUCE's number reader overflows a 64-bit integer from 19 digits, an int in a long exponent.
        { "{\"a\": 123456789012345678}", true, "" },
        { "{\"a\": -123456789012345678.5e-307}", true, "" },
        { "{\"a\": 1234567890123456789}", false, "the JSON holds a number too long to read" },
        { "[9999999999999999999.5]", false, "the JSON holds a number too long to read" },
        { "[1e9999]", true, "" },
        { "[1e99999999999]", false, "the JSON holds a number too long to read" },
        // A minus sign with no digit after it makes the parser read past the end of the text.
        { "[-", false, "the text is not valid JSON" },
        { "[- 5]", true, "" },
        { "[1.5e]", false, "the text is not valid JSON" },
        { "[\"\\u0000\"]", false, "the text is not valid JSON" },
        { "{\"\": 1}", false, "the text is not valid JSON" },
        { "{'a': 1}", false, "the text is not valid JSON" },
        { "{\"a\": tru}", false, "the text is not valid JSON" },
        { "{\"a\": [1, 2,], \"b\": null, \"c\": false,}", true, "" },
        { "{} and anything after", true, "" },
        { large, false, "the text is larger than 64 KB" },
    };

    for (const auto& row : rows)
    {
        // Starts non-void, so the check below proves a failed parse clears the output rather than
        // leaving an older value.
        juce::var json ("left over");
        const auto result = parseThemeText (row.text, json);
        EXPECT_EQ (result.wasOk(), row.ok) << row.text.substring (0, 40);
        EXPECT_EQ (result.getErrorMessage(), juce::String (row.reason)) << row.text.substring (0, 40);

        if (! row.ok)
        {
            EXPECT_TRUE (json.isVoid());
        }
    }
}

// Rows cover a file exactly at maxThemeFileBytes and one byte over, several malformed UTF-8 byte
// sequences, and a zero byte. They also cover a leading byte-order mark, which the reader drops
// from the returned text, a missing file, and a folder passed as a file.
TEST (ThemeDocument, FilesAreReadOnlyWhenSmallAndUtf8)
{
    TemporaryHome home;
    const auto folder = home.folder;

    const char invalidUtf8[] = "{\"name\":\"\xc3\x28\"}";
    const char overlong[] = "{\"name\":\"\xc0\xaf\"}";
    const char surrogate[] = "{\"name\":\"\xed\xa0\x80\"}";
    const char truncated[] = "{\"name\":\"\xe2\x82";
    const char zeroByte[] = "{\"name\":\"a\0b\"}";
    const char bom[] = "\xef\xbb\xbf{\"name\":\"caf\xc3\xa9\"}";

    // The JSON framing is 11 bytes (9 before the letters, 2 after), so maxThemeFileBytes - 11
    // letters make a file exactly at the cap; the assert guards that arithmetic.
    const auto atCap = "{\"name\":\"" + juce::String::repeatedString ("x", (int) maxThemeFileBytes - 11) + "\"}";
    ASSERT_EQ ((juce::int64) atCap.getNumBytesAsUTF8(), maxThemeFileBytes);

    struct Row
    {
        juce::File file;
        const char* reason;
        juce::String text;
    };

    const Row rows[] = {
        { writeText (folder, "ok.json", "{\"name\":\"ok\"}"), "", "{\"name\":\"ok\"}" },
        { writeBytes (folder, "bom.json", bom, sizeof (bom) - 1), "",
          juce::String::fromUTF8 ("{\"name\":\"caf\xc3\xa9\"}") },
        { writeText (folder, "cap.json", atCap), "", atCap },
        { writeText (folder, "over.json", atCap + " "), "the file is larger than 64 KB", {} },
        { writeBytes (folder, "bad.json", invalidUtf8, sizeof (invalidUtf8) - 1), "the file is not UTF-8 text", {} },
        { writeBytes (folder, "overlong.json", overlong, sizeof (overlong) - 1), "the file is not UTF-8 text", {} },
        { writeBytes (folder, "surrogate.json", surrogate, sizeof (surrogate) - 1), "the file is not UTF-8 text", {} },
        { writeBytes (folder, "cut.json", truncated, sizeof (truncated) - 1), "the file is not UTF-8 text", {} },
        { writeBytes (folder, "zero.json", zeroByte, sizeof (zeroByte) - 1), "the file is not UTF-8 text", {} },
        { folder.getChildFile ("absent.json"), "the file does not exist", {} },
        { folder, "the file does not exist", {} },
    };

    for (const auto& row : rows)
    {
        // Starts non-empty, so each failing row, which expects an empty string, proves the reader
        // clears the text.
        juce::String text ("left over");
        const auto result = readThemeFile (row.file, text);
        EXPECT_EQ (result.getErrorMessage(), juce::String (row.reason)) << row.file.getFileName();
        EXPECT_EQ (text, row.text) << row.file.getFileName();
    }
}
