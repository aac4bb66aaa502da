/*
 * Implements the chip's three jobs: choosing its value text, painting it, and turning mouse,
 * wheel, key and typed input into parameter changes. bindParameter wires a ParameterRefresh whose
 * callback runs refresh and repaint, and refresh recomputes the modulation mark, title,
 * description and tooltip. Every edit passes through setAsUserEdit, which clamps and wraps a
 * single write in a gesture unless a drag's gesture is open; mouseDown opens that drag gesture and
 * endDrag closes it. textLayout decides where caption, value and arrows go, and paint, resized,
 * getValueFont and the typed entry all use it.
 */
#include "ui/widgets/controls/ValueChip.h"

#include "dsp/SyncDivisionTable.h"
#include "shared/Palette.h"
#include "shared/ParameterIds.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/MainButton.h"
#include "ui/look/Typography.h"
#include "ui/widgets/controls/ParameterValueText.h"
#include "ui/wiring/ModulationAssignment.h"
#include "ui/wiring/ModulationSources.h"
#include "ui/wiring/ValueParsing.h"

#include <cmath>

namespace vorlans::ui::widgets
{
namespace
{
// A drag of 200 pixels covers the whole normalised range, so 50 pixels up adds 0.25; Shift uses
// 2000 pixels for ten times finer control.
constexpr float dragPixels = 200.0f;
constexpr float fineDragPixels = 2000.0f;
constexpr float wheelScale = 0.01f;
// Arrow-key steps in normalised units, the second with Shift; on a stepped parameter nudge turns
// either into one whole step when it would leave the plain value unchanged.
constexpr float chipKeyStep = 0.01f;
constexpr float fineKeyStep = 0.001f;
// A chip narrower than this width gets narrowMargin in textLayout.
constexpr int chipWidth = 87;
constexpr int chipHeight = 44;
// Height of the caption row in the stacked layout, capped by the chip's height.
constexpr int captionRowHeight = 22;
// A chip narrower than the standard one keeps narrower margins, so its value keeps its size.
constexpr int margin = 8;
constexpr int narrowMargin = 4;
} // namespace

//==============================================================================
ValueChip::ValueChip()
    : HighlightingDropTarget (static_cast<juce::Component&> (*this))
{
    // The default size; a parent may change it, and textLayout adapts margins and layout to the
    // actual bounds.
    setSize (chipWidth, chipHeight);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::UpDownResizeCursor);
    setHelpText ("Drag vertically, use arrow keys, or double-click to type a value.");
}

ValueChip::ValueChip (juce::AudioProcessorValueTreeState& state, const juce::String& id,
                      const juce::String& captionText)
    : ValueChip()
{
    bindParameter (state, id, captionText);
}

ValueChip::~ValueChip()
{
    // Stops the refresh callback, which calls refresh and repaint on this chip, before the chip's
    // members are taken down.
    parameterRefresh.stopListening();
    // A chip removed in the middle of a drag still closes the host's gesture.
    endDrag();
    valueEntry.remove();
}

//==============================================================================
void ValueChip::bindParameter (juce::AudioProcessorValueTreeState& state, const juce::String& id,
                               const juce::String& captionText)
{
    // What belongs to the old parameter ends on it: the drag's gesture and a typed value.
    endDrag();
    valueEntry.close (true);
    // Dropped before the new listeners are added, so the chip no longer follows the previous
    // parameter.
    parameterRefresh.stopListening();

    tree = &state;
    parameterId = id;
    // getParameter gives null for an ID the tree lacks; the methods below check parameter before
    // using it, so such a chip shows no value and ignores edits.
    parameter = state.getParameter (id);
    caption = captionText;

    // An empty ID registers no listeners, yet the chip is still refreshed below.
    if (id.isNotEmpty())
    {
        parameterRefresh.listenTo (state, id);

        // The rate's text follows the sync switch too.
        if (id == ParameterIds::lfo1Rate)
            parameterRefresh.listenTo (state, ParameterIds::lfo1Sync);

        // The source mark follows the matrix, however its slots are edited.
        if (modulationDestinationFor (id) > 0)
            matrix::listenToMatrixRouting (parameterRefresh, state);
    }

    refresh();
    repaint();
}

