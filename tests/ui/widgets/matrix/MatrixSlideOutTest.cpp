/*
 * Tests the matrix slide-out panel: its layout of a title, a close button and four routing rows,
 * their texts and colours, and the close callback. It also checks how hovering a row pulses knobs.
 * Reporting a row's destination flashes only the knobs wired to that destination on the same
 * processor and placed in the same editor, and it passes the destination to that editor's hooks.
 * The knob registry is shared by every test, so the fixture prunes it first; size checks then
 * count only knobs made here.
 */
#include "ui/widgets/matrix/MatrixSlideOut.h"

#include "shared/Palette.h"
#include "ui/widgets/matrix/KnobRegistry.h"
#include "ui/widgets/matrix/KnobWiring.h"

#include "support/FindChild.h"
#include "support/ProcessorHarness.h"
#include "support/RecordingMatrixHooks.h"
#include "support/TestKnob.h"

#include <gtest/gtest.h>

using namespace vorlans;
using vorlans::ui::widgets::MatrixSlideOut;
using vorlans::ui::widgets::RoutingRow;
namespace matrix = vorlans::ui::matrix;

namespace
{
// Holds two harnesses, so knobs can be wired to a second processor, and a slide-out built on the
// first one at 1284 by 460 pixels.
struct MatrixSlideOutTest : ::testing::Test
{
    MatrixSlideOutTest()
    {
        // The registry is shared across tests. Entries left by knobs from earlier tests are pruned
        // so the later size check counts only this test's knobs.
        matrix::pruneKnobRegistry();
        slideOut.setSize (1284, 460);
    }

    // Only source and destination are written; the amount keeps whatever it had.
    void setSlot (VorlansAudioProcessor& p, int slot, int source, int destination)
    {
        for (const auto& [part, value] : { std::pair { "Source", source }, { "Dest", destination } })
        {
            auto* parameter = p.apvts.getParameter ("mod" + juce::String (slot) + part);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) value));
        }
    }

    ProcessorHarness harness, otherHarness;
    VorlansAudioProcessor& processor = harness.processor;
    MatrixSlideOut slideOut { processor };
};
} // namespace

TEST_F (MatrixSlideOutTest, LaysOutTheTitleTheCloseButtonAndFourRows)
{
    // With a 16-pixel margin, the 44-pixel close button starts at 1284 − 16 − 44 = 1224, and the
    // title fills the space from 16 to it. The rows are 1252 = 1284 − 32 wide and 88 high, on a
    // 96-pixel pitch.
    EXPECT_EQ (findChild<juce::TextButton> (slideOut, "close").getBounds(), juce::Rectangle<int> (1224, 16, 44, 44));
    EXPECT_EQ (findChild<juce::Label> (slideOut, "title").getBounds(), juce::Rectangle<int> (16, 16, 1208, 44));

    for (int slot = 1; slot <= 4; ++slot)
    {
        EXPECT_EQ (findChild<RoutingRow> (slideOut, "slot" + juce::String (slot)).getBounds(),
                   juce::Rectangle<int> (16, 68 + 96 * (slot - 1), 1252, 88))
            << slot;
        EXPECT_EQ (findChild<RoutingRow> (slideOut, "slot" + juce::String (slot)).getSlot(), slot);
    }

    // The bottom of row 4 is 68 + 3 × 96 + 88 = 444, which is 460 − 16.
    EXPECT_EQ (findChild<RoutingRow> (slideOut, "slot4").getBottom(), 460 - 16);

    // Squeezed: the rows shrink rather than run past the panel.
    slideOut.setSize (600, 200);
    // At a height of 200, the rows can reach down to 184. Row 1 keeps its 88 pixels (68 to 156);
    // row 2 starts after the 8-pixel gap at 164 and gets the last 20 pixels. Row 3 is left with
    // none.
    EXPECT_EQ (findChild<RoutingRow> (slideOut, "slot2").getBounds(), juce::Rectangle<int> (16, 164, 568, 20));
    EXPECT_EQ (findChild<RoutingRow> (slideOut, "slot3").getHeight(), 0);
}

