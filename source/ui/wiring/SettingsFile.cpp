#include "ui/wiring/SettingsFile.h"

#include "shared/GuardedXml.h"
#include "shared/OutsideFile.h"

#include <cstring>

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

juce::Result parseSettingsDocument (const char* data, std::size_t size, juce::StringPairArray& values)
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

        // A value that JUCE would parse again, unguarded, is left out on its own.
        if (readAsXmlByJuce (value))
        {
            const auto valueBytes = value.toRawUTF8();

            if (auto hazard = findXmlHazard (valueBytes, std::strlen (valueBytes), limits); hazard.isNotEmpty())
            {
                juce::Logger::writeToLog ("settings value \"" + name + "\": document refused: " + hazard);
                continue;
            }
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
    readFile (values);
    getAllProperties() = values;
    lastSynced = values;
}

SettingsFile::~SettingsFile()
{
    stopTimer();

    if (unwritten && ! writeMerged (closingLockTimeoutMs))
        juce::Logger::writeToLog (file.getFullPathName()
                                  + ": settings not written: the file stayed locked or could not be written");
}

SettingsFile::Read SettingsFile::readFile (juce::StringPairArray& values)
{
    values.clear();

    blocked = false;

    if (! file.exists())
        return Read::ok;

    juce::MemoryBlock bytes;
    auto result = readOutsideFile (file, settingsLimits().maxBytes, bytes);

    if (result.wasOk())
        result = parseSettingsDocument (static_cast<const char*> (bytes.getData()), bytes.getSize(), values);

    if (result.wasOk())
        return Read::ok;

    values.clear();

    // Kept aside rather than written over: it may hold what the user wants back.
    const auto aside = file.getSiblingFile (file.getFileName() + ".refused").getNonexistentSibling();
    const auto moved = file.moveFileTo (aside);
    blocked = ! moved;
    juce::Logger::writeToLog (
        file.getFullPathName() + ": document refused: " + result.getErrorMessage()
        + (moved ? "; kept as " + aside.getFileName() : juce::String ("; it could not be moved aside")));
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

    if (! processLock.enter (timeoutMs))
    {
        // Tried again shortly, with the next change, or when the object goes.
        unwritten = true;
        startTimer (retryIntervalMs);
        return false;
    }

    refresh();

    // A refused file that could not be moved aside is not written over.
    auto written = ! blocked;

    if (written)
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

        // The folder appears with the first write; the file is replaced whole.
        written = file.getParentDirectory().createDirectory() && document.writeTo (file);
    }

    if (written)
        lastSynced = getAllProperties();

    processLock.exit();
    unwritten = ! written;
    stopTimer();
    return written;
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
