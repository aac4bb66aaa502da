#include "ui/widgets/matrix/KnobRegistry.h"

#include "ui/Editor.h"
#include "ui/widgets/matrix/KnobWiring.h"
#include "ui/wiring/MatrixHooks.h"

#include "support/ProcessorHarness.h"
#include "support/RepaintCounter.h"
#include "support/TemporaryHome.h"
#include "support/TestKnob.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>

using namespace vorlans::ui;

namespace
{
struct Slot
{
    int source, destination;
    float amount;
};

void setParameter (VorlansAudioProcessor& processor, const juce::String& id, float value)
{
    auto* parameter = processor.apvts.getParameter (id);
    ASSERT_NE (parameter, nullptr) << id;
    parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
}

/** Sets slots 1.. in order and clears the rest. */
void setSlots (VorlansAudioProcessor& processor, std::initializer_list<Slot> slots)
{
    std::vector<Slot> all (slots);
    all.resize (4, { 0, 0, 0.0f });

    for (int n = 1; n <= 4; ++n)
    {
        const auto& slot = all[(size_t) n - 1];
        setParameter (processor, "mod" + juce::String (n) + "Source", (float) slot.source);
        setParameter (processor, "mod" + juce::String (n) + "Dest", (float) slot.destination);
        setParameter (processor, "mod" + juce::String (n) + "Amount", slot.amount);
    }
}

/** What the audio thread last published for each slot. */
void publishSlotOutputs (VorlansAudioProcessor& processor, std::array<float, 4> outputs)
{
    for (size_t i = 0; i < outputs.size(); ++i)
        processor.engine.slotOutputs[i].store (outputs[i]);
}

/** An open editor with the cutoff and resonance knobs of a synth page wired to its
    processor. Closing it deletes the knobs with the editor, as the page's cards would. */
struct WiredEditor
{
    WiredEditor()
        : editor (harness.processor),
          cutoff (2, false, false),
          resonance (1, false, false)
    {
        editor.canvas->addAndMakeVisible (cutoff);
        editor.canvas->addAndMakeVisible (resonance);
        matrix::wireKnob (cutoff, harness.processor, "filterCutoff", 1);
        matrix::wireKnob (resonance, harness.processor, "filterReso", 14);
    }

    VorlansAudioProcessor& processor() { return harness.processor; }

    ProcessorHarness harness;
    Editor editor;
    TestKnob cutoff, resonance;
};

/** The registered knobs that still exist, in registry order. */
std::vector<juce::Component*> liveEntries()
{
    std::vector<juce::Component*> knobs;

    for (const auto& entry : matrix::knobRegistry())
        if (entry.knob != nullptr)
            knobs.push_back (entry.knob.get());

    return knobs;
}

/** The live entries among the given knobs, in registry order; the editors' own cards wire
    knobs of their own beside them. */
std::vector<juce::Component*> liveEntriesAmong (std::initializer_list<juce::Component*> candidates)
{
    std::vector<juce::Component*> knobs;

    for (auto* knob : liveEntries())
        if (std::find (candidates.begin(), candidates.end(), knob) != candidates.end())
            knobs.push_back (knob);

    return knobs;
}

class KnobRegistry : public ::testing::Test
{
protected:
    KnobRegistry()
    {
        unsetenv ("VORLANS_DEBUG_GRID");
        matrix::pruneKnobRegistry();
    }

    /** The cutoff and drive knobs of one synth page, wired to the fixture's processor. */
    void wireCutoffAndDrive()
    {
        matrix::wireKnob (cutoff, processor, "filterCutoff", 1);
        matrix::wireKnob (drive, processor, "drive", 2);
    }

    TemporaryHome home;
    ProcessorHarness harness;
    VorlansAudioProcessor& processor = harness.processor;
    TestKnob cutoff { 1, false, false }, drive { 1, false, false };
};
} // namespace

