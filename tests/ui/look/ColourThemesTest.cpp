/*
 * Tests the built-in colour themes and the reading of theme JSON. A local table gives each theme's
 * 1-based position, id, display name and its 32 colours as hex text in palette order. Tests
 * compare that table with builtInThemes, apply each theme and read the colours back through
 * Palette::themable. Others check readThemeColour's parsing rules one colour at a time, and check
 * that applyThemeJson starts from the first built-in theme and rejects any document that is not an
 * object. Each test that changes the palette holds a PaletteGuard for its whole length.
 */
#include "ui/look/ColourThemes.h"

#include "support/PaletteGuard.h"

#include <gtest/gtest.h>

using namespace vorlans;
using namespace vorlans::ui;

namespace
{
struct ThemeRow
{
    // 1-based: the first table entry is position 1 and sits at index 0 of builtInThemes.
    int position;
    const char* id;
    const char* displayName;
    const char* colours; // 32 RRGGBB values in palette order
};

// The built-in table as published: position, id, display name and colours, group by group.
const ThemeRow themeRows[] = {
    { 1, "dark", "Dark",
      "0b0b0a 131617 1c2122 070808 556266 d7ff37 f2f4e8 c5cdd3 97a4ad 586264 c8f500 edff77 d7ff37 1a2700 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 1c2122 263032 7a898e c8f500 f2f4e8 c8f500" },
    { 2, "velvetReactor", "Velvet Reactor",
      "130018 1f0028 2a0035 0a0010 7e5e88 d7ff37 eee4f2 c8b8d0 988ca5 605068 bf6bff e3c5ff d89aff 281245 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 2a0035 3d004d 988ca5 bf6bff eee4f2 bf6bff" },
    { 3, "limeAfterimage", "Lime Afterimage",
      "101800 1a2700 253600 080c00 6e7c2e d7ff37 eef2e2 c8d0ae 98a57e 5e6840 c8f500 edff77 d7ff37 2a3d00 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 253600 344800 98a57e c8f500 eef2e2 c8f500" },
    { 4, "dataOrchid", "Data Orchid",
      "0e0030 18004a 250070 070018 6e5ab0 d7ff37 e8e4f2 bdb5d8 8c85ab 554f70 9b6fff cfb5ff b98cff 1e0f4a 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 250070 320099 8c85ab 9b6fff e8e4f2 9b6fff" },
    { 5, "bunkerBloom", "Bunker Bloom",
      "161616 202020 2d2d2d 0d0d0d 6e6e6e d7ff37 eeeeee c5c5c5 979797 5e5e5e ff6ac1 ffb5de ff8fcd 401029 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 2d2d2d 3d3d3d 979797 ff6ac1 eeeeee ff6ac1" },
    { 6, "terracottaPulse", "Terracotta Pulse",
      "1a0807 2a1110 3d1b19 0f0504 8a4a40 d7ff37 f2e8e6 d3bbb6 a28b83 685550 ff8a5c ffc5a8 ffa77a 44170d 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 3d1b19 4f2520 a28b83 ff8a5c f2e8e6 ff8a5c" },
    { 7, "halogenMint", "Halogen Mint",
      "001619 002429 00343c 000e10 3f8895 d7ff37 e6f2f0 b0cecc 7e9f9d 4f6e6c 5ee7c2 b0ffeb 92f4d2 082e26 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 00343c 00444e 7e9f9d 5ee7c2 e6f2f0 5ee7c2" },
    { 8, "saffronStatic", "Saffron Static",
      "1a1100 261900 382500 0d0800 7a551e d7ff37 f2ede0 d3c7a5 a59070 6b5840 ffc857 ffe19e ffd685 3a2700 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 382500 4a3300 a59070 ffc857 f2ede0 ffc857" },
    { 9, "cobaltCathedral", "Cobalt Cathedral",
      "070c1f 101933 1a2a52 03060f 4a6395 d7ff37 e6edf4 b5c0d8 8294b0 505c70 4f8fff b5d0ff 97bbff 0a1f44 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 1a2a52 243669 8294b0 4f8fff e6edf4 4f8fff" },
    { 10, "oxbloodTape", "Oxblood Tape",
      "180408 26060c 380a12 0d0205 9b3d4d d7ff37 f2e8e8 d8b5b5 a88282 6b5050 e54a5c ffa8b0 ff7a8a 2d050a 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 380a12 4f0e18 a88282 e54a5c f2e8e8 e54a5c" },
    { 11, "forestCassette", "Forest Cassette",
      "081a08 122a12 1f3d1b 040d04 4d7e45 d7ff37 e8f2e6 bed5b5 88a582 506850 a8ff60 d5ffa0 c0ff80 1a3505 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 1f3d1b 2a4f22 88a582 a8ff60 e8f2e6 a8ff60" },
    { 12, "saveIcon", "Save Icon",
      "0a1428 132238 1f3354 05091a 6e89b0 d7ff37 e8f1fb b8c7de 8497b5 4f5c76 4fb5ff a7d8ff ffd24a 062046 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 1f3354 2a446e 8fa3c0 4fb5ff e8f1fb ff7a1a" },
    { 13, "palvoEra",
      "Palvo Era", "1a1815 252320 3d3a30 100e0b 9c9072 d7ff37 f5efdd d2c8ae 9f947a 645a48 ffaa3a ffd58a ff6534 3d2a0a 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 3d3a30 4f4b3f b0a485 ffaa3a f5efdd ffaa3a" },
    { 14, "vaporPlinth", "Vapor Plinth",
      "12082a 1e1042 2d1b5c 080018 7c68c8 d7ff37 f6e8ff c8b5e2 9685b5 60547a ff7baa ffb8d4 7de3ff 3d0828 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 2d1b5c 3f2980 9e85d6 ff7baa f6e8ff ff7baa" },
    { 15, "dcwWindow", "DCW Window",
      "10161a 192026 252d34 070a0d 6f8088 d7ff37 e8f0f2 b5c2c8 8898a0 556068 4de57a a0f4b8 e63125 0a2d1a 55b9ff ff7a1a ff3c77 ffb23e ff5e6c f2f4e8 a8b2be 39d4ff ff6ac1 c8f500 7ab8ff b98cff 252d34 303a43 8898a0 4de57a e8f0f2 4de57a" },
    { 16, "palvoEraDay", "Palvo Era Day",
      "e5dac0 efe5c9 ddd2b5 faf6ea 8a7a55 5f8000 1f1b14 4d442a 7d6f4f b5a789 a65a00 4d2200 c42e1f ffe9b5 1e5c99 c24a00 b0156d 8c6a00 b5151e 2a1f0e 6b5f47 006b8c 9b1a6b 6b7300 1b4f8a 5f2b9c ddd2b5 ecddb0 8a7a55 a65a00 1f1b14 a65a00" },
    { 17, "saveIconSticker", "Save Icon Sticker",
      "eceef2 f5f6f9 dde2ea fcfdff 8898b0 0058c9 0e1828 2d405a 5c6e88 95a2b5 0073b5 003d6e e6a500 b8dcf5 1b5c9a b85100 a4156d b07000 c71b25 1a2438 5c6b85 006a92 b12873 4f7000 143f7a 4c1f92 dde2ea eaeff5 8898b0 0073b5 0e1828 0073b5" },
    { 18, "vaporDaydream", "Vapor Daydream",
      "fce9e0 fef1ed f5d6cc fffcfb b07898 c8156f 2b1340 5a2d7f 8055a8 b89dcc d62a8a 5c0f3a 1fa0cc ffd8e8 1a85b0 c24a1a b0156d b57000 b81525 1f1338 6f5588 006d8e b0156d 6e7800 1b4fa0 5a1b9f f5d6cc ffe5dc b07898 d62a8a 2b1340 d62a8a" },
};

juce::Colour fromHex (const juce::String& rrggbb)
{
    // Six hex digits are read as a number and given full alpha; "0b0b0a" becomes 0xff0b0b0a, the
    // dark ground colour checked in DayThenDarkRestoresTheDarkColours.
    return juce::Colour ((juce::uint32) (0xff000000u | (juce::uint32) rrggbb.getHexValue32()));
}

std::array<juce::Colour, Palette::numThemable> coloursOf (const ThemeRow& row)
{
    // Words are split on single spaces; only the first numThemable of them are converted, one per
    // palette entry.
    const auto words = juce::StringArray::fromTokens (row.colours, " ", "");
    std::array<juce::Colour, Palette::numThemable> colours;

    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = fromHex (words[(int) i]);

    return colours;
}

juce::String describe (size_t paletteIndex)
{
    // Gives "group.key" for a palette entry, so a failing comparison names the colour.
    return juce::String (Palette::themable[paletteIndex].group) + "." + Palette::themable[paletteIndex].key;
}

juce::var parse (const char* text)
{
    return juce::JSON::parse (juce::String::fromUTF8 (text));
}
} // namespace

