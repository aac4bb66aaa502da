/*
 * Tests the registry of wired knobs that refreshKnobModulation walks. Each refresh reads the
 * processor's matrix slots and published slot outputs and then updates the knobs. It sets each
 * knob's matrix mark, its live modulation position and its MIDI-learn display, repainting only
 * when what a knob shows has changed. The fixture supplies a processor, a page component holding
 * the cutoff and drive knobs, and helpers that write slots and publish outputs. Other tests check
 * that a refresh keeps to one editor's knobs, and that pruning and rewiring keep the registry's
 * entries without duplicates in order.
 */
#include "ui/widgets/matrix/KnobRegistry.h"

#include "ui/widgets/matrix/KnobWiring.h"
#include "ui/wiring/MatrixHooks.h"

#include "support/KnobRegistryFixture.h"
#include "support/RepaintCounter.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vorlans::ui;

//==============================================================================
TEST_F (KnobRegistry, ASlotOnTheDestinationMarksTheKnobEvenWithoutOutput)
{
    // Wires the cutoff to destination 1 and the drive to destination 2, as the rows below expect.
    wireCutoffAndDrive();

    // Slot 1 has source 0, meaning no source. Slot 2 routes source 5 to destination 1 with amount
    // 0, which still counts as a slot on the cutoff.
    setSlots (processor, { { 0, 0, 0.0f }, { 5, 1, 0.0f } });
    publishSlotOutputs (processor, { 0.0f, 0.0f, 0.0f, 0.0f });
    matrix::refreshKnobModulation (processor, page);

    EXPECT_TRUE (cutoff.isModulated());
    // With every output at 0, the live position is 0.5, the same as a knob with no modulation at
    // all.
    EXPECT_EQ (cutoff.getLiveModulation(), 0.5);
    EXPECT_FALSE (drive.isModulated());
    EXPECT_EQ (drive.getLiveModulation(), 0.5);
}

TEST_F (KnobRegistry, LivePositionSumsTheSlotsOnADestination)
{
    struct Row
    {
        const char* name;
        std::vector<Slot> slots;
        std::array<float, 4> outputs;
        double live;
        bool modulated;
    };

    // The rows fit a live position of 0.5 plus half the summed outputs of the active slots on
    // destination 1, held within 0 to 1. So 0.4 gives 0.7 and 0.4 − 0.1 gives 0.65, while 1 + 1.5
    // gives 1.75, pinned to 1, and −2.5 gives −0.75, pinned to 0. Slots aimed elsewhere, or with
    // source 0, add nothing and leave the knob unmarked.
    const Row rows[] = {
        { "one slot", { { 5, 1, 0.5f } }, { 0.4f, 0, 0, 0 }, 0.7, true },
        { "two slots add", { { 5, 1, 0.5f }, { 1, 1, 0.5f } }, { 0.4f, -0.1f, 0, 0 }, 0.65, true },
        { "a sum of 2 or more pins at 1", { { 5, 1, 1.0f }, { 1, 1, 1.0f } }, { 1.0f, 1.5f, 0, 0 }, 1.0, true },
        { "a sum of -2 or less pins at 0", { { 5, 1, -1.0f }, { 1, 1, -1.0f } }, { -1.0f, -1.5f, 0, 0 }, 0.0, true },
        { "another destination's slot adds nothing", { { 5, 2, 0.5f } }, { 0.4f, 0, 0, 0 }, 0.5, false },
        { "a slot without source adds nothing", { { 0, 1, 0.5f } }, { 0.4f, 0, 0, 0 }, 0.5, false },
    };

    matrix::wireKnob (cutoff, processor, "filterCutoff", 1);

    for (const auto& row : rows)
    {
        // All slots are cleared first so the slots written by one row do not carry into the next.
        setSlots (processor, {});

        for (size_t i = 0; i < row.slots.size(); ++i)
        {
            // Slots are numbered from 1 in the parameter IDs, so vector index 0 writes mod1.
            const auto n = juce::String ((int) i + 1);
            setParameter (processor, "mod" + n + "Source", (float) row.slots[i].source);
            setParameter (processor, "mod" + n + "Dest", (float) row.slots[i].destination);
            setParameter (processor, "mod" + n + "Amount", row.slots[i].amount);
        }

        publishSlotOutputs (processor, row.outputs);
        matrix::refreshKnobModulation (processor, page);

        EXPECT_NEAR (cutoff.getLiveModulation(), row.live, 1e-6) << row.name;
        EXPECT_EQ (cutoff.isModulated(), row.modulated) << row.name;
    }
}