void ValueChip::setLabel (const juce::String& text)
{
    // refresh is needed because title and tooltip come from getChipName, where this name takes
    // precedence.
    accessibleName = text;
    refresh();
    repaint();
}

void ValueChip::setShowsValueBar (bool shows)
{
    // An unchanged setting skips the repaint.
    if (valueBar == shows)
        return;

    valueBar = shows;
    repaint();
}

void ValueChip::setFormatter (std::function<juce::String (double)> newFormatter)
{
    formatter = std::move (newFormatter);
    // refresh recomputes the description and tooltip, which hold the value text and so depend on
    // the formatter.
    refresh();
    repaint();
}

//==============================================================================
juce::String ValueChip::getChipName() const
{
    if (accessibleName.isNotEmpty())
        return accessibleName;

    if (caption.isNotEmpty())
        return caption;

    if (parameter != nullptr)
        return parameter->getName (64);

    return parameterId;
}

void ValueChip::refresh()
{
    // A source is only looked up with a tree and a positive destination index; otherwise source 0
    // is passed on to sourceIdentifier.
    const auto destination = modulationDestinationFor (parameterId);
    const auto source = tree != nullptr && destination > 0 ? matrix::modulationSourceFor (*tree, destination) : 0;
    modulationSource = matrix::sourceIdentifier (source);

    const auto name = getChipName();
    const auto value = getValueText();
    setTitle (name);
    setDescription (value);
    // Name "Rate" with value "2.00" gives "Rate: 2.00"; with no name the tooltip is the bare
    // value.
    setTooltip (name.isEmpty() ? value : name + ": " + value);
}

bool ValueChip::isBoolParameter() const
{
    return dynamic_cast<juce::AudioParameterBool*> (parameter) != nullptr;
}

bool ValueChip::isChoiceParameter() const
{
    return dynamic_cast<juce::AudioParameterChoice*> (parameter) != nullptr;
}

bool ValueChip::showsSyncDivision() const
{
    if (parameterId != ParameterIds::lfo1Rate || tree == nullptr)
        return false;

    auto* sync = dynamic_cast<juce::AudioParameterChoice*> (tree->getParameter (ParameterIds::lfo1Sync));
    // Index 1 of the sync choice counts as synced; any other index, or a sync parameter that is
    // missing or not a choice, shows the rate as a number.
    return sync != nullptr && sync->getIndex() == 1;
}

juce::String ValueChip::getValueText() const
{
    return parameter != nullptr ? valueTextFor (parameter->getValue()) : juce::String();
}

juce::String ValueChip::valueTextFor (float normalised) const
{
    if (parameter == nullptr)
        return {};

    // The branches below run in a fixed order: custom formatter, choice name, ON/OFF, sync
    // division, the per-ID formatter, the parameter's own text, and last the plain value with two
    // decimals.
    const auto plain = (double) parameter->convertFrom0to1 (normalised);

    if (formatter != nullptr)
        return formatter (plain);

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
        return choice->choices[juce::roundToInt (plain)].toUpperCase();

    if (isBoolParameter())
        return normalised >= 0.5f ? "ON" : "OFF";

    if (showsSyncDivision())
        return SyncDivisionTable::at (juce::roundToInt (juce::jlimit (0.0f, 1.0f, normalised) * 9.0f)).label;

    const auto text = formatParameterValue (parameterId, plain);

    if (text.isNotEmpty())
        return text;

    const auto own = parameter->getText (normalised, 1024);

    // Own text that is empty or only numeric is replaced by the plain value with two decimals
    // (0.3333 becomes "0.33"); text carrying a unit or name is kept.
    if (own.isEmpty() || own.containsOnly ("0123456789-.eE "))
        return juce::String (plain, 2);

    return own;
}

//==============================================================================
bool ValueChip::drawsStepArrows() const
{
    // Arrows only on continuous parameters: never on a bool or choice, nor with the value bar off.
    return valueBar && parameter != nullptr && ! isBoolParameter() && ! isChoiceParameter();
}