TEST (ColourThemes, TheTableHoldsTheEighteenThemesInListOrder)
{
    // A size mismatch stops the test, since the loop indexes builtInThemes by each row's position.
    ASSERT_EQ (builtInThemes().size(), std::size (themeRows));

    for (const auto& row : themeRows)
    {
        const auto& record = builtInThemes()[(size_t) row.position - 1];
        EXPECT_STREQ (record.id, row.id);
        EXPECT_STREQ (record.displayName, row.displayName);
        // builtInThemePosition must map each id back to its 1-based position.
        EXPECT_EQ (builtInThemePosition (row.id), row.position) << row.id;
        // Checks that each row holds 32 colours, so that coloursOf never reads past the words a
        // row has.
        ASSERT_EQ (juce::StringArray::fromTokens (row.colours, " ", "").size(), 32) << row.id;
    }
}

TEST (ColourThemes, EachBuiltInThemeWritesItsColoursInPaletteOrder)
{
    PaletteGuard guard;
    // Copies are taken before any theme is applied; overlay and grid colours must come through all
    // 18 themes unchanged.
    const auto overlay = Palette::overlay;
    const auto grid = Palette::grid;

    for (const auto& row : themeRows)
    {
        ASSERT_TRUE (applyBuiltInTheme (row.id)) << row.id;
        const auto expected = coloursOf (row);

        for (size_t i = 0; i < expected.size(); ++i)
            EXPECT_EQ (*Palette::themable[i].colour, expected[i]) << row.id << " " << describe (i);
    }

    EXPECT_EQ (Palette::overlay.hover, overlay.hover) << "the fixed colours stay";
    EXPECT_EQ (Palette::overlay.disabled, overlay.disabled);
    EXPECT_EQ (Palette::grid.cell, grid.cell);
    EXPECT_EQ (Palette::grid.label, grid.label);
}

