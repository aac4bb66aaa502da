/*
 * Tests SegToggle, a row of SegCell radio buttons that mirrors an AudioParameterChoice, along with
 * SegCell's sizing and icon placement. CurveToggle sets "matrix1Curve" to its second choice before
 * building the toggle, so each test starts with cells "01" and an empty recorder. Clicks go
 * through triggerClick followed by a message drain. Parameter changes made elsewhere reach the
 * cells only once posted refreshes run on the message thread. Further tests cover audio-thread
 * changes that must not allocate, label counts that differ from the choice count, radio group ids,
 * and cell layout with gaps.
 */
#include "ui/widgets/controls/SegToggle.h"

#include "support/AllocationCounter.h"
#include "support/GestureRecorder.h"
#include "support/ProcessorHarness.h"
#include "support/QueuedRefreshes.h"
#include "support/Tombstone.h"

#include <gtest/gtest.h>

#include <memory>
#include <thread>

using vorlans::ui::widgets::SegCell;
using vorlans::ui::widgets::SegToggle;

namespace
{
// parameter is a reference bound from harness in the initialiser list, so harness has to be
// declared before it.
struct CurveToggle
{
    CurveToggle()
        : parameter (
            dynamic_cast<juce::AudioParameterChoice&> (*harness.processor.apvts.getParameter ("matrix1Curve"))),
          recorder ({ &parameter })
    {
        // The choice is set before the toggle exists, so the initial cell states come from
        // construction rather than from a refresh; the recorder is then cleared of this set.
        parameter.setValueNotifyingHost (parameter.convertTo0to1 (1.0f));
        toggle = std::make_unique<SegToggle> (parameter, juce::StringArray { "LIN", "EXP" });
        recorder.events.clear();
    }

    // Produces one character per cell, left to right: "1" when the cell's toggle state is on,
    // otherwise "0".
    juce::String cellStates()
    {
        juce::String states;

        for (int i = 0; i < toggle->getNumCells(); ++i)
            states << (toggle->getCell (i).getToggleState() ? "1" : "0");

        return states;
    }

    /** A click as the button delivers it, with its posted message run. */
    void click (int cell)
    {
        toggle->getCell (cell).triggerClick();
        ProcessorHarness::drainMessages();
    }

    ProcessorHarness harness;
    juce::AudioParameterChoice& parameter;
    GestureRecorder recorder;
    std::unique_ptr<SegToggle> toggle;
};
} // namespace

// Clicking the cell that is already on must neither touch the parameter nor call onChange.
// Otherwise onChange receives the newly chosen index, and every click is its own begin…end
// gesture.
TEST (SegToggle, CellsMirrorTheParameterAndAClickSetsItAsOneGesture)
{
    CurveToggle curve;
    EXPECT_EQ (curve.cellStates(), "01");
    EXPECT_EQ (curve.toggle->getCell (0).getButtonText(), "LIN");

    std::vector<int> changes;
    curve.toggle->onChange = [&changes] (int index) { changes.push_back (index); };

    curve.click (1);
    EXPECT_EQ (curve.recorder.kindsFor ("matrix1Curve"), "") << "the cell already on changes nothing";
    EXPECT_TRUE (changes.empty());
    EXPECT_EQ (curve.cellStates(), "01");

    curve.click (0);
    EXPECT_EQ (curve.parameter.getIndex(), 0);
    EXPECT_EQ (curve.recorder.kindsFor ("matrix1Curve"), "begin set end") << "one host gesture per click";
    EXPECT_EQ (changes, std::vector<int> { 0 });
    EXPECT_EQ (curve.cellStates(), "10");

    curve.recorder.events.clear();
    curve.click (1);
    curve.click (0);
    EXPECT_EQ (curve.recorder.kindsFor ("matrix1Curve"), "begin set end begin set end") << "each click its own gesture";
    EXPECT_EQ (changes, (std::vector<int> { 0, 1, 0 }));
}

TEST (SegToggle, CellsFollowChangesMadeElsewhereOnceTheRefreshArrives)
{
    CurveToggle curve;
    // Normalised 0 is index 0, so after the drain the first cell is on instead of the second.
    curve.parameter.setValueNotifyingHost (0.0f);
    EXPECT_EQ (curve.cellStates(), "01") << "the refresh is posted, not run on the caller's thread";
    ProcessorHarness::drainMessages();
    EXPECT_EQ (curve.cellStates(), "10");
}

