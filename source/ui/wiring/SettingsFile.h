#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <memory>

namespace vorlans::ui
{
/** The program's folder "Vorlans" under the per-user application-data folder; not created. */
juce::File programDataFolder();

/** The settings file's options: "Vorlans" with the suffix "settings", stored as XML. */
juce::PropertiesFile::Options settingsFileOptions();

/** Vorlans.settings inside the program's folder. */
juce::File settingsFileLocation();

/** The settings file that the editors, the preset browser and the stand-alone wrapper share.

    Several owners keep keys in it: every editor (one per plug-in instance, possibly in
    several processes at once), the browser's favourites, and the stand-alone wrapper with
    its audio setup and saved state. Each owner holds its own object, and each change is
    written at once, merged: under a lock shared by every process, the file is read again,
    only the keys this object changed since it last met the file are applied to what is
    there, and the result is written. One shared object per process would not be enough,
    since the owners may live in different processes (a host and the stand-alone program);
    merging keeps every other owner's last value, and never brings back an older one.

    Any change made through JUCE's PropertySet calls (setValue, removeValue, clear) is
    written this way, so JUCE's stand-alone wrapper needs no change of its own. */
class SettingsFile : public juce::PropertiesFile
{
public:
    SettingsFile (const juce::File& file, const Options& options);

    /** Reads the file again, keeping the changes of this object that are not written yet. */
    void refresh();

    /** Writes this object's changes into the file, merged with what other owners wrote.
        False when the file could not be written; the changes are then kept for the next try. */
    bool writeMerged();

protected:
    void propertyChanged() override;

private:
    juce::StringPairArray readFile() const;

    // The values as this object last read or wrote them; what differs from it is ours.
    juce::StringPairArray lastSynced;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFile)
};

/** Vorlans.settings inside the program's folder, read now. */
std::unique_ptr<juce::PropertiesFile> openSettingsFile();

/** Sets one key and writes the file at once, keeping the keys that another owner wrote
    since (another editor, the browser, the stand-alone wrapper), never overwriting them
    with older values. */
void writeSetting (juce::PropertiesFile& file, const juce::String& key, const juce::var& value);
} // namespace vorlans::ui