void ValueChip::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();
    const auto focused = showsFocus();
    const auto dropHighlight = isDropHighlighted();

    // A drop hovering over the chip lights it as mouse hover does; the chip is never drawn as
    // toggled on.
    drawChip (g, bounds.toFloat(), hover || dropHighlight, dragging, false, focused, isEnabled());

    if (dropHighlight)
    {
        g.setColour (accentVeil());
        g.fillRoundedRectangle (bounds.toFloat(), 2.0f);
        g.setColour (Palette::accent.modRing);
        // Inset half a pixel and shrunk by one so the stroke stays within the chip; sizes clamp at
        // zero for an empty chip.
        g.drawRoundedRectangle ((float) x + 0.5f, (float) y + 0.5f, (float) juce::jmax (0, w - 1),
                                (float) juce::jmax (0, h - 1), 2.0f, 1.5f);
    }

    // While the typed entry is visible it covers the value, so no text or arrows are painted
    // beneath it.
    if (auto* editor = valueEntry.getEditor(); editor == nullptr || ! editor->isVisible())
    {
        const auto layout = textLayout();
        const auto& content = layout.content;
        const auto value = getValueText();
        const auto valueFont = valueFontIn (layout);
        const auto valueColour = isEnabled() ? Palette::control.text : disabledInk();

        if (layout.arrows)
        {
            // The arrow column is the content's rightmost 10 pixels (fewer on narrow content);
            // both triangles are centred in it, one 1 to 5 pixels above the middle, the other the
            // same distance below.
            const auto column = juce::jmin (content.getWidth(), 10);
            const auto cx = (float) (content.getRight() - column + column / 2);
            const auto cy = (float) (content.getY() + content.getHeight() / 2);
            // Arrows brighten while the chip is hovered, dragged or focused.
            const auto alpha = hover || dragging || focused ? 0.86f : 0.56f;
            g.setColour (Palette::text.tertiary.withAlpha (alpha));

            juce::Path up, down;
            up.addTriangle (cx, cy - 5.0f, cx + 3.0f, cy - 1.0f, cx - 3.0f, cy - 1.0f);
            down.addTriangle (cx, cy + 5.0f, cx + 3.0f, cy + 1.0f, cx - 3.0f, cy + 1.0f);
            g.fillPath (up);
            g.fillPath (down);
        }

        if (layout.kind == TextLayout::Kind::inlineCaption)
        {
            auto captionFont = fontForRole (TypeRole::label);
            captionFont.setExtraKerningFactor (0.12f);
            g.setFont (captionFont);
            g.setColour (Palette::text.secondary);
            // The caption gets the space from the content's left edge to where the value starts.
            g.drawText (roleText (TypeRole::label, caption), content.withWidth (layout.value.getX() - content.getX()),
                        juce::Justification::centredLeft, true);

            g.setFont (valueFont);
            g.setColour (valueColour);
            g.drawText (value, layout.value, juce::Justification::centredLeft, true);
        }
        else if (layout.kind == TextLayout::Kind::stacked)
        {
            auto microFont = fontForRole (TypeRole::micro);
            microFont.setExtraKerningFactor (0.12f);
            g.setFont (microFont);
            g.setColour (Palette::text.secondary);
            // The caption fills the row above the value, spanning the chip less 4 pixels on each
            // side.
            g.drawText (caption.toUpperCase(), x + 4, y, juce::jmax (0, w - 8), layout.value.getY() - y,
                        juce::Justification::centredLeft, true);

            g.setFont (valueFont);
            g.setColour (valueColour);
            g.drawText (value, layout.value, juce::Justification::centred, true);
        }
        else
        {
            g.setFont (valueFont);
            g.setColour (valueColour);
            g.drawText (value, layout.value, juce::Justification::centredLeft, true);
        }
    }

    if (modulationSource.isNotEmpty())
    {
        g.setColour (matrix::sourceColour (modulationSource));
        // A 2-pixel strip along the bottom edge, inset 2 pixels at each end.
        g.fillRect ((float) x + 2.0f, (float) (y + h) - 2.0f, (float) juce::jmax (0, w - 4), 2.0f);
    }
}

