/*
 * Exercises SourceChip, a draggable chip that assigns one modulation source to a matrix slot.
 * TestChip records each menu as text and keeps its result handler, so tests can call the handler
 * with an item id in place of a user's pick, and it records drags with the container they started
 * in. The fixture clears all four slots, gives the chip the processor's tree and places it inside
 * a DragAndDropContainer component. press, dragTo and release send mouse events whose drags start
 * from (20, 22). Assignment tests then read slot parameters back in real units.
 */
#include "ui/widgets/matrix/SourceChip.h"

#include "shared/Palette.h"

#include "support/GestureRecorder.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"
#include "support/StateBlobs.h"
#include "support/TestKnob.h"

#include <gtest/gtest.h>

using namespace vorlans;
using vorlans::ui::widgets::SourceChip;

namespace
{
/** A chip whose menus and drags are recorded instead of shown or started. */
class TestChip : public SourceChip
{
public:
    using SourceChip::assignMenuResultHandler;
    using SourceChip::createAssignMenu;
    using SourceChip::SourceChip;

    // Keeps the menu's text and its result handler; the handler receives the chosen item id, or 0
    // as a dismissal in these tests.
    void presentMenu (juce::PopupMenu menu, std::function<void (int)> handler) override
    {
        menus.push_back (describeMenu (menu));
        resultHandler = std::move (handler);
    }

    // Stands in for a real drag: the identifier is recorded along with the container the chip
    // found for it.
    void startSourceDrag (juce::DragAndDropContainer& container) override
    {
        drags.add (getIdentifier());
        lastContainer = &container;
    }

    std::vector<juce::StringArray> menus;
    std::function<void (int)> resultHandler;
    juce::StringArray drags;
    juce::DragAndDropContainer* lastContainer = nullptr;
};

struct DragContainer : juce::Component, juce::DragAndDropContainer
{};

// Zeroes source, destination and amount of all four slots, so slot 1 is the first empty slot in
// every test.
void clearAllSlots (VorlansAudioProcessor& processor)
{
    for (int n = 1; n <= 4; ++n)
    {
        setReal (processor, "mod" + juce::String (n) + "Source", 0.0f);
        setReal (processor, "mod" + juce::String (n) + "Dest", 0.0f);
        setReal (processor, "mod" + juce::String (n) + "Amount", 0.0f);
    }
}

// Reads the normalised value and converts it back into the parameter's own units.
float valueOf (VorlansAudioProcessor& processor, const juce::String& id)
{
    auto* parameter = processor.apvts.getParameter (id);
    return parameter->convertFrom0to1 (parameter->getValue());
}

// Expected describeMenu output for the lfo1 chip: a heading line and then items 101 to 114, so
// item id 106 is Filter cutoff.
const juce::StringArray lfoMenu {
    "# Assign LFO",    "101 OSC 1 DCW",     "102 OSC 2 DCW",        "103 OSC 2 detune",    "104 OSC 1 level",
    "105 OSC 2 level", "106 Filter cutoff", "107 Filter resonance", "108 Filter envelope", "109 Drive",
    "110 Sub level",   "111 Noise level",   "112 LFO 1 rate",       "113 LFO 1 depth",     "114 Output",
};

struct SourceChipTest : ::testing::Test
{
    // Slots are cleared before the tree is attached, and the chip is added to the sized container
    // so drags and notices have a parent to find.
    SourceChipTest()
    {
        clearAllSlots (processor);
        chip.setValueTreeState (&processor.apvts);
        container.setSize (400, 200);
        container.addAndMakeVisible (chip);
    }

    void press (juce::Point<float> at) { chip.mouseDown (mouseEventAt (chip, at, leftButton())); }
    void dragTo (juce::Point<float> at)
    {
        // Each drag event carries the press position (20, 22) and a moved flag, as if the mouse
        // went down there.
        chip.mouseDrag (mouseEventAt (chip, at, leftButton(), 1, juce::Point<float> (20, 22), true));
    }
    void release (juce::Point<float> at, bool wasDragged)
    {
        chip.mouseUp (mouseEventAt (chip, at, {}, 1, juce::Point<float> (20, 22), wasDragged));
    }

    ProcessorHarness harness;
    VorlansAudioProcessor& processor = harness.processor;
    DragContainer container;
    // Declared after the container, so the chip is destroyed before the component that holds it.
    TestChip chip { "lfo1", "LFO" };
};
} // namespace