TEST (ColourThemes, DayThenDarkRestoresTheDarkColours)
{
    PaletteGuard guard;

    // Applying the light theme first shows that applying dark afterwards rewrites the colours the
    // light theme changed.
    ASSERT_TRUE (applyBuiltInTheme ("palvoEraDay"));
    EXPECT_EQ (Palette::bg.ground, juce::Colour (0xffe5dac0));
    EXPECT_EQ (Palette::text.primary, juce::Colour (0xff1f1b14));

    ASSERT_TRUE (applyBuiltInTheme ("dark"));
    EXPECT_EQ (Palette::bg.ground, juce::Colour (0xff0b0b0a));
    EXPECT_EQ (Palette::text.primary, juce::Colour (0xfff2f4e8));
}

TEST (ColourThemes, UntitledIsTheOlderNameOfVelvetReactorAndOtherIdsChangeNothing)
{
    PaletteGuard guard;

    // Starting from dark makes the alias's effect visible as a change of ground colour.
    applyDarkTheme();
    EXPECT_TRUE (applyBuiltInTheme ("untitled"));
    // The ground colour after "untitled" is the first colour of the velvetReactor row.
    EXPECT_EQ (Palette::bg.ground, juce::Colour (0xff130018));
    EXPECT_EQ (builtInThemePosition ("untitled"), 0) << "the list knows only the current id";

    // Ids match exactly: a different case, a display name, a leading space or an empty id all
    // return false and leave the palette as it was.
    for (const auto* id : { "Dark", "custom", "", "velvet reactor", " dark" })
    {
        const auto before = PaletteGuard::current();
        EXPECT_FALSE (applyBuiltInTheme (id)) << id;
        EXPECT_EQ (PaletteGuard::current(), before) << id;
    }
}

