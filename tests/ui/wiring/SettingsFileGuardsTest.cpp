// The settings file's values, checked before JUCE's readers get them, and its writes, which
// replace the file whole or not at all.

#include "ui/wiring/SettingsFile.h"

#include "support/FileSizeLimit.h"
#include "support/LogCapture.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <unistd.h>

using namespace vorlans::ui;

// Each row is checked twice: directly with findSettingsValueProblem, and by opening a settings
// file that holds it beside two good values. Those two values must survive either way.
TEST (SettingsValues, AValueItsReaderCannotTakeIsDroppedAloneAndTheRestKept)
{
    struct Row
    {
        const char* key;
        const char* value;
        const char* problem; // null: kept
    };

    const Row rows[] = {
        // JUCE's base64 decoder allocates the count before the dot at once: these ask for more
        // memory than there is, and ended the stand-alone program at every start.
        { "filterState", "-1.AAAA", "not a base64 block: the byte count before the dot is not a number of bytes" },
        { "filterState", "3000000000.AAAA",
          "not a base64 block: the byte count before the dot is not a number of bytes" },
        { "filterState", "900000000.AAAA",
          "not a base64 block: the byte count before the dot does not match the text after it" },
        { "filterState", "3.AA AA", "not a base64 block: a character outside its alphabet" },
        { "filterState", "AAAA", "not a base64 block: no byte count before a dot" },
        { "filterState", "3.ABCD", nullptr },
        { "filterState", "0.", nullptr },
        // The wrapper adds the window's size to these.
        { "windowX", "2147483647", "not a window position" },
        { "windowY", "-2147483648", "not a window position" },
        { "windowY", "40px", "not a window position" },
        { "windowX", "-40", nullptr },
        // JUCE reads switches as numbers, and negating the lowest int overflows.
        { "showTooltips", "-2147483648", "not 0 or 1" },
        { "shouldMuteInput", "yes", "not 0 or 1" },
        { "fav_murk_line.xml", "2", "not 0 or 1" },
        { "showTooltips", "0", nullptr },
        { "displayScale", "1e99999", "not a number" },
        { "displayScale", "1e999", "not a number" },
        { "displayScale", "big", "not a number" },
        { "displayScale", "1.25", nullptr },
        { "lastStateFile", "states/last.xml", "not an absolute path" },
        { "lastStateFile", "/home/someone/last.xml", nullptr },
        // JUCE parses this one again with its unguarded parser, which loops on it.
        { "audioSetup", "<DEVICESETUP><?x?>z</DEVICESETUP>", "document refused: processing instruction at byte 13" },
        { "themeJson", "{ \"name\": \"checked where it is used\" }", nullptr },
    };

    for (const auto& row : rows)
    {
        // Many rows share a key, so every failure in this pass is tagged with the key and value.
        SCOPED_TRACE (juce::String (row.key) + " = " + row.value);
        // The problem text must match exactly, and a null problem is expected as an empty string.
        EXPECT_EQ (findSettingsValueProblem (row.key, row.value),
                   juce::String (row.problem != nullptr ? row.problem : ""));

        // Each row gets a fresh temporary home, so no file or refusal from one row reaches the
        // next.
        TemporaryHome home;
        home.writeSettings ({ { row.key, row.value }, { "fav_kept.xml", "1" }, { "themeName", "paper" } });

        LogCapture log;
        // Capture starts before the open because values are checked, refused and logged while the
        // file is read.
        auto file = openSettingsFile();

        EXPECT_EQ (file->getValue ("fav_kept.xml"), "1");
        EXPECT_EQ (file->getValue ("themeName"), "paper");

        if (row.problem == nullptr)
        {
            EXPECT_EQ (file->getValue (row.key), row.value);
            EXPECT_TRUE (log.messages.isEmpty()) << log.messages.joinIntoString ("\n");
            EXPECT_TRUE (file->getRefusalsAtOpening().isEmpty());
            continue;
        }

        // A refused value is taken out of the file in memory, so callers find it missing and use
        // their defaults.
        EXPECT_FALSE (file->containsKey (row.key));
        EXPECT_EQ (log.messages,
                   juce::StringArray ("settings value \"" + juce::String (row.key) + "\": " + row.problem));
        // One refusal message per opening, starting with a fixed lead-in and ending with the
        // problem in brackets.
        ASSERT_EQ (file->getRefusalsAtOpening().size(), 1);
        EXPECT_TRUE (file->getRefusalsAtOpening()[0].startsWith (
            "Some stored settings were not read, and their defaults are used: "));
        EXPECT_TRUE (file->getRefusalsAtOpening()[0].endsWith ("(" + juce::String (row.problem) + ")."));
        EXPECT_FALSE (home.programFolder().getChildFile ("Vorlans.settings.refused").exists())
            << "the file is not refused for one value";

        // The next write leaves the value out of the file, and nothing else.
        writeSetting (*file, "fav_new.xml", true);
        // Writing an unrelated key rewrites the file, and that rewrite is what removes the refused
        // value from disk.
        EXPECT_FALSE (home.hasSetting (row.key));
        EXPECT_EQ (home.storedSetting ("fav_kept.xml"), "1");
        EXPECT_EQ (home.storedSetting ("themeName"), "paper");
    }
}

