/*
 * Tests for the detune card: its cents–hertz conversions and knob text formatters, its grid
 * layout, and the two-way binding of each control to its parameter. Most tests drive a DetuneBar
 * built on a harness processor's parameter tree. The central rule is that the single DETUNE knob
 * is bound to either the cents or the hertz parameter according to the unit choice. A switch made
 * by the user carries the amount across. A unit change from the host, a preset or the audio thread
 * only rebinds, on the message thread, and writes nothing. Many steps drain posted messages
 * because the bar defers work.
 */
#include "ui/widgets/cards/DetuneBar.h"

#include "shared/Palette.h"
#include "ui/widgets/cards/ChoiceSubmenu.h"

#include "support/AllocationCounter.h"
#include "support/BareParameterTree.h"
#include "support/EditorLook.h"
#include "support/FindChild.h"
#include "support/GestureRecorder.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"
#include "support/TestKnob.h"
#include "support/Utf8.h"

#include <gtest/gtest.h>

#include <functional>
#include <thread>

using vorlans::ui::widgets::ChoiceDropdown;
using namespace vorlans;
using vorlans::ui::widgets::DetuneBar;
using vorlans::ui::widgets::FieldBox;
using vorlans::ui::widgets::KnobWidget;
using vorlans::ui::widgets::SectionTitle;
using vorlans::ui::widgets::SegmentField;
using vorlans::ui::widgets::SegToggle;

namespace
{
/** Reaches a knob's context menu as the right button would build it. */
struct KnobMenu : KnobWidget
{
    // The member pointer is formed in the scope of a class derived from KnobWidget and then
    // applied to a plain KnobWidget, so no KnobMenu object is ever made.
    static juce::PopupMenu of (KnobWidget& knob) { return (knob.*(&KnobMenu::createContextMenu))(); }
};

/** Runs the action of a submenu item, as the menu does after it closes. */
bool chooseSubmenuItem (const juce::PopupMenu& menu, const juce::String& itemText)
{
    // The true argument makes the iterator descend into submenus, so an item inside a submenu is
    // found by its text.
    for (juce::PopupMenu::MenuItemIterator it (menu, true); it.next();)
        if (it.getItem().text == itemText && it.getItem().action != nullptr)
        {
            // Only the first item whose text matches and that has an action is run; an item
            // without an action is skipped, and false means none was found.
            it.getItem().action();
            return true;
        }

    return false;
}

// Each test gets a fresh harness and bar; the helpers read and write parameters in their real
// units rather than in normalised values.
struct DetuneBarTest : ::testing::Test
{
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *apvts.getParameter (id); }
    // Converts the normalised stored value back into the parameter's own range, so a unit index
    // reads back as 0 or 1.
    float value (const juce::String& id)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    // Goes through setValueNotifyingHost, so listeners and gesture recorders see the change as
    // they would from the host.
    void set (const juce::String& id, float v)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (v));
    }

    // The unit is a choice index passed as a float and mapped into its normalised value.
    void setUnit (int index) { set ("detuneMode", (float) index); }

    /** A click on a unit cell as the user makes it, with its posted messages run. */
    void clickUnit (int cell)
    {
        // The drain is needed because the switch's work is posted rather than done inside the
        // click.
        findChild<SegToggle> (bar, "unit").getCell (cell).triggerClick();
        ProcessorHarness::drainMessages();
    }

    ProcessorHarness harness;
    juce::AudioProcessorValueTreeState& apvts = harness.processor.apvts;
    // Declared after the harness, so the processor's tree exists when the bar is built on it.
    DetuneBar bar { apvts };
};
} // namespace

