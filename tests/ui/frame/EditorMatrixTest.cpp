/*
 * Drives a whole editor through its modulation matrix slide-out and checks what the user sees. The
 * EditorMatrix fixture fills the four routing slots through the processor's parameters (source
 * choice, destination choice, amount). It drains the message queue so rows and footer catch up,
 * and it finds page knobs in the shared knob registry by processor, destination index and
 * parentage. Tests open the matrix from the footer, from a knob's "Reveal in matrix" item or by
 * setting the view mode. They judge the result by view mode, bounds, footer text and pixels of
 * snapshots read at fixed editor coordinates.
 */
#include "shared/Palette.h"
#include "ui/widgets/matrix/KnobRegistry.h"
#include "ui/widgets/matrix/KnobWiring.h"
#include "ui/wiring/ChoiceIndex.h"

#include "support/EditorFixture.h"
#include "support/FindChild.h"
#include "support/PixelChecks.h"
#include "support/TestKnob.h"

#include <thread>

namespace matrix = vorlans::ui::matrix;
using namespace vorlans;
using vorlans::ui::Editor;
using vorlans::ui::views::SingleCanvasView;
using vorlans::ui::widgets::KnobWidget;
using vorlans::ui::widgets::MatrixSlideOut;
using vorlans::ui::widgets::RoutingRow;
using vorlans::ui::widgets::StatusFooter;

namespace
{
// The knob menu's "Reveal in matrix" item.
constexpr int revealItem = 7;

struct EditorMatrix : EditorFixture
{
    // The registry is shared by every editor and test, so it is pruned on construction; the
    // lookups below still filter each entry by processor, destination and parent.
    EditorMatrix() { matrix::pruneKnobRegistry(); }

    void setAmount (int slot, float amount)
    {
        // Parameter IDs follow mod<slot>Amount, so slot 2 reads "mod2Amount"; the ASSERT returns
        // only from this helper, leaving that slot's amount unchanged.
        auto* parameter = processor().apvts.getParameter ("mod" + juce::String (slot) + "Amount");
        ASSERT_NE (parameter, nullptr);
        // edit takes a normalised value, so the plain amount, which may be negative such as -0.35,
        // is first mapped into the parameter's 0 to 1 range.
        edit ("mod" + juce::String (slot) + "Amount", parameter->convertTo0to1 (amount));
    }

    void setSlot (int slot, int source, int destination, float amount)
    {
        // Source and destination are choice indices; in these tests source 0 leaves a slot empty
        // and destination 1 is the filter cutoff.
        setChoice ("mod" + juce::String (slot) + "Source", source);
        setChoice ("mod" + juce::String (slot) + "Dest", destination);
        setAmount (slot, amount);
        // The rows show it once the message thread has run their refreshes.
        ProcessorHarness::drainMessages();
    }

    void click (juce::Button& button)
    {
        // triggerClick posts the click as a message, so nothing happens until the drain runs it
        // together with the refreshes it causes.
        button.triggerClick();
        ProcessorHarness::drainMessages();
    }

    /** The synth page's own knob for a destination. */
    vorlans::ui::widgets::KnobWidget* pageKnob (Editor& e, int destination)
    {
        // Returns the first registered KnobWidget of this fixture's processor on that destination
        // that lies anywhere inside e; entries of other processors or editors, or whose knob is
        // not a KnobWidget, are skipped.
        for (const auto& entry : matrix::knobRegistry())
            if (auto* knob = dynamic_cast<vorlans::ui::widgets::KnobWidget*> (entry.knob.get()))
                if (entry.processor == &processor() && entry.destinationIndex == destination && e.isParentOf (knob))
                    return knob;

        // Null when the page wires no knob to the destination; every caller asserts on it.
        return nullptr;
    }

    /** Where row N's source dot sits in the editor at scale 1. */
    static juce::Point<int> dotOfRow (int slot) { return { 24 + 16 + 85, 308 + 68 + 96 * (slot - 1) + 44 }; }
    /** A point on row N's amount track, right of its centre. */
    static juce::Point<int> trackOfRow (int slot) { return { 24 + 16 + 396 + 10, 308 + 68 + 96 * (slot - 1) + 44 }; }
};
} // namespace

