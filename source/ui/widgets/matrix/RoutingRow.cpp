/*
 * Shows one matrix slot as a row: a source pill with a menu, a destination drop-down, a bipolar
 * amount bar, an optional LIN/EXP toggle and a clear button. Everything displayed comes from the
 * slot's parameters. Two ParamListeners call refreshSource and refreshAmount on the message thread
 * after a change. Edits go back to the parameters as begin/set/end gestures. A HoverRelay hears
 * mouse movement over the row and its children and reports the destination to the row's owner.
 * resized lays out fixed widths from the left, then takes the clear button and curve toggle from
 * the right, and centres the amount bar in the space that remains.
 */
#include "ui/widgets/matrix/RoutingRow.h"

#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/FocusRing.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Typography.h"
#include "ui/widgets/controls/CloseButtonStyle.h"
#include "ui/wiring/ChoiceIndex.h"
#include "ui/wiring/ModulationSources.h"

namespace vorlans::ui::widgets
{
namespace
{
constexpr int padding = 16;
constexpr int numberWidth = 44;
constexpr int numberGap = 12;
constexpr int pillWidth = 132;
constexpr int dropdownWidth = 176;
constexpr int gap = 8;
constexpr int controlHeight = 44;
constexpr int clearSize = 44;
constexpr int curveWidth = 88;
constexpr int minimumBarWidth = 272;
constexpr int barTextRoom = 96;

/** A control w wide taken from the right end of [left, right): centred in it when fewer
    pixels are left. Moves right to the control's left edge. */
int takeFromRight (int left, int& right, int w)
{
    // When room is at least w, the control sits flush right. For example, left 100, right 400 and
    // w 44 give x 356, and right becomes 356. With only 30 pixels of room, x becomes left - 7, so
    // the control overhangs both sides equally, and right becomes left.
    const auto room = juce::jmax (0, right - left);
    const auto x = room >= w ? right - w : left + (room - w) / 2;
    right = juce::jmax (left, right - w);
    return x;
}

// Wraps a single write in its own gesture, so the host sees one complete edit.
void setAsGesture (juce::RangedAudioParameter& parameter, float normalised)
{
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (normalised);
    parameter.endChangeGesture();
}
} // namespace

//==============================================================================
RoutingRow::SourcePill::SourcePill()
    : juce::Button ({}),
      colour (Palette::text.tertiary)
{}

RoutingRow::SourcePill::~SourcePill() = default;

void RoutingRow::SourcePill::setSource (const juce::String& newLabel, juce::Colour newColour, bool isOff)
{
    label = newLabel;
    colour = newColour;
    off = isOff;
    repaint();
}

void RoutingRow::SourcePill::paintButton (juce::Graphics& g, bool over, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    // The chip background is drawn first so the dot and the text paint on top of it.
    drawChip (g, bounds, over, down, false, showsFocusRing (*this), isEnabled());

    const auto innerHeight = juce::jmax (0.0f, h - 8.0f);
    // Centres the 10-pixel dot in the area inset 4 pixels top and bottom: at a height of 44, the
    // inner height is 36 and dotTop is 4 + 18 - 5 = 17.
    const auto dotTop = y + 4.0f + innerHeight / 2.0f - 5.0f;

    if (off)
    {
        g.setColour (Palette::text.tertiary.withAlpha (0.4f));
        // The 1-pixel outline sits on a 9-pixel ellipse offset by half a pixel, so its stroke
        // covers the same 8-to-18 span as the filled dot.
        g.drawEllipse (x + 8.5f, dotTop + 0.5f, 9.0f, 9.0f, 1.0f);
    }
    else
    {
        g.setColour (colour);
        g.fillEllipse (x + 8.0f, dotTop, 10.0f, 10.0f);
    }

    // The text begins after the dot. At a width of 132, room is 116 and indent is 18, so the text
    // box starts at x + 26 and is 98 wide.
    const auto room = juce::jmax (0.0f, w - 16.0f);
    const auto indent = juce::jmin (room, 18.0f);

    g.setFont (fontForRole (TypeRole::tag));
    g.setColour (off ? Palette::text.tertiary : Palette::text.primary);
    g.drawText (label.toUpperCase(),
                juce::Rectangle<int> (juce::roundToInt (x + 8.0f + indent), juce::roundToInt (y + 4.0f),
                                      juce::roundToInt (room - indent), juce::roundToInt (innerHeight)),
                juce::Justification::centredLeft, true);
}

//==============================================================================
void RoutingRow::HoverRelay::mouseMove (const juce::MouseEvent&)
{
    // Every move reports again, so a destination changed under a still mouse is picked up on the
    // next movement.
    row.reportDestination();
}

void RoutingRow::HoverRelay::mouseEnter (const juce::MouseEvent&)
{
    // Entering the row or any child reports at once, before any movement.
    row.reportDestination();
}

//==============================================================================
RoutingRow::ParamListener::ParamListener (juce::AudioProcessorParameter& parameter, RoutingRow& owner,
                                          std::function<void()> cb)
    : callback (std::move (cb)),
      row (&owner),
      refresh (
          [this]
          {
              if (row != nullptr && callback)
                  callback();
          })
{
    // Listening starts only after every member is ready.
    refresh.listenTo (parameter);
}

//==============================================================================
RoutingRow::RoutingRow (juce::AudioProcessorValueTreeState& state, int slotNumber)
    : tree (state),
      slot (slotNumber),
      ids (ParameterIds::matrixSlot (slotNumber)),
      sourcePill (std::make_unique<SourcePill>()),
      clearButton (juce::String())
{
    // A starting size only; resized sets the real bounds.
    amountBar.setSize (272, 44);

    sourcePill->setWantsKeyboardFocus (true);
    sourcePill->setMouseCursor (juce::MouseCursor::PointingHandCursor);
    sourcePill->setTitle ("Modulation source");
    sourcePill->setTooltip ("Modulation source: click to choose");
    sourcePill->setHelpText ("Choose the source for this modulation slot.");
    sourcePill->onClick = [this] { showSourceMenu(); };
    sourcePill->setComponentID ("source");
    addAndMakeVisible (*sourcePill);

    // The drop-down is bound to the slot's destination parameter.
    destinationDropdown = std::make_unique<ChoiceDropdown> (tree, ids.destination, "Modulation destination");

    // The destinations read as they do in the source chips' menus.
    for (int i = 0; i < destinationDropdown->getComboBox().getNumItems(); ++i)
        destinationDropdown->getComboBox().changeItemText (i + 1, matrix::modDestinationDisplayName (i).toUpperCase());

    destinationDropdown->setComponentID ("destination");
    addAndMakeVisible (*destinationDropdown);

    amountBar.setActive (true);
    // The bar's press, drag and release map onto one parameter gesture. Each step converts the
    // bar's value, in parameter units, to normalised form.
    amountBar.onDragStart = [this]
    {
        if (auto* amount = amountParameter())
            amount->beginChangeGesture();
    };
    amountBar.onValueChange = [this] (float v)
    {
        if (auto* amount = amountParameter())
            amount->setValueNotifyingHost (amount->convertTo0to1 (v));
    };
    amountBar.onDragEnd = [this]
    {
        if (auto* amount = amountParameter())
            amount->endChangeGesture();
    };
    amountBar.setComponentID ("amount");
    amountBar.setTooltip ("Modulation amount: drag left or right; double-click for none.");
    addAndMakeVisible (amountBar);

    // The toggle is created only when the curve parameter exists and is a choice; resized skips it
    // otherwise.
    if (auto* curve = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (ids.curve)))
    {
        // Each click on the other cell is one gesture of the toggle's own.
        curveToggle = std::make_unique<SegToggle> (*curve, juce::StringArray { "LIN", "EXP" });
        curveToggle->getCell (0).setTooltip ("Linear amount curve.");
        curveToggle->getCell (1).setTooltip ("Exponential amount curve: finer near zero.");
        curveToggle->setComponentID ("curve");
        addAndMakeVisible (*curveToggle);
    }