//==============================================================================
TEST_F (KnobRegistry, ASlotOnTheDestinationMarksTheKnobEvenWithoutOutput)
{
    wireCutoffAndDrive();

    setSlots (processor, { { 0, 0, 0.0f }, { 5, 1, 0.0f } });
    publishSlotOutputs (processor, { 0.0f, 0.0f, 0.0f, 0.0f });
    matrix::refreshKnobModulation (processor);

    EXPECT_TRUE (cutoff.isModulated());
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
        setSlots (processor, {});

        for (size_t i = 0; i < row.slots.size(); ++i)
        {
            const auto n = juce::String ((int) i + 1);
            setParameter (processor, "mod" + n + "Source", (float) row.slots[i].source);
            setParameter (processor, "mod" + n + "Dest", (float) row.slots[i].destination);
            setParameter (processor, "mod" + n + "Amount", row.slots[i].amount);
        }

        publishSlotOutputs (processor, row.outputs);
        matrix::refreshKnobModulation (processor);

        EXPECT_NEAR (cutoff.getLiveModulation(), row.live, 1e-6) << row.name;
        EXPECT_EQ (cutoff.isModulated(), row.modulated) << row.name;
    }
}

TEST_F (KnobRegistry, ARefreshRepaintsAKnobOnlyWhereWhatItShowsMoved)
{
    wireCutoffAndDrive();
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
        { "a slot targets the cutoff", [&] { setSlots (processor, { { 5, 1, 0.5f } }); publishSlotOutputs (processor, { 0.2f, 0, 0, 0 }); }, true },
        { "nothing changed", [] {}, false },
        { "the output moves the live dot", [&] { publishSlotOutputs (processor, { 0.3f, 0, 0, 0 }); }, true },
        { "a step too small to see", [&] { publishSlotOutputs (processor, { 0.3001f, 0, 0, 0 }); }, false },
        { "the matrix changes the amount", [&] { setParameter (processor, "mod1Amount", 0.8f); }, true },
        { "the slot is cleared", [&] { setSlots (processor, {}); publishSlotOutputs (processor, { 0, 0, 0, 0 }); }, true },
        { "nothing changed again", [] {}, false },
    };

    for (const auto& row : rows)
    {
        row.change();
        cutoffRepaints.count = 0;
        matrix::refreshKnobModulation (processor);
        EXPECT_EQ (cutoffRepaints.count > 0, row.repaints) << row.step;
        EXPECT_EQ (driveRepaints.count, 0) << row.step << ": no slot on the drive";
    }
}

TEST_F (KnobRegistry, PruningDropsDeletedKnobsAndKeepsTheOrder)
{
    TestKnob first (1, false, false), third (1, false, false);
    auto second = std::make_unique<TestKnob> (1, false, false);

    matrix::wireKnob (first, harness.processor, "filterCutoff", 1);
    matrix::wireKnob (*second, harness.processor, "drive", 2);
    matrix::wireKnob (third, harness.processor, "filterReso", 14);
    matrix::knobRegistry().push_back ({ &first, 0, &harness.processor, "osc1Level" });

    second.reset();
    matrix::pruneKnobRegistry();

    ASSERT_EQ (matrix::knobRegistry().size(), 2u) << "the deleted knob and the entry without destination are gone";
    EXPECT_EQ (matrix::knobRegistry()[0].knob.get(), &first);
    EXPECT_EQ (matrix::knobRegistry()[1].knob.get(), &third);
}

TEST_F (KnobRegistry, WiringAKnobAgainUpdatesItsOneEntry)
{
    TestKnob knob (1, false, false);
    matrix::wireKnob (knob, harness.processor, "filterCutoff", 1);
    matrix::wireKnob (knob, harness.processor, "drive", 2);

    ASSERT_EQ (matrix::knobRegistry().size(), 1u);
    EXPECT_EQ (matrix::knobRegistry()[0].destinationIndex, 2);
    EXPECT_EQ (matrix::knobRegistry()[0].parameterID, "drive");
}