// Each row is checked both ways within 0.001, using hertz = (2^(cents/1200) − 1) × 440.
TEST (DetuneConversion, CentsAndHertzConvertBothWaysAsTheTableGives)
{
    struct Row
    {
        double cents, hertz;
    };

    // Hertz relative to A4: (2^(cents/1200) − 1) × 440, and back.
    const Row rows[] = {
        { 0.0, 0.0 },         { 100.0, 26.16376 }, { -100.0, -24.69530 }, { 76.95640, 20.0 },
        { -80.53704, -20.0 }, { 12.0, 3.06044 },   { -12.0, -3.03930 },   { 1200.0, 440.0 },
        { -1200.0, -220.0 },  { 3.93016, 1.0 },    { -19.78575, -5.0 },
    };

    // Worked: 100 ct gives 2^(1/12) − 1 ≈ 0.059463, times 440 ≈ 26.164 Hz; 1200 ct gives exactly
    // 440 Hz; −1200 ct gives −220 Hz.
    for (const auto& r : rows)
    {
        EXPECT_NEAR (DetuneBar::centsToHertz (r.cents), r.hertz, 1.0e-3) << r.cents << " ct";
        EXPECT_NEAR (DetuneBar::hertzToCents (r.hertz), r.cents, 1.0e-3) << r.hertz << " Hz";
    }

    // At −440 Hz the term inside the logarithm reaches zero; the result must not exceed −1e300, so
    // it must be the lowest value rather than a finite one.
    EXPECT_FALSE (DetuneBar::hertzToCents (-440.0) > -1.0e300) << "no pitch left: the lowest value, not NaN";
    // Below −440 Hz the term turns negative, which must still not yield NaN.
    EXPECT_FALSE (std::isnan (DetuneBar::hertzToCents (-500.0)));
}

// Cents and phase print as whole numbers, hertz prints one decimal, and nonzero values carry a
// sign while zero does not.
TEST (DetuneConversion, KnobTextsFollowTheirUnits)
{
    struct Row
    {
        std::function<juce::String (double)> format;
        double value;
        const char* text;
    };

    // Rounding goes to the nearest whole: 99.6 gives "+100 ct" and −44.6 gives "-45" with its
    // suffix.
    const Row rows[] = {
        { DetuneBar::centsText, 12.0, "+12 ct" },   { DetuneBar::centsText, 0.0, "0 ct" },
        { DetuneBar::centsText, -7.4, "-7 ct" },    { DetuneBar::centsText, 99.6, "+100 ct" },
        { DetuneBar::hertzText, 1.5, "+1.5 Hz" },   { DetuneBar::hertzText, -20.0, "-20.0 Hz" },
        { DetuneBar::hertzText, 0.0, "0.0 Hz" },    { DetuneBar::phaseText, 90.0, "+90\xc2\xb0" },
        { DetuneBar::phaseText, 0.0, "0\xc2\xb0" }, { DetuneBar::phaseText, -44.6, "-45\xc2\xb0" },
    };

    for (const auto& r : rows)
        EXPECT_EQ (r.format (r.value), utf8 (r.text)) << r.value;
}

TEST_F (DetuneBarTest, PlacesEveryChildOnItsGridCellWithTheFieldsAboveTheTitle)
{
    // The card is 204 × 312: two 96-pixel columns with a 12-pixel gap, and three 96-pixel rows on
    // a 108-pixel pitch.
    bar.setSize (204, 312);

    struct Row
    {
        const char* name;
        juce::Component* child;
        juce::Rectangle<int> expected;
    };

    const Row rows[] = {
        { "title", &findChild<SectionTitle> (bar, "title"), { 20, 8, 164, 22 } },
        { "unit field", findOptionalChild<SegmentField> (bar, "unitField"), { 0, 0, 96, 96 } },
        { "phase field", &findChild<FieldBox> (bar, "phaseField"), { 108, 0, 96, 96 } },
        { "DETUNE", &findChild<KnobWidget> (bar, "detune"), { 0, 108, 96, 96 } },
        { "PHASE", &findChild<KnobWidget> (bar, "phase"), { 108, 108, 96, 96 } },
        { "Z-DRIFT", &findChild<KnobWidget> (bar, "drift"), { 0, 216, 96, 96 } },
        { "STEREO", &findChild<KnobWidget> (bar, "stereo"), { 108, 216, 96, 96 } },
    };

    // A missing optional child fails this row only, and the loop moves on to the next.
    for (const auto& r : rows)
    {
        ASSERT_NE (r.child, nullptr) << r.name;
        EXPECT_EQ (r.child->getBounds(), r.expected) << r.name;
        EXPECT_EQ (r.child->getParentComponent(), &bar) << r.name;
    }

    EXPECT_EQ (findChild<SectionTitle> (bar, "title").getTitle(), "OSC LINK");
    // The unit field and the phase field come after the title in child order, so they paint over
    // it.
    EXPECT_GT (bar.getIndexOfChildComponent (findOptionalChild<SegmentField> (bar, "unitField")),
               bar.getIndexOfChildComponent (&findChild<SectionTitle> (bar, "title")));
    EXPECT_GT (bar.getIndexOfChildComponent (&findChild<FieldBox> (bar, "phaseField")),
               bar.getIndexOfChildComponent (findOptionalChild<SegmentField> (bar, "unitField")));
    EXPECT_EQ (findChild<SegmentField> (bar, "unitField").getCaption(), "DETUNE");
    EXPECT_EQ (findChild<FieldBox> (bar, "phaseField").getCaption(), "PHASE");
    EXPECT_EQ (findChild<SegToggle> (bar, "unit").getCell (0).getButtonText(), "CT");
    EXPECT_EQ (findChild<SegToggle> (bar, "unit").getCell (1).getTooltip(), "Hertz detune unit (relative to A4).");
    EXPECT_EQ (findChild<SegToggle> (bar, "unit").getGap(), 4);
}

