/*
 * Checks the envelope row that draws an ADSR graph from four normalised parameters and lets the
 * user drag its four handles, with a knob strip under or instead of the graph. envelopePoints
 * spreads attack, decay and release times, plus one fixed unit for the sustain, over the graph's
 * width and puts the sustain level on its height. poll() reads the parameters, reports whether any
 * moved past a threshold and refreshes currentPoints(). A press picks the nearest handle and
 * begins a host gesture for each parameter that handle moves. Each move adds pointer distance over
 * the graph size to the parameter values, and release, a second press or destruction ends the
 * gestures.
 */
#include "ui/widgets/displays/AdsrRow.h"

#include "shared/Palette.h"

#include "support/FindChild.h"
#include "support/GestureRecorder.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace vorlans;
using vorlans::ui::widgets::AdsrRow;
using vorlans::ui::widgets::KnobRow;

namespace
{
const juce::StringArray ampIds { "ampAttack", "ampDecay", "ampSustain", "ampRelease" };

class AdsrRowTest : public ::testing::Test
{
protected:
    AdsrRowTest()
    {
        row.setGraphOnly (true);
        row.setSize (216, 116); // graph area 8, 8, 200 by 100
    }

    // The index follows ampIds, the same order as the constructor's ids: 0 attack, 1 decay, 2
    // sustain, 3 release.
    juce::RangedAudioParameter& parameter (int index) { return *harness.processor.apvts.getParameter (ampIds[index]); }

    // Writes normalised values through the host path and then polls, so currentPoints() already
    // reflects them when the test reads it.
    void setValues (std::array<float, 4> values)
    {
        for (int i = 0; i < 4; ++i)
            parameter (i).setValueNotifyingHost (values[(size_t) i]);

        row.poll();
    }

    std::array<float, 4> values()
    {
        return { parameter (0).getValue(), parameter (1).getValue(), parameter (2).getValue(),
                 parameter (3).getValue() };
    }

    // One whole drag: a press at from, a single move to to and a release at to.
    void drag (juce::Point<float> from, juce::Point<float> to, juce::ModifierKeys mods = leftButton())
    {
        row.mouseDown (mouseEventAt (row, from, mods));
        row.mouseDrag (mouseEventAt (row, to, mods, 1, from));
        row.mouseUp (mouseEventAt (row, to, mods, 1, from));
    }

