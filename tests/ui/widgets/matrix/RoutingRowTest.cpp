/*
 * Exercises RoutingRow, the widget for one modulation-matrix slot, against a live processor's
 * parameter tree. Each test writes the slot's source, destination, amount and curve parameters
 * through the fixture and builds a TestRow. It then checks the named children, the begin/set/end
 * gestures a GestureRecorder sees on those parameters, and the pixels of a rendered image. TestRow
 * keeps each source menu instead of opening a popup, so choose can run an item's action directly.
 * Parameter writes reach the row only through the message thread, so tests drain or pump messages
 * before reading the widgets. A last test builds a bare tree with parameters missing to show which
 * parts of the row stay inert.
 */
#include "ui/widgets/matrix/RoutingRow.h"

#include "shared/Palette.h"
#include "ui/wiring/ModulationSources.h"

#include "support/BareParameterTree.h"
#include "support/FindChild.h"
#include "support/GestureRecorder.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"
#include "support/TestKnob.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using vorlans::ui::widgets::BipolarBar;
using vorlans::ui::widgets::ChoiceDropdown;
using namespace vorlans;
using vorlans::ui::widgets::RoutingRow;
using vorlans::ui::widgets::SegToggle;

namespace
{
/** A row whose source menu is kept instead of shown. */
class TestRow : public RoutingRow
{
public:
    using RoutingRow::createSourceMenu;
    using RoutingRow::RoutingRow;

    // Stores a copy of the menu instead of showing it, so choose and the tests can read it later.
    void presentSourceMenu (juce::PopupMenu menu) override { shownMenus.push_back (menu); }

    /** Runs the action of the shown menu's item with this text. */
    void choose (const juce::String& text)
    {
        // choose only works after a menu has been presented; this assertion returns from the void
        // function at once when none was.
        ASSERT_FALSE (shownMenus.empty());

        // Only the most recently shown menu is searched, and only an item whose text matches and
        // which has an action runs. The first such item returns, so falling out of the loop means
        // no runnable item had that text.
        for (juce::PopupMenu::MenuItemIterator it (shownMenus.back()); it.next();)
            if (it.getItem().text == text && it.getItem().action)
                return it.getItem().action();

        FAIL() << "no item " << text;
    }

    // One entry per presentSourceMenu call, in call order, so its size counts how many menus the
    // row tried to show.
    std::vector<juce::PopupMenu> shownMenus;
};

struct RoutingRowTest : ::testing::Test
{
    // Looks a parameter up by id in the processor's tree and adds the id to the failure message
    // when it is absent.
    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        auto* p = processor.apvts.getParameter (id);
        EXPECT_NE (p, nullptr) << id;
        return *p;
    }

    // Converts a value in the parameter's own units to its normalised 0..1 position and writes it
    // with host notification, so the row's listeners fire as they would for automation.
    void set (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    // The inverse of set: reads the normalised value and converts it back to real units, so source
    // and destination compare as whole indices such as 3.0f.
    float valueOf (const juce::String& id)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    // Slot ids are built by number, e.g. slot 3 gives "mod3Source", "mod3Dest" and "mod3Amount",
    // written in that order.
    void setSlot (int slot, int source, int destination, float amount)
    {
        const juce::String n (slot);
        set ("mod" + n + "Source", (float) source);
        set ("mod" + n + "Dest", (float) destination);
        set ("mod" + n + "Amount", amount);
    }

    // The curve parameter of a slot uses the "matrix" prefix, not "mod", so it is listed
    // separately.
    void resetToDefaults (int slot)
    {
        const juce::String n (slot);

        for (const auto& id :
             { "mod" + n + "Source", "mod" + n + "Dest", "mod" + n + "Amount", "matrix" + n + "Curve" })
            parameter (id).setValueNotifyingHost (parameter (id).getDefaultValue());
    }

    ProcessorHarness harness;
    // Declared after harness, so the reference binds to an already constructed processor.
    VorlansAudioProcessor& processor = harness.processor;
};
} // namespace

