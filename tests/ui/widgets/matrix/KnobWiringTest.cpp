/*
 * Tests wireKnob, which connects a knob to one matrix destination on a processor. The tests check
 * the knob's matrix mark, the context menu, drops and menu choices that write slots, the
 * full-matrix notice, ring edits of a slot's amount, MIDI-learn arming and reveal requests. A
 * fixture holds a processor harness and a knob. It clears all four slots first, then reads and
 * writes parameters in their real units and formats a slot as "source -> destination at amount",
 * so each test can compare slot state as text.
 */
#include "ui/widgets/matrix/KnobWiring.h"

#include "ui/widgets/matrix/KnobRegistry.h"

#include "support/GestureRecorder.h"
#include "support/MouseEvents.h"
#include "support/ProcessorHarness.h"
#include "support/RecordingMatrixHooks.h"
#include "support/TestKnob.h"
#include "support/Utf8.h"

#include <gtest/gtest.h>

using namespace vorlans;
using namespace vorlans::ui;

namespace
{
// The fixture's slot helpers go through setValueNotifyingHost, so parameter listeners, including
// the gesture recorders used below, see each write.
class KnobWiring : public ::testing::Test
{
protected:
    // All four slots start with source 0, destination 0 and amount 0, so no slot is active or free
    // by accident.
    KnobWiring()
    {
        for (int n = 1; n <= 4; ++n)
            setSlot (n, 0, 0, 0.0f);
    }

    juce::RangedAudioParameter& parameter (const juce::String& id)
    {
        // The result is dereferenced without a check, so every ID passed must name an existing
        // parameter.
        return *harness.processor.apvts.getParameter (id);
    }

    // Converts the stored 0-to-1 value back into the parameter's own units, such as a source index
    // or an amount.
    float value (const juce::String& id)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    void set (const juce::String& id, float v)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (v));
    }

    void setSlot (int n, int source, int destination, float amount)
    {
        set ("mod" + juce::String (n) + "Source", (float) source);
        set ("mod" + juce::String (n) + "Dest", (float) destination);
        set ("mod" + juce::String (n) + "Amount", amount);
    }

    // Source and destination are rounded to whole numbers and the amount is given to two decimals.
    // A cleared slot reads "0 -> 0 at 0.00".
    juce::String slot (int n)
    {
        const auto prefix = "mod" + juce::String (n);
        return juce::String (juce::roundToInt (value (prefix + "Source"))) + " -> "
               + juce::String (juce::roundToInt (value (prefix + "Dest"))) + " at "
               + juce::String (value (prefix + "Amount"), 2);
    }

    // Presses at (28, 1), near the top edge of the knob on its ring, drags straight up by
    // pixelsUp, then releases at the end point.
    void ringDrag (TestKnob& target, float pixelsUp)
    {
        const juce::Point<float> onRing (28.0f, 1.0f);
        target.mouseDown (mouseEventAt (target, onRing, leftButton()));
        // The press point is passed along with the drag, so the knob can measure how far the mouse
        // has moved from it.
        target.mouseDrag (mouseEventAt (target, onRing.translated (0.0f, -pixelsUp), leftButton(), 1, onRing));
        target.mouseUp (mouseEventAt (target, onRing.translated (0.0f, -pixelsUp), leftButton()));
    }

    // The processor reference is bound to harness.processor during construction, so the harness
    // must be declared before it.
    ProcessorHarness harness;
    VorlansAudioProcessor& processor = harness.processor;
    TestKnob knob { 1, false, false };
};
} // namespace

TEST_F (KnobWiring, AWiredKnobAcceptsSourcesAndStartsWithTheMatrixMark)
{
    // Slot 2 already targets destination 1 from source 5, so the knob is marked as soon as it is
    // wired, without waiting for a refresh.
    setSlot (2, 5, 1, 0.5f);
    matrix::wireKnob (knob, processor, "filterCutoff", 1);
    EXPECT_TRUE (knob.isModulatable());
    EXPECT_TRUE (knob.isModulated());

    TestKnob drive (1, false, true);
    matrix::wireKnob (drive, processor, "drive", 2);
    EXPECT_FALSE (drive.isModulated()) << "no slot targets the drive";
}

