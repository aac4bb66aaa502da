/*
 * Renders the editor's synth page at scale one. It checks that each card in the shared card table
 * shows its surface fill just below its title row, and that the gutter between cards shows the
 * ground colour. Card bounds are given relative to the canvas, whose origin in the editor is (24,
 * 132), the canvas position the other editor tests expect.
 */
#include "shared/Palette.h"

#include "support/EditorFixture.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"
#include "support/SynthPageCards.h"

#include <gtest/gtest.h>

using namespace vorlans;

// Plain fixture; the test opens its own editor.
struct SynthPageInEditor : EditorFixture
{};

TEST_F (SynthPageInEditor, TheSynthPageShowsEveryCardInTheEditorAtScaleOne)
{
    auto& e = open();
    e.setViewMode (vorlans::ui::Editor::View::synth);
    ProcessorHarness::pumpMessages (120); // the displays' and envelope rows' first polls
    const auto image = e.createComponentSnapshot (e.getLocalBounds());
    // The image is written out as an artefact for inspection; no check reads the file.
    writeArtefactPng (image, "synth-page-view0.png");

    // A width of 1332 confirms scale one, so design coordinates are image pixels.
    ASSERT_EQ (image.getWidth(), 1332);
    const juce::Point<int> canvasOrigin (24, 132);

    for (const auto& row : cardTable)
    {
        // Inside each card, just below its title row, the card's own fill shows.
        const auto inside = row.bounds.getTopLeft() + canvasOrigin + juce::Point<int> (6, 40);
        EXPECT_TRUE (pixelNear (image.getPixelAt (inside.x, inside.y), Palette::bg.surface)) << row.name;
    }

    // Canvas point (426, 100), which the test expects to fall in the gutter between cards.
    EXPECT_TRUE (pixelNear (image.getPixelAt (24 + 426, 132 + 100), Palette::bg.ground)) << "gutter";
}
