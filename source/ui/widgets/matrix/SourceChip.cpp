/*
 * A chip for one modulation source that either starts a drag of its identifier or opens a menu
 * that assigns the source to a destination. A main-button drag passes the identifier to the
 * enclosing drag-and-drop container. A still click, Return or Space opens an asynchronous popup,
 * and the chosen item is mapped through assignTable to a destination index and passed to the
 * matrix assignment routine, which reports any refusal on the chip's notice. The mouse handlers
 * set the hover, pressed and dragStarted flags; paint reads them, and mouseUp uses them to decide
 * whether a press was a click. The menu needs a value tree from setValueTreeState first.
 */
#include "ui/widgets/matrix/SourceChip.h"

#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/DragCursor.h"
#include "ui/look/FocusRing.h"
#include "ui/look/MainButton.h"
#include "ui/look/Typography.h"
#include "ui/wiring/ModulationAssignment.h"
#include "ui/wiring/ModulationSources.h"

namespace vorlans::ui::widgets
{
// Every item ID is above zero because an asynchronous popup reports 0 when it is dismissed, and
// the result handler returns early on 0.
const std::array<SourceChip::AssignItem, 14> SourceChip::assignTable { {
    { 101, 4 },
    { 102, 5 },
    { 103, 10 },
    { 104, 8 },
    { 105, 9 },
    { 106, 1 },
    { 107, 14 },
    { 108, 15 },
    { 109, 2 },
    { 110, 6 },
    { 111, 20 },
    { 112, 17 },
    { 113, 18 },
    { 114, 19 },
} };

SourceChip::SourceChip (const juce::String& sourceIdentifier, const juce::String& chipLabel)
    : identifier (sourceIdentifier),
      label (chipLabel)
{
    setSize (156, 44);
    // Focus lets Return or Space reach keyPressed, and mouseDown grabs focus so that clicks move
    // the focus ring to the chip as well.
    setWantsKeyboardFocus (true);
    setMouseCursor (dragHandCursor());
    setTitle (label);
    setHelpText ("Drag to a destination, or press Return to choose a modulation destination.");
    setTooltip (label + ": drag to a destination, or press Return to choose one.");
}

SourceChip::~SourceChip() = default;

void SourceChip::setValueTreeState (juce::AudioProcessorValueTreeState* newState)
{
    state = newState;
}

juce::PopupMenu SourceChip::createAssignMenu() const
{
    juce::PopupMenu menu;
    menu.addSectionHeader ("Assign " + label);

    for (const auto& item : assignTable)
        menu.addItem (item.itemId, matrix::modDestinationDisplayName (item.destination), true, false);

    return menu;
}

std::function<void (int)> SourceChip::assignMenuResultHandler()
{
    // The menu finishes after this call returns and may outlive the chip; the SafePointer is then
    // null and the handler does nothing.
    juce::Component::SafePointer<SourceChip> safeThis (this);

    return [safeThis] (int result)
    {
        if (safeThis == nullptr || safeThis->state == nullptr || result == 0)
            return;

        auto destination = 0;

        // The loop does not stop at a match, so a repeated ID would take its last row; an ID
        // missing from the table leaves destination at 0.
        for (const auto& item : assignTable)
            if (item.itemId == result)
                destination = item.destination;

        // The same identifier that a drag carries is turned into the source index here.
        const auto source = modulationSourceIndex (juce::var (safeThis->identifier));
        auto* chip = safeThis.getComponent();
        matrix::assignModulationOrSayWhy (*chip->state, source, destination,
                                          [chip] (const juce::String& why) { chip->notice.show (why); });
    };
}

// Virtual, so a subclass can change how the menu is presented while the menu contents and its
// handler stay the same.
void SourceChip::presentMenu (juce::PopupMenu menu, std::function<void (int)> resultHandler)
{
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (this), std::move (resultHandler));
}

void SourceChip::showAssignMenu()
{
    if (state == nullptr)
        return;

    presentMenu (createAssignMenu(), assignMenuResultHandler());
}