TEST_F (MatrixSlideOutTest, TitleAndCloseButtonCarryTheirTexts)
{
    auto& title = findChild<juce::Label> (slideOut, "title");
    EXPECT_EQ (title.getText(), "MODULATION MATRIX");
    EXPECT_EQ (title.findColour (juce::Label::textColourId), Palette::text.secondary);

    // The flags start true so the check proves that getInterceptsMouseClicks cleared both.
    bool self = true, children = true;
    title.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    auto& close = findChild<juce::TextButton> (slideOut, "close");
    EXPECT_EQ (close.getButtonText(), juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x95")));
    EXPECT_EQ (close.getTitle(), "Close modulation matrix");
    EXPECT_EQ (close.getTooltip(), "Close modulation matrix");
    EXPECT_EQ (close.getHelpText(), "Close the modulation matrix.");
    EXPECT_TRUE (close.getWantsKeyboardFocus());
    EXPECT_EQ (close.findColour (juce::TextButton::textColourOffId), Palette::text.secondary);
    EXPECT_EQ (close.findColour (juce::TextButton::textColourOnId), Palette::text.primary);
    EXPECT_EQ (close.findColour (juce::TextButton::buttonColourId), juce::Colours::transparentBlack);
}

TEST_F (MatrixSlideOutTest, TheCloseButtonCallsOnCloseOncePerClick)
{
    // triggerClick posts the click asynchronously, so pending messages are drained before any
    // check; with onClose unset, the click must do nothing.
    findChild<juce::TextButton> (slideOut, "close").triggerClick();
    ProcessorHarness::drainMessages(); // unset: nothing happens

    int closes = 0;
    slideOut.onClose = [&closes] { ++closes; };

    for (int click = 1; click <= 3; ++click)
    {
        findChild<juce::TextButton> (slideOut, "close").triggerClick();
        ProcessorHarness::drainMessages();
        EXPECT_EQ (closes, click);
    }
}

TEST_F (MatrixSlideOutTest, ClicksBetweenTheRowsStayInThePanel)
{
    bool self = false, children = false;
    slideOut.getInterceptsMouseClicks (self, children);
    EXPECT_TRUE (self);
    EXPECT_TRUE (children);
}

TEST_F (MatrixSlideOutTest, HoverPulsesExactlyThisEditorsKnobsOfTheDestination)
{
    // Five knobs cover every case. Two are on the right destination, one is on another
    // destination, one is on another processor, and one is in a second editor on the same
    // processor.
    RecordingMatrixHooks editor, secondEditor;
    TestKnob cutoff (2, false, false), cutoffToo (1, false, false), resonance (1, false, false),
        otherCutoff (2, false, false), secondEditorsCutoff (2, false, false);
    matrix::wireKnob (cutoff, processor, "filterCutoff", 1);
    matrix::wireKnob (resonance, processor, "filterReso", 14);
    matrix::wireKnob (cutoffToo, processor, "filterCutoff", 1);
    matrix::wireKnob (otherCutoff, otherHarness.processor, "filterCutoff", 1);
    matrix::wireKnob (secondEditorsCutoff, processor, "filterCutoff", 1);

    for (auto* knob : { &cutoff, &cutoffToo, &resonance, &otherCutoff })
        editor.addChildComponent (knob);

    // A second editor open on the same processor.
    secondEditor.addChildComponent (secondEditorsCutoff);

    {
        // This knob is destroyed at the end of the block, leaving a dangling registry entry for
        // the hover to prune.
        TestKnob gone (1, false, false);
        matrix::wireKnob (gone, processor, "filterCutoff", 1);
    }

    // The slide-out is placed inside the first editor, so its hover should reach only that
    // editor's knobs and hooks.
    editor.addChildComponent (slideOut);
    const auto& hooked = editor.hovered;

    setSlot (processor, 1, 5, 1);
    // Slot 2 has destination 0, meaning none, so hovering it must pulse nothing and call no hook.
    setSlot (processor, 2, 5, 0);

    findChild<RoutingRow> (slideOut, "slot2").reportDestination();
    EXPECT_FALSE (cutoff.isFlashing() || cutoffToo.isFlashing() || resonance.isFlashing() || otherCutoff.isFlashing())
        << "a row without a destination pulses nothing";
    EXPECT_FALSE (secondEditorsCutoff.isFlashing());
    EXPECT_TRUE (hooked.empty());

    findChild<RoutingRow> (slideOut, "slot1").reportDestination();
    EXPECT_TRUE (cutoff.isFlashing());
    EXPECT_TRUE (cutoffToo.isFlashing());
    EXPECT_FALSE (resonance.isFlashing());
    EXPECT_FALSE (otherCutoff.isFlashing()) << "another instance's knob";
    EXPECT_FALSE (secondEditorsCutoff.isFlashing()) << "the same instance's knob in another editor";
    EXPECT_EQ (hooked, std::vector<int> { 1 });
    EXPECT_TRUE (secondEditor.hovered.empty());
    // Of the six knobs wired, only the deleted one's entry is gone after the hover.
    EXPECT_EQ (matrix::knobRegistry().size(), 5u) << "the deleted knob was pruned";

    // Destinations 0 and below are not real destinations, so pulsing them adds nothing to the
    // hovered list.
    slideOut.pulseDestination (0);
    slideOut.pulseDestination (-3);
    EXPECT_EQ (hooked, std::vector<int> { 1 });
}