TEST_F (EditorMatrix, TheFooterButtonOpensAndClosesTheMatrix)
{
    auto& e = open();
    auto& button = findChild<StatusFooter::FooterButton> (e, "footer/matrix");

    click (button);
    EXPECT_EQ (e.getViewMode(), Editor::View::matrix);
    EXPECT_TRUE (findChild<MatrixSlideOut> (e, "matrixSlideOut").isVisible());
    // At scale 1 the panel's origin is (24, 308), the point that dotOfRow, trackOfRow and
    // edgeOfRow add their row offsets to, rows lying 96 apart.
    EXPECT_EQ (findChild<MatrixSlideOut> (e, "matrixSlideOut").getBounds(), juce::Rectangle<int> (24, 308, 1284, 460));
    EXPECT_TRUE (findChild<StatusFooter> (e, "footer").isMatrixOpen());

    // The same button toggles back to the synth view and hides the panel.
    click (button);
    EXPECT_EQ (e.getViewMode(), Editor::View::synth);
    EXPECT_FALSE (findChild<MatrixSlideOut> (e, "matrixSlideOut").isVisible());
}

TEST_F (EditorMatrix, RevealInMatrixOnAKnobOpensIt)
{
    auto& e = open();
    TestKnob cutoff (2, false, false);
    findChild<SingleCanvasView> (e, "canvas").addAndMakeVisible (cutoff);
    // Wires the test knob to this processor's filterCutoff as destination 1; the menu is then
    // expected to hold the reveal item.
    matrix::wireKnob (cutoff, processor(), "filterCutoff", 1);

    int revealId = 0;

    const auto menu = cutoff.createContextMenu();

    // The item is found by its text rather than by revealItem, so the label is checked too;
    // revealId stays 0 when nothing matches and the ASSERT ends the test.
    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
        if (it.getItem().text == "Reveal in matrix")
            revealId = it.getItem().itemID;

    ASSERT_NE (revealId, 0);
    cutoff.handleMenuResult (revealId);
    EXPECT_EQ (e.getViewMode(), Editor::View::matrix);
    EXPECT_TRUE (findChild<MatrixSlideOut> (e, "matrixSlideOut").isVisible());
}

TEST_F (EditorMatrix, EachEditorsKnobsRevealTheirOwnMatrixWithTwoInstancesOpen)
{
    // A second processor, with an editor owned here so it can be destroyed before the first.
    ProcessorHarness otherHarness;
    auto& first = open();
    auto second = std::make_unique<Editor> (otherHarness.processor);

    TestKnob firstCutoff (2, false, false), secondCutoff (2, false, false);
    findChild<SingleCanvasView> (first, "canvas").addAndMakeVisible (firstCutoff);
    findChild<SingleCanvasView> (*second, "canvas").addAndMakeVisible (secondCutoff);
    matrix::wireKnob (firstCutoff, processor(), "filterCutoff", 1);
    matrix::wireKnob (secondCutoff, otherHarness.processor, "filterCutoff", 1);

    firstCutoff.handleMenuResult (revealItem);
    EXPECT_EQ (first.getViewMode(), Editor::View::matrix) << "the knob's own editor opens its matrix";
    EXPECT_EQ (second->getViewMode(), Editor::View::synth) << "the newer editor stays as it was";

    // The first editor is put back to synth so the next reveal can be seen to leave it alone.
    first.setViewMode (Editor::View::synth);
    secondCutoff.handleMenuResult (revealItem);
    EXPECT_EQ (second->getViewMode(), Editor::View::matrix);
    EXPECT_EQ (first.getViewMode(), Editor::View::synth);

    // Closing the newer editor leaves the older one's knobs working.
    second.reset();
    firstCutoff.handleMenuResult (revealItem);
    EXPECT_EQ (first.getViewMode(), Editor::View::matrix);

    // A knob outside any editor reveals nothing and does not fail.
    TestKnob loose (2, false, false);
    // Wired to the first editor's own processor, so only its lack of a parent keeps that editor in
    // the synth view.
    matrix::wireKnob (loose, processor(), "filterCutoff", 1);
    first.setViewMode (Editor::View::synth);
    loose.handleMenuResult (revealItem);
    EXPECT_EQ (first.getViewMode(), Editor::View::synth);
}

