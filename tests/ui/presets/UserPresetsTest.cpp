/*
 * Tests user preset file naming: how a display name is sanitised into a file stem, how long stems
 * are cut, and where the preset folder and files lie.
 */
#include "ui/presets/UserPresets.h"

#include "support/TemporaryHome.h"
#include "support/Utf8.h"

#include <gtest/gtest.h>

using namespace vorlans::ui;

// Letters and digits in any script are kept, as are space, dash, dot and underscore; every other
// character becomes one underscore. Surrounding spaces are trimmed and a blank name becomes
// preset. A leading dot becomes an underscore even after trimming, so " .x" gives _x.
TEST (UserPresetNames, SanitisingKeepsLettersDigitsAndFourMarksAndReplacesTheRest)
{
    const struct
    {
        juce::String name, expected;
    } rows[] = {
        { "Bass: Sub/1", "Bass_ Sub_1" },
        { "  ", "preset" },
        { "", "preset" },
        { " x ", "x" },
        { "a/b", "a_b" },
        { "a:b", "a_b" },
        { "tab\there", "tab_here" },
        { "keep -._ marks", "keep -._ marks" },
        { utf8 ("Gr\xc3\xbc\xc3\x9f"
                "e \xc3\xa9t\xc3\xa9"),
          utf8 ("Gr\xc3\xbc\xc3\x9f"
                "e \xc3\xa9t\xc3\xa9") },
        { utf8 ("\xe4\xbd\x8e\xe9\x9f\xb3"), utf8 ("\xe4\xbd\x8e\xe9\x9f\xb3") },
        { utf8 ("\xf0\x9f\x8e\xb9 keys"), "_ keys" },
        { "50% wet", "50_ wet" },
        { ".hidden", "_hidden" },
        { "...", "_.." },
        { " .x", "_x" },
        { "a.", "a." },
    };

    for (const auto& row : rows)
        EXPECT_EQ (sanitisePresetFileName (row.name), row.expected) << row.name;
}

// The stem is cut to maxPresetFileStemBytes UTF-8 bytes without splitting a character, so two-byte
// letters fit half as many and three-byte ones a third.
TEST (UserPresetNames, LongNamesAreCutAtACharacterBoundaryToTheByteLimit)
{
    const struct
    {
        juce::String name;
        int expectedCharacters;
    } rows[] = {
        { juce::String::repeatedString ("a", 300), maxPresetFileStemBytes },
        { juce::String::repeatedString (utf8 ("\xc3\xa9"), 300), maxPresetFileStemBytes / 2 },
        { juce::String::repeatedString (utf8 ("\xe4\xbd\x8e"), 300), maxPresetFileStemBytes / 3 },
        // A space that ends up last after the cut goes too.
        { juce::String::repeatedString ("a", maxPresetFileStemBytes - 1) + " tail", maxPresetFileStemBytes - 1 },
    };

    for (const auto& row : rows)
    {
        const auto stem = sanitisePresetFileName (row.name);
        EXPECT_LE ((int) stem.getNumBytesAsUTF8(), maxPresetFileStemBytes) << row.name.substring (0, 8);
        EXPECT_EQ (stem.length(), row.expectedCharacters) << row.name.substring (0, 8);
        // The stem must be a prefix of the name: the name is only cut, never altered.
        EXPECT_TRUE (row.name.startsWith (stem)) << "cut, not changed";
    }
}

// Naming the folder or a file in it creates nothing on disk.
TEST (UserPresetNames, TheFolderLiesInTheProgramFolderAndIsNotCreated)
{
    TemporaryHome home;
    EXPECT_EQ (userPresetFolder(), home.programFolder().getChildFile ("User"));
    EXPECT_FALSE (userPresetFolder().exists());
    EXPECT_EQ (userPresetFileFor ("Bass: Sub/1"),
               home.programFolder().getChildFile ("User").getChildFile ("Bass_ Sub_1.xml"));
    // A user preset's source string is user: followed by the full path.
    EXPECT_EQ (userPresetSource (juce::File ("/x/y.xml")), "user:/x/y.xml");
}
