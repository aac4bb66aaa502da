/*
 * Checks an ADSR envelope editor built from two rows over four parameters: a graph-only row above
 * and a knob row labelled A, D, S, R below, with an optional accessory column left of the knobs.
 * The knobs get at most 88 px and an 8 px gap, the graph the rest; when no height is left for the
 * graph the knobs take all of it. The editor places its accessory but never deletes it. Knob texts
 * show times in ms or s and the sustain as a percentage.
 */
#include "ui/widgets/displays/AdsrEnvelopeEditor.h"

#include "support/FindChild.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using vorlans::ui::widgets::AdsrEnvelopeEditor;
using vorlans::ui::widgets::AdsrRow;

namespace
{
struct EnvelopeEditorTest : ::testing::Test
{
    ProcessorHarness harness;
    AdsrEnvelopeEditor editor { harness.processor.apvts, "filterAttack", "filterDecay", "filterSustain",
                                "filterRelease" };
};
} // namespace

TEST_F (EnvelopeEditorTest, BuildsAGraphOnlyRowAboveAKnobRowLabelledADSR)
{
    EXPECT_TRUE (findChild<AdsrRow> (editor, "graph").isGraphOnly());
    EXPECT_EQ (findChild<AdsrRow> (editor, "graph").getGraphHeightMinimum(), 44);
    EXPECT_EQ (findChild<AdsrRow> (editor, "graph").getGraphHeightMaximum(), 204);
    EXPECT_FALSE (findChild<AdsrRow> (editor, "knobs").isShowingGraph());
    EXPECT_EQ (editor.getGap(), 8);

    const char* labels[] = { "A", "D", "S", "R" };
    for (int i = 0; i < 4; ++i)
        EXPECT_EQ (findChild<AdsrRow> (editor, "knobs").getKnob (i).getLabel(), labels[i]);
}

TEST_F (EnvelopeEditorTest, LaysOutTheGraphAboveTheKnobsOrOnlyTheKnobs)
{
    struct Row
    {
        int width, height;
        juce::Rectangle<int> graph, knobs;
    };

    // The graph gets the height less 88 and the 8 px gap: 234 gives 138 and 97 gives 1; at 96 the
    // graph would get 0, so the gap goes too and the knobs fill all 96, or all 60 of a 60 px
    // editor.
    const Row rows[] = {
        { 280, 234, { 0, 0, 280, 138 }, { 0, 146, 280, 88 } }, { 172, 126, { 0, 0, 172, 30 }, { 0, 38, 172, 88 } },
        { 280, 97, { 0, 0, 280, 1 }, { 0, 9, 280, 88 } },      { 280, 96, { 0, 0, 280, 0 }, { 0, 0, 280, 96 } },
        { 280, 60, { 0, 0, 280, 0 }, { 0, 0, 280, 60 } },
    };

    for (const auto& r : rows)
    {
        editor.setSize (r.width, r.height);
        EXPECT_EQ (findChild<AdsrRow> (editor, "graph").getBounds(), r.graph) << r.width << " x " << r.height;
        EXPECT_EQ (findChild<AdsrRow> (editor, "knobs").getBounds(), r.knobs) << r.width << " x " << r.height;
    }
}

TEST_F (EnvelopeEditorTest, AnAccessoryTakesAColumnLeftOfTheKnobsAndLeavesWithoutBeingDeleted)
{
    editor.setSize (280, 234);
    auto accessory = std::make_unique<juce::Component>();

    editor.setAccessory (accessory.get());
    EXPECT_EQ (accessory->getParentComponent(), &editor);
    EXPECT_TRUE (accessory->isVisible());
    // As wide as the knobs beside it, in the middle of its column.
    EXPECT_EQ (accessory->getBounds(), juce::Rectangle<int> (2, 146, 48, 88));
    EXPECT_EQ (findChild<AdsrRow> (editor, "knobs").getBounds(), juce::Rectangle<int> (60, 146, 220, 88));

    // A negative gap is stored as 0, so the knobs then start right after the 52 px column.
    editor.setGap (-5);
    EXPECT_EQ (editor.getGap(), 0);
    EXPECT_EQ (findChild<AdsrRow> (editor, "knobs").getBounds(), juce::Rectangle<int> (52, 146, 228, 88));

    editor.setAccessory (nullptr);
    EXPECT_EQ (accessory->getParentComponent(), nullptr);
    EXPECT_EQ (findChild<AdsrRow> (editor, "knobs").getBounds(), juce::Rectangle<int> (0, 146, 280, 88));

    // Narrower than the column: the accessory gets the whole width and the knobs nothing.
    editor.setAccessory (accessory.get());
    editor.setSize (40, 234);
    EXPECT_EQ (accessory->getBounds(), juce::Rectangle<int> (0, 146, 40, 88));
    EXPECT_EQ (findChild<AdsrRow> (editor, "knobs").getWidth(), 0);
}

// The accessory outlives the editor on the stack: destroying the editor must detach it, not delete
// it.
TEST (EnvelopeEditorLifetime, TheOwnerKeepsItsAccessoryWhenTheEditorGoes)
{
    ProcessorHarness harness;
    juce::Component accessory;

    {
        AdsrEnvelopeEditor editor (harness.processor.apvts, "ampAttack", "ampDecay", "ampSustain", "ampRelease");
        editor.setAccessory (&accessory);
    }

    EXPECT_EQ (accessory.getParentComponent(), nullptr);
}

TEST_F (EnvelopeEditorTest, KnobTextsShowTimesAndTheSustainPercentWithTheirUnitsSpacedAlike)
{
    struct Row
    {
        int knob;
        double value;
        juce::String text;
    };

    // Times under a second read in whole ms (0.0014 rounds to 1 ms, 0.9996 to 1000 ms), 1.5 and
    // 4.0 read in s with one decimal, and a sustain of 0..1 reads as a whole percent.
    const Row rows[] = {
        { 0, 0.005, "5 ms" }, { 0, 0.25, "250 ms" }, { 1, 1.5, "1.5 s" },
        { 1, 4.0, "4.0 s" },  { 3, 0.0014, "1 ms" }, { 3, 0.9996, "1000 ms" },
        { 2, 0.7, "70 %" },   { 2, 0.0, "0 %" },     { 2, 1.0, "100 %" },
    };

    for (const auto& r : rows)
    {
        auto& knob = findChild<AdsrRow> (editor, "knobs").getKnob (r.knob);
        knob.setValue (r.value, juce::dontSendNotification);
        EXPECT_EQ (knob.getValueText(), r.text) << "knob " << r.knob << " at " << r.value;
    }
}