// The identifier lfo1 sets the colour; an identifier differing only in case, "LFO1", falls back to
// accent.primary.
TEST_F (SourceChipTest, TakesItsSizeColourAndAccessibleTexts)
{
    EXPECT_EQ (chip.getWidth(), 156);
    EXPECT_EQ (chip.getHeight(), 44);
    EXPECT_EQ (chip.getColour(), Palette::source.lfo1);
    EXPECT_TRUE (chip.getWantsKeyboardFocus());
    // A hand drawn in code: JUCE's own dragging hand is decoded from a GIF on X.
    EXPECT_FALSE (chip.getMouseCursor() == juce::MouseCursor::DraggingHandCursor);
    EXPECT_NE (chip.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor));
    EXPECT_EQ (chip.getTitle(), "LFO");
    EXPECT_EQ (chip.getHelpText(), "Drag to a destination, or press Return to choose a modulation destination.");
    EXPECT_EQ (TestChip ("LFO1", "x").getColour(), Palette::accent.primary) << "identifiers are case-sensitive";
}

TEST_F (SourceChipTest, AClickWithoutMovingOpensTheAssignMenu)
{
    press ({ 20, 22 });
    EXPECT_TRUE (chip.isPressed());
    release ({ 20, 22 }, false);

    ASSERT_EQ (chip.menus.size(), 1u);
    EXPECT_EQ (chip.menus.front(), lfoMenu);
    EXPECT_TRUE (chip.drags.isEmpty());
    EXPECT_FALSE (chip.isPressed());
}

TEST_F (SourceChipTest, ChoosingFilterCutoffWithAllSlotsEmptyFillsSlotOne)
{
    chip.showAssignMenu();
    ASSERT_TRUE (chip.resultHandler != nullptr);
    // Item 106 fills empty slot 1 with source 5, destination 1 and amount 0.35, and leaves slot 2
    // empty.
    chip.resultHandler (106);

    EXPECT_EQ (valueOf (processor, "mod1Source"), 5.0f);
    EXPECT_EQ (valueOf (processor, "mod1Dest"), 1.0f);
    EXPECT_NEAR (valueOf (processor, "mod1Amount"), 0.35f, 1.0e-4f);
    EXPECT_EQ (valueOf (processor, "mod2Source"), 0.0f);
}

// With every slot holding source 1 and destination 3 there is no free slot, so the pick writes
// nothing and a notice appears.
TEST_F (SourceChipTest, ADestinationThatFindsEverySlotTakenSaysWhy)
{
    for (int n = 1; n <= 4; ++n)
    {
        setReal (processor, "mod" + juce::String (n) + "Source", 1.0f);
        setReal (processor, "mod" + juce::String (n) + "Dest", 3.0f);
    }

    chip.showAssignMenu();
    chip.resultHandler (106);
    EXPECT_EQ (valueOf (processor, "mod1Dest"), 3.0f) << "nothing written";
    EXPECT_TRUE (chip.getNotice().getText().startsWith ("All four matrix slots are in use."));
    ASSERT_NE (chip.getNotice().getBubble(), nullptr);
    // The notice's bubble is placed in the enclosing container, not inside the small chip.
    EXPECT_EQ (chip.getNotice().getBubble()->getParentComponent(), &container);
}

TEST_F (SourceChipTest, EveryMenuItemAssignsItsDestination)
{
    // Clearing before each item keeps slot 1 free, so every item id must write its table
    // destination and source 5 into slot 1.
    for (const auto& item : SourceChip::assignTable)
    {
        clearAllSlots (processor);
        chip.assignMenuResultHandler() (item.itemId);
        EXPECT_EQ (valueOf (processor, "mod1Dest"), (float) item.destination) << item.destination;
        EXPECT_EQ (valueOf (processor, "mod1Source"), 5.0f) << item.destination;
    }
}

TEST_F (SourceChipTest, DismissedUnknownOrOrphanedResultsWriteNothing)
{
    auto* source = processor.apvts.getParameter ("mod1Source");
    auto* dest = processor.apvts.getParameter ("mod1Dest");
    auto* amount = processor.apvts.getParameter ("mod1Amount");
    GestureRecorder recorder { source, dest, amount };

    // Three cases follow: result 0, an identifier the chip does not know, and a handler called
    // after its chip is destroyed.
    chip.assignMenuResultHandler() (0);

    TestChip unknown ("wobble", "Wobble");
    unknown.setValueTreeState (&processor.apvts);
    unknown.assignMenuResultHandler() (106);

    auto chipGone = std::make_unique<TestChip> ("lfo1", "LFO");
    chipGone->setValueTreeState (&processor.apvts);
    auto handler = chipGone->assignMenuResultHandler();
    chipGone.reset();
    handler (106);

    // No gesture reaches slot 1's parameters in any of the three cases.
    EXPECT_TRUE (recorder.events.empty()) << recorder.kindsFor ("mod1Source");
}

