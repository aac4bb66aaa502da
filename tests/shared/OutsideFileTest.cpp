/*
 * Checks vorlans::readOutsideFile and vorlans::writeFileWhole against real files in a fresh
 * temporary folder, one table row per case, each run under SCOPED_TRACE so a failure names its
 * row. Reads must refuse anything but a regular file, stop at the cap and leave the output block
 * empty on failure. Writes that fail must leave the folder exactly as the snapshot helper saw it
 * before. Writes through symbolic links must replace the file the links lead to and keep the
 * links, and a replaced file keeps its permission bits.
 */
#include "shared/OutsideFile.h"

#include "support/FileSizeLimit.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <unistd.h>

TEST (OutsideFile, OnlyARegularFileIsReadAndNeverPastTheCap)
{
    const auto folder = TemporaryHome::makeUniqueFolder();
    // Its 100 bytes are also the cap given to readOutsideFile, so the "at the cap" row reads whole
    // and one byte more fails.
    const std::string atCap (100, 'x');

    struct Row
    {
        const char* name;
        std::function<bool (const juce::File&)> make;
        const char* problem; // empty: read whole
    };

    // Returns a maker that writes the given text; the text is captured by value so it outlives
    // this call.
    auto bytes = [] (std::string text)
    { return [text] (const juce::File& f) { return f.replaceWithData (text.data(), text.size()); }; };

    // Each row's file is named after the row, and the last row links to the file the "at the cap"
    // row made, so that row must come first.
    const Row rows[] = {
        { "empty", [] (const juce::File& f) { return f.create().wasOk(); }, "" },
        { "at the cap", bytes (atCap), "" },
        { "one byte over", bytes (atCap + "y"), "larger than 100 bytes" },
        { "FIFO", specialFiles::makeFifo, "it is not a regular file" },
        // Reports a size of 0, and never ends.
        { "link to an endless device", specialFiles::linkToEndlessDevice, "it is not a regular file" },
        { "folder", [] (const juce::File& f) { return f.createDirectory().wasOk(); }, "it is not a regular file" },
        { "missing", [] (const juce::File&) { return true; }, "it does not exist" },
        { "link to a regular file",
          [&] (const juce::File& f) { return folder.getChildFile ("at the cap").createSymbolicLink (f, true); }, "" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto file = folder.getChildFile (row.name);
        // The "missing" maker creates nothing and reports success, so the file stays absent.
        ASSERT_TRUE (row.make (file));

        // Starts with 9 bytes so a failed read must visibly empty the block and a good read must
        // replace, not append.
        juce::MemoryBlock read ("left over", 9);
        const auto result = vorlans::readOutsideFile (file, atCap.size(), read);
        EXPECT_EQ (result.getErrorMessage(), juce::String (row.problem));

        if (result.wasOk())
        {
            juce::MemoryBlock expected;
            ASSERT_TRUE (file.loadFileAsData (expected));
            // Sizes are compared first so the empty row is still checked when the byte comparison
            // below is skipped.
            ASSERT_EQ (read.getSize(), expected.getSize());

            // (JUCE compares two empty blocks through a null pointer.)
            if (expected.getSize() > 0)
            {
                EXPECT_EQ (read, expected);
            }
        }
        else
        {
            // A failed read leaves the block empty, not holding "left over".
            EXPECT_EQ (read.getSize(), 0u);
        }
    }

    folder.deleteRecursively();
}

namespace
{
/** Every file under the folder, by path inside it, with its bytes; links by their text. */
std::map<juce::String, juce::String> snapshot (const juce::File& folder)
{
    std::map<juce::String, juce::String> files;

    // Symlinks are listed, not followed, so a link appears once with its own text and its target
    // is not walked twice.
    for (const auto& entry : juce::RangedDirectoryIterator (folder, true, "*", juce::File::findFilesAndDirectories,
                                                            juce::File::FollowSymlinks::no))
    {
        const auto& file = entry.getFile();
        const auto path = file.getRelativePathFrom (folder);

        // Links are tested first because isDirectory and loadFileAsString would look through them
        // to the target.
        if (file.isSymbolicLink())
            files[path] = "link to " + file.getNativeLinkedTarget();
        else if (file.isDirectory())
            files[path] = "folder";
        else
            files[path] = file.loadFileAsString();
    }

    return files;
}

bool writeText (const juce::File& file, const std::string& text)
{
    // Keeps only whether the write succeeded; the tests that need the message call writeFileWhole
    // directly.
    return vorlans::writeFileWhole (file, text.data(), text.size()).wasOk();
}
} // namespace

TEST (OutsideFile, AWriteThatFailsLeavesTheFileAsItWasAndNothingBesideIt)
{
    const auto folder = TemporaryHome::makeUniqueFolder();
    // The file the "nearly full disk" row tries to overwrite; it must still hold this text
    // afterwards.
    const auto kept = folder.getChildFile ("Kept.settings");
    ASSERT_TRUE (kept.replaceWithText ("what the user had"));
    // Makes Folder.xml a folder with a file inside, so a write to that name finds a folder in its
    // place.
    ASSERT_TRUE (folder.getChildFile ("Folder.xml").getChildFile ("inside").create().wasOk());

    // 64 KB, far past the 4096-byte limit of the first row.
    const std::string longer (64 * 1024, 'n');

    struct Row
    {
        const char* name;
        juce::File target;
        rlim_t sizeLimit; // 0: none
        const char* reason;
    };

    const Row rows[] = {
        // The kernel cuts the write short at the limit, as on a disk with 4 KB left.
        { "nearly full disk", kept, 4096, "the file would be larger than the system allows" },
        { "missing folder", folder.getChildFile ("missing").getChildFile ("New.settings"), 0,
          "the folder does not exist" },
        { "folder in the way", folder.getChildFile ("Folder.xml"), 0, "a folder is in the way" },
        { "name longer than any file system takes", folder.getChildFile (juce::String::repeatedString ("n", 300)), 0,
          "the name is too long" },
    };

    // Taken once; every row must leave the folder equal to it.
    const auto before = snapshot (folder);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        juce::Result result = juce::Result::ok();

        {
            // The limit object lives only in this block, so it is destroyed before the snapshot
            // and before the next row.
            std::unique_ptr<FileSizeLimit> limit;

            if (row.sizeLimit > 0)
                limit = std::make_unique<FileSizeLimit> (row.sizeLimit);

            result = vorlans::writeFileWhole (row.target, longer.data(), longer.size());
        }

        EXPECT_EQ (result.getErrorMessage(), juce::String (row.reason));
        // Equality shows both that Kept.settings still holds its old text and that no extra entry
        // was left beside it.
        EXPECT_EQ (snapshot (folder), before) << "the old file as it was, and no temporary file left";
    }

    // Without the fault, the same write goes through.
    ASSERT_TRUE (writeText (kept, longer));
    EXPECT_EQ (kept.getSize(), (juce::int64) longer.size());
    // The same entry count shows the good write left nothing beside the file.
    EXPECT_EQ (snapshot (folder).size(), before.size());

    folder.deleteRecursively();
}

