/*
 * Tests prepareThemesFolder, which creates the Themes folder under the program folder and writes
 * the template file only when it made that folder itself. A folder the user made, a deleted or
 * edited template, and a plain file in the folder's place are all left as they are.
 */
#include "ui/themes/ThemeFolder.h"

#include "ui/look/ThemeDocument.h"

#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using namespace vorlans::ui;

TEST (ThemeFolder, TheFirstUseCreatesTheFolderWithTheTemplateInUtf8AndCrLf)
{
    TemporaryHome home;
    const auto folder = home.programFolder().getChildFile ("Themes");
    EXPECT_EQ (themesFolder(), folder);
    EXPECT_FALSE (folder.exists()) << "naming the folder creates nothing";

    prepareThemesFolder();

    const auto templateFile = folder.getChildFile ("custom-theme-template.json");
    ASSERT_TRUE (templateFile.existsAsFile());

    const auto expected = themeTemplateText();
    // Compares raw bytes, so a byte-order mark or changed line endings would fail the test.
    const juce::MemoryBlock expectedBytes (expected.toRawUTF8(), expected.getNumBytesAsUTF8());
    EXPECT_EQ (bytesOf (templateFile), expectedBytes)
        << "no byte-order mark, \\r\\n line ends, nothing after the last line";
}

// A later call on an existing folder writes nothing, whatever state the template is in.
TEST (ThemeFolder, TheTemplateIsWrittenOnlyWhenTheFolderIsNew)
{
    TemporaryHome home;
    prepareThemesFolder();

    const auto templateFile = themesFolder().getChildFile ("custom-theme-template.json");
    ASSERT_TRUE (templateFile.deleteFile());
    prepareThemesFolder();
    EXPECT_FALSE (templateFile.exists()) << "a user who deleted it does not get it back";

    templateFile.replaceWithText ("{ \"name\": \"mine\" }");
    prepareThemesFolder();
    EXPECT_EQ (templateFile.loadFileAsString(), "{ \"name\": \"mine\" }") << "an edited template is kept";
}

TEST (ThemeFolder, AFolderMadeByTheUserGetsNoTemplate)
{
    TemporaryHome home;
    ASSERT_TRUE (themesFolder().createDirectory().wasOk());
    prepareThemesFolder();
    EXPECT_FALSE (themesFolder().getChildFile ("custom-theme-template.json").exists());
}

TEST (ThemeFolder, AFileInTheFoldersPlaceIsLeftAloneSilently)
{
    TemporaryHome home;
    home.programFolder().createDirectory();
    themesFolder().replaceWithText ("not a folder");
    prepareThemesFolder();
    EXPECT_EQ (themesFolder().loadFileAsString(), "not a folder");
}
