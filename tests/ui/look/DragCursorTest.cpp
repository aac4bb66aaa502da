/*
 * Checks the drag-hand cursor image and that the editor shows no component using JUCE's stock
 * dragging-hand or copying cursor. The first test checks pixels of the 16 by 16 image and also
 * saves an enlarged copy as an artefact. The second test switches the editor through view modes 0
 * to 3 and walks the whole component tree in each one. It then walks the tree again to check that
 * each SourceChip still has a cursor other than the normal one.
 */
#include "ui/look/DragCursor.h"
#include "ui/widgets/matrix/SourceChip.h"

#include "support/EditorFixture.h"
#include "support/PixelChecks.h"

using namespace vorlans::ui;

namespace
{
/** Components of the tree showing a cursor that JUCE builds on X from an embedded GIF. */
void collectGifCursors (juce::Component& component, juce::StringArray& found)
{
    const auto cursor = component.getMouseCursor();

    // Only these two stock cursor types are reported, by title, or by name when the title is
    // empty.
    if (cursor == juce::MouseCursor::DraggingHandCursor || cursor == juce::MouseCursor::CopyingCursor)
        found.add (component.getTitle().isNotEmpty() ? component.getTitle() : component.getName());

    for (auto* child : component.getChildren())
        collectGifCursors (*child, found);
}

int countPixels (const juce::Image& image, juce::Colour colour)
{
    return pixelsNear (image, image.getBounds(), colour, 0);
}
} // namespace

TEST (DragCursor, IsAnOpenHandOutlinedInBlackWithAWhitePalmUnderTheHotSpot)
{
    const auto image = dragHandImage();
    ASSERT_EQ (image.getBounds(), juce::Rectangle<int> (0, 0, 16, 16));

    // Larger, to be looked at.
    juce::Image large (juce::Image::ARGB, 128, 128, true);
    {
        juce::Graphics g (large);
        g.fillAll (juce::Colours::grey);
        // Low-quality resampling turns each source pixel into a hard 8 by 8 block in the 128 by
        // 128 picture.
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (image, large.getBounds().toFloat());
    }
    writeArtefactPng (large, "drag-hand-cursor.png");

    EXPECT_TRUE (pixelNear (image.getPixelAt (8, 7), juce::Colours::white)) << "the hot spot lies in the palm";
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "the corners are clear";
    // A tolerance of 0 counts exact colour matches only, so these minimums catch an image that is
    // mostly blank or smeared.
    EXPECT_GT (countPixels (image, juce::Colours::black), 40);
    EXPECT_GT (countPixels (image, juce::Colours::white), 80);
}

struct DragCursorInTheEditor : EditorFixture
{
};

TEST_F (DragCursorInTheEditor, NoComponentShowsACursorThatJuceDecodesFromAGif)
{
    auto& e = open();

    // Each view collects into its own list, so a failure message names the view it came from.
    for (const int view : { 0, 1, 2, 3 })
    {
        e.setViewMode (view);
        juce::StringArray found;
        collectGifCursors (e, found);
        EXPECT_TRUE (found.isEmpty()) << "view " << view << ": " << found.joinIntoString (", ");
    }

    // The LFO card's source chip still shows a hand, its own.
    int chips = 0;
    // A std::function is used because the lambda has to call itself for the children.
    std::function<void (juce::Component&)> visit = [&] (juce::Component& component)
    {
        if (dynamic_cast<vorlans::ui::widgets::SourceChip*> (&component) != nullptr)
        {
            ++chips;
            EXPECT_NE (component.getMouseCursor(), juce::MouseCursor (juce::MouseCursor::NormalCursor)) << component.getTitle();
        }

        for (auto* child : component.getChildren())
            visit (*child);
    };

    visit (e);
    EXPECT_GE (chips, 1);
}