    ProcessorHarness harness;
    AdsrRow row { harness.processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease" };
};

juce::String describe (juce::Point<float> p)
{
    return "(" + juce::String (p.x, 2) + ", " + juce::String (p.y, 2) + ")";
}
} // namespace

TEST (AdsrRowPoints, PlaceEachSegmentByItsShareOfTheTotalTime)
{
    // Total time is attack + decay + 1 + release, the sustain always counting one unit; each x is
    // 8 plus its running time over the total times 200, the peak sits at y 8 and sustain s at y 8
    // + (1 - s) * 100.
    const juce::Rectangle<float> area (8.0f, 8.0f, 200.0f, 100.0f);

    struct Row
    {
        std::array<float, 4> values;
        std::array<juce::Point<float>, 4> expected;
    };

    const Row rows[] = {
        // total 2: each of a, d, r gets a quarter of the width, sustain half of it
        { { 0.5f, 0.5f, 0.25f, 0.0f }, { { { 58, 8 }, { 108, 83 }, { 208, 83 }, { 208, 108 } } } },
        // all times 0: a vertical rise, a fall to the sustain level and a sustain across the whole width
        { { 0.0f, 0.0f, 0.6f, 0.0f }, { { { 8, 8 }, { 8, 48 }, { 208, 48 }, { 208, 108 } } } },
        // the longest: total 4
        { { 1.0f, 1.0f, 1.0f, 1.0f }, { { { 58, 8 }, { 108, 8 }, { 158, 8 }, { 208, 108 } } } },
        // not yet polled: 0.1, 0.1, 0.7, 0.2 over a total of 1.4
        { { -1.0f, -1.0f, -1.0f, -1.0f },
          { { { 8 + 200.0f / 14, 8 }, { 8 + 400.0f / 14, 38 }, { 8 + 2400.0f / 14, 38 }, { 208, 108 } } } },
    };

    for (const auto& r : rows)
    {
        // Compared within 0.01 px because the placeholder row's x values are fractions of 14.
        const auto points = AdsrRow::envelopePoints (area, r.values);

        for (size_t i = 0; i < 4; ++i)
            EXPECT_LT (points[i].getDistanceFrom (r.expected[i]), 0.01f)
                << "point " << i << " of " << r.values[0] << " " << r.values[1] << " " << r.values[2] << " "
                << r.values[3] << ": " << describe (points[i]) << ", expected " << describe (r.expected[i]);
    }
}

// A zero width or a zero height sends all four points to (0, 0) rather than onto the area's edge.
TEST (AdsrRowPoints, AnEmptyAreaPutsEveryPointAtTheOrigin)
{
    for (auto area : { juce::Rectangle<float> (8, 8, 0, 100), juce::Rectangle<float> (8, 8, 200, 0) })
        for (const auto& point : AdsrRow::envelopePoints (area, { 0.3f, 0.3f, 0.5f, 0.3f }))
            EXPECT_EQ (point, juce::Point<float>());
}

TEST_F (AdsrRowTest, AFreshRowShowsThePlaceholdersUntilItsFirstPoll)
{
    // Never polled, so its points come from the placeholders: sustain 0.7 puts the decay end at y
    // 8 + 0.3 * 100 = 38.
    AdsrRow fresh (harness.processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease");
    fresh.setGraphOnly (true);
    fresh.setSize (216, 116);
    EXPECT_EQ (fresh.currentPoints()[1].y, 38.0f);

    // The first poll reports a change and moves the decay end to y 8 + 0.75 * 100 = 83.
    parameter (2).setValueNotifyingHost (0.25f);
    EXPECT_TRUE (fresh.poll());
    EXPECT_EQ (fresh.currentPoints()[1].y, 83.0f);
    EXPECT_FALSE (fresh.poll()) << "nothing moved since";
}

TEST_F (AdsrRowTest, PollingSeesOnlyMovesAboveItsThreshold)
{
    // A change of 0.000005 stays below the poll threshold; one of 0.0001 passes it.
    setValues ({ 0.5f, 0.5f, 0.5f, 0.5f });
    parameter (0).setValueNotifyingHost (0.500005f);
    EXPECT_FALSE (row.poll());
    parameter (0).setValueNotifyingHost (0.5001f);
    EXPECT_TRUE (row.poll());
}

TEST_F (AdsrRowTest, EachHandleMovesOnlyItsOwnValues)
{
    // Attack follows x only, decay follows x and carries the sustain level on y, sustain follows y
    // only and release x only; the attack row's 10 px up and the sustain row's 50 px right change
    // nothing.
    struct Row
    {
        int handle;
        juce::Point<float> move;
        std::array<float, 4> expected;
    };

    // Start: a 0.5, d 0.5, s 0.25, r 0 in a 200 by 100 graph; 20 px right is +0.1, 10 px up +0.1.
    const Row rows[] = {
        { AdsrRow::attack, { 20, 10 }, { 0.6f, 0.5f, 0.25f, 0.0f } },
        { AdsrRow::decay, { 20, -10 }, { 0.5f, 0.6f, 0.35f, 0.0f } },
        { AdsrRow::decay, { -40, 20 }, { 0.5f, 0.3f, 0.05f, 0.0f } },
        { AdsrRow::sustain, { 50, -30 }, { 0.5f, 0.5f, 0.55f, 0.0f } },
        { AdsrRow::release, { -30, -50 }, { 0.5f, 0.5f, 0.25f, 0.0f } }, // clamped at 0
        { AdsrRow::release, { 30, 5 }, { 0.5f, 0.5f, 0.25f, 0.15f } },
    };

    for (const auto& r : rows)
    {
        setValues ({ 0.5f, 0.5f, 0.25f, 0.0f });
        // The release end (208, 108) and the sustain end share x at r = 0: grab each from inside the graph.
        auto from = row.currentPoints()[(size_t) r.handle - 1];
        if (r.handle == AdsrRow::sustain)
            from += { -3.0f, 0.0f };

        row.mouseDown (mouseEventAt (row, from, leftButton()));
        // A wrong pick ends the whole test here, since the drag would then move a different
        // handle's values.
        ASSERT_EQ (row.getDragHandle(), r.handle) << "press at " << describe (from);
        row.mouseDrag (mouseEventAt (row, from + r.move, leftButton(), 1, from));
        row.mouseUp (mouseEventAt (row, from + r.move, leftButton(), 1, from));

        const auto actual = values();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR (actual[i], r.expected[i], 1.0e-5f) << "handle " << r.handle << ", value " << i;
        // Releasing clears the picked handle, so each row starts with none.
        EXPECT_EQ (row.getDragHandle(), AdsrRow::none);
    }
}

TEST_F (AdsrRowTest, ValuesStayWithinZeroAndOneHoweverFarThePointerGoes)
{
    struct Row
    {
        int handle;
        juce::Point<float> move;
        std::array<float, 4> expected;
    };

    // Decay carries sustain with it, so 5000 px right and up saturates both at 1 and the opposite
    // move takes both to 0, while attack and release stay at 0.5.
    const Row rows[] = {
        { AdsrRow::attack, { 5000, 0 }, { 1, 0.5f, 0.5f, 0.5f } },
        { AdsrRow::attack, { -5000, 0 }, { 0, 0.5f, 0.5f, 0.5f } },
        { AdsrRow::decay, { 5000, -5000 }, { 0.5f, 1, 1, 0.5f } },
        { AdsrRow::decay, { -5000, 5000 }, { 0.5f, 0, 0, 0.5f } },
        { AdsrRow::sustain, { 0, -5000 }, { 0.5f, 0.5f, 1, 0.5f } },
        { AdsrRow::sustain, { 0, 5000 }, { 0.5f, 0.5f, 0, 0.5f } },
        { AdsrRow::release, { 5000, 0 }, { 0.5f, 0.5f, 0.5f, 1 } },
        { AdsrRow::release, { -5000, 0 }, { 0.5f, 0.5f, 0.5f, 0 } },
    };

    for (const auto& r : rows)
    {
        setValues ({ 0.5f, 0.5f, 0.5f, 0.5f });
        const auto from = row.currentPoints()[(size_t) r.handle - 1];
        drag (from, from + r.move);

        const auto actual = values();
        for (size_t i = 0; i < 4; ++i)
            EXPECT_NEAR (actual[i], r.expected[i], 1.0e-5f) << "handle " << r.handle << ", value " << i;
    }
}

TEST_F (AdsrRowTest, ShiftDragsWithTheSameArithmetic)
{
    for (int handle = AdsrRow::attack; handle <= AdsrRow::release; ++handle)
    {
        setValues ({ 0.4f, 0.4f, 0.4f, 0.4f });
        const auto from = row.currentPoints()[(size_t) handle - 1];
        drag (from, from + juce::Point<float> (20, -10));
        const auto plain = values();

        setValues ({ 0.4f, 0.4f, 0.4f, 0.4f });
        // The shift drag starts from the same point and values and must give exactly the plain
        // drag's values: shift adds no finer scale.
        drag (from, from + juce::Point<float> (20, -10), leftButton (juce::ModifierKeys::shiftModifier));
        const auto shifted = values();

        for (size_t i = 0; i < 4; ++i)
            EXPECT_FLOAT_EQ (shifted[i], plain[i]) << "handle " << handle << ", value " << i;
    }
}

TEST_F (AdsrRowTest, DraggingAHandleToAValuesPointSetsThoseValues)
{
    // From pixels to values: drag each handle onto the spot another set of values draws it at.
    const std::array<float, 4> start { 0.2f, 0.3f, 0.8f, 0.4f };
    const std::array<float, 4> target { 0.2f, 0.55f, 0.35f, 0.4f };

    setValues (start);
    const auto from = row.currentPoints()[1];
    // With the other values unchanged, the decay end moves by the decay change over the total.
    const juce::Point<float> to (from.x + (target[1] - start[1]) * 200.0f, from.y - (target[2] - start[2]) * 100.0f);
    // Worked through: the start total is 1.9, so the decay end is at (8 + 0.5 / 1.9 * 200, 28) ≈
    // (60.6, 28), and the pointer goes 50 px right for +0.25 decay and 45 px down for -0.45
    // sustain.
    drag (from, to);

    EXPECT_NEAR (values()[1], target[1], 1.0e-5f);
    EXPECT_NEAR (values()[2], target[2], 1.0e-5f);

    row.poll();
    // The new total is 0.2 + 0.55 + 1 + 0.4 = 2.15, so the decay end is redrawn at x ≈ 77.8, not
    // under the pointer at ≈ 110.6, while y lands on 73 as the pointer did: a drag scales by the
    // graph size alone, drawing by the total.
    const auto newTotal = target[0] + target[1] + 1.0f + target[3];
    EXPECT_NEAR (row.currentPoints()[1].x, 8.0f + (target[0] + target[1]) / newTotal * 200.0f, 1.0e-3f);
    EXPECT_NEAR (row.currentPoints()[1].y, 8.0f + (1.0f - target[2]) * 100.0f, 1.0e-3f);
}

TEST_F (AdsrRowTest, APressPicksTheNearestHandleWithinTwelvePixelsAndTheLaterOneOnATie)
{
    // Decay 0 puts the attack peak and the decay end 50 px apart vertically at sustain 0.5.
    setValues ({ 0.5f, 0.0f, 0.5f, 0.5f });
    // Total 2: attack peak (58, 8), decay end (58, 58), sustain end (158, 58), release end (208,
    // 108).
    const auto points = row.currentPoints();

    struct Row
    {
        juce::Point<float> press;
        int expected;
    };

    // 11.9 px below the peak is within the 12 px reach, 12.5 px is outside it and still 37.5 px
    // from the decay end; (212, 104) is right of the graph area yet picks release; (60, 100) is
    // over 40 px from every handle.
    const Row rows[] = {
        { points[0], AdsrRow::attack },
        { points[0].translated (0, 11.9f), AdsrRow::attack },
        { points[0].translated (0, 12.5f), AdsrRow::none },
        { points[1], AdsrRow::decay },
        { points[2].translated (-8, 0), AdsrRow::sustain },
        { points[3].translated (4, -4), AdsrRow::release },
        { { 60.0f, 100.0f }, AdsrRow::none },
    };

    for (const auto& r : rows)
    {
        row.mouseDown (mouseEventAt (row, r.press, leftButton()));
        EXPECT_EQ (row.getDragHandle(), r.expected) << "press at " << describe (r.press);
        row.mouseUp (mouseEventAt (row, r.press, leftButton()));
    }

    // All times 0: attack peak and decay end both at the left edge, 12.5 px apart.
    setValues ({ 0.0f, 0.0f, 0.875f, 0.5f });
    const auto tied = row.currentPoints();
    const auto middle = (tied[0] + tied[1]) * 0.5f;
    row.mouseDown (mouseEventAt (row, middle, leftButton()));
    EXPECT_EQ (row.getDragHandle(), AdsrRow::decay) << "between attack and decay";
    row.mouseUp (mouseEventAt (row, middle, leftButton()));

    // Total 2: sustain end (208, 101.75), release end (208, 108); the tie again goes to the later
    // handle, release.
    setValues ({ 0.5f, 0.5f, 0.0625f, 0.0f }); // sustain end and release end 6.25 px apart
    const auto late = row.currentPoints();
    const auto between = (late[2] + late[3]) * 0.5f;
    row.mouseDown (mouseEventAt (row, between, leftButton()));
    EXPECT_EQ (row.getDragHandle(), AdsrRow::release) << "between sustain and release";
    row.mouseUp (mouseEventAt (row, between, leftButton()));
}

TEST_F (AdsrRowTest, ADragIsOneHostGesturePerParameterItMoves)
{
    setValues ({ 0.5f, 0.5f, 0.5f, 0.5f });
    // All four parameters are watched, so a gesture on one the drag should not touch would show.
    GestureRecorder recorder { &parameter (0), &parameter (1), &parameter (2), &parameter (3) };

    const auto from = row.currentPoints()[1];
    // The decay handle moves decay and sustain, so the press alone begins a gesture on both.
    row.mouseDown (mouseEventAt (row, from, leftButton()));
    EXPECT_EQ (recorder.kindsFor ("ampDecay"), "begin") << "the press that picks the handle begins it";
    EXPECT_EQ (recorder.kindsFor ("ampSustain"), "begin");

    for (int step = 1; step <= 3; ++step)
        row.mouseDrag (mouseEventAt (row, from + juce::Point<float> (5.0f * (float) step, -2.0f * (float) step),
                                     leftButton(), 1, from));

    // Each of the three moves sets both parameters once, and the release ends both.
    row.mouseUp (mouseEventAt (row, from + juce::Point<float> (15, -6), leftButton(), 1, from));

    EXPECT_EQ (recorder.kindsFor ("ampDecay"), "begin set set set end");
    EXPECT_EQ (recorder.kindsFor ("ampSustain"), "begin set set set end");
    EXPECT_EQ (recorder.kindsFor ("ampAttack"), "");
    EXPECT_EQ (recorder.kindsFor ("ampRelease"), "");
}

TEST_F (AdsrRowTest, APressBesideEveryHandleOpensNoGesture)
{
    setValues ({ 0.5f, 0.5f, 0.5f, 0.5f });
    GestureRecorder recorder { &parameter (0), &parameter (1), &parameter (2), &parameter (3) };
    // At 0.5 everywhere the nearest handle to (60, 100) is the decay end at (88, 58), about 50 px
    // away, so nothing is picked and neither press, move nor release reaches the host.
    drag ({ 60.0f, 100.0f }, { 120.0f, 20.0f });
    EXPECT_TRUE (recorder.events.empty());
}

TEST_F (AdsrRowTest, ARowDeletedMidDragClosesItsGestures)
{
    setValues ({ 0.5f, 0.5f, 0.5f, 0.5f });
    GestureRecorder recorder { &parameter (0) };

    {
        // The row is destroyed after its move with no release; its destruction must end the attack
        // gesture it began.
        AdsrRow doomed (harness.processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease");
        doomed.setGraphOnly (true);
        doomed.setSize (216, 116);
        doomed.poll();
        const auto from = doomed.currentPoints()[0];
        doomed.mouseDown (mouseEventAt (doomed, from, leftButton()));
        doomed.mouseDrag (mouseEventAt (doomed, from + juce::Point<float> (10, 0), leftButton(), 1, from));
    }

    EXPECT_EQ (recorder.kindsFor ("ampAttack"), "begin set end");
}

TEST_F (AdsrRowTest, ASecondPressWithoutAReleaseClosesTheFirstDragsGestures)
{
    setValues ({ 0.5f, 0.5f, 0.5f, 0.5f });
    GestureRecorder recorder { &parameter (0), &parameter (3) };
    const auto points = row.currentPoints();
    // The press on release comes with no release of the attack drag; the attack gesture must be
    // ended and the release gesture begun, and the mouse up then ends the latter.
    row.mouseDown (mouseEventAt (row, points[0], leftButton()));
    row.mouseDown (mouseEventAt (row, points[3], leftButton()));
    row.mouseUp (mouseEventAt (row, points[3], leftButton()));
    EXPECT_EQ (recorder.kindsFor ("ampAttack"), "begin end");
    EXPECT_EQ (recorder.kindsFor ("ampRelease"), "begin end");
}

TEST_F (AdsrRowTest, ADragAtZeroSizeChangesNothing)
{
    setValues ({ 0.5f, 0.5f, 0.5f, 0.5f });
    const auto from = row.currentPoints()[0];
    row.mouseDown (mouseEventAt (row, from, leftButton()));
    row.setSize (16, 16); // graph area 0 by 0
    // The move over a 0 by 0 graph must leave attack at 0.5 and no value at NaN.
    row.mouseDrag (mouseEventAt (row, from + juce::Point<float> (40, 0), leftButton(), 1, from));
    row.mouseUp (mouseEventAt (row, from, leftButton()));

    EXPECT_NEAR (values()[0], 0.5f, 1.0e-5f);
    for (float v : values())
        EXPECT_FALSE (std::isnan (v));
}

TEST_F (AdsrRowTest, TheDragStartsFromTheParametersNotAStaleCache)
{
    setValues ({ 0.5f, 0.5f, 0.5f, 0.5f });
    // Moved by automation after the last poll: the drag adds to the new value.
    parameter (0).setValueNotifyingHost (0.8f);
    // currentPoints() still shows the polled 0.5, but 20 px adds 0.1 to the parameter's 0.8,
    // giving 0.9 rather than 0.6.
    const auto from = row.currentPoints()[0];
    drag (from, from + juce::Point<float> (20, 0));
    EXPECT_NEAR (values()[0], 0.9f, 1.0e-5f);
}

TEST (AdsrRowMissing, AnUnknownIdLeavesItsKnobUnboundItsValueZeroAndItsDragsHarmless)
{
    ProcessorHarness harness;
    AdsrRow row (harness.processor.apvts, "ampAttack", "noSuchDecay", "ampSustain", "ampRelease");
    row.setGraphOnly (true);
    row.setSize (216, 116);
    row.poll();

    // The unknown decay id binds no parameter.
    EXPECT_EQ (row.getParameter (1), nullptr);
    auto& apvts = harness.processor.apvts;
    const auto attackBefore = apvts.getParameter ("ampAttack")->getValue();
    apvts.getParameter ("ampSustain")->setValueNotifyingHost (0.5f);
    row.poll();

    // The missing decay reads 0, so its end sits under the attack peak; its drag still moves sustain.
    const auto points = row.currentPoints();
    EXPECT_EQ (points[1].x, points[0].x);
    const auto decayEnd = points[1];
    row.mouseDown (mouseEventAt (row, decayEnd, leftButton()));
    ASSERT_EQ (row.getDragHandle(), AdsrRow::decay);
    // The 30 px to the right has no parameter to move, while the 30 px up still raises sustain
    // from 0.5 to 0.8.
    row.mouseDrag (mouseEventAt (row, decayEnd + juce::Point<float> (30, -30), leftButton(), 1, decayEnd));
    row.mouseUp (mouseEventAt (row, decayEnd, leftButton()));

    EXPECT_NEAR (apvts.getParameter ("ampSustain")->getValue(), 0.8f, 1.0e-5f);
    EXPECT_EQ (apvts.getParameter ("ampAttack")->getValue(), attackBefore);
}

TEST (AdsrRowLayout, AreasAndKnobStripFollowTheModeAndHeight)
{
    ProcessorHarness harness;

    struct Row
    {
        bool showGraph, graphOnly;
        int width, height;
        juce::Rectangle<int> graph;
        bool stripVisible;
        juce::Rectangle<int> strip;
    };

    // Graph height range 48 .. 72 (the defaults).
    const Row rows[] = {
        { true, true, 280, 141, { 8, 8, 264, 125 }, false, {} },
        { true, true, 12, 10, { 8, 8, 0, 0 }, false, {} },
        { true, false, 280, 40, { 8, 4, 264, 32 }, false, {} },                 // compact
        { false, false, 280, 40, { 8, 4, 264, 32 }, false, {} },                // compact without a graph
        { true, false, 280, 168, { 8, 8, 264, 48 }, true, { 8, 64, 264, 96 } }, // stacked at the minimum
        { true, false, 280, 300, { 8, 8, 264, 72 }, true, { 8, 88, 264, 96 } }, // stacked, capped
        { true, false, 280, 167, {}, true, { 8, 0, 264, 96 } },                 // too low to stack
        { false, false, 280, 88, {}, true, { 8, 0, 264, 88 } },
    };

    // Graph-only insets the graph 8 px on each side (141 - 16 = 125) and clamps at 0; at 40 px a
    // row that is not graph-only turns compact with a 4 px vertical inset and no strip, even with
    // the graph off; stacking needs 8 + 48 + 8 + 96 + 8 = 168 px, the graph then growing to 72; at
    // 167 the graph drops and the strip stays at most 96 px, at the top.
    for (const auto& r : rows)
    {
        AdsrRow row (harness.processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease");
        row.setGraphOnly (r.graphOnly);
        row.setShowGraph (r.showGraph);
        row.setSize (r.width, r.height);
        const auto name = juce::String (r.width) + " x " + juce::String (r.height) + (r.graphOnly ? " graph only" : "")
                          + (r.showGraph ? "" : " no graph");
        EXPECT_EQ (row.getGraphArea(), r.graph) << name;
        EXPECT_EQ (findChild<KnobRow> (row, "strip").isVisible(), r.stripVisible) << name;
        EXPECT_EQ (findChild<KnobRow> (row, "strip").getBounds(), r.strip) << name;
    }
}

TEST (AdsrRowLayout, SettersKeepTheirInvariants)
{
    ProcessorHarness harness;
    AdsrRow row (harness.processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease");

    // Graph-only implies showing the graph, and turning the graph off clears graph-only.
    row.setGraphOnly (true);
    EXPECT_TRUE (row.isShowingGraph());
    row.setShowGraph (false);
    EXPECT_FALSE (row.isGraphOnly());

    // A range of (10, 5) comes back as 16 and 16; a range of (44, 158) is kept as given.
    row.setGraphHeightRange (10, 5);
    EXPECT_EQ (row.getGraphHeightMinimum(), 16);
    EXPECT_EQ (row.getGraphHeightMaximum(), 16);
    row.setGraphHeightRange (44, 158);
    EXPECT_EQ (row.getGraphHeightMinimum(), 44);
    EXPECT_EQ (row.getGraphHeightMaximum(), 158);
}

TEST_F (AdsrRowTest, PaintsTheEnvelopeInAccentAndItsHandlesInTheRingColour)
{
    // Same envelope as the first envelopePoints row: (57, 9) lies on the attack dot at (58, 8),
    // the box (140, 80, 20, 6) straddles the sustain line at y 83 and (150, 50) is empty panel
    // above it.
    setValues ({ 0.5f, 0.5f, 0.25f, 0.0f });
    const auto image = renderComponent (row, Palette::bg.ground);
    writeArtefactPng (image, "adsr-row-graph.png");

    EXPECT_TRUE (pixelNear (image.getPixelAt (57, 9), Palette::accent.modRing, 8)) << "attack dot";
    EXPECT_GT (pixelsNear (image, { 140, 80, 20, 6 }, Palette::accent.primary, 60), 10) << "sustain line";
    EXPECT_TRUE (pixelNear (image.getPixelAt (150, 50), Palette::bg.panel)) << "inside the inset box";
}

TEST (AdsrRowPaint, AnEmptyGraphAreaDrawsOnlyTheInsetBox)
{
    ProcessorHarness harness;
    AdsrRow row (harness.processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease");
    row.setGraphOnly (true);
    // At 16 px wide the 8 px insets leave a 0 px graph, so no accent is drawn while the inset box
    // still covers (8, 20).
    row.setSize (16, 40);
    row.poll();
    const auto image = renderComponent (row, Palette::bg.ground);
    EXPECT_EQ (pixelsNear (image, image.getBounds(), Palette::accent.primary, 30), 0);
    EXPECT_TRUE (pixelNear (image.getPixelAt (8, 20), Palette::bg.panel));
}

TEST (AdsrRowPaint, AKnobRowDrawsNothingItselfAndBelowFortyFourPixelsACompactGraphWithoutABox)
{
    ProcessorHarness harness;
    AdsrRow row (harness.processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease");
    row.setShowGraph (false);
    row.poll();

    // Paints the row alone, without its children, onto a transparent image, so only what the row
    // draws itself is counted.
    const auto paintRowOnly = [&row]
    {
        juce::Image image (juce::Image::ARGB, row.getWidth(), row.getHeight(), true);
        juce::Graphics g (image);
        row.paint (g);
        return image;
    };

    // At 60 px without a graph the row is a knob row: it paints nothing itself and its strip is
    // visible.
    row.setSize (280, 60);
    auto image = paintRowOnly();
    EXPECT_EQ (pixelsNear (image, image.getBounds(), juce::Colours::transparentBlack, 0), 280 * 60);
    EXPECT_TRUE (findChild<KnobRow> (row, "strip").isVisible());

    // At 40 px it turns compact: the strip hides and the row draws a graph in accent with no panel
    // box behind it.
    row.setSize (280, 40);
    image = paintRowOnly();
    EXPECT_FALSE (findChild<KnobRow> (row, "strip").isVisible());
    EXPECT_GT (pixelsNear (image, image.getBounds(), Palette::accent.primary, 40), 50) << "the compact graph";
    EXPECT_EQ (pixelsNear (image, image.getBounds(), Palette::bg.panel, 0), 0) << "no inset box behind it";
}