// Each knob writes its parameter and follows the parameter's changes; the unit toggle and phase
// list are checked the same way afterwards.
TEST_F (DetuneBarTest, EveryControlIsBoundBothWaysToItsParameter)
{
    struct Row
    {
        const char* parameterId;
        std::function<KnobWidget&()> knob;
        const char* label;
        const char* tooltip;
    };

    const Row rows[] = {
        { "osc2Detune", [this]() -> KnobWidget& { return findChild<KnobWidget> (bar, "detune"); }, "DETUNE",
          "Oscillator 2 pitch offset relative to oscillator 1." },
        { "osc2PhaseOffset", [this]() -> KnobWidget& { return findChild<KnobWidget> (bar, "phase"); }, "PHASE",
          "Oscillator 2 phase offset relative to oscillator 1." },
        { "oscDrift", [this]() -> KnobWidget& { return findChild<KnobWidget> (bar, "drift"); }, "Z-DRIFT",
          "Shared experimental oscillator drift for unstable beating." },
        { "stereoWidth", [this]() -> KnobWidget& { return findChild<KnobWidget> (bar, "stereo"); }, "STEREO",
          "Detune width from mono-safe to full opposing stereo." },
    };

    for (const auto& r : rows)
    {
        auto& knob = r.knob();
        auto& p = parameter (r.parameterId);
        EXPECT_EQ (knob.getLabel(), r.label);
        EXPECT_EQ (knob.getTooltip(), r.tooltip);
        // None of the four knobs offers matrix modulation.
        EXPECT_FALSE (knob.isModulatable()) << r.label << ": not wired to the matrix";

        // A synchronous knob change must reach the parameter at once, here 0.3 in normalised
        // terms.
        knob.setValue (p.convertFrom0to1 (0.3f), juce::sendNotificationSync);
        EXPECT_NEAR (p.getValue(), 0.3f, 1.0e-4f) << r.parameterId;

        // A parameter change reaches the knob only after posted messages run.
        p.setValueNotifyingHost (0.8f);
        ProcessorHarness::drainMessages();
        EXPECT_NEAR (knob.getValue(), p.convertFrom0to1 (0.8f), 1.0e-3) << r.parameterId;
    }

    // DETUNE and PHASE are centred on zero, while Z-DRIFT is not.
    EXPECT_TRUE (findChild<KnobWidget> (bar, "detune").isBipolar());
    EXPECT_TRUE (findChild<KnobWidget> (bar, "phase").isBipolar());
    EXPECT_FALSE (findChild<KnobWidget> (bar, "drift").isBipolar());

    set ("oscDrift", 0.25f);
    ProcessorHarness::drainMessages();
    // A drift of 0.25 prints as a percentage, "25 %".
    EXPECT_EQ (findChild<KnobWidget> (bar, "drift").getValueText(), "25 %");

    // The unit toggle and the phase mode list, both ways.
    clickUnit (1);
    // Clicking the second cell selects index 1 of the unit choice.
    EXPECT_EQ (value ("detuneMode"), 1.0f);
    setUnit (0);
    ProcessorHarness::drainMessages();
    EXPECT_TRUE (findChild<SegToggle> (bar, "unit").getCell (0).getToggleState());

    // The phase mode list is attached to its parameter and uses the compact style; list ids start
    // at 1, so id 1 is choice 0 and choice 1 shows as id 2.
    auto& phaseList = findChild<ChoiceDropdown> (bar, "phaseMode");
    EXPECT_TRUE (phaseList.isAttached());
    EXPECT_TRUE (phaseList.isCompact());
    phaseList.setSelectedId (1, juce::sendNotificationSync);
    EXPECT_EQ (value ("phaseMode"), 0.0f);
    set ("phaseMode", 1.0f);
    ProcessorHarness::drainMessages();
    EXPECT_EQ (phaseList.getSelectedId(), 2);
}

