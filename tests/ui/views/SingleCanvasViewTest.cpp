/*
 * Tests SingleCanvasView, the page that holds the synth cards on one canvas. Each card sits at a
 * fixed rectangle from cardTable whatever the page size, and the children are added visible in
 * card order. Knobs in the filter, drive and amp envelope cards drive the processor's parameters,
 * and the matrix flag repaints without changing any pixels. Pixel tests render the page over black
 * and check palette colours at chosen points.
 */
#include "ui/views/SingleCanvasView.h"

#include "shared/Palette.h"

#include "support/FindChild.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"
#include "support/RepaintCounter.h"
#include "support/SynthPageCards.h"

#include <gtest/gtest.h>

using namespace vorlans;
using vorlans::ui::views::SingleCanvasView;
using vorlans::ui::widgets::AdsrEnvelopeEditor;
using vorlans::ui::widgets::AdsrRow;
using vorlans::ui::widgets::AmpEnvelopePanel;
using vorlans::ui::widgets::DriveCard;
using vorlans::ui::widgets::DriveThumbnail;
using vorlans::ui::widgets::FilterResponseStrip;
using vorlans::ui::widgets::KnobWidget;
using vorlans::ui::widgets::OscCard;
using vorlans::ui::widgets::SectionTitle;
using vorlans::ui::widgets::VoiceFilterPanel;

namespace
{
// harness is declared before page, so the processor exists when page is built from it.
struct CanvasTest : ::testing::Test
{
    ProcessorHarness harness;
    SingleCanvasView page { harness.processor };
};
} // namespace

// Sizes both larger and smaller than the 1284 x 636 used elsewhere all leave the cards at the same
// rectangles.
TEST_F (CanvasTest, PlacesEachCardAtItsFixedRectangleWhateverThePageSize)
{
    for (auto size : { juce::Point<int> (1284, 636), juce::Point<int> (1500, 900), juce::Point<int> (600, 300) })
    {
        page.setSize (size.x, size.y);

        for (const auto& row : cardTable)
            EXPECT_EQ (page.getCard (row.card).getBounds(), row.bounds)
                << row.name << " in a page of " << size.toString();
    }
}

// Child index i must be the card for enum value i, and the children found by path must be the same
// objects that getCard returns.
TEST_F (CanvasTest, AddsTheCardsVisibleInMemberOrder)
{
    ASSERT_EQ (page.getNumChildComponents(), SingleCanvasView::cardCount);

    for (int i = 0; i < SingleCanvasView::cardCount; ++i)
    {
        EXPECT_EQ (page.getChildComponent (i), &page.getCard ((SingleCanvasView::Card) i)) << i;
        EXPECT_TRUE (page.getChildComponent (i)->isVisible()) << i;
    }

    EXPECT_EQ (&page.getCard (SingleCanvasView::oscillator1), &findChild<OscCard> (page, "osc1"));
    EXPECT_EQ (&page.getCard (SingleCanvasView::oscillator2), &findChild<OscCard> (page, "osc2"));
    EXPECT_EQ (findChild<OscCard> (page, "osc2").getParameterPrefix(), "osc2");
    EXPECT_EQ (&page.getCard (SingleCanvasView::filter), &findChild<VoiceFilterPanel> (page, "filter"));
    EXPECT_EQ (&page.getCard (SingleCanvasView::drive), &findChild<DriveCard> (page, "drive"));
}

TEST_F (CanvasTest, TheFilterAndDriveCardsWorkOnThePagesProcessor)
{
    page.setSize (1284, 636);
    auto& cutoff = *harness.processor.apvts.getParameter ("filterCutoff");
    auto& drive = *harness.processor.apvts.getParameter ("drive");

    // The knob takes values in the parameter's own range, so 0.4 is converted from normalised
    // before setting and read back normalised.
    findChild<KnobWidget> (page, "filter/cutoff").setValue (cutoff.convertFrom0to1 (0.4f), juce::sendNotificationSync);
    EXPECT_NEAR (cutoff.getValue(), 0.4f, 1.0e-4f);
    // The drive knob is set to 6 directly, and converting the parameter's normalised value back
    // must give 6.
    findChild<KnobWidget> (page, "drive/amount").setValue (6.0, juce::sendNotificationSync);
    EXPECT_NEAR (drive.convertFrom0to1 (drive.getValue()), 6.0f, 1.0e-4f);

    EXPECT_EQ (findChild<FilterResponseStrip> (page, "filter/responseStrip").getBounds(),
               juce::Rectangle<int> (16, 62, 172, 126));
    EXPECT_EQ (findChild<DriveThumbnail> (page, "drive/thumbnail").getBounds(), juce::Rectangle<int> (16, 46, 172, 34));
}

