#include "ui/wiring/SettingsFile.h"

#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using namespace vorlans::ui;

TEST (SettingsFile, LiesInTheProgramFolderUnderTheUsersApplicationData)
{
    TemporaryHome home;
    auto file = openSettingsFile();

    EXPECT_EQ (programDataFolder(), home.programFolder());
    EXPECT_EQ (file->getFile(), home.settingsFile());
    EXPECT_FALSE (home.programFolder().exists()) << "opening creates nothing";

    const auto options = settingsFileOptions();
    EXPECT_EQ (options.applicationName, "Vorlans");
    EXPECT_EQ (options.filenameSuffix, "settings");
    EXPECT_EQ (options.storageFormat, juce::PropertiesFile::storeAsXML);
    EXPECT_FALSE (options.commonToAllUsers);
}

TEST (SettingsFile, AWriteCreatesTheFolderAndStoresJucesPropertiesFormat)
{
    TemporaryHome home;
    auto file = openSettingsFile();
    writeSetting (*file, "displayScale", 1.25);
    writeSetting (*file, "showTooltips", false);

    ASSERT_TRUE (home.settingsFile().existsAsFile());
    const auto document = juce::XmlDocument::parse (home.settingsFile());
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "PROPERTIES");
    EXPECT_EQ (home.storedSetting ("displayScale"), "1.25");
    EXPECT_EQ (home.storedSetting ("showTooltips"), "0");
}

TEST (SettingsFile, AWriteKeepsWhatOtherOwnersWroteSince)
{
    TemporaryHome home;
    home.writeSettings ({ { "displayScale", "1.0" }, { "audioSetup", "device" } });

    auto editorFile = openSettingsFile();
    auto browserFile = openSettingsFile();

    writeSetting (*browserFile, "fav_murk_line.xml", true);
    writeSetting (*browserFile, "displayScale", 1.5);
    writeSetting (*editorFile, "showTooltips", false);

    EXPECT_EQ (home.storedSetting ("fav_murk_line.xml"), "1") << "a key the other owner added";
    EXPECT_EQ (home.storedSetting ("displayScale"), "1.5") << "not brought back to the value read at opening";
    EXPECT_EQ (home.storedSetting ("audioSetup"), "device");
    EXPECT_EQ (home.storedSetting ("showTooltips"), "0");
    EXPECT_EQ (editorFile->getValue ("fav_murk_line.xml"), "1");
}

TEST (SettingsFile, ACorruptFileIsReadAsEmptyAndReplacedAtTheNextWrite)
{
    TemporaryHome home;
    home.programFolder().createDirectory();
    home.settingsFile().replaceWithText ("<PROPERTIES><VALUE name=");

    auto file = openSettingsFile();
    EXPECT_DOUBLE_EQ (file->getDoubleValue ("displayScale", 1.0), 1.0);

    writeSetting (*file, "displayScale", 0.75);
    EXPECT_EQ (home.storedSetting ("displayScale"), "0.75");
}

//==============================================================================
// The owners of the settings file: editors, the browser's favourites and, in the stand-alone
// program, JUCE's wrapper, each with its own object opened at its own time.

TEST (SettingsFile, OwnersKeepEachOthersKeysWhateverCallTheyWriteWith)
{
    TemporaryHome home;
    home.writeSettings ({ { "filterState", "old-state" }, { "themeName", "dark" } });

    auto wrapper = openSettingsFile();
    auto editor = openSettingsFile();
    auto browser = openSettingsFile();

    // The browser marks a favourite through JUCE's own call, the editor picks a theme.
    browser->setValue ("fav_murk_line.xml", true);
    writeSetting (*editor, "themeName", "light");

    // The wrapper saves at exit, holding only what it read at start.
    wrapper->setValue ("filterState", "new-state");
    wrapper->setValue ("windowX", 40);
    wrapper.reset();

    EXPECT_EQ (home.storedSetting ("fav_murk_line.xml"), "1");
    EXPECT_EQ (home.storedSetting ("themeName"), "light") << "not brought back to the value the wrapper read";
    EXPECT_EQ (home.storedSetting ("filterState"), "new-state");
    EXPECT_EQ (home.storedSetting ("windowX"), "40");
}

TEST (SettingsFile, AKeyAnotherOwnerRemovedIsNotBroughtBack)
{
    TemporaryHome home;
    home.writeSettings ({ { "fav_a.xml", "1" }, { "fav_b.xml", "1" } });

    auto browser = openSettingsFile();
    auto editor = openSettingsFile();

    browser->removeValue ("fav_a.xml");
    writeSetting (*editor, "displayScale", 1.25);

    EXPECT_FALSE (home.hasSetting ("fav_a.xml"));
    EXPECT_TRUE (home.hasSetting ("fav_b.xml"));
    EXPECT_FALSE (editor->containsKey ("fav_a.xml")) << "the write brings the object up to date";
}

TEST (SettingsFile, WritingAValueTheObjectStillHoldsFromEarlierIsNotLost)
{
    TemporaryHome home;
    auto first = openSettingsFile();
    auto second = openSettingsFile();

    writeSetting (*first, "displayScale", 1.0);
    writeSetting (*second, "displayScale", 1.5);
    writeSetting (*first, "displayScale", 1.0);

    EXPECT_EQ (home.storedSetting ("displayScale"), "1.0");
}

TEST (SettingsFile, ValuesStoredAsXmlComeThroughAnotherOwnersWriteUnchanged)
{
    TemporaryHome home;
    auto wrapper = openSettingsFile();

    juce::XmlElement audioSetup ("DEVICESETUP");
    audioSetup.setAttribute ("deviceType", "ALSA");
    audioSetup.setAttribute ("audioOutputDeviceName", "default");
    wrapper->setValue ("audioSetup", &audioSetup);

    auto editor = openSettingsFile();
    writeSetting (*editor, "showTooltips", false);

    auto reader = openSettingsFile();
    const auto stored = reader->getXmlValue ("audioSetup");
    ASSERT_NE (stored, nullptr);
    EXPECT_TRUE (stored->isEquivalentTo (&audioSetup, false));
}

TEST (SettingsFile, AChangeThatCouldNotBeWrittenIsWrittenWithTheNextOne)
{
    TemporaryHome home;
    auto file = openSettingsFile();

    // A file where the program's folder should be: no write can succeed.
    home.folder.getChildFile (".config").createDirectory();
    ASSERT_TRUE (home.programFolder().replaceWithText ("in the way"));
    writeSetting (*file, "themeName", "light");
    EXPECT_EQ (file->getValue ("themeName"), "light") << "kept in the object";

    ASSERT_TRUE (home.programFolder().deleteFile());
    writeSetting (*file, "showTooltips", true);

    EXPECT_EQ (home.storedSetting ("themeName"), "light");
    EXPECT_EQ (home.storedSetting ("showTooltips"), "1");
}

TEST (SettingsFile, ClosingAnObjectWritesNothingOfItsOwn)
{
    TemporaryHome home;
    auto file = openSettingsFile();
    writeSetting (*file, "displayScale", 0.75);

    home.writeSettings ({ { "displayScale", "1.5" } });
    file.reset();

    EXPECT_EQ (home.storedSetting ("displayScale"), "1.5");
}