    clearButton.setButtonText (LookAndFeel::closeSymbol());
    styleCloseButton (clearButton, Palette::text.secondary, Palette::text.primary);
    clearButton.setWantsKeyboardFocus (true);
    clearButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
    clearButton.setTitle ("Clear modulation slot");
    clearButton.setTooltip ("Clear modulation slot");
    clearButton.setHelpText ("Remove the source, destination, and amount from this slot.");
    clearButton.onClick = [this] { clearSlot(); };
    clearButton.setComponentID ("clear");
    addAndMakeVisible (clearButton);

    // A missing parameter gets no listener, and the row then simply does not follow it.
    if (auto* source = tree.getParameter (ids.source))
        sourceListener = std::make_unique<ParamListener> (*source, *this, [this] { refreshSource(); });

    if (auto* amount = amountParameter())
        amountListener = std::make_unique<ParamListener> (*amount, *this, [this] { refreshAmount(); });

    hoverRelay = std::make_unique<HoverRelay> (*this);
    // Passing true also delivers events from the child controls, so hovering the pill or the bar
    // still reports.
    addMouseListener (hoverRelay.get(), true);

    setSize (704, 88);
    // Reads both parameters once, so the row shows the current state before the first change
    // arrives.
    refreshSource();
    refreshAmount();
}

