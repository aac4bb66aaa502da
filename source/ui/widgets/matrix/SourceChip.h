#pragma once

#include "ui/widgets/controls/Notice.h"
#include "ui/wiring/ModulationSources.h"

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>

namespace vorlans::ui::widgets
{
/** A chip that stands for one modulation source. Dragged, it carries the source's
    identifier to a knob; clicked, or with Return or Space, it opens a menu that assigns the
    source to one of 14 destinations through the slot rules. One press is either a drag or
    a click, never both. Message thread only. */
class SourceChip : public juce::Component, public juce::SettableTooltipClient
{
public:
    /** One row of the assign menu: its item ID, the destination index and the item text. */
    /** A menu item and the destination it assigns; the item reads the destination's name. */
    struct AssignItem
    {
        int itemId;
        int destination;
    };

    /** The assign menu's rows in menu order. */
    static const std::array<AssignItem, 14> assignTable;

    SourceChip (const juce::String& identifier, const juce::String& label);
    ~SourceChip() override;

    /** The tree the assign menu writes to; without one the menu does not open. */
    void setValueTreeState (juce::AudioProcessorValueTreeState* state);
    /** Opens the assign menu; does nothing without a tree. */
    void showAssignMenu();

    const juce::String& getIdentifier() const noexcept { return identifier; }
    const juce::String& getLabel() const noexcept { return label; }
    /** The source's colour in the theme shown now. */
    juce::Colour getColour() const { return matrix::sourceColour (identifier); }
    bool isHovered() const noexcept { return hover; }
    bool isPressed() const noexcept { return pressed; }
    /** The message of a menu choice that found no free slot. */
    const Notice& getNotice() const noexcept { return notice; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

protected:
    /** The assign menu: a header, then the table's items. */
    juce::PopupMenu createAssignMenu() const;
    /** What the shown menu calls with its result; ignored once the chip is gone. */
    std::function<void (int)> assignMenuResultHandler();
    /** Shows the menu beside the chip. */
    virtual void presentMenu (juce::PopupMenu menu, std::function<void (int)> resultHandler);
    /** Starts the drag of the identifier through the container. */
    virtual void startSourceDrag (juce::DragAndDropContainer& container);

private:
    juce::String identifier, label;
    juce::AudioProcessorValueTreeState* state = nullptr;
    bool dragStarted = false;
    bool hover = false;
    bool pressed = false;
    // Says why a chosen destination found no free slot.
    Notice notice { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceChip)
};
} // namespace vorlans::ui::widgets
