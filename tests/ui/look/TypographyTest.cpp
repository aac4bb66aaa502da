/*
 * Tests the typography table and font helpers: each role's face index, size, letter spacing and
 * upper-casing, the fallback for unknown roles, and that fonts use embedded typefaces parsed once.
 * It also tests the text helpers built on them. The last test checks glyph coverage for each
 * embedded face through FreeType directly.
 */
#include "support/EmbeddedFaces.h"
#include "support/Utf8.h"
#include "ui/look/Typography.h"

#include <ft2build.h>
#include FT_FREETYPE_H

#include <gtest/gtest.h>

using namespace vorlans::ui;

namespace
{
struct RoleRow
{
    int role;
    const char* name;
    int face;
    float size;
    float kerning; // extra kerning factor the font carries
    bool upperCase;
};

// Label and tag share face 5, 10 px, 0.12 kerning and capitals, which the width test below relies
// on; micro differs from label only in its smaller spacing.
const RoleRow roleRows[] = {
    { TypeRole::title, "title", 2, 20.0f, 0.0f, false },
    { TypeRole::heading, "heading", 3, 18.0f, 0.0f, false },
    { TypeRole::section, "section", 2, 13.0f, 0.5f / 13.0f, true },
    { TypeRole::body, "body", 0, 14.0f, 0.0f, false },
    { TypeRole::small, "small", 0, 11.0f, 0.0f, false },
    { TypeRole::value, "value", 4, 11.0f, 0.0f, false },
    { TypeRole::label, "label", 5, 10.0f, 0.12f, true },
    { TypeRole::micro, "micro", 5, 10.0f, 0.5f / 10.0f, true },
    { TypeRole::tag, "tag", 5, 10.0f, 0.12f, true },
    { TypeRole::display, "display", 5, 28.0f, 0.0f, false },
};

/** Asks FreeType itself whether a face maps a character, since JUCE quietly draws
    missing glyphs from a system font. */
class FaceCharacters
{
public:
    // If FreeType fails to start or the face bytes fail to load, ftFace stays null and isLoaded
    // reports false; the test asserts that before calling has.
    explicit FaceCharacters (int face)
    {
        if (FT_Init_FreeType (&library) == 0)
            FT_New_Memory_Face (library, reinterpret_cast<const FT_Byte*> (embeddedFaces[face].data),
                                embeddedFaces[face].size, 0, &ftFace);
    }

    // The face is released before the library that owns it.
    ~FaceCharacters()
    {
        if (ftFace != nullptr)
            FT_Done_Face (ftFace);
        if (library != nullptr)
            FT_Done_FreeType (library);
    }

    bool isLoaded() const { return ftFace != nullptr; }
    // Glyph index 0 is FreeType's missing-glyph slot, so any non-zero index means the face maps
    // the character.
    bool has (juce::juce_wchar c) const { return FT_Get_Char_Index (ftFace, (FT_ULong) c) != 0; }

private:
    FT_Library library = nullptr;
    FT_Face ftFace = nullptr;
};
} // namespace

TEST (Typography, RoleTableGivesFaceSizeSpacingAndCase)
{
    for (const auto& row : roleRows)
    {
        const auto& typeSpec = typeSpecFor (row.role);
        EXPECT_EQ (typeSpec.face, row.face) << row.name;
        EXPECT_FLOAT_EQ (typeSpec.size, row.size) << row.name;
        EXPECT_EQ (typeSpec.upperCase, row.upperCase) << row.name;

        const auto font = fontForRole (row.role);
        EXPECT_FLOAT_EQ (font.getHeight(), row.size) << row.name;
        EXPECT_NEAR (font.getExtraKerningFactor(), row.kerning, 1.0e-6f) << row.name;
    }

    EXPECT_NEAR (fontForRole (TypeRole::label).getExtraKerningFactor(), 0.12f, 1.0e-6f);
}

// Each number, 3 included, must return the very same spec object as body, compared by address
// rather than by value.
TEST (Typography, NumbersOutsideTheTableGiveTheBodySpec)
{
    for (int role : { 3, -1, 10, 1000 })
    {
        EXPECT_EQ (&typeSpecFor (role), &typeSpecFor (TypeRole::body)) << role;
        EXPECT_EQ (typeSpecFor (role).face, 0) << role;
        EXPECT_FLOAT_EQ (fontForRole (role).getHeight(), 14.0f) << role;
    }
}

// Comparing typeface pointers catches a font built by family name, which would resolve to a system
// face instead of the embedded one.
TEST (Typography, EveryRoleDrawsWithItsEmbeddedFaceNeverASystemFont)
{
    for (const auto& row : roleRows)
    {
        const auto embedded = typefaceFor (row.face);
        ASSERT_NE (embedded, nullptr) << row.name;
        EXPECT_EQ (fontForRole (row.role).getTypefacePtr().get(), embedded.get()) << row.name;
    }
}