RoutingRow::~RoutingRow()
{
    // The listeners go before the widgets they refresh.
    sourceListener.reset();
    amountListener.reset();
    removeMouseListener (hoverRelay.get());
}

juce::AudioParameterChoice* RoutingRow::choiceParameter (const char* id) const
{
    return dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id));
}

juce::RangedAudioParameter* RoutingRow::amountParameter() const
{
    return tree.getParameter (ids.amount);
}

void RoutingRow::refreshSource()
{
    // Clamps a stray index into 0 to count - 1 before it is used for names and colours.
    const auto index = juce::jlimit (0, ModSource::count - 1, getSource());
    const auto identifier = matrix::sourceIdentifier (index);

    // The source reads as it does in the knobs' menus.
    sourcePill->setSource (matrix::modSourceName (index).toUpperCase(),
                           identifier.isEmpty() ? Palette::text.tertiary : matrix::sourceColour (identifier),
                           index == 0);
    // With no source, the amount bar is hidden.
    amountBar.setVisible (index != 0);
    repaint();
}

void RoutingRow::lookAndFeelChanged()
{
    refreshSource();
}

void RoutingRow::refreshAmount()
{
    // Reads the raw value held for the parameter, which is null for a missing ID, and only updates
    // the bar.
    if (const auto* raw = tree.getRawParameterValue (ids.amount))
        amountBar.setValue (raw->load());
}

void RoutingRow::clearSlot()
{
    // Sets the source to off and the amount to 0, each as its own gesture; the destination and
    // curve are left as they are.
    if (choiceParameter (ids.source) != nullptr)
        setChoiceIndex (tree, ids.source, 0);

    if (auto* amount = amountParameter())
        setAsGesture (*amount, amount->convertTo0to1 (0.0f));
}

juce::PopupMenu RoutingRow::createSourceMenu()
{
    juce::PopupMenu menu;
    auto* source = choiceParameter (ids.source);

    if (source == nullptr)
        return menu;

    const auto current = source->getIndex();
    // Choice index i is normalised as i / (choices - 1). With 8 choices, item 3 writes 3/7. Taking
    // the maximum with 1 avoids dividing by zero when there is a single choice.
    const auto steps = (float) juce::jmax (source->choices.size() - 1, 1);
    // The menu is asynchronous, so the row may be deleted before an item is chosen; the action
    // checks the pointer first.
    juce::Component::SafePointer<RoutingRow> safeThis (this);

    for (int i = 0; i < ModSource::count; ++i)
    {
        juce::PopupMenu::Item item (matrix::modSourceName (i));
        // PopupMenu reserves ID 0, so source i becomes item i + 1.
        item.itemID = i + 1;
        item.isTicked = i == current;
        item.action = [safeThis, i, steps]
        {
            if (safeThis == nullptr)
                return;

            if (auto* parameter = safeThis->choiceParameter (safeThis->ids.source))
                setAsGesture (*parameter, juce::jlimit (0.0f, 1.0f, (float) i / steps));
        };
        menu.addItem (std::move (item));
    }

    return menu;
}

void RoutingRow::presentSourceMenu (juce::PopupMenu menu)
{
    // Opens asynchronously beside the pill and returns at once.
    menu.showMenuAsync (juce::PopupMenu::Options().withTargetComponent (sourcePill.get()));
}

void RoutingRow::showSourceMenu()
{
    if (choiceParameter (ids.source) != nullptr)
        presentSourceMenu (createSourceMenu());
}

void RoutingRow::reportDestination()
{
    if (! onDestinationHover)
        return;

    const auto destination = getDestination();

    // A destination of 0 (off) is not reported, so hovering an unrouted row pulses nothing.
    if (destination >= 1)
        onDestinationHover (destination);
}