TEST_F (KnobWiring, MenuOffersTheSourcesAndTheSummaryOfTheFirstActiveSlot)
{
    matrix::wireKnob (knob, processor, "filterCutoff", 1);

    // The source entries are numbered 100 plus the source index: 105 is LFO 1, source 5, and
    // choosing 103 writes source 3.
    const auto sources = utf8 ("Modulate from \xe2\x96\xb8 {101 Velocity, 102 Key, 103 Mod wheel, 104 Aftertouch, "
                               "105 LFO 1, 106 DCW env osc 1, 107 DCW env osc 2}");
    const juce::String rest =
        "2 MIDI learn|3 Reset to default|4 Copy value|5 Paste value|6 Enter value...|---|7 Reveal in matrix";

    EXPECT_EQ (describeMenu (knob.createContextMenu()).joinIntoString ("|"), sources + "|" + rest);

    // Once an active slot targets the knob, the menu gains a summary line for that slot and item
    // 8, Remove modulation.
    setSlot (3, 5, 1, 0.35f);
    EXPECT_EQ (describeMenu (knob.createContextMenu()).joinIntoString ("|"),
               utf8 ("# Modulating: LFO 1 \xc2\xb7 +35 %|") + sources + "|8 Remove modulation|---|" + rest);
}

TEST_F (KnobWiring, DropsAndMenuChoicesFollowTheSlotRules)
{
    matrix::wireKnob (knob, processor, "filterCutoff", 1);

    // Dropping "lfo1" fills the first free slot with source 5, this knob's destination 1 and an
    // amount of 0.35.
    knob.itemDropped ({ "lfo1", nullptr, { 0, 0 } });
    EXPECT_EQ (slot (1), "5 -> 1 at 0.35");
    EXPECT_TRUE (knob.isModulated());

    // A slot already on this destination is reused rather than a second slot being filled, so slot
    // 2 stays cleared.
    knob.handleMenuResult (103);
    EXPECT_EQ (slot (1), "3 -> 1 at 0.35") << "the slot on the destination takes the chosen source";
    EXPECT_EQ (slot (2), "0 -> 0 at 0.00");

    // Item 8 clears the source and amount but keeps the destination. With source 0 the slot is no
    // longer active, so the mark goes.
    knob.handleMenuResult (8);
    EXPECT_EQ (slot (1), "0 -> 1 at 0.00") << "removed: source and amount cleared, destination kept";
    EXPECT_FALSE (knob.isModulated());
}

TEST_F (KnobWiring, ADropWithNoFreeSlotWritesNothingAndLeavesTheKnobUnmarked)
{
    // All four slots route source 1 to destination 3, so none is free and none is on the knob's
    // destination 18.
    for (int n = 1; n <= 4; ++n)
        setSlot (n, 1, 3, 0.2f);

    matrix::wireKnob (knob, processor, "lfo1Depth", 18);
    // The recorder watches the first and last slot's parameters; no event on them means nothing
    // was written.
    GestureRecorder recorder ({ &parameter ("mod1Source"), &parameter ("mod4Source"), &parameter ("mod4Dest") });

    knob.itemDropped ({ "key", nullptr, { 0, 0 } });
    EXPECT_FALSE (knob.isModulated());
    EXPECT_TRUE (recorder.events.empty());
}

TEST_F (KnobWiring, ADropOrMenuChoiceWithEverySlotTakenSaysWhy)
{
    const juce::String why ("All four matrix slots are in use. Clear one in the matrix to add this modulation.");
    juce::Component page;
    page.setSize (400, 300);
    page.addAndMakeVisible (knob);
    // The knob sits at y 150 on a 300-pixel page, leaving room above it for the notice bubble.
    knob.setTopLeftPosition (150, 150);
    matrix::wireKnob (knob, processor, "lfo1Depth", 18);

    const struct
    {
        const char* name;
        std::function<void (TestKnob&)> act;
    } ways[] = {
        { "a drop",
          [] (TestKnob& k) {
              k.itemDropped ({ "key", nullptr, { 0, 0 } });
          } },
        { "Modulate from", [] (TestKnob& k) { k.handleMenuResult (102); } },
    };

    for (const auto& way : ways)
    {
        for (int n = 1; n <= 4; ++n)
            setSlot (n, 1, 3, 0.2f);

        way.act (knob);
        EXPECT_EQ (knob.getNotice().getText(), why) << way.name;
        ASSERT_NE (knob.getNotice().getBubble(), nullptr) << way.name;
        EXPECT_EQ (knob.getNotice().getBubble()->getParentComponent(), &page)
            << way.name << ": shown on the page, not clipped by the knob";
        EXPECT_TRUE (knob.getNotice().getBubble()->isVisible()) << way.name;
        // The bubble's bottom edge must be no lower than the knob's top.
        EXPECT_LE (knob.getNotice().getBubble()->getBottom(), knob.getY()) << way.name << ": above the knob";

        // A slot freed or already on the destination takes the source without a word.
        knob.getNotice().getBubble()->mouseDown (
            mouseEventAt (*knob.getNotice().getBubble(), { 2.0f, 2.0f }, leftButton()));
        EXPECT_EQ (knob.getNotice().getBubble(), nullptr) << way.name << ": a click dismisses it";
        // Slot 4 is freed by setting its source to 0. Its stale destination 3 does not stop it
        // counting as free.
        setSlot (4, 0, 3, 0.0f);
        way.act (knob);
        EXPECT_EQ (knob.getNotice().getBubble(), nullptr) << way.name;
        way.act (knob);
        EXPECT_EQ (knob.getNotice().getBubble(), nullptr) << way.name << ": the slot on the destination takes it";
    }

    page.removeChildComponent (&knob);
}