TEST_F (RoutingRowTest, AFreshSlotOneRowShowsVelocityAndHalfAmount)
{
    resetToDefaults (1);
    TestRow row (processor.apvts, 1);

    EXPECT_EQ (row.getWidth(), 704);
    EXPECT_EQ (row.getHeight(), 88);
    EXPECT_EQ (findChild<RoutingRow::SourcePill> (row, "source").getLabel(), "VELOCITY");
    EXPECT_EQ (findChild<RoutingRow::SourcePill> (row, "source").getColour(), Palette::source.velocity);
    EXPECT_FALSE (findChild<RoutingRow::SourcePill> (row, "source").isOff());
    EXPECT_TRUE (findChild<BipolarBar> (row, "amount").isVisible());
    EXPECT_TRUE (findChild<BipolarBar> (row, "amount").isActive());
    EXPECT_FLOAT_EQ (findChild<BipolarBar> (row, "amount").getValue(), 0.5f);
    EXPECT_EQ (vorlans::ui::widgets::BipolarBar::valueText (findChild<BipolarBar> (row, "amount").getValue()), "+50 %");
    EXPECT_EQ (findChild<ChoiceDropdown> (row, "destination").getComboBox().getText(), "AMP");
    EXPECT_EQ (findChild<ChoiceDropdown> (row, "destination").getComboBox().getNumItems(), 23);
    ASSERT_NE (findOptionalChild<SegToggle> (row, "curve"), nullptr);
    EXPECT_TRUE (findChild<SegToggle> (row, "curve").getCell (0).getToggleState()) << "LIN";
    EXPECT_FALSE (findChild<SegToggle> (row, "curve").getCell (1).getToggleState());
    EXPECT_EQ (findChild<SegToggle> (row, "curve").getCell (0).getButtonText(), "LIN");
    EXPECT_EQ (findChild<SegToggle> (row, "curve").getCell (1).getButtonText(), "EXP");

    // The row starts at 704 by 88; widening it to 1252 gives the layout whose pill coordinates the
    // pixel checks below use.
    row.setSize (1252, 88);
    const auto image = renderComponent (row, Palette::bg.ground);
    writeArtefactPng (image, "routing-row-fresh.png");

    // Dot 10 x 10 at pill (8, 23): centre at row (85, 44).
    EXPECT_TRUE (pixelNear (image.getPixelAt (85, 44), Palette::source.velocity, 8));
    // A 3x render makes text strokes wide enough to count; each rectangle is given in row units
    // times 3 and needs more than 30 pixels within 40 of the expected colour.
    const auto large = renderComponent (row, Palette::bg.ground, 3.0f);
    EXPECT_GT (pixelsNear (large, { 98 * 3, 30 * 3, 90 * 3, 28 * 3 }, Palette::text.primary, 40), 30)
        << "VELOCITY in text.primary";
    EXPECT_TRUE (pixelNear (image.getPixelAt (40, 6), Palette::bg.surface)) << "row fill";
    EXPECT_GT (pixelsNear (large, { 16 * 3, 16 * 3, 44 * 3, 56 * 3 }, Palette::text.secondary, 40), 30)
        << "slot number 01";
}

// Walks every source index from 0 to 7 on slot 2 and checks the pill's label, colour, off state
// and whether the amount bar is shown.
TEST_F (RoutingRowTest, ThePillFollowsEverySourceIndex)
{
    struct Row
    {
        int index;
        const char* label;
        juce::Colour colour;
    };

    const Row rows[] = {
        { 0, "OFF", Palette::text.tertiary },
        { 1, "VELOCITY", Palette::source.velocity },
        { 2, "KEY", Palette::source.key },
        { 3, "MOD WHEEL", Palette::source.modwheel },
        { 4, "AFTERTOUCH", Palette::source.aftertouch },
        { 5, "LFO 1", Palette::source.lfo1 },
        { 6, "DCW ENV OSC 1", Palette::source.dcw1 },
        { 7, "DCW ENV OSC 2", Palette::source.dcw2 },
    };

    TestRow row (processor.apvts, 2);

    for (const auto& r : rows)
    {
        set ("mod2Source", (float) r.index);
        // The row updates through the message queue, so the queue is drained before the widgets
        // are read.
        ProcessorHarness::drainMessages();
        EXPECT_EQ (findChild<RoutingRow::SourcePill> (row, "source").getLabel(), r.label) << r.index;
        EXPECT_EQ (findChild<RoutingRow::SourcePill> (row, "source").getColour(), r.colour) << r.index;
        EXPECT_EQ (findChild<RoutingRow::SourcePill> (row, "source").isOff(), r.index == 0) << r.index;
        // Only index 0 hides the amount bar; every other source shows it.
        EXPECT_EQ (findChild<BipolarBar> (row, "amount").isVisible(), r.index != 0) << r.index;
    }
}