//==============================================================================
TEST_F (KnobRegistry, TwoEditorsEachMarkOnlyTheirOwnKnobsAndClosingOneKeepsTheOther)
{
    auto older = std::make_unique<WiredEditor>();
    auto newer = std::make_unique<WiredEditor>();
    ASSERT_EQ (liveEntriesAmong ({ &older->cutoff, &older->resonance, &newer->cutoff, &newer->resonance }).size(), 4u);

    // Only the newer instance modulates its cutoff; both timers run, in either order.
    setSlots (older->processor(), {});
    setSlots (newer->processor(), { { 5, 1, 0.35f } });
    publishSlotOutputs (newer->processor(), { 0.5f, 0, 0, 0 });

    for (int tick = 0; tick < 2; ++tick)
    {
        newer->editor.refresh();
        older->editor.refresh();
        EXPECT_TRUE (newer->cutoff.isModulated()) << "tick " << tick;
        EXPECT_NEAR (newer->cutoff.getLiveModulation(), 0.75, 1e-6) << "tick " << tick;
        EXPECT_FALSE (older->cutoff.isModulated()) << "tick " << tick << ": another instance's matrix is not this knob's";
        EXPECT_EQ (older->cutoff.getLiveModulation(), 0.5) << "tick " << tick;
    }

    auto* olderCutoff = &older->cutoff;
    auto* olderResonance = &older->resonance;
    auto* newerProcessor = &newer->processor();
    newer.reset();
    older->editor.refresh();

    EXPECT_EQ (liveEntriesAmong ({ olderCutoff, olderResonance }), (std::vector<juce::Component*> { olderCutoff, olderResonance }));
    EXPECT_EQ (matrix::knobRegistry().size(), liveEntries().size()) << "the timer pruned the closed editor's knobs";

    for (const auto& entry : matrix::knobRegistry())
        EXPECT_NE (entry.processor, newerProcessor) << entry.parameterID;

    setSlots (older->processor(), { { 3, 14, 0.2f } });
    older->editor.refresh();
    EXPECT_TRUE (older->resonance.isModulated()) << "the remaining editor still refreshes its knobs";

    older->resonance.handleMenuResult (7);
    EXPECT_EQ (older->editor.viewMode, 3) << "the newer editor handed the reveal hook back when it closed";
}

TEST_F (KnobRegistry, RevealInMatrixOpensTheNewestEditorsMatrix)
{
    WiredEditor page;
    page.cutoff.handleMenuResult (7);
    EXPECT_EQ (page.editor.viewMode, 3);
}

//==============================================================================
TEST_F (KnobRegistry, LearnDisplayGoesOffOnceTheProcessorHasLearned)
{
    auto& knob = cutoff;
    matrix::wireKnob (knob, processor, "filterCutoff", 1);

    knob.handleMenuResult (2);
    ASSERT_TRUE (processor.isMidiLearnArmed ("filterCutoff"));
    ASSERT_TRUE (knob.isMidiLearnActive());

    matrix::refreshKnobModulation (processor);
    EXPECT_TRUE (knob.isMidiLearnActive()) << "still armed: the pulse goes on";

    harness.send (juce::MidiMessage::controllerEvent (1, 74, 64));
    ASSERT_FALSE (processor.isMidiLearnArmed ("filterCutoff")) << "the controller was learned";

    matrix::refreshKnobModulation (processor);
    EXPECT_FALSE (knob.isMidiLearnActive());
    EXPECT_TRUE (describeMenu (knob.createContextMenu()).contains ("2 MIDI learn"));

    knob.handleMenuResult (2);
    EXPECT_TRUE (processor.isMidiLearnArmed ("filterCutoff")) << "learning again is a deliberate choice";
    EXPECT_TRUE (knob.isMidiLearnActive());
}

TEST_F (KnobRegistry, ArmingAnotherKnobTurnsTheFirstKnobsLearnDisplayOff)
{
    wireCutoffAndDrive();

    cutoff.handleMenuResult (2);
    drive.handleMenuResult (2);
    matrix::refreshKnobModulation (processor);

    EXPECT_FALSE (cutoff.isMidiLearnActive());
    EXPECT_TRUE (drive.isMidiLearnActive());
    EXPECT_TRUE (processor.isMidiLearnArmed ("drive"));

    drive.handleMenuResult (2);
    EXPECT_FALSE (processor.isMidiLearnArmed ("drive")) << "Cancel MIDI learn disarms";
    EXPECT_FALSE (drive.isMidiLearnActive());
}
