#include "ui/wiring/SettingsFile.h"

#include "support/LogCapture.h"
#include "support/SpecialFiles.h"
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

    LogCapture log;
    auto file = openSettingsFile();
    EXPECT_DOUBLE_EQ (file->getDoubleValue ("displayScale", 1.0), 1.0);

    writeSetting (*file, "displayScale", 0.75);
    EXPECT_EQ (home.storedSetting ("displayScale"), "0.75");
    EXPECT_EQ (home.programFolder().getChildFile ("Vorlans.settings.refused").loadFileAsString(),
               "<PROPERTIES><VALUE name=")
        << "the corrupt file is kept aside, not written over";
}

namespace
{
/** JUCE's binary settings format, as its own writer lays it out: a magic number, a count,
    then keys and values; the compressed form gzips what follows the magic number. */
juce::MemoryBlock binarySettings (bool compressed)
{
    juce::MemoryOutputStream body;
    body.writeInt (1);
    body.writeString ("displayScale");
    body.writeString ("1.5");

    juce::MemoryOutputStream out;
    out.writeInt ((int) juce::ByteOrder::makeInt ((juce::uint8) (compressed ? 'C' : 'P'),
                                                  (juce::uint8) (compressed ? 'P' : 'R'),
                                                  (juce::uint8) (compressed ? 'R' : 'O'), (juce::uint8) 'P'));

    if (compressed)
    {
        juce::GZIPCompressorOutputStream zipped (out, 9);
        zipped.write (body.getData(), body.getDataSize());
    }
    else
    {
        out.write (body.getData(), body.getDataSize());
    }

    return out.getMemoryBlock();
}

/** A sparse file of the given size: reported at once, but nothing to read in it. */
bool makeSparseFile (const juce::File& file, juce::int64 size)
{
    juce::FileOutputStream out (file);
    return out.openedOk() && out.setPosition (size - 1) && out.writeByte (' ');
}
} // namespace

