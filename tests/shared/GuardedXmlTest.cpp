/*
 * Tests findXmlHazard, which returns an empty string for an acceptable document and a reason
 * otherwise. It also tests readGuardedXml and readGuardedXmlFile, which return null and log one
 * "document refused" line for refused input. Refused rows are checked for their reason text and
 * that single log line. Accepted rows must parse the same as juce::XmlDocument::parse. Further
 * tests check every embedded _xml resource, tighten one XmlLimits field at a time, and read files
 * from disk. A missing file must return null without logging.
 */
#include "shared/GuardedXml.h"
#include "support/LogCapture.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <string>

using vorlans::findXmlHazard;
using vorlans::readGuardedXml;
using vorlans::XmlLimits;

namespace
{
juce::String hazardOf (const std::string& bytes, const XmlLimits& limits = {})
{
    // Uses default limits unless a test passes tightened ones.
    return findXmlHazard (bytes.data(), bytes.size(), limits);
}

std::string repeated (const std::string& piece, int times)
{
    std::string result;

    for (int i = 0; i < times; ++i)
        result += piece;

    return result;
}

std::string nested (int depth)
{
    // Opens depth elements and closes them all, so nested(2) is "<a><a></a></a>".
    return repeated ("<a>", depth) + repeated ("</a>", depth);
}

/** One element carrying the given number of distinct attributes. */
std::string withAttributes (int count)
{
    // The attribute names a0, a1 and so on are distinct. For example, withAttributes(2) gives
    // <PARAMS a0="1" a1="1"/>.
    std::string result = "<PARAMS";

    for (int i = 0; i < count; ++i)
        result += " a" + std::to_string (i) + "=\"1\"";

    return result + "/>";
}
} // namespace