TEST (OutsideFile, AWriteThroughASymbolicLinkReplacesWhereItPointsAndKeepsTheLink)
{
    const auto folder = TemporaryHome::makeUniqueFolder();
    const auto settings = folder.getChildFile ("config");
    const auto dotfiles = folder.getChildFile ("dotfiles");
    ASSERT_TRUE (settings.createDirectory().wasOk());
    ASSERT_TRUE (dotfiles.createDirectory().wasOk());

    const auto link = settings.getChildFile ("Vorlans.settings");
    const auto target = dotfiles.getChildFile ("Vorlans.settings");
    const auto middle = settings.getChildFile ("middle.settings");

    struct Row
    {
        const char* name;
        std::function<bool()> make;
    };

    // Calls POSIX symlink so the link text stays exactly as given, relative or absolute, whether
    // or not its target exists.
    auto symlink = [] (const juce::String& text, const juce::File& at)
    { return ::symlink (text.toRawUTF8(), at.getFullPathName().toRawUTF8()) == 0; };

    const Row rows[] = {
        { "absolute link", [&] { return target.replaceWithText ("old") && symlink (target.getFullPathName(), link); } },
        { "relative link",
          [&] { return target.replaceWithText ("old") && symlink ("../dotfiles/Vorlans.settings", link); } },
        { "two links in a row",
          [&]
          {
              // The link leads to middle.settings, relative to the config folder, which leads to
              // the absolute target.
              return target.replaceWithText ("old") && symlink ("middle.settings", link)
                     && symlink (target.getFullPathName(), middle);
          } },
        // The dotfiles folder is there, its copy of the file not yet.
        { "link to a file not made yet", [&] { return symlink (target.getFullPathName(), link); } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ASSERT_TRUE (row.make());
        // Read before the write so the link text can be checked unchanged after it.
        const auto linkText = link.getNativeLinkedTarget();

        ASSERT_TRUE (writeText (link, "new"));

        EXPECT_TRUE (link.isSymbolicLink()) << "not replaced by a file of its own";
        EXPECT_EQ (link.getNativeLinkedTarget(), linkText);
        EXPECT_EQ (target.loadFileAsString(), "new");

        // Any entry whose last path part starts with a dot counts here as a temporary file left
        // behind.
        for (const auto& entry : snapshot (folder))
            EXPECT_FALSE (entry.first.fromLastOccurrenceOf ("/", false, false).startsWithChar ('.'))
                << "a temporary file left: " << entry.first;

        // Clears all three paths so the next row starts with both folders empty.
        link.deleteFile();
        middle.deleteFile();
        target.deleteFile();
    }

    // Links that lead round in a circle lead nowhere.
    ASSERT_TRUE (symlink ("middle.settings", link));
    // The link and middle.settings now name each other, so following them never reaches a file.
    ASSERT_TRUE (symlink ("Vorlans.settings", middle));
    EXPECT_EQ (vorlans::writeFileWhole (link, "x", 1).getErrorMessage(), "too many symbolic links in a row");

    folder.deleteRecursively();
}

TEST (OutsideFile, AReplacedFileKeepsItsPermissions)
{
    const auto folder = TemporaryHome::makeUniqueFolder();
    const auto file = folder.getChildFile ("Private.settings");
    ASSERT_TRUE (file.replaceWithText ("old"));
    // 0600 differs from the usual default mode, so a replacement created with default permissions
    // would show.
    ASSERT_EQ (::chmod (file.getFullPathName().toRawUTF8(), 0600), 0);

    ASSERT_TRUE (writeText (file, "new"));

    struct stat info
    {};
    ASSERT_EQ (::stat (file.getFullPathName().toRawUTF8(), &info), 0);
    // Masking with 07777 drops the file-type bits and keeps permissions plus setuid, setgid and
    // sticky.
    EXPECT_EQ (info.st_mode & 07777, 0600u);
    EXPECT_EQ (file.loadFileAsString(), "new");

    folder.deleteRecursively();
}
