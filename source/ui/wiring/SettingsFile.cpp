#include "ui/wiring/SettingsFile.h"

#include "shared/DecimalText.h"
#include "shared/GuardedXml.h"
#include "shared/OutsideFile.h"

#include <cmath>
#include <cstdlib>
#include <cstring>
#include <set>
#include <utility>

namespace vorlans::ui
{
namespace
{
// How long a write waits for another process's read and write. A write that cannot have
// the lock by then is not made: writing without it could drop what the other one writes.
constexpr int lockTimeoutMs = 500;
// An object that goes has no later time to try: it waits longer.
constexpr int closingLockTimeoutMs = 10000;
constexpr int retryIntervalMs = 500;

/** The file's bounds: the stand-alone program's saved state, a host state blob in base64, is
    by far its largest value. */
XmlLimits settingsLimits()
{
    XmlLimits limits;
    limits.maxBytes = 1024 * 1024;
    return limits;
}

/** Whether JUCE reads the value back as an XML element (PropertySet::getXmlValue, and the
    XML writer, which stores such a value as a child element): its first character after
    white space opens markup. */
bool readAsXmlByJuce (const juce::String& value)
{
    return value.trimStart().startsWithChar ('<');
}

juce::StringPairArray caseSensitive()
{
    return juce::StringPairArray (false);
}

bool isDigit (juce::juce_wchar c)
{
    return c >= '0' && c <= '9';
}

/** JUCE's MemoryBlock::toBase64Encoding: the byte count in decimal, a dot, then exactly the
    characters that many bytes take in its alphabet. Its decoder allocates the count it finds
    before the dot, whatever follows: "-1.AAAA" asks for all the memory there is. */
juce::String base64BlockProblem (const juce::String& value)
{
    static constexpr const char* alphabet = ".ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+";
    const auto dot = value.indexOfChar ('.');

    if (dot <= 0)
        return "not a base64 block: no byte count before a dot";

    // Nine digits are more than a settings file can hold the text of.
    if (dot > 9 || ! value.substring (0, dot).containsOnly ("0123456789"))
        return "not a base64 block: the byte count before the dot is not a number of bytes";

    const auto byteCount = value.substring (0, dot).getLargeIntValue();
    auto p = value.getCharPointer() + dot + 1;
    juce::int64 characters = 0;

    for (; ! p.isEmpty(); ++p, ++characters)
        if (const auto c = *p; c >= 0x80 || std::strchr (alphabet, (int) c) == nullptr)
            return "not a base64 block: a character outside its alphabet";

    if (characters != (byteCount * 8 + 5) / 6)
        return "not a base64 block: the byte count before the dot does not match the text after it";

    return {};
}

/** A whole number as JUCE writes an int, within a span no screen reaches. */
bool isWindowPosition (const juce::String& value)
{
    constexpr int farthest = 1000000;
    auto p = value.getCharPointer();

    if (*p == '-')
        ++p;

    int digits = 0;

    for (; isDigit (*p); ++p)
        if (++digits > 7)
            return false;

    return digits > 0 && p.isEmpty() && std::abs (value.getIntValue()) <= farthest;
}

/** Whether this line about the file is not yet in the log. Each owner (the stand-alone
    wrapper, every editor, the browser) opens the file on its own and meets the same dropped
    values in it until the first write leaves them out: the log tells of each once. */
bool notLoggedYet (const juce::File& file, const juce::String& line)
{
    static juce::CriticalSection lock;
    static std::set<std::pair<juce::String, juce::String>> logged;
    const juce::ScopedLock held (lock);
    return logged.emplace (file.getFullPathName(), line).second;
}

/** What a key holds, in the user's words. */
juce::String describeKey (const juce::String& key)
{
    if (key == "filterState")
        return "the sound kept at the last close";
    if (key == "audioSetup")
        return "the audio set-up";
    if (key == "windowX" || key == "windowY")
        return "the window position";
    if (key == "lastStateFile")
        return "the place of the last saved state";
    if (key == "shouldMuteInput")
        return "the input mute";
    if (key == "displayScale")
        return "the display scale";
    if (key == "showTooltips")
        return "the tooltip switch";
    if (key.startsWith ("fav_"))
        return "the favourite mark of " + key.substring (4);

    return "\"" + key + "\"";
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

juce::String settingsLockName (const juce::File& file)
{
    return "Vorlans-settings-" + juce::String::toHexString (file.getFullPathName().hashCode64());
}

juce::String findSettingsValueProblem (const juce::String& key, const juce::String& value)
{
    // A value that JUCE would parse again, unguarded.
    if (readAsXmlByJuce (value))
    {
        const auto valueBytes = value.toRawUTF8();

        if (auto hazard = findXmlHazard (valueBytes, std::strlen (valueBytes), settingsLimits()); hazard.isNotEmpty())
            return "document refused: " + hazard;
    }

    if (key == "filterState")
        return base64BlockProblem (value);

    if (key == "windowX" || key == "windowY")
        return isWindowPosition (value) ? juce::String() : juce::String ("not a window position");

    if (key == "showTooltips" || key == "shouldMuteInput" || key.startsWith ("fav_"))
        return value == "0" || value == "1" ? juce::String() : juce::String ("not 0 or 1");

    if (key == "displayScale")
        return value.length() <= 32 && isDecimalNumber (value) && std::isfinite (value.getDoubleValue())
                   ? juce::String()
                   : juce::String ("not a number");

    if (key == "lastStateFile")
        return value.isEmpty() || (value.startsWithChar ('/') && value.getNumBytesAsUTF8() <= 4096)
                   ? juce::String()
                   : juce::String ("not an absolute path");

    return {};
}

juce::Result parseSettingsDocument (const char* data, std::size_t size, juce::StringPairArray& values,
                                    juce::StringPairArray* dropped)
{
    values.clear();

    // JUCE's binary formats start with a magic number; its reader of them trusts every count.
    if (size >= 4 && (std::memcmp (data, "PROP", 4) == 0 || std::memcmp (data, "CPRP", 4) == 0))
        return juce::Result::fail ("JUCE's binary settings format is not read");

    juce::String problem;
    const auto limits = settingsLimits();
    const auto document = parseGuardedXml (data, size, problem, limits);

    if (document == nullptr)
        return juce::Result::fail (problem);

    if (! document->hasTagName ("PROPERTIES"))
        return juce::Result::fail ("the root element is not PROPERTIES");

    for (auto* element : document->getChildWithTagNameIterator ("VALUE"))
    {
        const auto name = element->getStringAttribute ("name");

        if (name.isEmpty())
            continue;

        // As JUCE's reader takes it: a child element as one line of text, else "val".
        const auto value = element->getFirstChildElement() != nullptr ? element->getFirstChildElement()->toString (
                               juce::XmlElement::TextFormat().singleLine().withoutHeader())
                                                                      : element->getStringAttribute ("val");

        // A value that its reader cannot take safely is left out on its own.
        if (const auto valueProblem = findSettingsValueProblem (name, value); valueProblem.isNotEmpty())
        {
            if (dropped != nullptr)
                dropped->set (name, valueProblem);

            continue;
        }

        values.set (name, value);
    }

    return juce::Result::ok();
}

//==============================================================================
SettingsFile::SettingsFile (const juce::File& fileToUse)
    : file (fileToUse),
      lastSynced (caseSensitive())
{
    auto values = caseSensitive();
    readFile (values, &refusalsAtOpening);
    getAllProperties() = values;
    lastSynced = values;
}

SettingsFile::~SettingsFile()
{
    stopTimer();

    // The owner may be going too: a failure now is only logged.
    onWriteFailed = nullptr;

    // A write that fails is logged where it fails; one that never had the lock, here.
    if (unwritten && ! writeMerged (closingLockTimeoutMs) && lockMissed)
        juce::Logger::writeToLog (file.getFullPathName() + ": settings not written: the file stayed locked");
}

SettingsFile::Read SettingsFile::readFile (juce::StringPairArray& values, juce::StringArray* refusals)
{
    values.clear();

    blocked = false;

    if (! file.exists())
        return Read::ok;

    juce::MemoryBlock bytes;
    auto dropped = caseSensitive();
    auto result = readOutsideFile (file, settingsLimits().maxBytes, bytes);

    if (result.wasOk())
        result = parseSettingsDocument (static_cast<const char*> (bytes.getData()), bytes.getSize(), values, &dropped);

    if (result.wasOk())
    {
        // Said at opening only: the reads before each write find the same values again, until
        // the first write leaves them out of the file.
        if (refusals != nullptr && dropped.size() > 0)
        {
            juce::StringArray described;

            for (int i = 0; i < dropped.size(); ++i)
            {
                const auto& key = dropped.getAllKeys()[i];
                const auto& why = dropped.getAllValues()[i];

                if (const auto line = "settings value \"" + key + "\": " + why; notLoggedYet (file, line))
                    juce::Logger::writeToLog (line);

                described.addIfNotAlreadyThere (describeKey (key) + " (" + why + ")");
            }

            refusals->add ("Some stored settings were not read, and their defaults are used: "
                           + described.joinIntoString ("; ") + ".");
        }

        return Read::ok;
    }

    values.clear();

    // Kept aside rather than written over: it may hold what the user wants back.
    const auto aside = file.getSiblingFile (file.getFileName() + ".refused").getNonexistentSibling();
    const auto moved = file.moveFileTo (aside);
    blocked = ! moved;
    juce::Logger::writeToLog (
        file.getFullPathName() + ": document refused: " + result.getErrorMessage()
        + (moved ? "; kept as " + aside.getFileName() : juce::String ("; it could not be moved aside")));

    if (refusals != nullptr)
        refusals->add ("The settings file could not be read (" + result.getErrorMessage()
                       + "), and the defaults are used. "
                       + (moved ? "It is kept as " + aside.getFileName() + " beside it."
                                : juce::String ("It could not be moved aside, so no settings are saved.")));

    return Read::refused;
}

void SettingsFile::refresh()
{
    const juce::ScopedLock held (getLock());
    auto& values = getAllProperties();
    auto onDisk = caseSensitive();

    // A file refused now holds nothing to merge: what this object last knew of it stands in.
    if (readFile (onDisk) == Read::refused)
        onDisk = lastSynced;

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
    return writeMerged (lockTimeoutMs);
}

bool SettingsFile::writeMerged (int timeoutMs)
{
    const juce::ScopedLock held (getLock());
    juce::InterProcessLock processLock (settingsLockName (file));

    lockMissed = ! processLock.enter (timeoutMs);

    if (lockMissed)
    {
        // Tried again shortly, with the next change, or when the object goes.
        unwritten = true;
        startTimer (retryIntervalMs);
        return false;
    }

    refresh();

    // A refused file that could not be moved aside is not written over.
    auto result =
        blocked ? juce::Result::fail ("a settings file that was refused could not be moved aside") : juce::Result::ok();

    if (result.wasOk())
    {
        juce::XmlElement document ("PROPERTIES");
        const auto& values = getAllProperties();

        for (int i = 0; i < values.size(); ++i)
        {
            auto* element = document.createNewChildElement ("VALUE");
            const auto& value = values.getAllValues()[i];
            element->setAttribute ("name", values.getAllKeys()[i]);

            // JUCE's format: a value that is XML is stored as a child element.
            juce::String problem;
            const auto valueBytes = value.toRawUTF8();
            auto child = readAsXmlByJuce (value)
                             ? parseGuardedXml (valueBytes, std::strlen (valueBytes), problem, settingsLimits())
                             : nullptr;

            if (child != nullptr)
                element->addChildElement (child.release());
            else
                element->setAttribute ("val", value);
        }

        // The folder appears with the first write. The file is replaced whole or not at all:
        // XmlElement::writeTo would not see a short write and leave a cut file.
        const auto folder = file.getParentDirectory();
        const auto text = document.toString();

        if (folder.createDirectory().failed())
            result = juce::Result::fail ("the folder " + folder.getFullPathName() + " cannot be made");
        else
            result = writeFileWhole (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
    }

    if (result.wasOk())
        lastSynced = getAllProperties();

    processLock.exit();
    unwritten = result.failed();
    writeProblem = result.getErrorMessage();
    stopTimer();

    if (result.failed())
    {
        juce::Logger::writeToLog (file.getFullPathName() + ": settings not written: " + writeProblem
                                  + "; the file keeps what it held");

        if (onWriteFailed != nullptr)
            onWriteFailed (writeProblem);
    }

    return result.wasOk();
}

void SettingsFile::propertyChanged()
{
    // In place of JUCE's delayed save of everything an object holds.
    if (batches > 0)
        unwritten = true;
    else
        writeMerged();
}

void SettingsFile::timerCallback()
{
    if (batches == 0)
        writeMerged();
}

SettingsFile::Batch::Batch (SettingsFile& s)
    : settings (s)
{
    ++settings.batches;
}

SettingsFile::Batch::~Batch()
{
    if (--settings.batches == 0 && settings.unwritten)
        settings.writeMerged();
}

//==============================================================================
std::unique_ptr<SettingsFile> openSettingsFile()
{
    return std::make_unique<SettingsFile> (settingsFileLocation());
}

void writeSetting (SettingsFile& file, const juce::String& key, const juce::var& value)
{
    // Read first: a value this object holds from earlier may be stale, and setting it
    // again would then look like no change at all.
    file.refresh();
    file.setValue (key, value);
}
} // namespace vorlans::ui