TEST (GuardedXml, RefusesWhatJuceParsesUnsafelyAndSaysWhy)
{
    struct Row
    {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // The default limits read from the expected reasons are: depth 32, 64 attributes per element,
    // 16384 attributes in all, 4096 elements, and 262144 bytes. The NUL row passes an explicit
    // length of 17 so the embedded zero stays in the string. The 4096-element row has 4096
    // children plus the root, one more than the limit. For 100,000 attributes the byte limit, not
    // the attribute count, is the reason reported. The last row tiles 280 elements of 60
    // attributes each, about 132,700 bytes: that is 16,800 attributes, under every other limit.
    const Row rows[] = {
        { "processing instruction inside an element (JUCE loops)", "<PARAMS><?x?>z</PARAMS>",
          "processing instruction" },
        { "processing instruction before the root", "<?x y?><PARAMS/>", "processing instruction" },
        { "processing instruction after the root", "<PARAMS/><?x?>", "processing instruction" },
        { "second XML declaration", "<?xml version=\"1.0\"?><?xml version=\"1.0\"?><PARAMS/>",
          "processing instruction" },
        { "self-referencing entity (JUCE recurses)",
          "<!DOCTYPE PARAMS [<!ENTITY a \"&a;\">]><PARAMS><PARAM id=\"drive\" value=\"&a;\"/></PARAMS>", "DTD" },
        { "doctype without entities", "<!DOCTYPE PARAMS><PARAMS/>", "DTD" },
        { "entity declaration inside an element", "<PARAMS><!ENTITY a \"b\"></PARAMS>", "DTD" },
        { "undeclared entity", "<PARAMS a=\"&a;\"/>", "entity reference" },
        { "entity in capitals", "<PARAMS a=\"&AMP;\"/>", "entity reference" },
        { "bare ampersand", "<PARAMS>a & b</PARAMS>", "entity reference" },
        { "character reference to NUL", "<PARAMS a=\"&#0;\"/>", "character reference" },
        { "character reference to a control", "<PARAMS>&#x1;</PARAMS>", "character reference" },
        { "character reference to a surrogate", "<PARAMS>&#xD800;</PARAMS>", "character reference" },
        { "character reference beyond Unicode", "<PARAMS>&#x110000;</PARAMS>", "character reference" },
        { "character reference with too many digits", "<PARAMS>&#00000065;</PARAMS>", "character reference" },
        { "character reference without digits", "<PARAMS>&#;</PARAMS>", "character reference" },
        { "unterminated character reference", "<PARAMS>&#65", "character reference" },
        { "2000 nested elements (JUCE overflows a host thread's stack)", nested (2000), "nested deeper than 32" },
        { "30000 nested elements", nested (30000), "nested deeper than 32" },
        { "invalid UTF-8 in a closing tag (JUCE over-reads)", "<PARAMS><PARAM id=\"drive\"></PARAM\xff></PARAMS>",
          "invalid UTF-8" },
        { "lone continuation byte", "<PARAMS a=\"\x80\"/>", "invalid UTF-8" },
        { "overlong slash", "<PARAMS a=\"\xc0\xaf\"/>", "invalid UTF-8" },
        { "overlong three-byte form", "<PARAMS a=\"\xe0\x80\xaf\"/>", "invalid UTF-8" },
        { "UTF-8 surrogate", "<PARAMS a=\"\xed\xa0\x80\"/>", "invalid UTF-8" },
        { "code point above U+10FFFF", "<PARAMS a=\"\xf4\x90\x80\x80\"/>", "invalid UTF-8" },
        { "truncated sequence at the end", "<PARAMS/>\xe2\x82", "truncated UTF-8" },
        { "NUL byte", std::string ("<PARAMS a=\"x\0y\"/>", 17), "control character" },
        { "control character", "<PARAMS>\x01</PARAMS>", "control character" },
        { "empty", "", "empty document" },
        { "only white space", "  \n ", "no root element" },
        { "only a declaration", "<?xml version=\"1.0\"?>", "no root element" },
        { "text before the root", "x<PARAMS/>", "text before the root" },
        { "two roots", "<PARAMS/><PARAMS/>", "content after the root" },
        { "unclosed root", "<PARAMS><PARAM/>", "unclosed element" },
        { "mismatched close tag", "<PARAMS><PARAM></PARAMS></PARAM>", "does not match" },
        { "close tag with a longer name", "<a></ab>", "does not match" },
        { "gap after the opening bracket", "< PARAMS/>", "tag without a name" },
        { "name starting with a digit", "<1a/>", "tag without a name" },
        { "non-ASCII name", "<PAR\xc3\xa4MS/>", "malformed tag" },
        { "attribute without a value", "<PARAMS a/>", "attribute without a value" },
        { "unquoted attribute value", "<PARAMS a=1/>", "unquoted attribute value" },
        { "attributes without a space between", "<PARAMS a=\"1\"b=\"2\"/>", "malformed tag" },
        { "'<' inside an attribute value", "<PARAMS a=\"<b/>\"/>", "'<' inside an attribute value" },
        { "unterminated attribute value", "<PARAMS a=\"1/>", "unterminated attribute value" },
        { "unterminated tag", "<PARAMS a=\"1\"", "unterminated tag" },
        { "unterminated comment", "<PARAMS><!-- x</PARAMS>", "unterminated comment" },
        { "unterminated CDATA", "<PARAMS><![CDATA[x</PARAMS>", "unterminated CDATA" },
        { "unterminated declaration", "<?xml version=\"1.0\"", "unterminated XML declaration" },
        { "declaration swallowing the root", "<?xml version=\"1.0\"<PARAMS/>?>", "malformed XML declaration" },
        { "65 attributes on one element", withAttributes (65), "more than 64 attributes on one element" },
        { "100,000 attributes", withAttributes (100000), "larger than 262144 bytes" },
        { "a megabyte of text", "<PARAMS>" + std::string (1 << 20, 'x') + "</PARAMS>", "larger than 262144 bytes" },
        { "more elements than the limit", "<PARAMS>" + repeated ("<PARAM/>", 4096) + "</PARAMS>",
          "more than 4096 elements" },
        { "more attributes than the limit in all",
          "<PARAMS>" + repeated ("<P" + withAttributes (60).substr (7), 280) + "</PARAMS>",
          "more than 16384 attributes" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto reason = hazardOf (row.bytes);
        // Only a substring of the reason is required, so the reason can carry extra detail such as
        // a position.
        EXPECT_TRUE (reason.contains (row.reason)) << reason;

        LogCapture log;
        EXPECT_EQ (readGuardedXml (row.bytes.data(), row.bytes.size(), "test"), nullptr);
        ASSERT_EQ (log.messages.size(), 1);
        // The refusal log is prefixed with the label passed in, here "test".
        EXPECT_TRUE (log.messages[0].startsWith ("test: document refused: ")) << log.messages[0];
    }
}

TEST (GuardedXml, PassesWellFormedDocumentsAndParsesThemAsJuceDoes)
{
    struct Row
    {
        const char* name;
        std::string bytes;
    };
    // "depth 32" and "64 attributes" sit exactly at the default limits, and duplicate attribute
    // names are accepted.
    const Row rows[] = {
        { "a preset document",
          "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<PARAMS>\n  <PARAM id=\"drive\" value=\"3.0\"/>\n</PARAMS>\n" },
        { "single-quoted declaration", "<?xml version='1.0' encoding='UTF-8'?><presetManifest version='1'/>" },
        { "byte-order mark", "\xef\xbb\xbf<PARAMS/>" },
        { "comments everywhere", "<!-- a --><PARAMS><!-- b --><PARAM/><!----></PARAMS><!-- c -->" },
        { "CDATA and text", "<d>one <![CDATA[<two> & three]]> four</d>" },
        { "predefined entities and character references",
          "<d a=\"&amp;&lt;&gt;&quot;&apos;&#65;&#x42;&#x1F600;\">&amp;x&#10;</d>" },
        { "non-ASCII text", "<d a=\"\xc3\xa9\xe2\x80\x94\xf0\x9f\x98\x80\">\xc3\xa4</d>" },
        { "white space in tags", "<d\n  a = \"1\"\tb='2' ></d >" },
        { "depth 32", nested (32) },
        { "64 attributes", withAttributes (64) },
        { "duplicate attributes", "<PARAM id=\"a\" id=\"b\"/>" },
        { "names with digits, dots, dashes and colons", "<a-b.c:d_1 x.y-z=\"1\"/>" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        EXPECT_EQ (hazardOf (row.bytes), "");

        LogCapture log;
        const auto document = readGuardedXml (row.bytes.data(), row.bytes.size(), "test");
        ASSERT_NE (document, nullptr);
        EXPECT_TRUE (log.messages.isEmpty());

        auto text = juce::String::fromUTF8 (row.bytes.data(), (int) row.bytes.size());
        // The reference parse sees the text without the byte-order mark U+FEFF, so the guarded
        // reader must give the same tree as JUCE gives for the bare document.
        if (text.startsWithChar ((juce::juce_wchar) 0xfeff))
            text = text.substring (1);
        const auto juceDocument = juce::XmlDocument::parse (text);
        ASSERT_NE (juceDocument, nullptr);
        // Passing false keeps attribute order significant, so the two trees must match in order as
        // well as content.
        EXPECT_TRUE (document->isEquivalentTo (juceDocument.get(), false));
    }

    // One level past the accepted depth of 32.
    EXPECT_EQ (hazardOf (nested (33)).contains ("nested deeper than 32"), true);
    // 4095 children plus the root make 4096 elements, exactly the limit, which is accepted.
    EXPECT_EQ (hazardOf ("<PARAMS>" + repeated ("<PARAM/>", 4095) + "</PARAMS>"), "");
}

TEST (GuardedXml, PassesEveryEmbeddedDocument)
{
    // Only resources whose names end in _xml are checked, each with the default limits.
    for (int i = 0; i < BinaryData::namedResourceListSize; ++i)
    {
        const juce::String name (BinaryData::namedResourceList[i]);

        if (! name.endsWith ("_xml"))
            continue;

        int size = 0;
        const auto* data = BinaryData::getNamedResource (name.toRawUTF8(), size);
        EXPECT_EQ (findXmlHazard (data, (size_t) size), "") << name;
    }
}

TEST (GuardedXml, LimitsAreTheCallersToTighten)
{
    XmlLimits limits;
    limits.maxBytes = 10;
    EXPECT_TRUE (hazardOf ("<PARAMS a=\"1\"/>", limits).contains ("larger than 10 bytes"));

    // Limits are reset to defaults before each field is tightened, so each check tests one limit
    // alone. The 15-byte document above exceeds maxBytes of 10.
    limits = {};
    limits.maxDepth = 3;
    EXPECT_EQ (hazardOf (nested (3), limits), "");
    // maxDepth is inclusive: depth 3 passes and 4 is refused.
    EXPECT_TRUE (hazardOf (nested (4), limits).contains ("nested deeper than 3"));

    limits = {};
    limits.maxElements = 2;
    EXPECT_EQ (hazardOf ("<a><b/></a>", limits), "");
    // The root counts as an element, so a root with one child (2 elements) passes and with two
    // children (3 elements) is refused.
    EXPECT_TRUE (hazardOf ("<a><b/><c/></a>", limits).contains ("more than 2 elements"));
}

TEST (GuardedXml, FilesAreCheckedBeforeAndAfterReading)
{
    // createTempFile only yields an unused path, which is then made into a directory for the rows'
    // files.
    const auto folder = juce::File::createTempFile ("guarded-xml");
    ASSERT_TRUE (folder.createDirectory());

    struct Row
    {
        const char* name;
        std::string bytes;
        bool parses;
        int logLines;
    };
    // The oversized row is 300,017 bytes, over the default 262,144.
    const Row rows[] = {
        { "preset", "<PARAMS><PARAM id=\"drive\" value=\"1.0\"/></PARAMS>", true, 0 },
        { "looping", "<PARAMS><?x?>z</PARAMS>", false, 1 },
        { "too large to read", "<PARAMS>" + std::string (300000, ' ') + "</PARAMS>", false, 1 },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto file = folder.getChildFile (juce::String (row.name) + ".xml");
        ASSERT_TRUE (file.replaceWithData (row.bytes.data(), row.bytes.size()));

        LogCapture log;
        EXPECT_EQ (vorlans::readGuardedXmlFile (file) != nullptr, row.parses);
        ASSERT_EQ (log.messages.size(), row.logLines);

        if (row.logLines > 0)
            EXPECT_TRUE (log.messages[0].startsWith (file.getFullPathName() + ": document refused: "))
                << log.messages[0];
    }

    LogCapture log;
    // A missing file returns null without a log line, unlike a refused document.
    EXPECT_EQ (vorlans::readGuardedXmlFile (folder.getChildFile ("missing.xml")), nullptr);
    EXPECT_TRUE (log.messages.isEmpty());
    folder.deleteRecursively();
}
