#include "ui/widgets/controls/ValueEntry.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using vorlans::ui::widgets::ValueEntry;

namespace
{
struct Entry
{
    Entry() { owner.setSize (80, 40); }

    juce::TextEditor& open (const juce::String& text)
    {
        auto& editor = entry.open();
        editor.setText (text, false);
        entry.show();
        return editor;
    }

    juce::Component owner;
    juce::StringArray commits;
    ValueEntry entry { owner, [this] (const juce::String& text) { commits.add (text); } };
};
} // namespace

TEST (ValueEntry, ReturnOrFocusLossCommitsOnceEscapeNotAtAllAndTheEditorGoesAfterItsCallback)
{
    struct Row
    {
        const char* name;
        std::function<void (juce::TextEditor&)> close;
        const char* commits;
    };

    const Row rows[] = {
        { "return, then the focus loss it causes", [] (juce::TextEditor& e) { e.onReturnKey(); e.onFocusLost(); }, "12" },
        { "focus loss", [] (juce::TextEditor& e) { e.onFocusLost(); }, "12" },
        { "escape, then the focus loss", [] (juce::TextEditor& e) { e.onEscapeKey(); e.onFocusLost(); }, "" },
    };

    for (const auto& row : rows)
    {
        Entry entry;
        auto& editor = entry.open ("12");
        EXPECT_EQ (editor.getParentComponent(), &entry.owner) << row.name;
        EXPECT_EQ (editor.getHighlightedText(), "12") << row.name;

        row.close (editor);
        EXPECT_EQ (entry.commits.joinIntoString ("|"), row.commits) << row.name;
        EXPECT_NE (entry.entry.getEditor(), nullptr) << row.name << ": still inside the editor's callback";

        ProcessorHarness::drainMessages();
        EXPECT_EQ (entry.entry.getEditor(), nullptr) << row.name;
        EXPECT_EQ (entry.owner.getNumChildComponents(), 0) << row.name;
    }
}

TEST (ValueEntry, AnEntryOpenedWhileTheLastOneClosesStaysOpen)
{
    Entry entry;
    entry.open ("1").onReturnKey();
    auto& second = entry.open ("2");
    ProcessorHarness::drainMessages();

    EXPECT_EQ (entry.entry.getEditor(), &second);
    EXPECT_EQ (entry.commits.joinIntoString ("|"), "1");

    second.onReturnKey();
    ProcessorHarness::drainMessages();
    EXPECT_EQ (entry.commits.joinIntoString ("|"), "1|2");
    EXPECT_EQ (entry.entry.getEditor(), nullptr);
}