// Each row makes a change, then one refresh, and checks whether the cutoff repainted. A no-change
// refresh must not repaint, and neither must an output step too small to see (0.3 to 0.3001 moves
// the position by only 0.00005).
TEST_F (KnobRegistry, ARefreshRepaintsAKnobOnlyWhereWhatItShowsMoved)
{
    wireCutoffAndDrive();
    // The knobs are made visible so that repaint requests reach the counters.
    cutoff.setVisible (true);
    drive.setVisible (true);
    auto& cutoffRepaints = RepaintCounter::attach (cutoff);
    auto& driveRepaints = RepaintCounter::attach (drive);

    const struct
    {
        const char* step;
        std::function<void()> change;
        bool repaints;
    } rows[] = {
        { "a slot targets the cutoff",
          [&]
          {
              setSlots (processor, { { 5, 1, 0.5f } });
              publishSlotOutputs (processor, { 0.2f, 0, 0, 0 });
          },
          true },
        { "nothing changed", [] {}, false },
        { "the output moves the live dot",
          [&] {
              publishSlotOutputs (processor, { 0.3f, 0, 0, 0 });
          },
          true },
        { "a step too small to see",
          [&] {
              publishSlotOutputs (processor, { 0.3001f, 0, 0, 0 });
          },
          false },
        { "the matrix changes the amount", [&] { setParameter (processor, "mod1Amount", 0.8f); }, true },
        { "the slot is cleared",
          [&]
          {
              setSlots (processor, {});
              publishSlotOutputs (processor, { 0, 0, 0, 0 });
          },
          true },
        { "nothing changed again", [] {}, false },
    };

    for (const auto& row : rows)
    {
        row.change();
        // The counter is reset after the change and before the refresh, so only repaints caused by
        // the refresh are counted.
        cutoffRepaints.count = 0;
        matrix::refreshKnobModulation (processor, page);
        EXPECT_EQ (cutoffRepaints.count > 0, row.repaints) << row.step;
        // No row ever puts a slot on the drive, so a refresh must never repaint it.
        EXPECT_EQ (driveRepaints.count, 0) << row.step << ": no slot on the drive";
    }
}

TEST_F (KnobRegistry, ARefreshKeepsToTheKnobsInsideItsEditor)
{
    wireCutoffAndDrive();

    // The same parameter's knob in a second editor open on the same processor.
    juce::Component secondEditor;
    // This knob is wired to the same parameter and processor as the cutoff, but it lives in a
    // different component tree.
    TestKnob secondCutoff (1, false, false);
    secondEditor.addChildComponent (secondCutoff);
    matrix::wireKnob (secondCutoff, processor, "filterCutoff", 1);

    setSlots (processor, { { 5, 1, 0.5f } });
    publishSlotOutputs (processor, { 0.4f, 0, 0, 0 });
    // Its position is captured before any refresh, to show that refreshing the page leaves it
    // untouched.
    const auto untouched = secondCutoff.getLiveModulation();
    matrix::refreshKnobModulation (processor, page);

    EXPECT_TRUE (cutoff.isModulated());
    EXPECT_FALSE (secondCutoff.isModulated()) << "the second editor's refresh is its own";
    EXPECT_EQ (secondCutoff.getLiveModulation(), untouched);

    // Refreshing with the second editor as the root updates it to the same 0.5 + 0.4 ÷ 2 = 0.7.
    matrix::refreshKnobModulation (processor, secondEditor);
    EXPECT_TRUE (secondCutoff.isModulated());
    EXPECT_NEAR (secondCutoff.getLiveModulation(), 0.7, 1e-6);
}