TEST_F (EditorMatrix, ADropOnAKnobWithEverySlotTakenSaysWhyOverThePage)
{
    auto& e = open();

    // Source 1 to destination 3 in all four slots leaves no free slot, though none of them touches
    // the cutoff's destination 1.
    for (int slot = 1; slot <= 4; ++slot)
        setSlot (slot, 1, 3, 0.5f);

    auto* cutoff = pageKnob (e, 1);
    ASSERT_NE (cutoff, nullptr);
    // The whole state as XML text; an equal string after the drop shows that no parameter changed.
    const auto before = processor().apvts.copyState().toXmlString();

    // A drag described as "lfo1", with no source component, at (0, 0).
    cutoff->itemDropped ({ "lfo1", nullptr, { 0, 0 } });
    EXPECT_EQ (processor().apvts.copyState().toXmlString(), before);

    auto* bubble = cutoff->getNotice().getBubble();
    ASSERT_NE (bubble, nullptr);
    EXPECT_EQ (bubble->getParentComponent(), &findChild<juce::Component> (e, "content"))
        << "laid on the design surface, over the cards";
    EXPECT_TRUE (findChild<juce::Component> (e, "content").getLocalBounds().contains (bubble->getBounds()));
    const auto knobArea = findChild<juce::Component> (e, "content").getLocalArea (cutoff, cutoff->getLocalBounds());
    // In content coordinates the bubble's bottom must not pass the knob's top, so the notice sits
    // wholly above the knob.
    EXPECT_LE (bubble->getBottom(), knobArea.getY());
    EXPECT_TRUE (bubble->getBounds().getHorizontalRange().contains (knobArea.getCentreX())) << "over the knob";

    writeArtefactPng (e.createComponentSnapshot (e.getLocalBounds()), "editor-matrix-full-notice.png");
}

TEST_F (EditorMatrix, RevealMarksTheRowsOfItsDestinationUntilTheMatrixCloses)
{
    auto& e = open();
    // Slots 2 and 4 send LFO and mod wheel to the cutoff; slot 3 names the cutoff with source 0
    // and amount 0, and slot 1 goes to destination 3, so only rows 2 and 4 may be marked.
    setSlot (1, 1, 3, 0.5f);
    setSlot (2, 5, 1, 0.35f);
    setSlot (3, 0, 1, 0.0f);
    setSlot (4, 3, 1, -0.5f);
    TestKnob cutoff (2, false, false);
    findChild<SingleCanvasView> (e, "canvas").addAndMakeVisible (cutoff);
    matrix::wireKnob (cutoff, processor(), "filterCutoff", 1);

    // The left edge of row N, where a marked row has its outline.
    const auto edgeOfRow = [] (const juce::Image& image, int slot)
    { return image.getPixelAt (24 + 16 + 1, 308 + 68 + 96 * (slot - 1) + 44); };

    cutoff.handleMenuResult (revealItem);
    ASSERT_EQ (e.getViewMode(), Editor::View::matrix);
    auto image = e.createComponentSnapshot (e.getLocalBounds());
    writeArtefactPng (image, "editor-matrix-revealed.png");

    // edgeOfRow reads x = 24 + 16 + 1 = 41; for row 2 its y is 308 + 68 + 96 + 44 = 516.
    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_EQ (pixelNear (edgeOfRow (image, slot), Palette::accent.modRing, 40), slot == 2 || slot == 4)
            << "row " << slot << ": marked exactly when it routes a source to CUTOFF";

    // Closed and opened again from the footer, the matrix marks nothing.
    e.setViewMode (Editor::View::synth);
    // The footer's own route into the matrix, unlike the reveal, which must open it with no row
    // marked.
    findChild<StatusFooter> (e, "footer").onToggleMatrix();
    ASSERT_EQ (e.getViewMode(), Editor::View::matrix);
    image = e.createComponentSnapshot (e.getLocalBounds());

    for (int slot = 1; slot <= 4; ++slot)
        EXPECT_FALSE (pixelNear (edgeOfRow (image, slot), Palette::accent.modRing, 40)) << "row " << slot;
}