// Menu item ids are the source index plus one, so slot 3's source index 5 appears as "6 LFO 1" and
// carries the tick.
TEST_F (RoutingRowTest, TheSourceMenuListsTheSourcesByTheirNamesWithTheCurrentTicked)
{
    setSlot (3, 5, 1, 0.2f);
    TestRow row (processor.apvts, 3);
    findChild<RoutingRow::SourcePill> (row, "source").triggerClick();
    ProcessorHarness::drainMessages();

    ASSERT_EQ (row.shownMenus.size(), 1u);
    EXPECT_EQ (describeMenu (row.shownMenus.front()),
               juce::StringArray ({ "1 Off", "2 Velocity", "3 Key", "4 Mod wheel", "5 Aftertouch", "6 LFO 1 (ticked)",
                                    "7 DCW env osc 1", "8 DCW env osc 2" }));
}

// Choosing Off writes mod1Source alone as one begin/set/end gesture; destination 3 stays written
// and still shows as AMP.
TEST_F (RoutingRowTest, ChoosingOffHidesTheBarAndKeepsTheDestination)
{
    setSlot (1, 1, 3, 0.5f);
    TestRow row (processor.apvts, 1);
    row.setSize (1252, 88);
    GestureRecorder recorder { &parameter ("mod1Source"), &parameter ("mod1Dest"), &parameter ("mod1Amount") };

    row.showSourceMenu();
    row.choose ("Off");
    ProcessorHarness::drainMessages();

    EXPECT_EQ (recorder.kindsFor ("mod1Source"), "begin set end");
    EXPECT_EQ (recorder.order(), juce::StringArray { "mod1Source" });
    EXPECT_EQ (valueOf ("mod1Source"), 0.0f);
    EXPECT_EQ (valueOf ("mod1Dest"), 3.0f);
    EXPECT_EQ (findChild<ChoiceDropdown> (row, "destination").getComboBox().getText(), "AMP");
    EXPECT_EQ (findChild<RoutingRow::SourcePill> (row, "source").getLabel(), "OFF");
    EXPECT_TRUE (findChild<RoutingRow::SourcePill> (row, "source").isOff());
    EXPECT_FALSE (findChild<BipolarBar> (row, "amount").isVisible());

    const auto image = renderComponent (row, Palette::bg.ground);
    // With the source off the pill's dot area no longer holds the velocity colour.
    EXPECT_FALSE (pixelNear (image.getPixelAt (85, 44), Palette::source.velocity, 40)) << "a ring, not a dot";
    const auto large = renderComponent (row, Palette::bg.ground, 3.0f);
    EXPECT_GT (pixelsNear (large, { 98 * 3, 30 * 3, 90 * 3, 28 * 3 }, Palette::text.tertiary, 40), 30)
        << "OFF in text.tertiary";
    // At a tolerance of 12 no pixel in the label area matches text.primary, so the OFF label is
    // drawn only in the tertiary colour.
    EXPECT_EQ (pixelsNear (large, { 98 * 3, 30 * 3, 90 * 3, 28 * 3 }, Palette::text.primary, 12), 0);
}

// For each index 0..7 the menu is shown again and the item named by modSourceName is chosen,
// giving exactly one gesture that writes that index.
TEST_F (RoutingRowTest, EachSourceItemIsOneGestureToItsIndex)
{
    TestRow row (processor.apvts, 4);

    for (int i = 0; i < 8; ++i)
    {
        GestureRecorder recorder { &parameter ("mod4Source") };
        row.showSourceMenu();
        row.choose (vorlans::ui::matrix::modSourceName (i));
        EXPECT_EQ (valueOf ("mod4Source"), (float) i);
        EXPECT_EQ (recorder.kindsFor ("mod4Source"), "begin set end") << i;
    }
}

TEST_F (RoutingRowTest, AMenuChoiceAnsweredAfterTheRowIsGoneWritesNothing)
{
    setSlot (2, 3, 6, 0.2f);
    auto row = std::make_unique<TestRow> (processor.apvts, 2);
    row->showSourceMenu();
    ASSERT_EQ (row->shownMenus.size(), 1u);
    // The copied menu keeps its item actions alive after the row that made them is destroyed.
    const auto menu = row->shownMenus.front();
    row.reset();

    GestureRecorder recorder { &parameter ("mod2Source") };

    // Every action in the stale menu runs; none may write, so the recorder stays empty and the
    // source keeps its value of 3.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().action)
            it.getItem().action();

    EXPECT_TRUE (recorder.events.empty());
    EXPECT_EQ (valueOf ("mod2Source"), 3.0f);
}