ValueChip::TextLayout ValueChip::textLayout() const
{
    const auto bounds = getLocalBounds();
    const auto x = bounds.getX(), y = bounds.getY(), w = bounds.getWidth(), h = bounds.getHeight();

    TextLayout layout;
    // A chip 80 wide is narrower than 87, so margins are 4 and content 72 wide; the standard 87
    // gives margins 8 and content 71.
    const auto side = w < chipWidth ? narrowMargin : margin;
    layout.content = { x + side, y, juce::jmax (0, w - 2 * side), h };
    const auto& content = layout.content;
    // Arrows need more than 14 pixels of content: 10 for their column plus room for text.
    layout.arrows = drawsStepArrows() && content.getWidth() > 14;

    auto textWidth = content.getWidth();

    if (layout.arrows)
    {
        const auto column = juce::jmin (content.getWidth(), 10);
        const auto gap = juce::jmin (content.getWidth() - column, 4);
        // Content 71 wide loses the 10-pixel column and a 4-pixel gap, leaving 57 for text.
        textWidth = content.getWidth() - column - gap;
    }

    const auto captionWidth = caption.isEmpty() ? 0 : textWidthForRole (TypeRole::label, caption);
    const auto valueWidth = fontForRole (TypeRole::value).getStringWidth (getValueText());

    // Inline needs value, an 8-pixel gap and caption to fit the text width; otherwise the caption
    // goes above the value on a chip at least 44 high, and is left unpainted on a lower one.
    if (caption.isNotEmpty() && valueWidth + 8 + captionWidth <= textWidth)
    {
        // The caption column includes the 8-pixel gap; the value gets the rest of the text width.
        const auto captionColumn = juce::jmin (captionWidth + 8, textWidth);
        layout.kind = TextLayout::Kind::inlineCaption;
        layout.value = { content.getX() + captionColumn, content.getY(), textWidth - captionColumn,
                         content.getHeight() };
    }
    else if (caption.isNotEmpty() && h >= 44)
    {
        const auto rowHeight = juce::jmin (h, captionRowHeight);
        layout.kind = TextLayout::Kind::stacked;
        // The value spans the chip less half a margin on each side, below the caption row: 87 by
        // 44 gives a 22-pixel row and a value area 79 by 22 at 4, 22.
        layout.value = { x + side / 2, y + rowHeight, juce::jmax (0, w - side), h - rowHeight };

        if (layout.arrows && layout.value.getWidth() > 14)
            layout.value.setWidth (layout.value.getWidth() - 14);
    }
    else
    {
        layout.kind = TextLayout::Kind::valueOnly;
        layout.value = content.withWidth (textWidth);
    }

    return layout;
}

juce::Font ValueChip::getValueFont() const
{
    return valueFontIn (textLayout());
}

juce::Font ValueChip::valueFontIn (const TextLayout& layout) const
{
    const auto font = fontForRole (TypeRole::value);

    // Beside its caption the value fits as it is; elsewhere it shrinks to fit its area.
    return layout.kind == TextLayout::Kind::inlineCaption
               ? font
               : fontFittingWidth (font, { getValueText() }, layout.value.getWidth());
}

//==============================================================================
void ValueChip::setAsUserEdit (float normalisedValue)
{
    // Non-finite input is ignored; anything else is clamped to 0..1 before it is written.
    if (parameter == nullptr || ! std::isfinite (normalisedValue))
        return;

    const auto value = juce::jlimit (0.0f, 1.0f, normalisedValue);

    // Inside a drag the host already sees an open gesture; a second one would nest.
    if (dragging)
    {
        parameter->setValueNotifyingHost (value);
        return;
    }

    parameter->beginChangeGesture();
    parameter->setValueNotifyingHost (value);
    parameter->endChangeGesture();
}

void ValueChip::nudge (float delta)
{
    if (parameter == nullptr)
        return;

    const auto current = parameter->getValue();
    auto target = current + delta;

    // On a stepped parameter (semitones, cents, choices) a nudge smaller than a step would
    // snap straight back: it moves one step instead.
    if (const auto step = parameter->getNormalisableRange().interval; step > 0.0f && delta != 0.0f)
    {
        const auto plain = parameter->convertFrom0to1 (current);

        // Range 0 to 24 with interval 1 at 12 is 0.5 normalised; a 0.01 nudge aims at 12.24, which
        // converts back to 12, so the target becomes the normalised value of 13.
        if (juce::approximatelyEqual (parameter->convertFrom0to1 (target), plain))
            target = parameter->convertTo0to1 (plain + (delta > 0.0f ? step : -step));
    }

    setAsUserEdit (target);
}