TEST (SegToggle, ARefreshPostedAfterTheToggleWasDeletedDoesNothing)
{
    CurveToggle curve;
    curve.toggle.reset();

    Tombstone<SegToggle> grave (curve.parameter, juce::StringArray { "LIN", "EXP" });
    leaveRefreshesWaiting (curve.parameter, 0.0f, 1.0f);
    grave.bury();
    runWhatWasWaiting (curve.parameter, 0.0f);
    EXPECT_TRUE (grave.untouched());
}

TEST (SegToggle, AChangeOnTheAudioThreadAllocatesNothingThereAndReachesTheCells)
{
    ProcessorHarness harness;
    auto& parameter =
        dynamic_cast<juce::AudioParameterChoice&> (*harness.processor.apvts.getParameter ("matrix1Curve"));
    SegToggle toggle (parameter, { "LIN", "EXP" });
    // An empty message queue too: posting from here could allocate, so nothing may post.
    ProcessorHarness::drainMessages();
    std::size_t allocations = 0;

    // The counter is created and read on the automation thread around three host changes that end
    // on index 1. The test expects zero allocations there.
    std::thread automation (
        [&]
        {
            ScopedAllocationCounter counter;
            parameter.setValueNotifyingHost (1.0f);
            parameter.setValueNotifyingHost (0.0f);
            parameter.setValueNotifyingHost (1.0f);
            allocations = counter.count();
        });
    automation.join();

    EXPECT_EQ (allocations, 0u);
    // Cell 0 is still on right after join, because nothing has run on the message thread yet.
    EXPECT_TRUE (toggle.getCell (0).getToggleState()) << "the refresh waits for the message thread";

    // The message thread picks the change up within a frame or so.
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;

    // Polls in 5 ms slices until the second cell turns on or 2000 ms have passed.
    while (! toggle.getCell (1).getToggleState() && juce::Time::getMillisecondCounter() < deadline)
        ProcessorHarness::pumpMessages (5);

    EXPECT_TRUE (toggle.getCell (1).getToggleState());
}

// The expected clamp implies "matrix2Curve" has two choices. Clicking the third label's cell
// selects index 1, and only the cell that stands for index 1 stays on.
TEST (SegToggle, MoreOrFewerLabelsThanChoicesNeitherCrashNorLeaveTwoCellsOn)
{
    ProcessorHarness harness;
    auto& colour = dynamic_cast<juce::AudioParameterChoice&> (*harness.processor.apvts.getParameter ("matrix2Curve"));
    SegToggle toggle (colour, { "LIN", "EXP", "EXTRA" });

    toggle.getCell (2).triggerClick();
    ProcessorHarness::drainMessages();
    EXPECT_EQ (colour.getIndex(), 1) << "the extra cell's index is clamped to the last choice";
    EXPECT_FALSE (toggle.getCell (2).getToggleState());
    EXPECT_TRUE (toggle.getCell (1).getToggleState());

    // The parameter is still on index 1 from the click above, and a single label gives no cell for
    // that index, so no cell is on.
    SegToggle fewer (colour, { "LIN" });
    EXPECT_FALSE (fewer.getCell (0).getToggleState()) << "no cell stands for the current choice";
}

// Ids are handed out above 1000 and rise by one per toggle. Every cell shares its toggle's id and
// toggles its own state on click.
TEST (SegToggle, EachToggleTakesTheNextRadioGroupId)
{
    CurveToggle curve;
    SegToggle second (curve.parameter, { "A", "B" });
    EXPECT_GT (curve.toggle->getRadioGroupId(), 1000);
    EXPECT_EQ (second.getRadioGroupId(), curve.toggle->getRadioGroupId() + 1);

    for (int i = 0; i < second.getNumCells(); ++i)
    {
        EXPECT_EQ (second.getCell (i).getRadioGroupId(), second.getRadioGroupId());
        EXPECT_TRUE (second.getCell (i).getClickingTogglesState());
    }
}

// With no gap set, the width is the sum of the cells' ideal widths. setGap adds one gap between
// each pair of cells and resizes, but only when the gap actually changes. That is why the 300 px
// set by hand survives a repeated setGap (4).
TEST (SegToggle, SizeIsTheCellsIdealWidthsPlusTheGaps)
{
    CurveToggle curve;
    auto& toggle = *curve.toggle;
    const auto lin = toggle.getCell (0).getIdealWidth();
    const auto exp = toggle.getCell (1).getIdealWidth();
    EXPECT_GE (lin, 44);
    EXPECT_EQ (toggle.getWidth(), lin + exp);
    EXPECT_EQ (toggle.getHeight(), 44);

    toggle.setGap (4);
    EXPECT_EQ (toggle.getWidth(), lin + exp + 4);
    EXPECT_EQ (toggle.getCell (1).getX(), toggle.getCell (0).getRight() + 4);

    toggle.setSize (300, 44);
    toggle.setGap (4);
    EXPECT_EQ (toggle.getWidth(), 300) << "the same gap again does nothing";
}