TEST (ColourThemes, ReadsOneColourByTheRulesOfTheThemeFormat)
{
    const auto untouched = juce::Colour (0xff123456);

    struct Row
    {
        const char* json;
        ThemeColourRead read;
        juce::uint32 expected;
        const char* what;
    };

    // Accepted text is six or eight hex digits with at most one '#' and white space around it;
    // eight digits read alpha first. A whole JSON number is read by its decimal digits as hex
    // text, so 123456 gives 0xff123456. A wrong key, a wrong group, a group that is not an object
    // or a root that is not an object give missing, not rejected.
    const Row rows[] = {
        { R"({"accent":{"primary":"#FF0000"}})", ThemeColourRead::applied, 0xffff0000, "six digits with '#'" },
        { R"({"accent":{"primary":"00ff80"}})", ThemeColourRead::applied, 0xff00ff80, "six digits without '#'" },
        { R"({"accent":{"primary":"80ff0000"}})", ThemeColourRead::applied, 0x80ff0000, "eight digits, alpha first" },
        { R"({"accent":{"primary":"#00ABCDEF"}})", ThemeColourRead::applied, 0x00abcdef, "eight digits with '#'" },
        { R"({"accent":{"primary":"  #a1b2c3 \n"}})", ThemeColourRead::applied, 0xffa1b2c3, "white space around" },
        { R"({"accent":{"primary":123456}})", ThemeColourRead::applied, 0xff123456, "a number read by its digits" },
        { R"({"accent":{"primary":"#fff"}})", ThemeColourRead::rejected, 0, "three digits" },
        { R"({"accent":{"primary":"#1234567"}})", ThemeColourRead::rejected, 0, "seven digits" },
        { R"({"accent":{"primary":"#123456789"}})", ThemeColourRead::rejected, 0, "nine digits" },
        { R"({"accent":{"primary":"zzzzzz"}})", ThemeColourRead::rejected, 0, "not hexadecimal, not black" },
        { R"({"accent":{"primary":"#12 456"}})", ThemeColourRead::rejected, 0, "a space inside" },
        { R"({"accent":{"primary":"0x1234"}})", ThemeColourRead::rejected, 0, "a C prefix" },
        { R"({"accent":{"primary":"##123456"}})", ThemeColourRead::rejected, 0, "two '#'" },
        { R"({"accent":{"primary":""}})", ThemeColourRead::rejected, 0, "empty text" },
        { R"({"accent":{"primary":1.5}})", ThemeColourRead::rejected, 0, "a fraction" },
        { R"({"accent":{"primary":null}})", ThemeColourRead::rejected, 0, "null" },
        { R"({"accent":{"Primary":"#ff0000"}})", ThemeColourRead::missing, 0, "keys are case-sensitive" },
        { R"({"accent":{}})", ThemeColourRead::missing, 0, "no such key" },
        { R"({"Accent":{"primary":"#ff0000"}})", ThemeColourRead::missing, 0, "groups are case-sensitive" },
        { R"({"accent":"#ff0000"})", ThemeColourRead::missing, 0, "a group that is not an object" },
        { R"({})", ThemeColourRead::missing, 0, "no group" },
        { R"([1,2])", ThemeColourRead::missing, 0, "not an object" },
    };

    for (const auto& row : rows)
    {
        // The entry is reset for each row; it must change only when the result is applied, and
        // otherwise keep the untouched colour.
        auto entry = untouched;
        EXPECT_EQ (readThemeColour (parse (row.json), "accent", "primary", entry), row.read) << row.what;
        EXPECT_EQ (entry, row.read == ThemeColourRead::applied ? juce::Colour (row.expected) : untouched) << row.what;
    }
}

TEST (ColourThemes, AThemeDocumentStartsFromDarkWhateverWasShown)
{
    PaletteGuard guard;
    // A non-dark theme is applied first, so any colour the document leaves alone showing dark
    // proves the document starts from dark.
    applyBuiltInTheme ("halogenMint");

    // -1 is a value the count never takes, so 1 afterwards shows applyThemeJson wrote it: only
    // "hero" is rejected, while "name" and "extra" are not counted.
    int rejected = -1;
    ASSERT_TRUE (applyThemeJson (parse (R"({"name":"x","accent":{"primary":"#FF0000","hero":"nothex"},"extra":1})"),
                                 nullptr, &rejected));
    EXPECT_EQ (rejected, 1);

    const auto dark = builtInThemes().front();

    for (size_t i = 0; i < Palette::themable.size(); ++i)
    {
        // accent.primary takes the document's red and every other entry equals the dark theme's
        // colour at the same index.
        const auto expected =
            Palette::themable[i].colour == &Palette::accent.primary ? juce::Colour (0xffff0000) : dark.colourAt (i);
        EXPECT_EQ (*Palette::themable[i].colour, expected) << describe (i);
    }
}

TEST (ColourThemes, ADocumentThatIsNotAnObjectChangesNothing)
{
    PaletteGuard guard;
    // A non-dark theme is applied first, so a reset to dark would also show as a change.
    applyBuiltInTheme ("saffronStatic");
    const auto before = PaletteGuard::current();

    // A void var, an array, a string, a number and text that is not JSON each return false, set
    // the same error text and keep the palette.
    for (const auto& json : { juce::var(), parse ("[1]"), parse ("\"#ff0000\""), parse ("42"), parse ("not json") })
    {
        juce::String error;
        EXPECT_FALSE (applyThemeJson (json, &error)) << juce::JSON::toString (json);
        EXPECT_EQ (error, "Theme JSON must be an object.");
        EXPECT_EQ (PaletteGuard::current(), before);
    }

    // A null error pointer is accepted, and the call still returns false.
    EXPECT_FALSE (applyThemeJson (juce::var(), nullptr)) << "no error text wanted";
}