TEST (SettingsValues, ADroppedValueIsLoggedOnceHoweverManyOwnersOpenTheFile)
{
    // The stand-alone wrapper, the editor and the browser each open the file and find the
    // value in it until the first write leaves it out; each is still told, to say it once.
    TemporaryHome home;
    home.writeSettings ({ { "filterState", "-1.AAAA" }, { "showTooltips", "yes" } });

    LogCapture log;
    std::unique_ptr<SettingsFile> owners[3];

    for (auto& owner : owners)
    {
        owner = openSettingsFile();
        // Each owner gets a single refusal entry even though two values are bad, so that one
        // message covers both.
        EXPECT_EQ (owner->getRefusalsAtOpening().size(), 1);
    }

    // Two log lines in all, one per bad value, not one per owner.
    EXPECT_EQ (log.messages,
               juce::StringArray ("settings value \"filterState\": not a base64 block: the byte count before the dot "
                                  "is not a number of bytes",
                                  "settings value \"showTooltips\": not 0 or 1"))
        << log.messages.joinIntoString ("\n");
}

// Writes everything the stand-alone wrapper stores, then reopens the file and checks that each
// value passes the guards unchanged. That includes a negative window position, a large base64
// block, nested XML and an absolute path.
TEST (SettingsValues, WhatTheStandaloneWrapperStoresIsReadBackAsItWasStored)
{
    TemporaryHome home;

    // A state of the size a real one has, every byte value in it.
    juce::MemoryBlock state (9000);

    for (size_t i = 0; i < state.getSize(); ++i)
        state[i] = (char) (i * 7);

    juce::XmlElement audioSetup ("DEVICESETUP");
    audioSetup.setAttribute ("deviceType", "ALSA");
    audioSetup.setAttribute ("audioDeviceRate", 48000.0);

    {
        auto wrapper = openSettingsFile();
        // All six values are set while this Batch is alive, and the closing brace ends it before
        // the file is reopened.
        const SettingsFile::Batch oneWrite (*wrapper);
        wrapper->setValue ("filterState", state.toBase64Encoding());
        wrapper->setValue ("audioSetup", &audioSetup);
        wrapper->setValue ("shouldMuteInput", true);
        wrapper->setValue ("windowX", -40);
        wrapper->setValue ("windowY", 1200);
        wrapper->setValue ("lastStateFile", home.folder.getChildFile ("saved.xml").getFullPathName());
    }

    LogCapture log;
    auto reader = openSettingsFile();

    juce::MemoryBlock readBack;
    // fromBase64Encoding returns false on a malformed block, so the test stops here instead of
    // comparing garbage.
    ASSERT_TRUE (readBack.fromBase64Encoding (reader->getValue ("filterState")));
    EXPECT_EQ (readBack, state);
    ASSERT_NE (reader->getXmlValue ("audioSetup"), nullptr);
    EXPECT_TRUE (reader->getXmlValue ("audioSetup")->isEquivalentTo (&audioSetup, false));
    EXPECT_TRUE (reader->getBoolValue ("shouldMuteInput", false));
    EXPECT_EQ (reader->getIntValue ("windowX"), -40);
    EXPECT_EQ (reader->getIntValue ("windowY"), 1200);
    EXPECT_EQ (reader->getValue ("lastStateFile"), home.folder.getChildFile ("saved.xml").getFullPathName());
    // None of the values the wrapper writes itself trips a guard.
    EXPECT_TRUE (log.messages.isEmpty()) << log.messages.joinIntoString ("\n");
}