TEST_F (SourceChipTest, ADragOfAFewPixelsIsOneDragAndNeverAMenu)
{
    // Moves of 3 px and then farther start exactly one drag, not one per drag event.
    press ({ 20, 22 });
    dragTo ({ 23, 22 });
    dragTo ({ 26, 24 });
    dragTo ({ 40, 30 });
    // The release even reports no movement: the drag alone decides.
    release ({ 40, 30 }, false);

    EXPECT_EQ (chip.drags, juce::StringArray { "lfo1" });
    EXPECT_EQ (chip.lastContainer, &container);
    EXPECT_TRUE (chip.menus.empty());

    // After the drag ends, a press and release in place opens the menu as usual.
    press ({ 20, 22 });
    release ({ 20, 22 }, false);
    EXPECT_EQ (chip.menus.size(), 1u) << "the next click is a click again";
    EXPECT_EQ (chip.drags.size(), 1);
}

// A chip with no parent container cannot start a drag, and a press that moved still does not count
// as a click.
TEST_F (SourceChipTest, WithoutAContainerThereIsNoDragButAClickStillOpensTheMenu)
{
    TestChip loose ("lfo1", "LFO");
    loose.setValueTreeState (&processor.apvts);

    loose.mouseDown (mouseEventAt (loose, { 20, 22 }, leftButton()));
    loose.mouseDrag (mouseEventAt (loose, { 60, 22 }, leftButton(), 1, juce::Point<float> (20, 22), true));
    loose.mouseUp (mouseEventAt (loose, { 60, 22 }, {}, 1, juce::Point<float> (20, 22), true));
    EXPECT_TRUE (loose.drags.isEmpty());
    EXPECT_TRUE (loose.menus.empty()) << "a moved press is not a click";

    loose.mouseDown (mouseEventAt (loose, { 20, 22 }, leftButton()));
    loose.mouseUp (mouseEventAt (loose, { 20, 22 }));
    EXPECT_EQ (loose.menus.size(), 1u);
}

TEST_F (SourceChipTest, ReturnAndSpaceOpenTheMenuOtherKeysPassOn)
{
    struct Row
    {
        int keyCode;
        bool used;
    };

    const Row rows[] = {
        { juce::KeyPress::returnKey, true },  { juce::KeyPress::spaceKey, true },
        { juce::KeyPress::escapeKey, false }, { 'a', false },
        { juce::KeyPress::tabKey, false },
    };

    for (const auto& row : rows)
    {
        chip.menus.clear();
        // keyPressed returns true exactly for the keys that open the menu, so other keys go on to
        // other handlers.
        EXPECT_EQ (chip.keyPressed (juce::KeyPress (row.keyCode)), row.used) << row.keyCode;
        EXPECT_EQ (chip.menus.size(), row.used ? 1u : 0u) << row.keyCode;
    }
}

TEST_F (SourceChipTest, WithoutATreeNothingOpens)
{
    // Without a tree no menu opens by click, key or direct call, yet Return is still reported as
    // handled.
    chip.setValueTreeState (nullptr);
    press ({ 20, 22 });
    release ({ 20, 22 }, false);
    EXPECT_TRUE (chip.keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
    chip.showAssignMenu();
    EXPECT_TRUE (chip.menus.empty());
}

TEST_F (SourceChipTest, HoverAndPressFollowTheMouse)
{
    chip.mouseEnter (mouseEventAt (chip, { 5, 5 }));
    EXPECT_TRUE (chip.isHovered());
    press ({ 5, 5 });
    EXPECT_TRUE (chip.isPressed());
    // Leaving the chip clears both hover and pressed, even while the button is still down.
    chip.mouseExit (mouseEventAt (chip, { -5, 5 }));
    EXPECT_FALSE (chip.isHovered());
    EXPECT_FALSE (chip.isPressed());
}

TEST_F (SourceChipTest, PaintsTheDotTheGripAndTheLabel)
{
    const auto idle = renderComponent (chip, Palette::bg.surface);
    // Dot: 10 x 10 at (8, 17).
    EXPECT_TRUE (pixelNear (idle.getPixelAt (13, 22), Palette::source.lfo1, 8));
    // Grip: text start 26, avail 114, top-left dot at (132, 18).
    EXPECT_TRUE (pixelNear (idle.getPixelAt (133, 19), Palette::text.secondary, 40));
    // Counts primary-coloured pixels in the label area, 26..124 across and 10..34 down.
    EXPECT_GT (pixelsNear (idle, { 26, 10, 98, 24 }, Palette::text.primary, 40), 10) << "label";

    chip.mouseEnter (mouseEventAt (chip, { 5, 5 }));
    const auto hovered = renderComponent (chip, Palette::bg.surface);
    // On hover the grip dot takes the chip's own source colour instead of text.secondary.
    EXPECT_TRUE (pixelNear (hovered.getPixelAt (133, 19), Palette::source.lfo1, 40)) << "grip in the chip's colour";

    writeArtefactPng (hovered, "source-chip-hover.png");
}