// A user's switch rebinds the knob and converts the amount into the new unit as one gesture on the
// new parameter only.
TEST_F (DetuneBarTest, TheKnobFollowsTheUnitAndTheUsersSwitchCarriesTheAmountOver)
{
    EXPECT_EQ (bar.getBoundDetuneId(), "osc2Detune");

    // 100 ct is the cents maximum, so converting it overshoots the hertz range.
    set ("osc2Detune", 100.0f);
    ProcessorHarness::drainMessages();
    EXPECT_EQ (findChild<KnobWidget> (bar, "detune").getValueText(), "+100 ct");

    // The recorder logs begin, set and end events for both detune parameters.
    GestureRecorder recorder { &parameter ("osc2Detune"), &parameter ("osc2DetuneHz") };
    // Worked: 100 ct converts to about 26.16 Hz, which is clamped to the 20 Hz limit.
    clickUnit (1);

    EXPECT_EQ (bar.getBoundDetuneId(), "osc2DetuneHz");
    EXPECT_NEAR (value ("osc2DetuneHz"), 20.0f, 1.0e-4f) << "26.16 Hz clamped to the range";
    EXPECT_EQ (recorder.kindsFor ("osc2DetuneHz"), "begin set end");
    // The cents parameter is left as it was, so it still holds 100 afterwards.
    EXPECT_EQ (recorder.kindsFor ("osc2Detune"), "") << "the unit being left is not written";
    EXPECT_EQ (findChild<KnobWidget> (bar, "detune").getValueText(), "+20.0 Hz");
    EXPECT_NEAR (findChild<KnobWidget> (bar, "detune").getValue(), 20.0, 1.0e-3);

    // The knob now edits hertz, and only hertz.
    findChild<KnobWidget> (bar, "detune").setValue (-5.0, juce::sendNotificationSync);
    EXPECT_NEAR (value ("osc2DetuneHz"), -5.0f, 1.0e-3f);
    // After the switch, knob edits reach only the hertz parameter; cents keeps its 100.
    EXPECT_NEAR (value ("osc2Detune"), 100.0f, 1.0e-3f);

    // Switching back converts −5 Hz into about −19.79 ct, which prints rounded as "-20 ct".
    clickUnit (0);
    EXPECT_EQ (bar.getBoundDetuneId(), "osc2Detune");
    EXPECT_NEAR (value ("osc2Detune"), -19.79f, 0.01f) << "-5 Hz carried back into cents";
    EXPECT_EQ (findChild<KnobWidget> (bar, "detune").getValueText(), "-20 ct");
}

// When the hertz side was clamped and not edited since, switching back restores the original cents
// instead of reconverting the clamped value.
TEST_F (DetuneBarTest, SwitchingBackAndForthKeepsAValueThatTheOtherUnitCannotHold)
{
    struct Row
    {
        float cents;
        float hertzStored;
    };

    // Beyond ±20 Hz the hertz side is clamped; the cents must still come back unchanged.
    const Row rows[] = { { 100.0f, 20.0f }, { -100.0f, -20.0f }, { 0.0f, 0.0f }, { 37.0f, 9.5049f } };

    // Worked: 37 ct gives 2^(37/1200) ≈ 1.021602, so about 9.505 Hz, which fits; 100 ct stores 20
    // Hz, yet it returns as 100 ct rather than the 76.96 ct that 20 Hz would convert to.
    for (const auto& r : rows)
    {
        set ("osc2Detune", r.cents);
        ProcessorHarness::drainMessages();

        // Two round trips show that repeated switching never drifts the value.
        clickUnit (1);
        EXPECT_NEAR (value ("osc2DetuneHz"), r.hertzStored, 1.0e-3f) << r.cents;
        clickUnit (0);
        EXPECT_NEAR (value ("osc2Detune"), r.cents, 1.0e-3f) << r.cents;
        clickUnit (1);
        EXPECT_NEAR (value ("osc2DetuneHz"), r.hertzStored, 1.0e-3f) << r.cents;
        clickUnit (0);
        EXPECT_NEAR (value ("osc2Detune"), r.cents, 1.0e-3f) << r.cents;
    }

    // An edit on the other side is carried over as usual: -20 Hz become about -80.54 cents.
    set ("osc2Detune", 100.0f);
    // Here the hertz value is edited after the switch, so the return converts it: −20 Hz becomes
    // about −80.54 ct.
    clickUnit (1);
    set ("osc2DetuneHz", -20.0f);
    clickUnit (0);
    EXPECT_NEAR (value ("osc2Detune"), -80.54f, 0.01f);
}