void SourceChip::startSourceDrag (juce::DragAndDropContainer& container)
{
    // With no image given, the container builds the drag image from a snapshot of the chip; false
    // keeps the drag inside this window.
    container.startDragging (juce::var (identifier), this, juce::ScaledImage(), false);
}

void SourceChip::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void SourceChip::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    // Clearing pressed here means a press that leaves the chip is no longer drawn as pressed.
    pressed = false;
    repaint();
}

void SourceChip::mouseDown (const juce::MouseEvent&)
{
    grabKeyboardFocus();
    // Reset on each press so that a drag from the previous press cannot stop this press from
    // counting as a click.
    dragStarted = false;
    pressed = true;
    repaint();
}

void SourceChip::mouseDrag (const juce::MouseEvent& e)
{
    // One drag per press: later drag events of the press never start another. Only the
    // main button drags a source; a right-click still opens the menu.
    if (dragStarted || isOtherThanMainButton (e))
        return;

    auto* container = juce::DragAndDropContainer::findParentDragContainerFor (this);

    // With no container or a drag already running, dragStarted stays false, so mouseUp can still
    // count the press as a click unless the mouse moved.
    if (container == nullptr || container->isDragAndDropActive())
        return;

    dragStarted = true;
    startSourceDrag (*container);
}

void SourceChip::mouseUp (const juce::MouseEvent& e)
{
    // Read before dragStarted is cleared. A press that started a drag, or moved past the drag
    // threshold without one, is not a click, so only a still press opens the menu.
    const auto wasClick = ! dragStarted && ! e.mouseWasDraggedSinceMouseDown();

    dragStarted = false;
    pressed = false;
    repaint();

    // The flags are cleared and repainted first, so the chip is drawn unpressed while the menu is
    // open.
    if (wasClick)
        showAssignMenu();
}

bool SourceChip::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    // Other keys return false so that parent components still receive them.
    if (code != juce::KeyPress::returnKey && code != juce::KeyPress::spaceKey)
        return false;

    showAssignMenu();
    return true;
}

void SourceChip::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    drawChip (g, bounds, hover, pressed, false, showsFocusRing (*this), isEnabled());
    const auto colour = getColour();

    g.setColour (colour);
    g.fillEllipse (x + 8.0f, y + h / 2.0f - 5.0f, 10.0f, 10.0f);

    // Worked example for the 156x44 size: avail = (156 - 8) - 16 = 132, indent = 18, textStart =
    // 26, avail becomes 114, and gripX = 132. The grip spans 132 to 140, and the text box is 132 -
    // 4 - 26 = 102 wide.
    auto avail = juce::jmax (0.0f, juce::jmax (0.0f, w - 8.0f) - 16.0f);
    const auto indent = juce::jmin (avail, 18.0f);
    const auto textStart = x + 8.0f + indent;
    avail -= indent;

    // The grip dots take the source colour only while the chip is hovered or pressed.
    g.setColour (hover || pressed ? colour : Palette::text.secondary);
    const auto gripX = textStart + avail - 8.0f;
    const auto gripY = y + h / 2.0f - 4.0f;

    for (int row = 0; row < 2; ++row)
        for (int column = 0; column < 2; ++column)
            g.fillEllipse (gripX + 5.0f * (float) column, gripY + 5.0f * (float) row, 3.0f, 3.0f);

    g.setFont (fontForRole (TypeRole::tag));
    g.setColour (Palette::text.primary);
    // The last argument makes long labels end in an ellipsis inside the 102-pixel text box instead
    // of running under the grip.
    g.drawText (label.toUpperCase(),
                juce::Rectangle<int> (juce::roundToInt (textStart), juce::roundToInt (y),
                                      juce::roundToInt (juce::jmax (0.0f, gripX - 4.0f - textStart)),
                                      juce::roundToInt (h)),
                juce::Justification::centredLeft, true);
}
} // namespace vorlans::ui::widgets
