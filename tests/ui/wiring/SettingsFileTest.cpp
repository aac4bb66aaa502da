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