// The cells share width − gap × (cells − 1), and any remainder goes one pixel each to the first
// cells. For 101 px, gap 4 and 3 cells: 93 / 3 = 31, at x 0, 35 and 70. For 102 px and 4 cells: 25
// remainder 2, giving 26, 26, 25, 25. When the gaps alone exceed the width (0 px, gap 4), every
// width is 0, yet x still advances by the gap.
TEST (SegToggle, EvenSplitGivesTheLeftoverPixelsToTheFirstCells)
{
    ProcessorHarness harness;
    auto& parameter = dynamic_cast<juce::AudioParameterChoice&> (*harness.processor.apvts.getParameter ("noiseColour"));

    const struct
    {
        int width, gap, cells;
        std::vector<int> widths, xs;
    } rows[] = {
        { 101, 4, 3, { 31, 31, 31 }, { 0, 35, 70 } },
        { 100, 0, 3, { 34, 33, 33 }, { 0, 34, 67 } },
        { 102, 0, 4, { 26, 26, 25, 25 }, { 0, 26, 52, 77 } },
        { 10, 4, 3, { 1, 1, 0 }, { 0, 5, 10 } },
        { 8, 4, 3, { 0, 0, 0 }, { 0, 4, 8 } },
        { 0, 4, 2, { 0, 0 }, { 0, 4 } },
        { 50, 0, 1, { 50 }, { 0 } },
    };

    for (const auto& row : rows)
    {
        juce::StringArray labels;

        for (int i = 0; i < row.cells; ++i)
            labels.add (juce::String::charToString ((juce::juce_wchar) ('A' + i)));

        SegToggle toggle (parameter, labels);
        toggle.setGap (row.gap);
        toggle.setSize (row.width, 44);
        toggle.resized();

        for (int i = 0; i < row.cells; ++i)
        {
            EXPECT_EQ (toggle.getCell (i).getWidth(), row.widths[(size_t) i]) << row.width << " px, cell " << i;
            EXPECT_EQ (toggle.getCell (i).getX(), row.xs[(size_t) i]) << row.width << " px, cell " << i;
            EXPECT_EQ (toggle.getCell (i).getHeight(), 44);
        }
    }
}

// A cell is at least 44 by 44 px and grows with its text. An icon is fitted, with its aspect kept,
// into the cell less 2 px on each side.
TEST (SegCell, IdealWidthAndIconPlacement)
{
    SegCell cell ("w");
    EXPECT_EQ (cell.getIdealWidth(), 44) << "a short text keeps the floor";
    EXPECT_EQ (cell.getWidth(), 44);
    EXPECT_EQ (cell.getHeight(), 44);
    EXPECT_FALSE (cell.hasIcon());

    SegCell wide ("a rather long label");
    EXPECT_GT (wide.getIdealWidth(), 44);

    juce::Path icon;
    icon.addRectangle (0.0f, 0.0f, 16.0f, 10.0f);
    cell.setIcon (icon, { 0.0f, 0.0f, 16.0f, 10.0f });
    EXPECT_TRUE (cell.hasIcon());

    // Scale min(40 / 10, 40 / 16) = 2.5: drawn 40 × 25, centred in the cell less 2 pixels.
    const auto placed = juce::Rectangle<float> (0.0f, 0.0f, 16.0f, 10.0f).transformedBy (cell.iconTransform());
    // x is 2 because the scaled width fills the 40 px box; y is 2 + (40 − 25) / 2 = 9.5.
    EXPECT_NEAR (placed.getX(), 2.0f, 1e-4f);
    EXPECT_NEAR (placed.getY(), 9.5f, 1e-4f);
    EXPECT_NEAR (placed.getWidth(), 40.0f, 1e-4f);
    EXPECT_NEAR (placed.getHeight(), 25.0f, 1e-4f);

    // A box of zero height cannot be scaled into, so setIcon leaves hasIcon false and the text is
    // drawn instead.
    SegCell flat ("x");
    flat.setIcon (icon, { 0.0f, 0.0f, 16.0f, 0.0f });
    EXPECT_FALSE (flat.hasIcon()) << "a box without height draws the text";
}