// Clear writes source and then amount as two separate gestures, and leaves destination 14
// (RESONANCE) and curve 1 untouched.
TEST_F (RoutingRowTest, ClearIsTwoGesturesAndKeepsDestinationAndCurve)
{
    setSlot (2, 4, 14, -0.6f);
    set ("matrix2Curve", 1.0f);
    TestRow row (processor.apvts, 2);
    GestureRecorder recorder { &parameter ("mod2Source"), &parameter ("mod2Dest"), &parameter ("mod2Amount"),
                               &parameter ("matrix2Curve") };

    findChild<juce::TextButton> (row, "clear").triggerClick();
    ProcessorHarness::drainMessages();

    EXPECT_EQ (recorder.order(), juce::StringArray ({ "mod2Source", "mod2Amount" }));
    EXPECT_EQ (recorder.kindsFor ("mod2Source"), "begin set end");
    EXPECT_EQ (recorder.kindsFor ("mod2Amount"), "begin set end");
    EXPECT_EQ (valueOf ("mod2Source"), 0.0f);
    EXPECT_EQ (valueOf ("mod2Amount"), 0.0f);
    EXPECT_EQ (valueOf ("mod2Dest"), 14.0f);
    EXPECT_EQ (valueOf ("matrix2Curve"), 1.0f);
    EXPECT_EQ (findChild<ChoiceDropdown> (row, "destination").getComboBox().getText(), "RESONANCE");
    EXPECT_EQ (findChild<RoutingRow::SourcePill> (row, "source").getLabel(), "OFF");
    EXPECT_FALSE (findChild<BipolarBar> (row, "amount").isVisible());
}

// Drags the amount bar at the 1252 width, where the track is 596 pixels wide.
TEST_F (RoutingRowTest, ABarDragIsOneAmountGesture)
{
    setSlot (1, 5, 1, 0.0f);
    TestRow row (processor.apvts, 1);
    row.setSize (1252, 88);
    auto& bar = findChild<BipolarBar> (row, "amount");
    GestureRecorder recorder { &parameter ("mod1Amount") };

    // Track 596: x 447 is +0.5, x 596 is +1.
    bar.mouseDown (mouseEventAt (bar, { 447, 22 }, leftButton()));
    bar.mouseDrag (mouseEventAt (bar, { 500, 22 }, leftButton()));
    // x 700 lies past the track's end at 596, so the amount ends at the maximum of 1.0.
    bar.mouseDrag (mouseEventAt (bar, { 700, 22 }, leftButton()));
    bar.mouseUp (mouseEventAt (bar, { 700, 22 }));

    // The press and each of the two drags write once, giving three sets; the release only ends the
    // gesture.
    EXPECT_EQ (recorder.kindsFor ("mod1Amount"), "begin set set set end");
    EXPECT_FLOAT_EQ (valueOf ("mod1Amount"), 1.0f);

    recorder.events.clear();
    // A double-click resets the amount to 0 wherever it lands, here at x 10, as its own single
    // gesture.
    bar.mouseDoubleClick (mouseEventAt (bar, { 10, 22 }, leftButton(), 2));
    EXPECT_EQ (recorder.kindsFor ("mod1Amount"), "begin set end");
    EXPECT_FLOAT_EQ (valueOf ("mod1Amount"), 0.0f);
}

// Writes the parameters from another thread and joins it, so every write has happened before the
// row is checked.
TEST_F (RoutingRowTest, HostChangesMoveTheRowOnlyOnTheMessageThread)
{
    setSlot (3, 2, 1, 0.1f);
    TestRow row (processor.apvts, 3);

    std::thread automation (
        [this]
        {
            set ("mod3Amount", -0.8f);
            set ("mod3Source", 6.0f);
        });
    automation.join();

    // Straight after the join the row still shows amount 0.1 and source 2 (KEY) from setSlot.
    EXPECT_FLOAT_EQ (findChild<BipolarBar> (row, "amount").getValue(), 0.1f) << "not touched on the host's thread";
    EXPECT_EQ (findChild<RoutingRow::SourcePill> (row, "source").getLabel(), "KEY");

    // The refresh arrives with the message thread's next poll tick.
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;

    // Pumps messages in 5 ms steps until the bar is within 1e-4 of -0.8 and the pill reads the
    // label for source 6, or until 2 seconds pass.
    while ((std::abs (findChild<BipolarBar> (row, "amount").getValue() + 0.8f) > 1.0e-4f
            || findChild<RoutingRow::SourcePill> (row, "source").getLabel() != "DCW ENV OSC 1")
           && juce::Time::getMillisecondCounter() < deadline)
        ProcessorHarness::pumpMessages (5);

    EXPECT_FLOAT_EQ (findChild<BipolarBar> (row, "amount").getValue(), -0.8f);
    EXPECT_EQ (findChild<RoutingRow::SourcePill> (row, "source").getLabel(), "DCW ENV OSC 1");
}