TEST_F (KnobWiring, RingEditIsOneGestureOnTheFirstActiveSlotsAmount)
{
    // Slot 1 targets destination 1 but has source 0, so it is inactive even though its amount is
    // 0.9.
    setSlot (1, 0, 1, 0.9f); // cleared: not active
    setSlot (2, 5, 1, 0.5f);
    matrix::wireKnob (knob, processor, "filterCutoff", 1);
    GestureRecorder recorder ({ &parameter ("mod1Amount"), &parameter ("mod2Amount") });

    ringDrag (knob, 30.0f);

    // Dragging 30 pixels up raised the amount from 0.5 to 0.8, which is 0.01 per pixel. It is
    // recorded as a single begin, set, end gesture.
    EXPECT_NEAR (value ("mod2Amount"), 0.8f, 1e-4f);
    EXPECT_EQ (recorder.kindsFor ("mod2Amount"), "begin set end");
    EXPECT_EQ (recorder.kindsFor ("mod1Amount"), "");
}

TEST_F (KnobWiring, WithoutAnActiveSlotTheRingReadsZeroAndWritesNothing)
{
    setSlot (1, 0, 1, 0.9f);
    matrix::wireKnob (knob, processor, "filterCutoff", 1);
    // The knob is forced to show as modulated, so its ring takes the drag even though no slot is
    // active.
    knob.setModulated (true);
    GestureRecorder recorder ({ &parameter ("mod1Amount") });

    ringDrag (knob, 30.0f);

    EXPECT_TRUE (recorder.events.empty());
    // Slot 1 is inactive, so its amount must keep 0.9.
    EXPECT_NEAR (value ("mod1Amount"), 0.9f, 1e-4f);
}

TEST_F (KnobWiring, MidiLearnTogglesArmingOfTheKnobsParameter)
{
    matrix::wireKnob (knob, processor, "filterCutoff", 1);

    // Item 2 arms MIDI learn, and the menu label then switches to "Cancel MIDI learn".
    knob.handleMenuResult (2);
    EXPECT_TRUE (processor.isMidiLearnArmed ("filterCutoff"));
    EXPECT_TRUE (knob.isMidiLearnActive());
    EXPECT_TRUE (describeMenu (knob.createContextMenu()).contains ("2 Cancel MIDI learn"));

    knob.handleMenuResult (2);
    EXPECT_FALSE (processor.isMidiLearnArmed ("filterCutoff"));
    EXPECT_FALSE (knob.isMidiLearnActive());
}

TEST_F (KnobWiring, RevealAsksTheEditorHoldingTheKnobWithTheDestination)
{
    matrix::wireKnob (knob, processor, "filterReso", 14);

    // Only the RecordingMatrixHooks that holds the knob is asked; the other one, never its parent,
    // must stay empty.
    RecordingMatrixHooks holder, other;
    holder.addChildComponent (knob);
    knob.handleMenuResult (7);
    EXPECT_EQ (holder.revealed, std::vector<int> { 14 });
    EXPECT_TRUE (other.revealed.empty());

    holder.removeChildComponent (&knob);
    knob.handleMenuResult (7); // without an editor around it nothing is asked
    EXPECT_EQ (holder.revealed, std::vector<int> { 14 });
}
