#include "shared/OutsideFile.h"

#include "support/SpecialFiles.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <functional>

TEST (OutsideFile, OnlyARegularFileIsReadAndNeverPastTheCap)
{
    const auto folder = TemporaryHome::makeUniqueFolder();
    const std::string atCap (100, 'x');

    struct Row
    {
        const char* name;
        std::function<bool (const juce::File&)> make;
        const char* problem; // empty: read whole
    };

    auto bytes = [] (std::string text)
    { return [text] (const juce::File& f) { return f.replaceWithData (text.data(), text.size()); }; };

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
        ASSERT_TRUE (row.make (file));

        juce::MemoryBlock read ("left over", 9);
        const auto result = vorlans::readOutsideFile (file, atCap.size(), read);
        EXPECT_EQ (result.getErrorMessage(), juce::String (row.problem));

        if (result.wasOk())
        {
            juce::MemoryBlock expected;
            ASSERT_TRUE (file.loadFileAsData (expected));
            ASSERT_EQ (read.getSize(), expected.getSize());

            // (JUCE compares two empty blocks through a null pointer.)
            if (expected.getSize() > 0)
            {
                EXPECT_EQ (read, expected);
            }
        }
        else
        {
            EXPECT_EQ (read.getSize(), 0u);
        }
    }

    folder.deleteRecursively();
}