void ValueChip::toggle()
{
    // A value of 0.5 or more counts as on and flips to 0; anything lower flips to 1.
    if (parameter != nullptr)
        setAsUserEdit (parameter->getValue() >= 0.5f ? 0.0f : 1.0f);
}

void ValueChip::endDrag()
{
    // Does nothing without an open drag, so the destructor and bindParameter can call it
    // unconditionally; it ends the gesture on the current parameter, so a rebind must call it
    // before parameter is replaced.
    if (! dragging)
        return;

    dragging = false;

    if (parameter != nullptr)
        parameter->endChangeGesture();
}

//==============================================================================
void ValueChip::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void ValueChip::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void ValueChip::mouseDown (const juce::MouseEvent& e)
{
    // The chip offers no menu: a right-click does nothing.
    if (parameter == nullptr || isOtherThanMainButton (e))
        return;

    if (e.mods.isAltDown())
    {
        // Alt-click writes the default as its own gesture and starts no drag.
        setAsUserEdit (parameter->getDefaultValue());
    }
    else if (isBoolParameter())
    {
        // A bool flips on press and starts no drag.
        grabKeyboardFocus();
        toggle();
    }
    else
    {
        grabKeyboardFocus();

        // A second button pressed during a drag restarts it inside the same gesture.
        if (! dragging)
            parameter->beginChangeGesture();

        dragging = true;
        // mouseDrag measures from this point and value each time, so movement never accumulates
        // rounding.
        dragStart = e.getPosition();
        dragStartValue = parameter->getValue();
    }

    repaint();
}

void ValueChip::mouseDrag (const juce::MouseEvent& e)
{
    if (! dragging || parameter == nullptr)
        return;

    const auto pixels = e.mods.isShiftDown() ? fineDragPixels : dragPixels;
    // Screen y grows downward, so moving up raises the value: from 0.4, 50 pixels up gives 0.4 +
    // 50/200 = 0.65, or 0.425 with Shift.
    const auto value = dragStartValue + (float) (dragStart.y - e.getPosition().y) / pixels;
    parameter->setValueNotifyingHost (juce::jlimit (0.0f, 1.0f, value));
}

void ValueChip::mouseUp (const juce::MouseEvent&)
{
    // Releases after an Alt reset, a bool toggle or an ignored button leave no drag to close.
    if (! dragging)
        return;

    endDrag();
    repaint();
}

void ValueChip::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (parameter != nullptr && ! isOtherThanMainButton (e))
        openValueEditor();
}

void ValueChip::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    if (parameter == nullptr)
        return;

    // Each wheel event is its own gesture and, on a stepped parameter, at least one step.
    nudge (wheel.deltaY * wheelScale);
    repaint();
}

//==============================================================================
bool ValueChip::keyPressed (const juce::KeyPress& key)
{
    if (parameter == nullptr)
        return false;

    const auto code = key.getKeyCode();

    // Space toggles a bool; on any other parameter Space, like Return, opens typed entry.
    if (code == juce::KeyPress::spaceKey && isBoolParameter())
    {
        toggle();
        repaint();
        return true;
    }

    if (code == juce::KeyPress::spaceKey || code == juce::KeyPress::returnKey)
    {
        openValueEditor();
        return true;
    }

    int direction = 0;

    if (code == juce::KeyPress::upKey || code == juce::KeyPress::rightKey)
        direction = 1;
    else if (code == juce::KeyPress::downKey || code == juce::KeyPress::leftKey)
        direction = -1;
    else
        return false;

    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
    {
        const auto current = choice->getIndex();
        // A choice moves by whole indexes, clamped to its ends; at an end nothing is written.
        const auto next = juce::jlimit (0, juce::jmax (0, choice->choices.size() - 1), current + direction);

        if (next != current)
            setAsUserEdit (choice->convertTo0to1 ((float) next));
    }
    else
    {
        // Other parameters step by 0.01 normalised, or 0.001 with Shift, through nudge.
        nudge ((float) direction * (key.getModifiers().isShiftDown() ? fineKeyStep : chipKeyStep));
    }

    repaint();
    // The arrow key is reported handled even when the value did not change, so it does not travel
    // on to parent components.
    return true;
}

void ValueChip::focusGained (FocusChangeType)
{
    // The focus ring and the arrows' brightness depend on focus.
    repaint();
}

void ValueChip::focusLost (FocusChangeType)
{
    repaint();
}