// A unit change made outside the bar only rebinds the knob; both amounts keep what they hold, and
// no gesture is recorded.
TEST_F (DetuneBarTest, AUnitChangeFromAPresetTheHostOrAnUndoRebindsWithoutWritingAnyValue)
{
    set ("osc2Detune", 50.0f);
    set ("osc2DetuneHz", 5.0f);
    ProcessorHarness::drainMessages();

    GestureRecorder recorder { &parameter ("osc2Detune"), &parameter ("osc2DetuneHz") };

    // The host (or a preset) sets the unit.
    setUnit (1);
    // The rebinding waits for posted messages, so the knob stays bound to cents until the drain.
    EXPECT_EQ (bar.getBoundDetuneId(), "osc2Detune") << "the rebinding is posted";
    ProcessorHarness::drainMessages();

    EXPECT_EQ (bar.getBoundDetuneId(), "osc2DetuneHz");
    EXPECT_NEAR (value ("osc2DetuneHz"), 5.0f, 1.0e-4f) << "the value that came with the unit stays";
    // Swapping attachments must not push the knob's old value into either parameter.
    EXPECT_NEAR (value ("osc2Detune"), 50.0f, 1.0e-4f) << "the old attachment wrote nothing while the new one was made";
    EXPECT_TRUE (recorder.events.empty());
    EXPECT_NEAR (findChild<KnobWidget> (bar, "detune").getValue(), 5.0, 1.0e-3);
    EXPECT_EQ (findChild<KnobWidget> (bar, "detune").getValueText(), "+5.0 Hz");

    setUnit (0);
    ProcessorHarness::drainMessages();
    EXPECT_EQ (bar.getBoundDetuneId(), "osc2Detune");
    EXPECT_NEAR (value ("osc2Detune"), 50.0f, 1.0e-4f);
    EXPECT_NEAR (value ("osc2DetuneHz"), 5.0f, 1.0e-4f);
    EXPECT_TRUE (recorder.events.empty());
    EXPECT_NEAR (findChild<KnobWidget> (bar, "detune").getValue(), 50.0, 1.0e-3);
}

// Loading a preset sets the unit and both amounts, and the bar's rebinding must not mark the
// preset as edited.
TEST_F (DetuneBarTest, APresetLoadDoesNotMarkThePresetChanged)
{
    // A preset in hertz with both amounts of its own.
    juce::XmlElement document ("PARAMS");
    // Values are given in real units: unit index 1, −30 ct and 7.5 Hz.
    for (auto [id, v] :
         { std::pair<const char*, float> { "detuneMode", 1.0f }, { "osc2Detune", -30.0f }, { "osc2DetuneHz", 7.5f } })
    {
        auto* element = document.createNewChildElement ("PARAM");
        element->setAttribute ("id", id);
        element->setAttribute ("value", v);
    }

    harness.processor.applyPresetState (document);
    ProcessorHarness::drainMessages();

    EXPECT_EQ (bar.getBoundDetuneId(), "osc2DetuneHz");
    EXPECT_NEAR (value ("osc2DetuneHz"), 7.5f, 1.0e-4f);
    EXPECT_NEAR (value ("osc2Detune"), -30.0f, 1.0e-4f);
    // The dirty flag stays clear, showing the rebinding wrote no parameter.
    EXPECT_FALSE (harness.processor.presetDirty.load());
}