TEST_F (EditorMatrix, HoveringARowMarksItsKnobsWhereThePanelCoversThem)
{
    auto& e = open();
    // The view is switched directly rather than by a reveal, so nothing is marked at first.
    setSlot (2, 5, 1, 0.35f);
    e.setViewMode (Editor::View::matrix);

    auto* cutoff = pageKnob (e, 1);
    ASSERT_NE (cutoff, nullptr);
    // The dial is a square of side min(width, the size variant's box) centred across the knob's
    // top; a knob 60 wide with a 48 box gives a 48 square starting 6 in.
    const auto side = juce::jmin (cutoff->getWidth(), KnobWidget::metricsFor (cutoff->getSizeVariant()).box);
    const auto dial = e.getLocalArea (cutoff, juce::Rectangle<int> ((cutoff->getWidth() - side) / 2, 0, side, side));
    // The layout precondition: if the slide-out did not cover the dial's centre, no mark over the
    // panel could be seen.
    ASSERT_TRUE (findChild<MatrixSlideOut> (e, "matrixSlideOut").getBounds().contains (dial.getCentre()))
        << "the panel covers CUTOFF";

    // The top of the mark's ring over the dial.
    const auto markPixel = [&e, dial]
    { return e.createComponentSnapshot (e.getLocalBounds()).getPixelAt (dial.getCentreX(), dial.getY() + 2); };

    EXPECT_FALSE (pixelNear (markPixel(), Palette::accent.modRing, 40)) << "nothing marked before the hover";

    // Calling reportDestination directly does what the test treats as a hover over row 2, whose
    // destination is the cutoff.
    findChild<RoutingRow> (e, "matrixSlideOut/slot2").reportDestination();
    writeArtefactPng (e.createComponentSnapshot (e.getLocalBounds()), "editor-matrix-hover-mark.png");
    EXPECT_TRUE (pixelNear (markPixel(), Palette::accent.modRing, 40)) << "CUTOFF is marked over the panel";

    // The mark goes by itself once the hover stops.
    const auto deadline = juce::Time::getMillisecondCounter() + 5000;

    // Each markPixel call takes a fresh snapshot, so the loop sees the mark fade; it pumps 50 ms
    // at a time for at most 5 seconds, and the check below fails if the deadline came first.
    while (pixelNear (markPixel(), Palette::accent.modRing, 40) && juce::Time::getMillisecondCounter() < deadline)
        ProcessorHarness::pumpMessages (50);

    EXPECT_FALSE (pixelNear (markPixel(), Palette::accent.modRing, 40));

    // Leaving the matrix ends a mark at once.
    findChild<RoutingRow> (e, "matrixSlideOut/slot2").reportDestination();
    // No messages are pumped between the report and the check, so only the view change itself can
    // have cleared the mark.
    e.setViewMode (Editor::View::synth);
    e.setViewMode (Editor::View::matrix);
    EXPECT_FALSE (pixelNear (markPixel(), Palette::accent.modRing, 40));
}

TEST_F (EditorMatrix, EditsInTheMatrixReachTheSlotsAndTheFooterThenCloseReturns)
{
    auto& e = open();
    setSlot (1, 1, 3, 0.5f);
    setSlot (2, 5, 1, 0.3f);

    // Source 0 empties slots 3 and 4, leaving exactly two routings for the footer to count.
    for (int slot = 3; slot <= 4; ++slot)
        setSlot (slot, 0, 0, 0.0f);

    e.setViewMode (Editor::View::matrix);
    e.refresh();
    EXPECT_EQ (findChild<StatusFooter> (e, "footer").getRoutingText(), "2 modulations active");

    // Clearing row 2 drops the count to one while its destination choice stays 1.
    click (findChild<juce::TextButton> (e, "matrixSlideOut/slot2/clear"));
    e.refresh();
    EXPECT_EQ (findChild<StatusFooter> (e, "footer").getRoutingText(), "1 modulation active");
    EXPECT_EQ (vorlans::ui::getChoiceIndex (processor().apvts, "mod2Dest"), 1) << "the destination stays";

    click (findChild<juce::TextButton> (e, "matrixSlideOut/close"));
    EXPECT_EQ (e.getViewMode(), Editor::View::synth);
    EXPECT_FALSE (findChild<MatrixSlideOut> (e, "matrixSlideOut").isVisible());

    e.setViewMode (Editor::View::matrix);
    // keyPressed returns true when the editor consumes Escape, here to close the matrix.
    EXPECT_TRUE (e.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey)));
    EXPECT_EQ (e.getViewMode(), Editor::View::synth);
}

