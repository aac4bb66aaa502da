/*
 * Builds one SegCell per label, all in a radio group of this toggle's own, and keeps their toggle
 * states matching the choice parameter's index. A click goes through cellClicked, which writes the
 * parameter inside a change gesture and then calls onChange. The parameter listener and the
 * constructor both use refreshFromParameter, which sets toggle states without notification. The
 * toggle's width is the sum of the widths the cells had when created plus the gaps, and resized
 * shares the actual width evenly among the cells.
 */
#include "ui/widgets/controls/SegToggle.h"

namespace vorlans::ui::widgets
{
namespace
{
// Every setSize here uses this height; only the width follows the cells and the gap.
constexpr int toggleHeight = 44;

// Radio group IDs of the segment toggles; used from constructors on the message thread only.
int lastRadioGroupId = 1000;
} // namespace

//==============================================================================
SegToggle::SegToggle (juce::AudioParameterChoice& choiceParameter, juce::StringArray labels)
    : parameter (choiceParameter),
      radioGroupId (++lastRadioGroupId)
{
    cells.reserve ((size_t) labels.size());
    cellWidths.reserve ((size_t) labels.size());

    for (int i = 0; i < labels.size(); ++i)
    {
        auto cell = std::make_unique<SegCell> (labels[i]);
        cell->setRadioGroupId (radioGroupId, juce::sendNotification);
        cell->setClickingTogglesState (true);
        // i is captured by value, so each cell reports its own index.
        cell->onClick = [this, i] { cellClicked (i); };
        addAndMakeVisible (*cell);
        // Widths are recorded as created, before any layout, so updateTotalWidth can still sum
        // them after resized has changed the cells' bounds.
        cellWidths.push_back (cell->getWidth());
        cells.push_back (std::move (cell));
    }

    parameterRefresh.listenTo (parameter);
    refreshFromParameter();
    updateTotalWidth();
    setSize (totalWidth, toggleHeight);
}

SegToggle::~SegToggle()
{
    parameterRefresh.stopListening();
}

void SegToggle::setGap (int newGap)
{
    if (newGap == gap)
        return;

    gap = newGap;
    updateTotalWidth();
    setSize (totalWidth, toggleHeight);
    // Lays the cells out again even when setSize left the size unchanged and so triggered no
    // resized.
    resized();
}

void SegToggle::updateTotalWidth()
{
    totalWidth = 0;

    for (auto width : cellWidths)
        totalWidth += width;

    // N cells have N - 1 gaps: widths 60, 50 and 70 with gap 4 give 180 + 8 = 188.
    if (! cellWidths.empty())
        totalWidth += gap * ((int) cellWidths.size() - 1);
}

void SegToggle::refreshFromParameter()
{
    const auto current = parameter.getIndex();

    for (size_t i = 0; i < cells.size(); ++i)
        cells[i]->setToggleState ((int) i == current, juce::dontSendNotification);
}

void SegToggle::cellClicked (int index)
{
    // Clicking the cell already chosen writes nothing and calls no onChange.
    if (index == parameter.getIndex())
        return;

    // One gesture per click, so a host in touch mode records it.
    parameter.beginChangeGesture();
    parameter.setValueNotifyingHost (parameter.convertTo0to1 ((float) index));
    parameter.endChangeGesture();

    if (onChange != nullptr)
        onChange (index);
}

void SegToggle::resized()
{
    if (cells.empty())
        return;

    const auto count = (int) cells.size();
    auto available = getWidth() - (count - 1) * gap;

    // Gaps wider than the component clamp the cells' share to zero rather than letting it go
    // negative.
    if (available < 1)
        available = 0;

    // Leftover pixels go one each to the first cells: width 101, 3 cells and gap 2 leave 97, so
    // base 32 and extra 1 make cell 0 33 wide and the others 32.
    const auto base = available / count;
    const auto extra = available % count;
    auto x = 0;

    for (int i = 0; i < count; ++i)
    {
        const auto width = base + (i < extra ? 1 : 0);
        cells[(size_t) i]->setBounds (x, 0, width, getHeight());
        x += width + gap;
    }
}
} // namespace vorlans::ui::widgets