int RoutingRow::getDestination() const
{
    // Clamped to 0 or above, so a negative index reads as off.
    return juce::jmax (0, getChoiceIndex (tree, ids.destination));
}

int RoutingRow::getSource() const
{
    return juce::jmax (0, getChoiceIndex (tree, ids.source));
}

void RoutingRow::setRevealed (bool shouldBeRevealed)
{
    // Repaints only when the state actually changes.
    if (revealed == shouldBeRevealed)
        return;

    revealed = shouldBeRevealed;
    repaint();
}

void RoutingRow::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    g.setColour (Palette::bg.surface);
    g.fillRoundedRectangle (bounds, 2.0f);

    // The revealed state tints the row and draws a 2-pixel ring inset by 1; otherwise a hairline
    // is drawn offset by half a pixel.
    if (revealed)
    {
        g.setColour (Palette::overlay.accentTint);
        g.fillRoundedRectangle (bounds, 2.0f);
        g.setColour (Palette::accent.modRing);
        g.drawRoundedRectangle (bounds.reduced (1.0f), 2.0f, 2.0f);
    }
    else
    {
        g.setColour (Palette::border.hair);
        g.drawRoundedRectangle ({ x + 0.5f, y + 0.5f, juce::jmax (0.0f, w - 1.0f), juce::jmax (0.0f, h - 1.0f) }, 2.0f,
                                1.0f);
    }

    g.setFont (fontForRole (TypeRole::label));
    g.setColour (Palette::text.secondary);
    // Two digits, so slot 3 reads "03".
    g.drawText (juce::String::formatted ("%02d", slot),
                juce::Rectangle<float> (x + 16.0f, y + 16.0f, juce::jmin (w - 32.0f, 44.0f), h - 32.0f),
                juce::Justification::centredLeft, true);
}

void RoutingRow::resized()
{
    // At 704 by 88, the inner area is x 16 to 688 with a height of 56. The pill spans 72 to 204
    // and the drop-down 212 to 388, leaving left at 396. controlTop is 22.
    const auto inner = getLocalBounds().reduced (padding);
    const auto top = inner.getY();
    const auto height = juce::jmax (0, inner.getHeight());
    const auto right = inner.getRight();

    // Takes up to w pixels from the left, never past the inner right edge.
    auto left = inner.getX();
    // Each call returns the span it took and advances left; once left reaches right, later calls
    // take nothing.
    auto takeFromLeft = [&left, right] (int w)
    {
        const auto x = left;
        const auto taken = juce::jlimit (0, juce::jmax (0, right - left), w);
        left += taken;
        return juce::Range<int> (x, x + taken);
    };

    takeFromLeft (numberWidth);
    takeFromLeft (numberGap);
    const auto pill = takeFromLeft (pillWidth);
    sourcePill->setBounds (pill.getStart(), top, pill.getLength(), height);
    takeFromLeft (gap);
    const auto dropdown = takeFromLeft (dropdownWidth);
    destinationDropdown->setBounds (dropdown.getStart(), top, dropdown.getLength(), height);
    takeFromLeft (gap);

    const auto controlTop = top + (height - controlHeight) / 2;
    auto end = juce::jmax (left, right);

    // At 704 wide, the clear button lands at 644 and end moves to 636 after the gap; the curve
    // toggle then lands at 548, leaving end at 540.
    clearButton.setBounds (takeFromRight (left, end, clearSize), controlTop, clearSize, controlHeight);
    end = juce::jmax (left, end - gap);

    if (curveToggle != nullptr)
    {
        curveToggle->setBounds (takeFromRight (left, end, curveWidth), controlTop, curveWidth, controlHeight);
        end = juce::jmax (left, end - gap);
    }

    const auto room = juce::jmax (0, end - left);
    // The bar is never narrower than 272 and is centred on its room. At 704 wide the room is 144,
    // so the bar starts 64 pixels left of it, at 332.
    const auto barWidth = juce::jmax (room, minimumBarWidth);
    amountBar.setBounds (left + (room - barWidth) / 2, controlTop, barWidth, controlHeight);
    // Leaves 96 pixels beside the track for the value text; a 272-wide bar gets a 176-wide track.
    amountBar.setTrackWidth (barWidth - barTextRoom);
}
} // namespace vorlans::ui::widgets