TEST_F (EditorMatrix, AnAutomationChangeArrivingWhileTheEditorClosesDoesNothing)
{
    auto& e = open();
    e.setViewMode (Editor::View::matrix);
    auto* amount = processor().apvts.getParameter ("mod3Amount");

    // A background thread writes mod3Amount as 0, 0.02 and so on up to 0.98 while the matrix is
    // open.
    std::thread automation (
        [amount]
        {
            for (int i = 0; i < 50; ++i)
                amount->setValueNotifyingHost ((float) i / 50.0f);
        });

    automation.join();
    // The editor is destroyed before the queue is drained, so whatever the writes posted for it
    // runs with no editor left.
    editor.reset();
    ProcessorHarness::drainMessages();

    std::thread late ([amount] { amount->setValueNotifyingHost (0.25f); });
    late.join();
    ProcessorHarness::drainMessages();
    // A write made after the close must still reach the parameter.
    EXPECT_FLOAT_EQ (amount->getValue(), 0.25f);
}

TEST_F (EditorMatrix, RendersTheMatrixViewWithFourBusySlotsAndWithOneEmpty)
{
    auto& e = open();
    // Dot colours by slot, following the sources set below: 1 velocity, 5 lfo1, 3 mod wheel, 7
    // dcw2.
    const std::array<juce::Colour, 4> colours { Palette::source.velocity, Palette::source.lfo1,
                                                Palette::source.modwheel, Palette::source.dcw2 };
    setSlot (1, 1, 3, 0.5f);
    // Slots 2 and 4 carry negative amounts, and their track point right of centre must still not
    // show bare surface.
    setSlot (2, 5, 1, -0.35f);
    setSlot (3, 3, 14, 1.0f);
    setSlot (4, 7, 5, -1.0f);
    e.setViewMode (Editor::View::matrix);
    ProcessorHarness::drainMessages();
    e.refresh();

    auto image = e.createComponentSnapshot (e.getLocalBounds());
    writeArtefactPng (image, "editor-matrix-four-slots.png");

    for (int slot = 1; slot <= 4; ++slot)
    {
        const auto dot = dotOfRow (slot);
        // For slot 1, dotOfRow gives (125, 420); each later row adds 96 to y.
        EXPECT_TRUE (pixelNear (image.getPixelAt (dot.x, dot.y), colours[(size_t) slot - 1], 8)) << slot;
        const auto track = trackOfRow (slot);
        EXPECT_FALSE (pixelNear (image.getPixelAt (track.x, track.y), Palette::bg.surface)) << "bar shown " << slot;
    }

    // Source 0 empties slot 4 though destination 5 stays set; three routings remain, the dot loses
    // dcw2's colour and the track shows bare surface.
    setSlot (4, 0, 5, 0.0f);
    ProcessorHarness::drainMessages();
    e.refresh();
    EXPECT_EQ (findChild<StatusFooter> (e, "footer").getRoutingText(), "3 modulations active");
    image = e.createComponentSnapshot (e.getLocalBounds());
    writeArtefactPng (image, "editor-matrix-slot-empty.png");

    const auto dot = dotOfRow (4);
    EXPECT_FALSE (pixelNear (image.getPixelAt (dot.x, dot.y), Palette::source.dcw2, 40));
    const auto track = trackOfRow (4);
    EXPECT_TRUE (pixelNear (image.getPixelAt (track.x, track.y), Palette::bg.surface)) << "no bar on an empty slot";
}

TEST_F (EditorMatrix, HoveringARowPulsesThePagesKnobsOfItsDestinationOnly)
{
    auto& e = open();
    // Source 1 to destination 4, the DCW depth according to the message below.
    setSlot (1, 1, 4, 0.5f);
    e.setViewMode (Editor::View::matrix);

    // Counts entries of this processor on destination 4 that hold a knob; without one, the flash
    // checks below would pass with nothing checked.
    const auto onDestination = std::count_if (matrix::knobRegistry().begin(), matrix::knobRegistry().end(),
                                              [this] (const auto& entry) {
                                                  return entry.processor == &processor() && entry.destinationIndex == 4
                                                         && entry.knob != nullptr;
                                              });
    ASSERT_GT (onDestination, 0) << "the oscillator card wires its DCW depth knob";

    findChild<RoutingRow> (e, "matrixSlideOut/slot1").reportDestination();

    // Every registered KnobWidget must flash exactly when it belongs to this processor and
    // destination 4, so knobs on any other destination stay still.
    for (const auto& entry : matrix::knobRegistry())
        if (auto* knob = dynamic_cast<vorlans::ui::widgets::KnobWidget*> (entry.knob.get()))
            EXPECT_EQ (knob->isFlashing(), entry.processor == &processor() && entry.destinationIndex == 4)
                << knob->getLabel() << " on destination " << entry.destinationIndex;
}