TEST_F (KnobRegistry, PruningDropsDeletedKnobsAndKeepsTheOrder)
{
    TestKnob first (1, false, false), third (1, false, false);
    auto second = std::make_unique<TestKnob> (1, false, false);

    matrix::wireKnob (first, harness.processor, "filterCutoff", 1);
    matrix::wireKnob (*second, harness.processor, "drive", 2);
    matrix::wireKnob (third, harness.processor, "filterReso", 14);
    // An entry pushed directly with destination 0 is dropped by pruning just like an entry whose
    // knob is gone.
    matrix::knobRegistry().push_back ({ &first, 0, &harness.processor, "osc1Level" });

    second.reset();
    // Deleting the middle knob leaves its entry dangling until the prune, which must keep first
    // before third.
    matrix::pruneKnobRegistry();

    ASSERT_EQ (matrix::knobRegistry().size(), 2u) << "the deleted knob and the entry without destination are gone";
    EXPECT_EQ (matrix::knobRegistry()[0].knob.get(), &first);
    EXPECT_EQ (matrix::knobRegistry()[1].knob.get(), &third);
}

TEST_F (KnobRegistry, WiringAKnobAgainUpdatesItsOneEntry)
{
    TestKnob knob (1, false, false);
    matrix::wireKnob (knob, harness.processor, "filterCutoff", 1);
    // Wiring the same knob again replaces its destination and parameter in place instead of adding
    // a second entry.
    matrix::wireKnob (knob, harness.processor, "drive", 2);

    ASSERT_EQ (matrix::knobRegistry().size(), 1u);
    EXPECT_EQ (matrix::knobRegistry()[0].destinationIndex, 2);
    EXPECT_EQ (matrix::knobRegistry()[0].parameterID, "drive");
}

//==============================================================================
TEST_F (KnobRegistry, LearnDisplayGoesOffOnceTheProcessorHasLearned)
{
    auto& knob = cutoff;
    matrix::wireKnob (knob, processor, "filterCutoff", 1);

    // Menu result 2 is the MIDI-learn item. It arms the processor and turns the knob's learn
    // display on at once.
    knob.handleMenuResult (2);
    ASSERT_TRUE (processor.isMidiLearnArmed ("filterCutoff"));
    ASSERT_TRUE (knob.isMidiLearnActive());

    matrix::refreshKnobModulation (processor, page);
    EXPECT_TRUE (knob.isMidiLearnActive()) << "still armed: the pulse goes on";

    // Sending a controller message (CC 74 on channel 1) lets the armed processor learn it and
    // disarm.
    harness.send (juce::MidiMessage::controllerEvent (1, 74, 64));
    ASSERT_FALSE (processor.isMidiLearnArmed ("filterCutoff")) << "the controller was learned";

    // Only the refresh notices the disarm and turns the display off. The menu item then reads
    // "MIDI learn" again instead of "Cancel MIDI learn".
    matrix::refreshKnobModulation (processor, page);
    EXPECT_FALSE (knob.isMidiLearnActive());
    EXPECT_TRUE (describeMenu (knob.createContextMenu()).contains ("2 MIDI learn"));

    knob.handleMenuResult (2);
    EXPECT_TRUE (processor.isMidiLearnArmed ("filterCutoff")) << "learning again is a deliberate choice";
    EXPECT_TRUE (knob.isMidiLearnActive());
}

TEST_F (KnobRegistry, ArmingAnotherKnobTurnsTheFirstKnobsLearnDisplayOff)
{
    wireCutoffAndDrive();

    // Arming the drive disarms the cutoff in the processor. The refresh then turns the cutoff's
    // display off, so only the armed knob pulses.
    cutoff.handleMenuResult (2);
    drive.handleMenuResult (2);
    matrix::refreshKnobModulation (processor, page);

    EXPECT_FALSE (cutoff.isMidiLearnActive());
    EXPECT_TRUE (drive.isMidiLearnActive());
    EXPECT_TRUE (processor.isMidiLearnArmed ("drive"));

    // Choosing item 2 on an armed knob cancels learning and turns its display off straight away,
    // without waiting for a refresh.
    drive.handleMenuResult (2);
    EXPECT_FALSE (processor.isMidiLearnArmed ("drive")) << "Cancel MIDI learn disarms";
    EXPECT_FALSE (drive.isMidiLearnActive());
}