//==============================================================================
TEST (SettingsWrites, ANearlyFullDiskLeavesTheSettingsFileAsItWasAndTellsTheOwner)
{
    // When a write cannot finish, the file must stay byte for byte as it was, the owner must be
    // told once through onWriteFailed, and the change must wait for the next write.
    TemporaryHome home;
    home.writeSettings ({ { "fav_murk_line.xml", "1" },
                          { "fav_init_clean.xml", "1" },
                          { "themeName", "paper" },
                          { "showTooltips", "0" } });
    // Raw bytes are compared rather than parsed values, so even a partial rewrite would show up.
    const auto before = bytesOf (home.settingsFile());

    auto wrapper = openSettingsFile();
    // Failures are collected rather than handled, so the test can count how often the owner is
    // told.
    juce::StringArray told;
    wrapper->onWriteFailed = [&told] (const juce::String& why) { told.add (why); };

    // The wrapper's save at exit: the sound as JUCE's base64, some kilobytes of it.
    juce::MemoryBlock state (6000, true);
    // 6000 zero bytes encode to roughly 8000 characters of text, more than the 4096-byte limit
    // below lets a single file hold.
    const auto sound = state.toBase64Encoding();
    LogCapture log;

    {
        // As with 4 KB left on the disk: the kernel cuts the write short there.
        const FileSizeLimit nearlyFull (4096);
        // The limit lasts only to the closing brace, so the failure reported below must come from
        // this call.
        wrapper->setValue ("filterState", sound);
    }

    EXPECT_EQ (bytesOf (home.settingsFile()), before) << "the old file, whole";
    EXPECT_EQ (told, juce::StringArray ("the file would be larger than the system allows"));
    EXPECT_EQ (wrapper->getWriteProblem(), "the file would be larger than the system allows");
    // The failed change stays in memory as unwritten instead of being lost.
    EXPECT_TRUE (wrapper->hasUnwrittenChanges());
    EXPECT_EQ (log.messages, juce::StringArray (home.settingsFile().getFullPathName()
                                                + ": settings not written: the file would be larger than the "
                                                  "system allows; the file keeps what it held"));
    // Only the settings file is left in the program folder, which shows the partial temporary file
    // was removed.
    EXPECT_EQ (home.programFolder().findChildFiles (juce::File::findFiles, false, "*").size(), 1)
        << "no cut temporary file left beside it";

    // With room again, the next write brings the change that failed too.
    wrapper->setValue ("windowX", 40);
    // One successful write clears both the pending flag and the stored problem.
    EXPECT_FALSE (wrapper->hasUnwrittenChanges());
    EXPECT_TRUE (wrapper->getWriteProblem().isEmpty());
    EXPECT_EQ (home.storedSetting ("filterState"), sound);
    EXPECT_EQ (home.storedSetting ("windowX"), "40");
    EXPECT_EQ (home.storedSetting ("fav_murk_line.xml"), "1");
    EXPECT_EQ (home.storedSetting ("fav_init_clean.xml"), "1");
    EXPECT_EQ (home.storedSetting ("themeName"), "paper");
    EXPECT_EQ (home.storedSetting ("showTooltips"), "0");
    // The owner was told only about the failure, not again when the write succeeded.
    EXPECT_EQ (told.size(), 1);
}

TEST (SettingsWrites, ASettingsFileThatIsALinkIsWrittenThroughToWhereItPoints)
{
    // The settings file is moved into a dotfiles folder and replaced by a symbolic link. A write
    // must update the file the link points to and leave the link itself in place.
    TemporaryHome home;
    const auto dotfiles = home.folder.getChildFile ("dotfiles").getChildFile ("Vorlans.settings");
    home.writeSettings ({ { "fav_murk_line.xml", "1" } });
    ASSERT_TRUE (dotfiles.getParentDirectory().createDirectory().wasOk());
    ASSERT_TRUE (home.settingsFile().moveFileTo (dotfiles));
    // ::symlink is the POSIX call from unistd.h, and it returns 0 on success.
    ASSERT_EQ (::symlink (dotfiles.getFullPathName().toRawUTF8(), home.settingsFile().getFullPathName().toRawUTF8()),
               0);

    auto file = openSettingsFile();
    EXPECT_EQ (file->getValue ("fav_murk_line.xml"), "1") << "read through the link";

    writeSetting (*file, "displayScale", 1.25);

    EXPECT_TRUE (home.settingsFile().isSymbolicLink()) << "the link stays a link";
    EXPECT_EQ (home.settingsFile().getLinkedTarget(), dotfiles);
    const auto written = juce::parseXML (dotfiles);
    ASSERT_NE (written, nullptr);
    EXPECT_EQ (home.storedSetting ("displayScale"), "1.25");
    EXPECT_EQ (home.storedSetting ("fav_murk_line.xml"), "1");
    // The target's folder holds only the target file, so no temporary file was left beside it.
    EXPECT_EQ (dotfiles.getParentDirectory().findChildFiles (juce::File::findFiles, false).size(), 1);
}