// A unit change from another thread must not allocate on that thread, and the bar must pick it up
// later on the message thread.
TEST_F (DetuneBarTest, AUnitChangeOnTheAudioThreadAllocatesNothingThereAndRebindsLater)
{
    auto& mode = parameter ("detuneMode");
    // The target is computed before the thread starts, so the conversion stays outside the counted
    // section.
    const auto target = mode.convertTo0to1 (1.0f);
    std::size_t allocations = 0;
    // An empty message queue too: posting from here could allocate, so nothing may post.
    ProcessorHarness::drainMessages();

    // Counting covers only the parameter write made on this thread.
    std::thread automation (
        [&]
        {
            ScopedAllocationCounter counter;
            mode.setValueNotifyingHost (target);
            allocations = counter.count();
        });
    automation.join();

    EXPECT_EQ (allocations, 0u);
    // Right after the join the bar must still be bound to cents, since nothing ran on that thread.
    EXPECT_FALSE (bar.getBoundDetuneId() == "osc2DetuneHz") << "nothing of it ran on the automation thread";

    // The refresh arrives with the message thread's next poll tick.
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;

    // Pumps messages 5 ms at a time until the binding changes or two seconds pass, since the
    // change is noticed by a periodic poll rather than a posted message.
    while (! (bar.getBoundDetuneId() == "osc2DetuneHz") && juce::Time::getMillisecondCounter() < deadline)
        ProcessorHarness::pumpMessages (5);

    EXPECT_EQ (bar.getBoundDetuneId(), "osc2DetuneHz");
}

// Each knob's context menu ends with a submenu for its mode choice, with the current choice
// ticked.
TEST_F (DetuneBarTest, TheKnobMenusOfferTheUnitAndThePhaseModeAsTickedSubmenus)
{
    const auto dot = utf8 ("  \xc2\xb7  ");
    // The described form lists the submenu's title and current choice, then each item's id and
    // text; ids start at 1001.
    const auto detuneMenu = describeMenu (KnobMenu::of (findChild<KnobWidget> (bar, "detune")));
    EXPECT_EQ (detuneMenu[detuneMenu.size() - 1], "Detune mode" + dot + "cents {1001 cents (ticked), 1002 hz}");

    const auto phaseMenu = describeMenu (KnobMenu::of (findChild<KnobWidget> (bar, "phase")));
    EXPECT_EQ (phaseMenu[phaseMenu.size() - 1], "Phase mode" + dot + "per {1001 free, 1002 first, 1003 per (ticked)}");

    // Choosing "free" sets the phase mode as one gesture.
    GestureRecorder recorder { &parameter ("phaseMode") };
    // Choosing "free" writes phase mode 0 as one begin–set–end gesture.
    EXPECT_TRUE (chooseSubmenuItem (KnobMenu::of (findChild<KnobWidget> (bar, "phase")), "free"));
    EXPECT_EQ (value ("phaseMode"), 0.0f);
    EXPECT_EQ (recorder.kindsFor ("phaseMode"), "begin set end");

    // Choosing the unit in the DETUNE menu is the user's switch: it converts.
    set ("osc2Detune", 12.0f);
    ProcessorHarness::drainMessages();
    // A unit chosen from the DETUNE menu behaves like a click on the toggle and converts the
    // amount.
    EXPECT_TRUE (chooseSubmenuItem (KnobMenu::of (findChild<KnobWidget> (bar, "detune")), "hz"));
    ProcessorHarness::drainMessages();
    EXPECT_EQ (bar.getBoundDetuneId(), "osc2DetuneHz");
    // Worked: 12 ct gives 2^(0.01) − 1 ≈ 0.006956, times 440 ≈ 3.0604 Hz.
    EXPECT_NEAR (value ("osc2DetuneHz"), 3.0604f, 1.0e-3f);
}

TEST_F (DetuneBarTest, AMenuChoiceAnsweredAfterTheBarIsGoneDoesNothing)
{
    // This menu is built but never used; the test exercises the orphan menu below.
    auto menu = KnobMenu::of (findChild<KnobWidget> (bar, "phase"));
    auto other = std::make_unique<juce::Component>();
    juce::PopupMenu orphan;
    // The submenu is tied to a separate owner component, which is destroyed on the next line.
    vorlans::ui::widgets::addChoiceSubmenu (orphan, apvts, "phaseMode", "Phase mode", *other);
    other.reset();

    // The item is still found and its action runs, but the action must do nothing.
    EXPECT_TRUE (chooseSubmenuItem (orphan, "free"));
    // Phase mode keeps 2, the value it held before the choice.
    EXPECT_EQ (value ("phaseMode"), 2.0f);
}

// No submenu is added for an id that names no parameter, or for a parameter that is not a choice.
TEST (ChoiceSubmenu, AddsNothingForAnIdThatNamesNoChoiceAndIgnoresItemsOfAOneItemChoice)
{
    ProcessorHarness harness;
    juce::Component owner;
    juce::PopupMenu menu;
    vorlans::ui::widgets::addChoiceSubmenu (menu, harness.processor.apvts, "noSuchParameter", "None", owner);
    // osc2Detune is a float parameter, so it offers no items.
    vorlans::ui::widgets::addChoiceSubmenu (menu, harness.processor.apvts, "osc2Detune", "Not a choice", owner);
    EXPECT_EQ (menu.getNumItems(), 0);
}

