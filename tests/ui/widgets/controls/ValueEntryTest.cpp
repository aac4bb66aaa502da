/*
 * Checks a pop-up text entry that edits a value in place. open() hands back the editor, and show()
 * places it over a value row and selects the text shown. A callback receives each commit. Return
 * or focus loss commits a changed text once; escape or unchanged text commits nothing. The editor
 * is removed only once the message queue is drained, so it outlives the key or focus callback that
 * closed it. The last test checks placement on a parent page, room for the widest candidate text
 * and staying inside the page.
 */
#include "ui/widgets/controls/ValueEntry.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using vorlans::ui::widgets::ValueEntry;

namespace
{
struct Entry
{
    // The owner has no parent, so the editor is expected on the owner itself; 80 by 40 holds the
    // 22 px row placed at y 18 exactly.
    Entry() { owner.setSize (80, 40); }

    // The text is set before show(), which gets the same string as its only candidate, so the
    // editor opens showing and sized for that text.
    juce::TextEditor& open (const juce::String& text)
    {
        auto& editor = entry.open();
        editor.setText (text, false);
        entry.show ({ 0, 18, 80, 22 }, { text });
        return editor;
    }

    juce::Component owner;
    juce::StringArray commits;
    // Commits are appended in order, so joined with | the list reads as the sequence of commits.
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

    // Return followed by the focus loss it causes must still commit only once; the last row leaves
    // the opened text as it was and expects no commit at all.
    const Row rows[] = {
        { "return, then the focus loss it causes",
          [] (juce::TextEditor& e)
          {
              e.setText ("12", false);
              e.onReturnKey();
              e.onFocusLost();
          },
          "12" },
        { "focus loss",
          [] (juce::TextEditor& e)
          {
              e.setText ("12", false);
              e.onFocusLost();
          },
          "12" },
        { "escape, then the focus loss",
          [] (juce::TextEditor& e)
          {
              e.setText ("12", false);
              e.onEscapeKey();
              e.onFocusLost();
          },
          "" },
        { "return on the text as it was shown",
          [] (juce::TextEditor& e)
          {
              e.onReturnKey();
              e.onFocusLost();
          },
          "" },
    };

    for (const auto& row : rows)
    {
        Entry entry;
        auto& editor = entry.open ("1.20 kHz");
        EXPECT_EQ (editor.getParentComponent(), &entry.owner) << row.name;
        EXPECT_EQ (editor.getHighlightedText(), "1.20 kHz") << row.name;

        row.close (editor);
        EXPECT_EQ (entry.commits.joinIntoString ("|"), row.commits) << row.name;
        // Closing does not delete the editor while its own key or focus callback may still be
        // running; only draining the message queue removes it and leaves the owner with no
        // children.
        EXPECT_NE (entry.entry.getEditor(), nullptr) << row.name << ": still inside the editor's callback";

        ProcessorHarness::drainMessages();
        EXPECT_EQ (entry.entry.getEditor(), nullptr) << row.name;
        EXPECT_EQ (entry.owner.getNumChildComponents(), 0) << row.name;
    }
}

TEST (ValueEntry, AnEntryOpenedWhileTheLastOneClosesStaysOpen)
{
    Entry entry;
    auto& first = entry.open ("0");
    first.setText ("1", false);
    first.onReturnKey();
    // The second open comes before the first close's queued removal has run; that removal must not
    // take down the new editor, and the first commit stays the only one.
    auto& second = entry.open ("0");
    second.setText ("2", false);
    ProcessorHarness::drainMessages();

    EXPECT_EQ (entry.entry.getEditor(), &second);
    EXPECT_EQ (entry.commits.joinIntoString ("|"), "1");

    second.onReturnKey();
    ProcessorHarness::drainMessages();
    EXPECT_EQ (entry.commits.joinIntoString ("|"), "1|2");
    EXPECT_EQ (entry.entry.getEditor(), nullptr);
}

TEST (ValueEntry, TheEntryCoversTheValueOnTheSurfaceWideAndTallEnoughForItsTexts)
{
    // A narrow control on a page: the entry may reach past the control, not past the page.
    juce::Component page;
    page.setSize (300, 200);
    juce::Component control;
    control.setBounds (100, 50, 40, 90);
    page.addAndMakeVisible (control);
    juce::StringArray commits;
    ValueEntry entry (control, [&commits] (const juce::String& text) { commits.add (text); });

    auto& editor = entry.open();
    editor.setBorder ({ 1, 4, 1, 4 });
    editor.setText ("20.0 kHz", false);
    // In control coordinates; moved by the control's position (100, 50) the row is (100, 116, 40,
    // 14) on the page, centred at (120, 123).
    const juce::Rectangle<int> valueRow (0, 66, 40, 14);
    entry.show (valueRow, { "20.0 kHz", "0.05 Hz", "-120.0 dB" });

    // With the control on a page the editor goes on the page, which lets it grow wider than the 40
    // px control.
    EXPECT_EQ (editor.getParentComponent(), &page);
    const auto box = editor.getBounds();
    const auto row = valueRow.translated (100, 50);
    EXPECT_TRUE (box.contains (row.getCentre())) << box.toString();
    EXPECT_EQ (box.getCentre().y, row.getCentre().y) << "centred on the value's row";
    EXPECT_GE (box.getHeight(), 22) << "a whole text row";

    const auto widest = editor.getFont().getStringWidthFloat ("-120.0 dB");
    // Text room is the box width less the 4 + 4 px border set above and the left indent on both
    // sides; it must exceed the width of -120.0 dB, the widest of the three candidates.
    const auto inside = box.getWidth() - editor.getBorder().getLeftAndRight() - 2 * editor.getLeftIndent();
    EXPECT_GT ((float) inside, widest) << "the widest text fits";
    EXPECT_GT (box.getWidth(), control.getWidth()) << "wider than the narrow control";
    EXPECT_EQ (editor.getText(), "20.0 kHz") << "starts with the text shown";

    // At the page's edge it stays on the page.
    control.setTopLeftPosition (285, 50);
    // At x 285 the control reaches x 325, past the 300 px page; place() recomputes the box for the
    // same row and must keep it within the page.
    entry.place (valueRow);
    EXPECT_TRUE (page.getLocalBounds().contains (editor.getBounds())) << editor.getBounds().toString();

    entry.remove();
    EXPECT_EQ (page.getNumChildComponents(), 1) << "the entry leaves the page with its removal";
}
