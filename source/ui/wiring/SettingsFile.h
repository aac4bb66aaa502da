#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace vorlans::ui
{
/** The program's folder "Vorlans" under the per-user application-data folder; not created. */
juce::File programDataFolder();

/** The settings file's options: "Vorlans" with the suffix "settings", stored as XML. */
juce::PropertiesFile::Options settingsFileOptions();

/** Vorlans.settings inside the program's folder, read now. The editor, the browser and the
    stand-alone wrapper each keep their own keys in it. */
std::unique_ptr<juce::PropertiesFile> openSettingsFile();

/** Sets one key and writes the file at once. The file is read again first, so keys that
    another owner wrote since (another editor, the browser) are kept, not overwritten with
    older values. */
void writeSetting (juce::PropertiesFile& file, const juce::String& key, const juce::var& value);
} // namespace vorlans::ui