TEST (SettingsFile, AHostileFileIsKeptAsideAndTheOwnerStartsWithNoKeys)
{
    struct Row
    {
        const char* name;
        std::function<bool (const juce::File&)> make;
        const char* reason;
    };

    auto bytes = [] (std::string text)
    { return [text] (const juce::File& f) { return f.replaceWithData (text.data(), text.size()); }; };

    const Row rows[] = {
        // JUCE's parser loops for ever on this one.
        { "instruction", bytes (R"(<?xml version="1.0"?><PROPERTIES><VALUE name="a" val="1"/><?x?>z</PROPERTIES>)"),
          "processing instruction" },
        { "nested", bytes ("<PROPERTIES>" + specialFiles::nestedXml ("V", 100000) + "</PROPERTIES>"),
          "nested deeper than" },
        { "invalid UTF-8 in a close tag", bytes ("<PROPERTIES></PROPERTIES\xc3>"), "invalid UTF-8" },
        { "not settings", bytes ("<PARAMS/>"), "not PROPERTIES" },
        { "binary",
          [] (const juce::File& f)
          { return f.replaceWithData (binarySettings (false).getData(), binarySettings (false).getSize()); },
          "binary settings format" },
        { "compressed",
          [] (const juce::File& f)
          { return f.replaceWithData (binarySettings (true).getData(), binarySettings (true).getSize()); },
          "binary settings format" },
        { "100 MB", [] (const juce::File& f) { return makeSparseFile (f, 100 * 1024 * 1024); },
          "larger than 1048576 bytes" },
        { "FIFO", specialFiles::makeFifo, "not a regular file" },
        { "link to an endless device", specialFiles::linkToEndlessDevice, "not a regular file" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        TemporaryHome home;
        home.programFolder().createDirectory();
        ASSERT_TRUE (row.make (home.settingsFile()));
        const auto aside = home.programFolder().getChildFile ("Vorlans.settings.refused");
        const auto wasLink = home.settingsFile().isSymbolicLink();
        const auto sizeBefore = wasLink ? 0 : home.settingsFile().getSize();

        LogCapture log;
        auto file = openSettingsFile();

        EXPECT_EQ (file->getAllProperties().size(), 0);
        ASSERT_EQ (log.messages.size(), 1);
        EXPECT_TRUE (log.messages[0].startsWith (home.settingsFile().getFullPathName() + ": document refused: "))
            << log.messages[0];
        EXPECT_TRUE (log.messages[0].contains (row.reason)) << log.messages[0];
        EXPECT_TRUE (log.messages[0].endsWith ("kept as Vorlans.settings.refused")) << log.messages[0];

        // Kept whole under another name, never read through or written over.
        EXPECT_TRUE (aside.exists() || aside.isSymbolicLink());
        EXPECT_EQ (aside.isSymbolicLink(), wasLink);

        if (! wasLink)
        {
            EXPECT_EQ (aside.getSize(), sizeBefore);
        }

        writeSetting (*file, "displayScale", 0.75);
        EXPECT_EQ (home.storedSetting ("displayScale"), "0.75");
        EXPECT_TRUE (aside.exists() || aside.isSymbolicLink());
    }
}

TEST (SettingsFile, ASecondRefusedFileIsKeptBesideTheFirst)
{
    TemporaryHome home;
    home.programFolder().createDirectory();

    for (const auto* text : { "first <", "second <" })
    {
        home.settingsFile().replaceWithText (text);
        LogCapture log;
        openSettingsFile();
    }

    const auto kept = home.programFolder().findChildFiles (juce::File::findFiles, false, "Vorlans.settings*.refused");
    ASSERT_EQ (kept.size(), 2);
    juce::StringArray texts;

    for (const auto& f : kept)
        texts.add (f.loadFileAsString());

    texts.sort (false);
    EXPECT_EQ (texts.joinIntoString ("|"), "first <|second <");
}

TEST (SettingsFile, AValueThatJuceWouldParseAgainIsCheckedAlone)
{
    TemporaryHome home;
    // The stand-alone wrapper reads its audio set-up with JUCE's unguarded parser: this
    // one would hang it. It is left out; the other keys stay, and the file is not refused.
    home.writeSettings ({ { "audioSetup", "<DEVICESETUP><?x?>z</DEVICESETUP>" },
                          { "displayScale", "1.25" },
                          { "themeJson", "{ \"name\": \"a<b\" }" } });

    LogCapture log;
    auto file = openSettingsFile();

    EXPECT_FALSE (file->containsKey ("audioSetup"));
    EXPECT_EQ (file->getXmlValue ("audioSetup"), nullptr);
    EXPECT_EQ (file->getValue ("displayScale"), "1.25");
    EXPECT_EQ (file->getValue ("themeJson"), "{ \"name\": \"a<b\" }") << "a '<' inside is no markup for JUCE";
    ASSERT_EQ (log.messages.size(), 1);
    EXPECT_EQ (log.messages[0], "settings value \"audioSetup\": document refused: processing instruction at byte 13");
    EXPECT_FALSE (home.programFolder().getChildFile ("Vorlans.settings.refused").exists());
}

TEST (SettingsFile, ChangesMadeInABatchAreWrittenInOnePassAtItsEnd)
{
    TemporaryHome home;
    home.writeSettings ({ { "fav_a.xml", "1" } });
    auto wrapper = openSettingsFile();
    const auto before = home.settingsFile().loadFileAsString();

    {
        const SettingsFile::Batch batch (*wrapper);
        wrapper->setValue ("windowX", 40);
        wrapper->setValue ("windowY", 50);
        wrapper->setValue ("filterState", "5.Vorlans");
        EXPECT_EQ (home.settingsFile().loadFileAsString(), before) << "nothing written while the batch lasts";

        // Another owner writes meanwhile; the batch's pass keeps it.
        auto browser = openSettingsFile();
        writeSetting (*browser, "fav_b.xml", true);
    }

    EXPECT_EQ (home.storedSetting ("windowX"), "40");
    EXPECT_EQ (home.storedSetting ("windowY"), "50");
    EXPECT_EQ (home.storedSetting ("filterState"), "5.Vorlans");
    EXPECT_EQ (home.storedSetting ("fav_a.xml"), "1");
    EXPECT_EQ (home.storedSetting ("fav_b.xml"), "1");
}

//==============================================================================
// The owners of the settings file: editors, the browser's favourites and, in the stand-alone
// program, JUCE's wrapper, each with its own object opened at its own time.

TEST (SettingsFile, OwnersKeepEachOthersKeysWhateverCallTheyWriteWith)
{
    TemporaryHome home;
    home.writeSettings ({ { "filterState", "4.AAAAAA" }, { "themeName", "dark" } });

    auto wrapper = openSettingsFile();
    auto editor = openSettingsFile();
    auto browser = openSettingsFile();

    // The browser marks a favourite through JUCE's own call, the editor picks a theme.
    browser->setValue ("fav_murk_line.xml", true);
    writeSetting (*editor, "themeName", "light");

    // The wrapper saves at exit, holding only what it read at start.
    wrapper->setValue ("filterState", "5.Vorlans");
    wrapper->setValue ("windowX", 40);
    wrapper.reset();

    EXPECT_EQ (home.storedSetting ("fav_murk_line.xml"), "1");
    EXPECT_EQ (home.storedSetting ("themeName"), "light") << "not brought back to the value the wrapper read";
    EXPECT_EQ (home.storedSetting ("filterState"), "5.Vorlans");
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

//==============================================================================
// Owners in several processes at once, as when the plug-in in a host and the stand-alone
// program run side by side.

namespace
{
constexpr int keysPerWriter = 20;
const char* const writerVariable = "VORLANS_SETTINGS_WRITER";
// Past the 2 s after which a write used to go ahead without the lock: a slow disk, or a
// large file, in the other process.
constexpr double heldLongEnoughMs = 2500.0;

/** The file by which a writer tells that it has been trying to write for heldLongEnoughMs,
    in the home folder it shares with the test. */
juce::File waitedMarker (const juce::File& home, const juce::String& prefix)
{
    return home.getChildFile (prefix + "waited");
}
} // namespace

// One writer process of the test below, started by it: the test binary run again with
// this test alone, its keys' prefix in the environment. Once it has been writing for
// heldLongEnoughMs, whether or not anything was written, it says so.
TEST (DISABLED_SettingsFileWriterProcess, WritesItsKeysOneByOne)
{
    const auto prefix = juce::SystemStats::getEnvironmentVariable (writerVariable, {});
    ASSERT_TRUE (prefix.isNotEmpty());
    const auto marker = waitedMarker (juce::File::getSpecialLocation (juce::File::userHomeDirectory), prefix);
    auto file = openSettingsFile();
    const auto start = juce::Time::getMillisecondCounterHiRes();

    for (int i = 0; i < keysPerWriter; ++i)
    {
        writeSetting (*file, prefix + juce::String (i), i);

        if (juce::Time::getMillisecondCounterHiRes() - start >= heldLongEnoughMs)
            marker.create();
    }

    ASSERT_TRUE (marker.create());
}

TEST (SettingsFile, NoWriteIsMadeWithoutTheLockSoNoOwnerLosesAKey)
{
    TemporaryHome home;
    home.writeSettings ({ { "displayScale", "1.0" } });

    // Another process's write that takes long holds the lock from its read to its write.
    juce::InterProcessLock slowWriter (settingsLockName (home.settingsFile()));
    ASSERT_TRUE (slowWriter.enter (0));
    auto document = juce::parseXML (home.settingsFile());
    ASSERT_NE (document, nullptr);

    std::vector<std::unique_ptr<juce::ChildProcess>> writers;
    const auto testBinary = juce::File::getSpecialLocation (juce::File::currentExecutableFile).getFullPathName();

    for (int w = 0; w < 4; ++w)
    {
        setenv (writerVariable, ("w" + juce::String (w) + "_").toRawUTF8(), 1);
        writers.push_back (std::make_unique<juce::ChildProcess>());
        ASSERT_TRUE (writers.back()->start (juce::StringArray { testBinary, "--gtest_also_run_disabled_tests",
                                                                "--gtest_filter=DISABLED_SettingsFileWriterProcess.*" },
                                            0));
    }

    unsetenv (writerVariable);

    // Held until every writer has been trying for longer than that, however late it started.
    const auto allWaited = [&home]
    {
        for (int w = 0; w < 4; ++w)
            if (! waitedMarker (home.folder, "w" + juce::String (w) + "_").existsAsFile())
                return false;

        return true;
    };

    for (const auto deadline = juce::Time::getMillisecondCounter() + 60000; ! allWaited();)
    {
        ASSERT_LT (juce::Time::getMillisecondCounter(), deadline) << "the writers never reported";
        juce::Thread::sleep (20);
    }

    auto* slow = document->createNewChildElement ("VALUE");
    slow->setAttribute ("name", "slow");
    slow->setAttribute ("val", "1");
    ASSERT_TRUE (document->writeTo (home.settingsFile()));
    slowWriter.exit();

    for (auto& writer : writers)
    {
        ASSERT_TRUE (writer->waitForProcessToFinish (60000));
        EXPECT_EQ (writer->getExitCode(), 0u);
    }

    int lost = 0;

    for (int w = 0; w < 4; ++w)
        for (int i = 0; i < keysPerWriter; ++i)
            if (home.storedSetting ("w" + juce::String (w) + "_" + juce::String (i)) != juce::String (i))
                ++lost;

    EXPECT_EQ (lost, 0) << "of " << 4 * keysPerWriter << " keys";
    EXPECT_EQ (home.storedSetting ("slow"), "1");
}