TEST_F (RoutingRowTest, PostedRefreshesRunOnceAndNeverAfterTheRowIsGone)
{
    // Each case attaches a separate ParamListener to slot 3's amount and counts how many posted
    // refreshes actually run.
    auto& amount = parameter ("mod3Amount");

    struct Case
    {
        const char* name;
        int changes;
        bool deleteRow, deleteListener;
        int expectedRuns;
    };

    const Case cases[] = {
        { "one change", 1, false, false, 1 },
        { "changes folded into one refresh", 5, false, false, 1 },
        { "row deleted before the refresh", 1, true, false, 0 },
        { "listener deleted before the refresh", 1, false, true, 0 },
    };

    for (const auto& c : cases)
    {
        auto row = std::make_unique<TestRow> (processor.apvts, 3);
        int runs = 0;
        // The listener is bound to the parameter, to the row it refreshes, and to a callback that
        // counts runs.
        auto listener = std::make_unique<RoutingRow::ParamListener> (amount, *row, [&runs] { ++runs; });

        std::thread automation (
            [&amount, &c]
            {
                // Writes 0.05, 0.15, 0.25 and so on, so each write is a real change; five changes
                // must still fold into one refresh.
                for (int i = 0; i < c.changes; ++i)
                    amount.setValueNotifyingHost ((float) i / 10.0f + 0.05f);
            });
        automation.join();
        // The callback never runs on the writing thread, so nothing has run by the time the thread
        // is joined.
        EXPECT_EQ (runs, 0) << c.name;

        if (c.deleteRow)
            row.reset();

        if (c.deleteListener)
            listener.reset();

        // Wait for an expected refresh, then several more poll ticks for any that should not come.
        const auto deadline = juce::Time::getMillisecondCounter() + 2000;

        // Waits up to 2 seconds for the expected runs; cases that expect none skip this loop.
        while (runs < c.expectedRuns && juce::Time::getMillisecondCounter() < deadline)
            ProcessorHarness::pumpMessages (5);

        // Extra pumping gives a late or second refresh time to arrive, which would push the count
        // above the expected number.
        ProcessorHarness::pumpMessages (150);
        EXPECT_EQ (runs, c.expectedRuns) << c.name;
    }
}

// Destination 0 reports nothing; any other destination is reported once for the enter and once for
// the move.
TEST_F (RoutingRowTest, HoverReportsTheDestinationOnlyWhenThereIsOne)
{
    struct Row
    {
        int destination;
        std::vector<int> heard;
    };

    const Row rows[] = { { 1, { 1, 1 } }, { 0, {} }, { 22, { 22, 22 } } };

    for (const auto& r : rows)
    {
        setSlot (2, 5, r.destination, 0.3f);
        TestRow row (processor.apvts, 2);
        std::vector<int> heard;
        row.onDestinationHover = [&heard] (int d) { heard.push_back (d); };

        // The relay receives events placed on the clear button and on the bar, and each event
        // reports the row's destination.
        RoutingRow::HoverRelay relay (row);
        relay.mouseEnter (mouseEventAt (findChild<juce::TextButton> (row, "clear"), { 2, 2 }));
        relay.mouseMove (mouseEventAt (findChild<BipolarBar> (row, "amount"), { 3, 3 }));
        EXPECT_EQ (heard, r.heard) << r.destination;
    }

    TestRow silent (processor.apvts, 2);
    // With no hover callback set, reportDestination has to return without calling anything.
    silent.reportDestination(); // no hover action set: nothing to call
}

