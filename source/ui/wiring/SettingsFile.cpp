#include "ui/wiring/SettingsFile.h"

namespace vorlans::ui
{
namespace
{
// Long enough for another process's read and write; a lock that cannot be had by then
// belongs to a process that hangs, and writing without it beats losing the change.
constexpr int lockTimeoutMs = 2000;

/** One lock per settings file, shared by every process of the user. */
juce::String lockNameFor (const juce::File& file)
{
    return "Vorlans-settings-" + juce::String::toHexString (file.getFullPathName().hashCode64());
}
} // namespace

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

juce::File settingsFileLocation()
{
    // Named explicitly: left to itself, JUCE would put it in ~/.Vorlans on Linux, away
    // from the program's folder that holds the user presets and themes.
    const auto options = settingsFileOptions();
    return programDataFolder().getChildFile (options.applicationName + "." + options.filenameSuffix);
}

//==============================================================================
SettingsFile::SettingsFile (const juce::File& file, const Options& options)
    : juce::PropertiesFile (file, options),
      lastSynced (getAllProperties())
{
}

juce::StringPairArray SettingsFile::readFile() const
{
    // JUCE's own reader, so values stored as XML come back exactly as the wrapper wrote them.
    juce::PropertiesFile onDisk (getFile(), settingsFileOptions());
    return onDisk.getAllProperties();
}

void SettingsFile::refresh()
{
    const juce::ScopedLock lock (getLock());
    auto& values = getAllProperties();
    const auto onDisk = readFile();
    auto merged = onDisk;

    for (int i = 0; i < values.size(); ++i)
    {
        const auto& key = values.getAllKeys()[i];
        const auto& value = values.getAllValues()[i];

        if (! lastSynced.containsKey (key) || lastSynced[key] != value)
            merged.set (key, value);
    }

    for (const auto& key : lastSynced.getAllKeys())
        if (! values.containsKey (key))
            merged.remove (juce::StringRef (key));

    lastSynced = onDisk;
    values = merged;
}

bool SettingsFile::writeMerged()
{
    const juce::ScopedLock lock (getLock());
    juce::InterProcessLock processLock (lockNameFor (getFile()));
    processLock.enter (lockTimeoutMs);

    refresh();

    // save() also creates the folder: it appears with the first write.
    const auto written = save();

    if (written)
        lastSynced = getAllProperties();

    processLock.exit();
    return written;
}

void SettingsFile::propertyChanged()
{
    // In place of JUCE's delayed save of everything this object holds.
    sendChangeMessage();
    writeMerged();
}

//==============================================================================
std::unique_ptr<juce::PropertiesFile> openSettingsFile()
{
    return std::make_unique<SettingsFile> (settingsFileLocation(), settingsFileOptions());
}

void writeSetting (juce::PropertiesFile& file, const juce::String& key, const juce::var& value)
{
    if (auto* shared = dynamic_cast<SettingsFile*> (&file))
    {
        // Read first: a value this object holds from earlier may be stale, and setting it
        // again would then look like no change at all.
        shared->refresh();
        shared->setValue (key, value);
        return;
    }

    file.reload();
    file.setValue (key, value);
    file.getFile().getParentDirectory().createDirectory();
    file.saveIfNeeded();
}
} // namespace vorlans::ui