// Lays out at full size first, then shrinks below eight pixels in width, height or both; the cards
// keep the first layout.
TEST_F (CanvasTest, APageBelowEightPixelsLeavesTheCardsWhereTheyWere)
{
    page.setSize (1284, 636);

    for (auto size : { juce::Point<int> (7, 636), juce::Point<int> (1284, 5), juce::Point<int> (0, 0) })
    {
        page.setSize (size.x, size.y);

        for (const auto& row : cardTable)
            EXPECT_EQ (page.getCard (row.card).getBounds(), row.bounds) << row.name << " at " << size.toString();
    }
}

TEST_F (CanvasTest, TheAmpEnvelopePanelHoldsItsTitleAndEditor)
{
    page.setSize (1284, 636);
    auto& panel = findChild<AmpEnvelopePanel> (page, "ampEnvelope");

    EXPECT_EQ (findChild<SectionTitle> (panel, "title").getTitle(), "AMP ENV");
    EXPECT_EQ (findChild<SectionTitle> (panel, "title").getBounds(), juce::Rectangle<int> (20, 8, 272, 22));
    EXPECT_EQ (findChild<AdsrEnvelopeEditor> (panel, "envelope").getBounds(), juce::Rectangle<int> (16, 62, 280, 234));
    EXPECT_EQ (findChild<AdsrRow> (panel, "envelope/graph").getGraphHeightMinimum(), 44);
    EXPECT_EQ (findChild<AdsrRow> (panel, "envelope/graph").getGraphHeightMaximum(), 158);
    EXPECT_EQ (findChild<AdsrRow> (panel, "envelope/graph").getBounds(), juce::Rectangle<int> (0, 0, 280, 138));

    const char* ids[] = { "ampAttack", "ampDecay", "ampSustain", "ampRelease" };
    const char* labels[] = { "A", "D", "S", "R" };

    // For each knob, checks the label, then that a knob change reaches the parameter, then that a
    // host-side change reaches the knob.
    for (int i = 0; i < 4; ++i)
    {
        auto& knob = findChild<AdsrRow> (panel, "envelope/knobs").getKnob (i);
        auto& parameter = *harness.processor.apvts.getParameter (ids[i]);
        EXPECT_EQ (knob.getLabel(), labels[i]);

        knob.setValue (parameter.convertFrom0to1 (0.35f), juce::sendNotificationSync);
        EXPECT_NEAR (parameter.getValue(), 0.35f, 1.0e-4f) << ids[i];

        parameter.setValueNotifyingHost (0.65f);
        // The parameter-to-knob update travels through the message queue, so the knob is checked
        // only after the queue is drained.
        ProcessorHarness::drainMessages();
        EXPECT_NEAR (knob.getValue(), parameter.convertFrom0to1 (0.65f), 1.0e-3) << ids[i];
    }
}

TEST_F (CanvasTest, SetMatrixOpenRepaintsButChangesNothingVisible)
{
    page.setSize (1284, 636);
    page.setVisible (true);
    const auto before = renderComponent (page, juce::Colours::black);

    for (bool open : { true, false, true })
    {
        auto& repaints = RepaintCounter::attach (page);
        page.setMatrixOpen (open);
        EXPECT_GE (repaints.count, 1);
        EXPECT_EQ (page.isMatrixOpen(), open);

        // Drops any cached image so the render below repaints from scratch instead of reusing
        // pixels from before the toggle.
        page.setCachedComponentImage (nullptr);
        EXPECT_TRUE (samePixels (renderComponent (page, juce::Colours::black), before, before.getBounds())) << open;
    }
}

// At 1400 x 800, the area outside the fixed cards, including below the drive card's row, shows the
// ground colour; at 1284 x 636 the drive card reaches the bottom edge.
TEST_F (CanvasTest, ALargerPageShowsGroundAroundTheCardsAndTheDriveCardEndsWithItsRow)
{
    page.setSize (1400, 800);
    auto image = renderComponent (page, juce::Colours::black);
    EXPECT_TRUE (pixelNear (image.getPixelAt (1350, 100), Palette::bg.ground));
    EXPECT_TRUE (pixelNear (image.getPixelAt (600, 760), Palette::bg.ground));
    EXPECT_TRUE (pixelNear (image.getPixelAt (950, 700), Palette::bg.ground))
        << "nothing of the drive card below its row";

    page.setSize (1284, 636);
    image = renderComponent (page, juce::Colours::black);
    EXPECT_EQ (image.getHeight(), 636);
    // Its lower edge with its rounded corners, below the MODE field.
    EXPECT_TRUE (pixelNear (image.getPixelAt (950, 633), Palette::bg.surface)) << "the card's lower part";
    // A tolerance of 3 allows for antialiasing at the rounded corner.
    EXPECT_TRUE (pixelNear (image.getPixelAt (864, 635), Palette::bg.ground, 3)) << "its rounded lower corner";
    EXPECT_TRUE (pixelNear (image.getPixelAt (642, 318), Palette::bg.ground)) << "the gutter between the cards";
}