// Six faces, 0 to 5. A second call returns the same typeface object, and indices outside that
// range give null. Face 1 is the italic one.
TEST (Typography, FacesAreParsedOncePerProcess)
{
    for (int face = 0; face < 6; ++face)
    {
        const auto first = typefaceFor (face);
        ASSERT_NE (first, nullptr) << face;
        EXPECT_EQ (typefaceFor (face).get(), first.get()) << face;
    }

    EXPECT_EQ (typefaceFor (6), nullptr);
    EXPECT_EQ (typefaceFor (-1), nullptr);
    EXPECT_TRUE (typefaceFor (1)->getStyle().containsIgnoreCase ("italic")) << typefaceFor (1)->getStyle();
}

// With no typeface, buildFont names the family and style so the system resolves the font; the
// heading role asks for the bold style.
TEST (Typography, BuildFontWithoutATypefaceAsksTheSystemByName)
{
    const auto& body = typeSpecFor (TypeRole::body);
    const auto plain = buildFont (body, nullptr);
    EXPECT_EQ (plain.getTypefaceName(), "Inter");
    EXPECT_FLOAT_EQ (plain.getHeight(), 14.0f);

    const auto bold = buildFont (typeSpecFor (TypeRole::heading), nullptr);
    EXPECT_EQ (bold.getTypefaceName(), "Inter");
    EXPECT_EQ (bold.getTypefaceStyle(), "Bold");
}

TEST (Typography, RoleTextUpperCasesOnlyTheUpperCaseRoles)
{
    EXPECT_EQ (roleText (TypeRole::label, "cutoff"), "CUTOFF");
    EXPECT_EQ (roleText (TypeRole::section, "Filter"), "FILTER");
    EXPECT_EQ (roleText (TypeRole::value, "cutoff"), "cutoff");
    EXPECT_EQ (roleText (TypeRole::body, "Save preset"), "Save preset");
    EXPECT_EQ (roleText (TypeRole::micro, utf8 ("vel\xe2\x86\x92"
                                                "drive")),
               utf8 ("VEL\xe2\x86\x92"
                     "DRIVE"));
}

// An empty text measures zero, and case makes no difference because the role's upper-casing is
// applied before measuring.
TEST (Typography, TextWidthMeasuresTheRoleText)
{
    EXPECT_EQ (textWidthForRole (TypeRole::label, {}), 0);
    EXPECT_EQ (textWidthForRole (TypeRole::label, "cutoff"), textWidthForRole (TypeRole::label, "CUTOFF"));
    EXPECT_GT (textWidthForRole (TypeRole::label, "cutoff"), 0);

    // Wider with more text, narrower in the smaller caption role the knob falls back to.
    EXPECT_GT (textWidthForRole (TypeRole::label, "resonance"), textWidthForRole (TypeRole::label, "reso"));
    EXPECT_LT (textWidthForRole (TypeRole::micro, "resonance"), textWidthForRole (TypeRole::label, "resonance"));
    // Letter spacing counts: the tag role equals label, whose tracking widens the text.
    EXPECT_EQ (textWidthForRole (TypeRole::tag, "lfo 1"), textWidthForRole (TypeRole::label, "lfo 1"));
    // Whitespace counts too.
    EXPECT_GT (textWidthForRole (TypeRole::value, "12 ms"), textWidthForRole (TypeRole::value, "12ms"));
}

TEST (Typography, FacesCarryEveryNonAsciiCharacterTheirRolesDraw)
{
    // The interface's own texts use − ∞ ° ¢ · … — in every kind of role; beyond those,
    // the popup menus (body) show "Modulate from ▸" and the sort button's caption shows
    // "→". The close buttons' "✕" is drawn as two strokes, not from a face. Face 1 serves
    // no role.
    const char* common = "\xe2\x88\x92\xe2\x88\x9e\xc2\xb0\xc2\xa2\xc2\xb7\xe2\x80\xa6\xe2\x80\x94";
    const char* arrow = "\xe2\x86\x92";

    struct FaceRow
    {
        int face;
        const char* roles;
        juce::String characters;
    };

    const FaceRow rows[] = {
        { 0, "body, small", utf8 (common) + utf8 (arrow) + utf8 ("\xe2\x96\xb8") },
        { 2, "title, section", utf8 (common) + utf8 (arrow) },
        { 3, "heading", utf8 (common) + utf8 (arrow) },
        { 4, "value", utf8 (common) },
        { 5, "label, micro, tag, display", utf8 (common) + utf8 (arrow) },
    };

    for (const auto& row : rows)
    {
        FaceCharacters characters (row.face);
        ASSERT_TRUE (characters.isLoaded()) << row.face;

        // Iterates Unicode code points, so a multi-byte character is checked as one; the message
        // prints its U+ hex code.
        for (auto c : row.characters)
            EXPECT_TRUE (characters.has (c)) << "face " << row.face << " (" << row.roles << ") lacks U+"
                                             << juce::String::toHexString ((int) c).toUpperCase();
    }
}
