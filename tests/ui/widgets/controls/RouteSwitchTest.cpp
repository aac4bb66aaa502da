/*
 * Tests RouteSwitch, a two-position control bound by id to the processor's "noiseRouting"
 * parameter, by feeding it simulated mouse, wheel and key events. Each test builds a NoiseRoute,
 * which owns a real processor, a GestureRecorder on that parameter and the switch. The tests then
 * check the parameter's normalised value and the recorded begin/set/end sequence. Host-side
 * changes go through hostSets, which drains the message queue so that the switch's posted refresh
 * has run before its text or tooltip is read.
 */
#include "ui/widgets/controls/RouteSwitch.h"

#include "support/GestureRecorder.h"
#include "support/MouseEvents.h"
#include "support/ProcessorHarness.h"
#include "support/QueuedRefreshes.h"
#include "support/Tombstone.h"

#include <gtest/gtest.h>

#include <memory>

using vorlans::ui::widgets::RouteSwitch;

namespace
{
// harness must stay declared before recorder and routeSwitch, because both initialisers read
// harness.processor and members are built in declaration order.
struct NoiseRoute
{
    // The recorder always watches "noiseRouting", whatever id is passed, so a switch built for a
    // missing id can still be checked to leave the real parameter alone.
    explicit NoiseRoute (const juce::String& id = "noiseRouting")
        : recorder ({ harness.processor.apvts.getParameter ("noiseRouting") })
    {
        routeSwitch = std::make_unique<RouteSwitch> (harness.processor.apvts, id, 1,
                                                     RouteSwitch::Position { "PRE", "Noise before the filter." },
                                                     RouteSwitch::Position { "POST", "Noise after the filter." });
    }

    juce::RangedAudioParameter& parameter() { return *harness.processor.apvts.getParameter ("noiseRouting"); }

    // Clearing after the drain drops whatever the host change itself recorded, so a test sees only
    // the gestures its own action causes.
    void hostSets (float value)
    {
        parameter().setValueNotifyingHost (value);
        ProcessorHarness::drainMessages();
        recorder.events.clear();
    }

    float value() { return parameter().getValue(); }
    juce::String gestures() const { return recorder.kindsFor ("noiseRouting"); }

    ProcessorHarness harness;
    GestureRecorder recorder;
    std::unique_ptr<RouteSwitch> routeSwitch;
};
} // namespace

// Within 0.005 of either end the position name replaces the percentage: 0.004 and 0.005 read "PRE"
// and 0.996 reads "POST". Other values show a rounded percentage, so 0.499 reads "50 %". The
// tooltip moves from the first to the second position at exactly 0.5.
TEST (RouteSwitch, TextAndTooltipFollowTheThresholds)
{
    const struct
    {
        float value;
        const char* text;
        const char* tooltip;
    } rows[] = {
        { 0.0f, "PRE", "Noise before the filter." },    { 0.004f, "PRE", "Noise before the filter." },
        { 0.005f, "PRE", "Noise before the filter." },  { 0.37f, "37 %", "Noise before the filter." },
        { 0.499f, "50 %", "Noise before the filter." }, { 0.5f, "50 %", "Noise after the filter." },
        { 0.996f, "POST", "Noise after the filter." },  { 1.0f, "POST", "Noise after the filter." },
    };

    NoiseRoute route;
    EXPECT_EQ (route.routeSwitch->getWidth(), 88);
    EXPECT_EQ (route.routeSwitch->getHeight(), 44);
    EXPECT_TRUE (route.routeSwitch->getWantsKeyboardFocus());

    for (const auto& row : rows)
    {
        route.hostSets (row.value);
        EXPECT_EQ (route.routeSwitch->getDisplayText(), row.text) << row.value;
        EXPECT_EQ (route.routeSwitch->getTooltip(), row.tooltip) << row.value << ": refreshed by the posted call";
    }
}

// The switch is 88 px wide, so x is divided by 87 and clamped: x 43 gives 43 / 87 ≈ 0.494, x −20
// gives 0 and x 200 gives 1. The press sets the value inside a gesture that the release closes.
TEST (RouteSwitch, AClickSetsTheValueFromItsXPosition)
{
    const struct
    {
        float x, expected;
    } rows[] = { { 0.0f, 0.0f }, { 87.0f, 1.0f }, { 43.0f, 43.0f / 87.0f }, { -20.0f, 0.0f }, { 200.0f, 1.0f } };

    for (const auto& row : rows)
    {
        NoiseRoute route;
        auto& sw = *route.routeSwitch;
        sw.mouseDown (mouseEventAt (sw, { row.x, 20.0f }, leftButton()));
        sw.mouseUp (mouseEventAt (sw, { row.x, 20.0f }, leftButton()));
        EXPECT_NEAR (route.value(), row.expected, 1e-6f) << row.x;
        EXPECT_EQ (route.gestures(), "begin set end") << row.x;
    }
}

TEST (RouteSwitch, ADragIsExactlyOneGestureHoweverManyEventsArrive)
{
    NoiseRoute route;
    auto& sw = *route.routeSwitch;
    sw.mouseDown (mouseEventAt (sw, { 10.0f, 20.0f }, leftButton()));

    // x runs 12, 19, … 75, so there are ten drag events, each setting the value once.
    for (float x = 12.0f; x < 80.0f; x += 7.0f)
        sw.mouseDrag (mouseEventAt (sw, { x, 20.0f }, leftButton(), 1, juce::Point<float> (10.0f, 20.0f)));

    sw.mouseUp (mouseEventAt (sw, { 80.0f, 20.0f }, leftButton()));

    // The press sets a value, then each of the ten drag events: all inside one gesture.
    juce::StringArray expected { "begin" };

    for (int i = 0; i < 11; ++i)
        expected.add ("set");

    expected.add ("end");
    EXPECT_EQ (route.gestures(), expected.joinIntoString (" "));
}

