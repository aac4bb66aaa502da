#include "ui/frame/Editor.h"
#include "ui/widgets/matrix/KnobRegistry.h"
#include "ui/widgets/matrix/KnobWiring.h"

#include "support/FindChild.h"
#include "support/KnobRegistryFixture.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace vorlans;
using namespace vorlans::ui;
using vorlans::ui::views::SingleCanvasView;
using vorlans::ui::widgets::RoutingRow;

namespace
{
/** An open editor with the cutoff and resonance knobs of a synth page wired to its
    processor. Closing it deletes the knobs with the editor, as the page's cards would. */
struct WiredEditor
{
    WiredEditor()
        : editor (harness.processor),
          cutoff (2, false, false),
          resonance (1, false, false)
    {
        findChild<SingleCanvasView> (editor, "canvas").addAndMakeVisible (cutoff);
        findChild<SingleCanvasView> (editor, "canvas").addAndMakeVisible (resonance);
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
} // namespace

// The registry across the editors that fill its hooks and wire their pages' knobs.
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
        EXPECT_FALSE (older->cutoff.isModulated())
            << "tick " << tick << ": another instance's matrix is not this knob's";
        EXPECT_EQ (older->cutoff.getLiveModulation(), 0.5) << "tick " << tick;
    }

    auto* olderCutoff = &older->cutoff;
    auto* olderResonance = &older->resonance;
    auto* newerProcessor = &newer->processor();
    newer.reset();
    older->editor.refresh();

    EXPECT_EQ (liveEntriesAmong ({ olderCutoff, olderResonance }),
               (std::vector<juce::Component*> { olderCutoff, olderResonance }));
    EXPECT_EQ (matrix::knobRegistry().size(), liveEntries().size()) << "the timer pruned the closed editor's knobs";

    for (const auto& entry : matrix::knobRegistry())
        EXPECT_NE (entry.processor, newerProcessor) << entry.parameterID;

    setSlots (older->processor(), { { 3, 14, 0.2f } });
    older->editor.refresh();
    EXPECT_TRUE (older->resonance.isModulated()) << "the remaining editor still refreshes its knobs";

    older->resonance.handleMenuResult (7);
    EXPECT_EQ (older->editor.getViewMode(), Editor::View::matrix)
        << "the newer editor handed the reveal hook back when it closed";
}

TEST_F (KnobRegistry, TwoEditorsOnOneProcessorEachRefreshAndPulseOnlyTheirOwnKnobs)
{
    Editor first (processor), second (processor);
    TestKnob firstCutoff (2, false, false), secondCutoff (2, false, false);
    findChild<SingleCanvasView> (first, "canvas").addAndMakeVisible (firstCutoff);
    findChild<SingleCanvasView> (second, "canvas").addAndMakeVisible (secondCutoff);
    matrix::wireKnob (firstCutoff, processor, "filterCutoff", 1);
    matrix::wireKnob (secondCutoff, processor, "filterCutoff", 1);

    setSlots (processor, { { 5, 1, 0.35f } });
    publishSlotOutputs (processor, { 0.5f, 0, 0, 0 });

    first.refresh();
    EXPECT_TRUE (firstCutoff.isModulated());
    EXPECT_FALSE (secondCutoff.isModulated()) << "each window's refresh is its own";
    second.refresh();
    EXPECT_TRUE (secondCutoff.isModulated());
    EXPECT_NEAR (secondCutoff.getLiveModulation(), 0.75, 1e-6);

    // A routing row hovered in the first window's matrix.
    first.setViewMode (Editor::View::matrix);
    findChild<RoutingRow> (first, "matrixSlideOut/slot1").reportDestination();
    EXPECT_TRUE (firstCutoff.isFlashing());
    EXPECT_FALSE (secondCutoff.isFlashing()) << "the other window's knob stays still";
}

TEST_F (KnobRegistry, RevealInMatrixOpensTheNewestEditorsMatrix)
{
    WiredEditor page;
    page.cutoff.handleMenuResult (7);
    EXPECT_EQ (page.editor.getViewMode(), Editor::View::matrix);
}
