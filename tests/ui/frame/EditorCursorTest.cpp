/*
 * Opens the editor, switches through its four views and fails if any component in the tree shows
 * the dragging-hand or copying cursor, listing the offenders by view. collectGifCursors walks the
 * tree depth-first and reports each match by its title, or by its name when the title is empty. A
 * second walk then finds the source chips by type and checks that each one still sets its own
 * cursor.
 */
#include "ui/widgets/matrix/SourceChip.h"

#include "support/EditorFixture.h"

#include <functional>

namespace
{
/** Components of the tree showing a cursor that JUCE builds on X from an embedded GIF. */
void collectGifCursors (juce::Component& component, juce::StringArray& found)
{
    const auto cursor = component.getMouseCursor();

    if (cursor == juce::MouseCursor::DraggingHandCursor || cursor == juce::MouseCursor::CopyingCursor)
        found.add (component.getTitle().isNotEmpty() ? component.getTitle() : component.getName());

    for (auto* child : component.getChildren())
        collectGifCursors (*child, found);
}
} // namespace

struct DragCursorInTheEditor : EditorFixture
{};

TEST_F (DragCursorInTheEditor, NoComponentShowsACursorThatJuceDecodesFromAGif)
{
    auto& e = open();

    for (const auto view : { vorlans::ui::Editor::View::synth, vorlans::ui::Editor::View::browse,
                             vorlans::ui::Editor::View::settings, vorlans::ui::Editor::View::matrix })
    {
        e.setViewMode (view);
        juce::StringArray found;
        collectGifCursors (e, found);
        EXPECT_TRUE (found.isEmpty()) << "view " << (int) view << ": " << found.joinIntoString (", ");
    }

    // The LFO card's source chip still shows a hand, its own.
    int chips = 0;
    std::function<void (juce::Component&)> visit = [&] (juce::Component& component)
    {
        if (dynamic_cast<vorlans::ui::widgets::SourceChip*> (&component) != nullptr)
        {
            ++chips;
            // Any cursor other than the standard arrow passes, because the chip is expected to set
            // a cursor of its own.
            EXPECT_NE (component.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor))
                << component.getTitle();
        }

        for (auto* child : component.getChildren())
            visit (*child);
    };

    visit (e);
    // Needs at least one chip, so the per-chip checks above cannot pass simply because no chip was
    // found.
    EXPECT_GE (chips, 1);
}