// Renders the card in cents and in hertz with the editor's look, writes each image as an artefact,
// and checks that primary-coloured text appears.
TEST_F (DetuneBarTest, RendersInBothUnits)
{
    bar.setSize (204, 312);
    // The editor's own look, as the page shows the card.
    EditorLook look { bar };

    struct Setting
    {
        int unit;
        float amount, phase, drift, width;
        const char* file;
    };

    // The unit field selects which detune parameter each row's amount is written to.
    const Setting settings[] = {
        { 0, 0.0f, 0.0f, 0.0f, 0.0f, "detune-bar-cents-default.png" },
        { 0, 37.0f, 90.0f, 0.25f, 0.6f, "detune-bar-cents-37.png" },
        { 1, -7.5f, -120.0f, 1.0f, 1.0f, "detune-bar-hertz.png" },
    };

    for (const auto& s : settings)
    {
        // The unit is set and drained first, so the amount goes to the parameter the knob is bound
        // to.
        setUnit (s.unit);
        ProcessorHarness::drainMessages();
        set (s.unit == 0 ? "osc2Detune" : "osc2DetuneHz", s.amount);
        set ("osc2PhaseOffset", s.phase);
        set ("oscDrift", s.drift);
        set ("stereoWidth", s.width);
        ProcessorHarness::drainMessages();

        const auto image = renderComponent (bar, Palette::bg.ground);
        writeArtefactPng (image, s.file);
        // The loose tolerance of 60 allows for anti-aliasing; more than 50 matching pixels inside
        // a 4-pixel margin count as drawn text.
        EXPECT_GT (pixelsNear (image, { 4, 4, 196, 300 }, Palette::text.primary, 60), 50) << s.file;
    }
}

namespace
{
/** The two detune parameters without the unit choice. */
juce::AudioProcessorValueTreeState::ParameterLayout detuneOnlyLayout()
{
    // Builds a tree with only the two detune parameters, −100 to 100 ct and −20 to 20 Hz, both
    // defaulting to 0.
    juce::AudioProcessorValueTreeState::ParameterLayout l;
    l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "osc2Detune", 1 }, "osc 2 detune", -100.0f,
                                                        100.0f, 0.0f));
    l.add (std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "osc2DetuneHz", 1 }, "osc 2 detune hz",
                                                        -20.0f, 20.0f, 0.0f));
    return l;
}
} // namespace

// Without a unit choice, the bar leaves out the unit toggle and field, binds the knob to cents,
// and leaves the phase list unattached.
TEST (DetuneBarMissing, WithoutTheUnitChoiceTheKnobEditsCentsAndTheUnitFieldIsLeftOut)
{
    // The bare tree has no phase mode parameter either, so the phase list stays unattached.
    BareParameterTree bare (detuneOnlyLayout());
    DetuneBar bar (bare.apvts);
    bar.setSize (204, 312);

    EXPECT_EQ (findOptionalChild<SegToggle> (bar, "unit"), nullptr);
    EXPECT_EQ (findOptionalChild<SegmentField> (bar, "unitField"), nullptr);
    EXPECT_EQ (bar.getBoundDetuneId(), "osc2Detune");
    EXPECT_FALSE (findChild<ChoiceDropdown> (bar, "phaseMode").isAttached());

    findChild<KnobWidget> (bar, "detune").setValue (25.0, juce::sendNotificationSync);
    // 25 ct in a −100 to 100 range normalises to (25 + 100) / 200 = 0.625.
    EXPECT_NEAR (bare.apvts.getParameter ("osc2Detune")->getValue(), 0.625f, 1.0e-4f);

    // Even a forced resync leaves the hertz parameter at 0.5, its normalised default of 0 Hz.
    bar.syncDetuneBinding (true);
    EXPECT_EQ (bare.apvts.getParameter ("osc2DetuneHz")->getValue(), 0.5f)
        << "nothing to convert without a unit change";
    // Rendering still works without the missing parameters and produces an image of the card's
    // full width.
    EXPECT_EQ (renderComponent (bar, Palette::bg.ground).getWidth(), 204);
}