// Arrow keys step by 0.05, with up and right raising and down and left lowering. The wheel steps
// by 0.04 whatever the delta's size, and a delta of exactly 0 steps up like a positive one.
// Results clamp to [0, 1], so 0.98 + 0.05 gives 1, and each step is its own gesture.
TEST (RouteSwitch, WheelAndArrowKeysStepAsOneGestureEachAndClamp)
{
    using KP = juce::KeyPress;

    const struct
    {
        const char* name;
        float start;
        std::function<bool (RouteSwitch&)> act;
        float expected;
    } rows[] = {
        { "right at 0.98", 0.98f, [] (RouteSwitch& s) { return s.keyPressed (KP (KP::rightKey)); }, 1.0f },
        { "up", 0.5f, [] (RouteSwitch& s) { return s.keyPressed (KP (KP::upKey)); }, 0.55f },
        { "left", 0.5f, [] (RouteSwitch& s) { return s.keyPressed (KP (KP::leftKey)); }, 0.45f },
        { "down at 0.02", 0.02f, [] (RouteSwitch& s) { return s.keyPressed (KP (KP::downKey)); }, 0.0f },
        { "wheel with deltaY 0", 0.5f,
          [] (RouteSwitch& s)
          {
              wheel (s, 0.0f);
              return true;
          },
          0.54f },
        { "wheel up", 0.5f,
          [] (RouteSwitch& s)
          {
              wheel (s, 0.3f);
              return true;
          },
          0.54f },
        { "wheel down", 0.5f,
          [] (RouteSwitch& s)
          {
              wheel (s, -0.01f);
              return true;
          },
          0.46f },
        { "wheel down at 0.01", 0.01f,
          [] (RouteSwitch& s)
          {
              wheel (s, -1.0f);
              return true;
          },
          0.0f },
    };

    for (const auto& row : rows)
    {
        NoiseRoute route;
        route.hostSets (row.start);
        EXPECT_TRUE (row.act (*route.routeSwitch)) << row.name;
        EXPECT_NEAR (route.value(), row.expected, 1e-5f) << row.name;
        EXPECT_EQ (route.gestures(), "begin set end") << row.name;
    }

    NoiseRoute route;
    EXPECT_FALSE (route.routeSwitch->keyPressed (KP ('a'))) << "other keys are not consumed";
}

// While a press is open, the arrow and wheel steps add sets to the press's gesture instead of
// opening their own. Destroying the switch closes that gesture with the final end.
TEST (RouteSwitch, AStepDuringADragJoinsItsGestureAndADeletedSwitchEndsIt)
{
    NoiseRoute route;
    auto& sw = *route.routeSwitch;
    sw.mouseDown (mouseEventAt (sw, { 10.0f, 20.0f }, leftButton()));
    sw.keyPressed (juce::KeyPress (juce::KeyPress::rightKey));
    wheel (sw, 1.0f);
    EXPECT_EQ (route.gestures(), "begin set set set");

    route.routeSwitch.reset();
    EXPECT_EQ (route.gestures(), "begin set set set end");
}

// A drag with no press before it starts no gesture, and the release then has none to end.
TEST (RouteSwitch, ADragWithoutAPressSetsNothing)
{
    NoiseRoute route;
    auto& sw = *route.routeSwitch;
    sw.mouseDrag (mouseEventAt (sw, { 60.0f, 20.0f }, leftButton()));
    sw.mouseUp (mouseEventAt (sw, { 60.0f, 20.0f }, leftButton()));
    EXPECT_EQ (route.gestures(), "");
}

// Because the recorder watches the real "noiseRouting", the empty sequence shows the switch wrote
// nothing there; the arrow key is still reported as handled.
TEST (RouteSwitch, WithoutItsParameterItShowsTheFirstPositionAndStillConsumesArrows)
{
    NoiseRoute route ("noSuchParameter");
    auto& sw = *route.routeSwitch;
    EXPECT_EQ (sw.getDisplayText(), "PRE");
    EXPECT_EQ (sw.getTooltip(), "Noise before the filter.");

    sw.mouseDown (mouseEventAt (sw, { 80.0f, 20.0f }, leftButton()));
    sw.mouseUp (mouseEventAt (sw, { 80.0f, 20.0f }, leftButton()));
    wheel (sw, 1.0f);
    EXPECT_TRUE (sw.keyPressed (juce::KeyPress (juce::KeyPress::rightKey)));
    EXPECT_EQ (route.gestures(), "");
}

// A second switch is built through Tombstone on the same parameter, and two host changes leave
// refreshes queued. The switch is buried before the queued work runs, and untouched() must report
// that none of that work reached it.
TEST (RouteSwitch, ARefreshPostedAfterTheSwitchWasDeletedDoesNothing)
{
    NoiseRoute route;
    route.routeSwitch.reset();

    Tombstone<RouteSwitch> grave (route.harness.processor.apvts, "noiseRouting", 1, RouteSwitch::Position { "PRE", "" },
                                  RouteSwitch::Position { "POST", "" });
    leaveRefreshesWaiting (route.parameter(), 0.8f, 0.6f);
    grave.bury();
    runWhatWasWaiting (route.parameter(), 0.2f);
    EXPECT_TRUE (grave.untouched());
}