// Pill and dropdown have fixed places; the clear button sits 16 from the right edge (1252 - 16 -
// 44 = 1192), and the curve toggle 8 left of it (1192 - 8 - 88 = 1096).
TEST_F (RoutingRowTest, LayoutAtTheSlideOutsWidthAndBeforeIt)
{
    struct Row
    {
        int width;
        juce::Rectangle<int> pill, dropdown, bar, curve, clear;
        int track;
    };

    // At 1252 the bar fills 396..1088, 692 wide, with a track 96 narrower at 596. At 704 the gap
    // 396..540 is only 144 wide, 128 short of 272, so the bar reaches 64 past each side (starting
    // at 332) and its track is 272 - 96 = 176.
    const Row rows[] = {
        { 1252,
          { 72, 16, 132, 56 },
          { 212, 16, 176, 56 },
          { 396, 22, 692, 44 },
          { 1096, 22, 88, 44 },
          { 1192, 22, 44, 44 },
          596 },
        // Less than 272 left: the bar keeps 272 and overlaps its neighbours equally.
        { 704,
          { 72, 16, 132, 56 },
          { 212, 16, 176, 56 },
          { 332, 22, 272, 44 },
          { 548, 22, 88, 44 },
          { 644, 22, 44, 44 },
          176 },
    };

    for (const auto& r : rows)
    {
        TestRow row (processor.apvts, 1);
        row.setSize (r.width, 88);
        EXPECT_EQ (findChild<RoutingRow::SourcePill> (row, "source").getBounds(), r.pill) << r.width;
        EXPECT_EQ (findChild<ChoiceDropdown> (row, "destination").getBounds(), r.dropdown) << r.width;
        EXPECT_EQ (findChild<BipolarBar> (row, "amount").getBounds(), r.bar) << r.width;
        EXPECT_EQ (findChild<BipolarBar> (row, "amount").getTrackWidth(), r.track) << r.width;
        ASSERT_NE (findOptionalChild<SegToggle> (row, "curve"), nullptr);
        EXPECT_EQ (findChild<SegToggle> (row, "curve").getBounds(), r.curve) << r.width;
        EXPECT_EQ (findChild<juce::TextButton> (row, "clear").getBounds(), r.clear) << r.width;
    }
}

// Slot 1 starts with curve 0 (LIN) and destination 1.
TEST_F (RoutingRowTest, TheCurveToggleAndTheDropdownAreOneGestureEach)
{
    setSlot (1, 5, 1, 0.4f);
    set ("matrix1Curve", 0.0f);
    TestRow row (processor.apvts, 1);
    auto* toggle = findOptionalChild<SegToggle> (row, "curve");
    ASSERT_NE (toggle, nullptr);
    GestureRecorder recorder { &parameter ("matrix1Curve"), &parameter ("mod1Dest") };

    toggle->getCell (1).triggerClick();
    ProcessorHarness::drainMessages();
    EXPECT_EQ (recorder.kindsFor ("matrix1Curve"), "begin set end");
    EXPECT_EQ (valueOf ("matrix1Curve"), 1.0f);
    EXPECT_TRUE (toggle->getCell (1).getToggleState());

    recorder.events.clear();
    // Clicking the cell that is already on writes nothing.
    toggle->getCell (1).triggerClick();
    ProcessorHarness::drainMessages();
    EXPECT_EQ (recorder.kindsFor ("matrix1Curve"), "") << "the cell already on changes nothing";

    // Dropdown item ids are the destination plus one, so id 15 writes destination 14 as one
    // gesture.
    findChild<ChoiceDropdown> (row, "destination").getComboBox().setSelectedId (15, juce::sendNotificationSync);
    ProcessorHarness::drainMessages();
    EXPECT_EQ (recorder.kindsFor ("mod1Dest"), "begin set end");
    EXPECT_EQ (valueOf ("mod1Dest"), 14.0f);
}

TEST_F (RoutingRowTest, HostChangesMoveTheDropdownAndTheToggle)
{
    // Parameter writes made on the message thread, then drained, move the dropdown to destination
    // 22 and the toggle to its second cell.
    TestRow row (processor.apvts, 4);
    set ("mod4Dest", 22.0f);
    set ("matrix4Curve", 1.0f);
    ProcessorHarness::drainMessages();
    EXPECT_EQ (findChild<ChoiceDropdown> (row, "destination").getComboBox().getText(), "OSC 2 PW");
    EXPECT_TRUE (findChild<SegToggle> (row, "curve").getCell (1).getToggleState());
}

