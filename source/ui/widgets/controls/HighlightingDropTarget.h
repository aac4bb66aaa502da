#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui::widgets
{
/** A drag-and-drop target that lights up while a drag it is interested in hovers over it:
    entering turns the highlight on, leaving turns it off, each with a repaint of the
    component that is the target. A drop ends the highlight through clearDropHighlight. */
class HighlightingDropTarget : public juce::DragAndDropTarget
{
public:
    void itemDragEnter (const SourceDetails&) override;
    void itemDragExit (const SourceDetails&) override;

protected:
    explicit HighlightingDropTarget (juce::Component& target)
        : component (target)
    {}

    bool isDropHighlighted() const noexcept { return highlighted; }
    /** Ends the highlight without a repaint: the caller repaints after its own changes. */
    void clearDropHighlight() noexcept { highlighted = false; }

private:
    juce::Component& component;
    bool highlighted = false;
};
} // namespace vorlans::ui::widgets
