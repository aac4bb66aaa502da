#pragma once

#include <juce_data_structures/juce_data_structures.h>

#include <functional>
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

/** Why a stored value is not handed to the code that reads it, or an empty string when it
    may be. Each key the program or JUCE's stand-alone wrapper reads must hold what its writer
    writes, since JUCE's readers trust it: "filterState" JUCE's base64 block, whose byte count
    its decoder allocates at once; "windowX" and "windowY" a window position, which the wrapper
    adds sizes to; the switches "showTooltips", "shouldMuteInput" and the favourites "fav_..."
    0 or 1; "displayScale" a finite decimal number; "lastStateFile" an absolute path. Any
    value that JUCE would read back as XML (the wrapper's audio set-up) must pass the guarded
    reader. Other keys pass: the theme keys are checked where they are used. */
juce::String findSettingsValueProblem (const juce::String& key, const juce::String& value);

/** Reads the bytes of a settings file, JUCE's XML properties format: root "PROPERTIES", one
    "VALUE" per key with "name" and either "val" or a child element. The document goes through
    the guarded reader, and each value through findSettingsValueProblem: a value that fails is
    left out, and its key and why are added to dropped (when given); the rest is kept. JUCE's
    binary and compressed formats are refused. The keys and values, or why the bytes are
    refused. */
juce::Result parseSettingsDocument (const char* data, std::size_t size, juce::StringPairArray& values,
                                    juce::StringPairArray* dropped = nullptr);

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

    /** Why the last write of this object's changes failed (the disk full, the folder not
        writable), in a few lower-case words; empty once a write succeeds. The file keeps
        what it held before, and the changes are kept for the next write. */
    const juce::String& getWriteProblem() const noexcept { return writeProblem; }
    /** Whether changes of this object are not in the file yet: a write failed, or could not
        have the lock in time. */
    bool hasUnwrittenChanges() const noexcept { return unwritten; }

    /** What the read at opening left out (a refused file, values that were dropped), in the
        user's words, for its owner to tell; empty when it read everything. */
    const juce::StringArray& getRefusalsAtOpening() const noexcept { return refusalsAtOpening; }

    /** Called on the message thread when a write of this object's changes fails, with why. */
    std::function<void (const juce::String&)> onWriteFailed;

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

    Read readFile (juce::StringPairArray& values, juce::StringArray* refusals = nullptr);
    bool writeMerged (int lockTimeoutMs);
    void timerCallback() override;

    const juce::File file;
    // The values as this object last read or wrote them; what differs from it is ours.
    juce::StringPairArray lastSynced;
    int batches = 0;
    // Changes not in the file yet; a refused file still in place, which is never written over.
    bool unwritten = false, blocked = false, lockMissed = false;
    juce::String writeProblem;
    juce::StringArray refusalsAtOpening;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsFile)
};

/** Vorlans.settings inside the program's folder, read now. */
std::unique_ptr<SettingsFile> openSettingsFile();

/** Sets one key and writes the file at once, keeping the keys that another owner wrote
    since (another editor, the browser, the stand-alone wrapper), never overwriting them
    with older values. */
void writeSetting (SettingsFile& file, const juce::String& key, const juce::var& value);
} // namespace vorlans::ui