TEST_F (RoutingRowTest, ClearAndSourceButtonsCarryTheirTexts)
{
    TestRow row (processor.apvts, 1);
    // The clear button's glyph is compared as a UTF-8 encoded string.
    EXPECT_EQ (findChild<juce::TextButton> (row, "clear").getButtonText(),
               juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x95")));
    EXPECT_EQ (findChild<juce::TextButton> (row, "clear").getTitle(), "Clear modulation slot");
    EXPECT_EQ (findChild<juce::TextButton> (row, "clear").getTooltip(), "Clear modulation slot");
    EXPECT_EQ (findChild<juce::TextButton> (row, "clear").getHelpText(),
               "Remove the source, destination, and amount from this slot.");
    EXPECT_EQ (findChild<juce::TextButton> (row, "clear").findColour (juce::TextButton::textColourOffId),
               Palette::text.secondary);
    EXPECT_EQ (findChild<juce::TextButton> (row, "clear").findColour (juce::TextButton::textColourOnId),
               Palette::text.primary);
    EXPECT_EQ (findChild<ChoiceDropdown> (row, "destination").getComboBox().getTitle(), "Modulation destination");
    EXPECT_EQ (findChild<RoutingRow::SourcePill> (row, "source").getTitle(), "Modulation source");
    EXPECT_EQ (findChild<RoutingRow::SourcePill> (row, "source").getHelpText(),
               "Choose the source for this modulation slot.");
    EXPECT_TRUE (findChild<RoutingRow::SourcePill> (row, "source").getWantsKeyboardFocus());
}

namespace
{
/** A tree that lacks slot 1's source and amount and has a destination that is not a choice. */
juce::AudioProcessorValueTreeState::ParameterLayout slotWithoutSourceOrAmount()
{
    // The destination is a plain float rather than a choice, and the curve is a bool rather than a
    // choice; slot 1 has no source or amount parameter at all.
    juce::AudioProcessorValueTreeState::ParameterLayout l;
    l.add (
        std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "mod1Dest", 1 }, "dest", 0.0f, 22.0f, 1.0f));
    l.add (std::make_unique<juce::AudioParameterBool> (juce::ParameterID { "matrix1Curve", 1 }, "curve", false));
    return l;
}
} // namespace

TEST (RoutingRowMissingParameters, LeaveTheirPartsInert)
{
    BareParameterTree bare (slotWithoutSourceOrAmount());
    auto* dest = bare.apvts.getParameter ("mod1Dest");
    // Only mod1Dest exists to be written, so the recorder watches just that parameter.
    GestureRecorder recorder { dest };

    TestRow row (bare.apvts, 1);
    row.setSize (1252, 88);
    std::vector<int> heard;
    row.onDestinationHover = [&heard] (int d) { heard.push_back (d); };

    EXPECT_EQ (findChild<RoutingRow::SourcePill> (row, "source").getLabel(), "OFF");
    EXPECT_TRUE (findChild<RoutingRow::SourcePill> (row, "source").isOff());
    EXPECT_FALSE (findChild<BipolarBar> (row, "amount").isVisible());

    // Clicking the pill, clicking clear, asking for a hover report and pressing on the bar must
    // all do nothing here.
    findChild<RoutingRow::SourcePill> (row, "source").triggerClick();
    findChild<juce::TextButton> (row, "clear").triggerClick();
    ProcessorHarness::drainMessages();
    row.reportDestination();

    auto& bar = findChild<BipolarBar> (row, "amount");
    bar.mouseDown (mouseEventAt (bar, { 100, 22 }, leftButton()));
    bar.mouseUp (mouseEventAt (bar, { 100, 22 }));

    EXPECT_TRUE (row.shownMenus.empty());
    EXPECT_EQ (findOptionalChild<SegToggle> (row, "curve"), nullptr) << "a curve that is not a choice has no toggle";
    // With no toggle the bar runs to 8 left of the clear button, 1236 - 44 - 8 = 1184, 96 pixels
    // further than the 1088 it reaches beside a toggle.
    EXPECT_EQ (findChild<BipolarBar> (row, "amount").getBounds().getRight(), 1236 - 44 - 8)
        << "the bar takes the toggle's room";
    EXPECT_TRUE (heard.empty()) << "a destination that is not a choice reports nothing";
    EXPECT_TRUE (recorder.events.empty());
}
