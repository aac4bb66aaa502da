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

/** The name of the lock that every process of the user takes to write the settings file. */
juce::String settingsLockName (const juce::File& file);

/** Reads the bytes of a settings file, JUCE's XML properties format: root "PROPERTIES", one
    "VALUE" per key with "name" and either "val" or a child element. The document goes through
    the guarded reader, and so does every value that JUCE would read back as XML (the
    stand-alone wrapper's audio set-up), since JUCE parses those again without a guard. JUCE's
    binary and compressed formats are refused. The keys and values, or why the bytes are refused. */
juce::Result parseSettingsDocument (const char* data, std::size_t size, juce::StringPairArray& values);

/** The settings file that the editors, the preset browser and the stand-alone wrapper share.

    Several owners keep keys in it: every editor (one per plug-in instance, possibly in
    several processes at once), the browser's favourites, and the stand-alone wrapper with
    its audio setup and saved state. Each owner holds its own object, and each change is
    written at once, merged: under a lock shared by every process, the file is read again,
    only the keys this object changed since it last met the file are applied to what is
    there, and the result is written. One shared object per process would not be enough,
    since the owners may live in different processes (a host and the stand-alone program);
    merging keeps every other owner's last value, and never brings back an older one. A write
    that cannot have the lock in time does not happen: the changes are kept and written with
    the next change, by a retry shortly after, or when the object goes.

    Any change made through JUCE's PropertySet calls (setValue, removeValue, clear) is
    written this way, so JUCE's stand-alone wrapper needs no change of its own.

    The file is read only as parseSettingsDocument reads it, never by JUCE's own readers. A
    file that is refused (not a regular file, over 1 MB, or not a document that reads safely)
    is moved aside as "Vorlans.settings.refused", with one log line, and the object starts
    with no keys; the next write makes a new file. */
class SettingsFile : public juce::PropertySet, private juce::Timer
{
public:
    explicit SettingsFile (const juce::File& file);
    ~SettingsFile() override;

    const juce::File& getFile() const noexcept { return file; }

    /** Reads the file again, keeping the changes of this object that are not written yet. */
    void refresh();

    /** Writes this object's changes into the file, merged with what other owners wrote.
        False when the file could not be written or its lock not had in time; the changes
        are then kept for the next try. */
    bool writeMerged();

    /** Holds back the writes of the changes made while it lives, and writes them all in one
        pass when it goes: for an owner that sets several keys at once. */
    class Batch
    {
    public:
        explicit Batch (SettingsFile& settings);
        ~Batch();

    private:
        SettingsFile& settings;

        JUCE_DECLARE_NON_COPYABLE (Batch)
    };

protected:
    void propertyChanged() override;

private:
    enum class Read
    {
        ok,
        refused
    };

    Read readFile (juce::StringPairArray& values);
    bool writeMerged (int lockTimeoutMs);
    void timerCallback() override;

    const juce::File file;
    // The values as this object last read or wrote them; what differs from it is ours.
    juce::StringPairArray lastSynced;
    int batches = 0;
    // Changes not in the file yet; a refused file still in place, which is never written over.
    bool unwritten = false, blocked = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFile)
};

/** Vorlans.settings inside the program's folder, read now. */
std::unique_ptr<SettingsFile> openSettingsFile();

/** Sets one key and writes the file at once, keeping the keys that another owner wrote
    since (another editor, the browser, the stand-alone wrapper), never overwriting them
    with older values. */
void writeSetting (SettingsFile& file, const juce::String& key, const juce::var& value);
} // namespace vorlans::ui
