#include "ui/wiring/SettingsFile.h"

namespace vorlans::ui
{
juce::File programDataFolder()
{
    return juce::File::getSpecialLocation (juce::File::userApplicationDataDirectory).getChildFile ("Vorlans");
}

juce::PropertiesFile::Options settingsFileOptions()
{
    juce::PropertiesFile::Options options;
    options.applicationName = "Vorlans";
    options.filenameSuffix = "settings";
    options.folderName = {};
    options.osxLibrarySubFolder = "Application Support";
    options.commonToAllUsers = false;
    options.storageFormat = juce::PropertiesFile::storeAsXML;
    return options;
}

std::unique_ptr<juce::PropertiesFile> openSettingsFile()
{
    // The file is named explicitly: left to itself, JUCE would put it in ~/.Vorlans on
    // Linux, away from the program's folder that holds the user presets and themes.
    const auto options = settingsFileOptions();
    const auto file = programDataFolder().getChildFile (options.applicationName + "." + options.filenameSuffix);
    return std::make_unique<juce::PropertiesFile> (file, options);
}

void writeSetting (juce::PropertiesFile& file, const juce::String& key, const juce::var& value)
{
    file.reload();
    file.setValue (key, value);

    // The folder appears with the first write.
    file.getFile().getParentDirectory().createDirectory();
    file.saveIfNeeded();
}
} // namespace vorlans::ui