void ValueChip::resized()
{
    // The typed-entry editor follows the value area whenever the chip's size changes.
    valueEntry.place (textLayout().value);
}

//==============================================================================
void ValueChip::openValueEditor()
{
    auto& editor = valueEntry.open();
    editor.setMultiLine (false);
    // Centred like a knob's entry, in the chip's own box: it covers no neighbour.
    editor.setJustification (juce::Justification::centred);
    editor.setTitle (getChipName() + " value");

    // A choice or switch shows names, and its names are what it takes.
    if (isChoiceParameter() || isBoolParameter())
    {
        // 0 sets no length limit and an empty allowed-character set lets any text through, so
        // names can be typed.
        editor.setInputRestrictions (0, {});
        editor.setHelpText ("Type one of the names it shows.");
    }
    else
    {
        // Digits, signs, exponent and the letters of the accepted units; "/" is added only while
        // the rate shows divisions.
        editor.setInputRestrictions (0, juce::String ("0123456789.,+-eE kKhHzZmMsScCeEnNtTdDbB%")
                                            + (showsSyncDivision() ? "/" : ""));
        editor.setHelpText ("Type a numeric value. Units such as ms, s, dB, Hz, kHz, and % are accepted.");
    }

    editor.setBorder ({ 1, 1, 1, 1 });
    editor.setIndents (1, editor.getTopIndent());
    editor.setText (getValueText(), false);
    entryUnit = shownUnit (getValueText());

    // Sized for the texts of the range's ends, its middle, just above its floor (where a
    // level leaves minus infinity) and the value now.
    juce::StringArray widest { getValueText() };

    if (parameter != nullptr)
        for (auto normalised : { 0.0f, 0.001f, 0.5f, 1.0f })
            widest.add (valueTextFor (normalised));

    // The value area, the candidate texts and the chip's bounds go to ValueEntry, which places and
    // sizes the editor from them.
    valueEntry.show (textLayout().value, widest, getLocalBounds());
}

void ValueChip::commitTypedText (const juce::String& text)
{
    if (parameter == nullptr)
        return;

    // A choice and a switch take the names they show; a bare number is read in the unit
    // the chip showed, a division while the rate shows divisions.
    if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (parameter))
    {
        // A name that matches no choice changes nothing.
        if (const auto index = choiceFromText (choice->choices, text))
            setAsUserEdit (choice->convertTo0to1 ((float) *index));

        return;
    }

    if (isBoolParameter())
    {
        // OFF is index 0 and ON index 1, which are also the normalised values written.
        if (const auto index = choiceFromText ({ "OFF", "ON" }, text))
            setAsUserEdit ((float) *index);

        return;
    }

    if (showsSyncDivision())
    {
        if (const auto division = syncDivisionFromText (text))
        {
            // The division's index divided by the last index gives its normalised position.
            setAsUserEdit ((float) *division / (float) (SyncDivisionTable::count - 1));
            return;
        }

        // A bare number while divisions are shown writes nothing rather than being read as a rate.
        if (isPlainNumber (text))
            return;
    }

    const auto& range = parameter->getNormalisableRange();

    // The trimmed text is parsed in the unit shown at opening, with the range's ends passed along;
    // text that does not parse writes nothing.
    if (const auto value = parseTypedValue (text.trim(), entryUnit, range.start, range.end))
        setAsUserEdit (range.convertTo0to1 ((float) *value));
}

//==============================================================================
bool ValueChip::isInterestedInDragSource (const SourceDetails& details)
{
    // Only drops described by a non-empty string are accepted.
    return details.description.isString() && details.description.toString().isNotEmpty();
}

void ValueChip::itemDropped (const SourceDetails& details)
{
    // The highlight is cleared first, whatever the drop carries.
    clearDropHighlight();

    if (details.description.isString())
    {
        const auto identifier = details.description.toString();
        const auto source = modulationSourceIndex (identifier);
        const auto destination = modulationDestinationFor (parameterId);

        if (tree != nullptr)
            matrix::assignModulationOrSayWhy (*tree, source, destination,
                                              [this] (const juce::String& why) { notice.show (why); });
    }

    // Re-reads the routed source so the bottom mark reflects the drop right away.
    refresh();
    repaint();
}
} // namespace vorlans::ui::widgets
