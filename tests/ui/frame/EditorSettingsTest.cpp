/*
 * Checks that an editor opens over a settings file it refuses to read: it keeps its default
 * settings, moves the bad file aside and writes a new one. Each row builds a differently broken
 * file in a freshly made program folder and opens the editor while capturing the log. The test
 * then checks the scale, tooltips and theme, the file set aside, the new file and that exactly one
 * message was logged.
 */
#include "ui/settings/EditorSettings.h"

#include "support/EditorFixture.h"
#include "support/FindChild.h"
#include "support/LogCapture.h"
#include "support/SpecialFiles.h"

#include <functional>

// Plain fixture giving the program folder and the open() helper.
struct EditorSettingsFile : EditorFixture
{};

TEST_F (EditorSettingsFile, AnEditorOpensOverARefusedSettingsFileWithItsDefaultsAndKeepsTheFileAside)
{
    struct Row
    {
        const char* name;
        std::function<bool (const juce::File&)> make;
    };

    // Returns a maker that writes the given bytes as the file's whole contents, with no text
    // encoding step in between.
    auto text = [] (std::string bytes)
    { return [bytes] (const juce::File& f) { return f.replaceWithData (bytes.data(), bytes.size()); }; };

    // Each of these hung, crashed or read past the heap in the editor's constructor.
    const Row rows[] = {
        { "instruction",
          text (R"(<?xml version="1.0"?><PROPERTIES><VALUE name="displayScale" val="1.5"/><?x?>z</PROPERTIES>)") },
        { "nested", text ("<PROPERTIES>" + specialFiles::nestedXml ("V", 100000) + "</PROPERTIES>") },
        { "invalid UTF-8", text ("<PROPERTIES><VALUE name=\"themeName\" val=\"\xe9\"/></PROPERTIES>") },
        { "FIFO", specialFiles::makeFifo },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // The name the refused file is expected to have after it is moved aside.
        const auto aside = home.programFolder().getChildFile ("Vorlans.settings.refused");
        // The whole folder is made again, so a set-aside file left by the previous row cannot
        // satisfy this row's check.
        home.programFolder().deleteRecursively();
        home.programFolder().createDirectory();
        // If the broken file cannot be made, the test stops here. Otherwise the row would go on
        // testing an ordinary missing file.
        ASSERT_TRUE (row.make (home.settingsFile()));

        // The capture starts before open(), so messages logged in the editor's constructor are
        // caught.
        LogCapture log;
        auto& e = open();

        EXPECT_EQ (e.getDisplayScale(), 1.0f);
        EXPECT_NE (findOptionalChild<juce::TooltipWindow> (e, "tooltips"), nullptr);
        EXPECT_EQ (e.getThemeName(), "dark");
        EXPECT_TRUE (aside.exists());
        EXPECT_TRUE (home.settingsFile().existsAsFile()) << "the editor's first write makes a fresh file";
        // The new file holds the tooltip choice the first write stores.
        EXPECT_EQ (home.storedSetting ("showTooltips"), "1");
        // One message per refused file; the failure message prints them all.
        EXPECT_EQ (log.messages.size(), 1) << log.messages.joinIntoString ("\n");
        // The editor is released so the next row opens a new one over its own broken file.
        editor.reset();
    }
}
