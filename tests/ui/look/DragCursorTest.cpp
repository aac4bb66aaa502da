#include "ui/look/DragCursor.h"

#include "support/PixelChecks.h"

#include <gtest/gtest.h>

using namespace vorlans::ui;

namespace
{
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
        g.setImageResamplingQuality (juce::Graphics::lowResamplingQuality);
        g.drawImage (image, large.getBounds().toFloat());
    }
    writeArtefactPng (large, "drag-hand-cursor.png");

    EXPECT_TRUE (pixelNear (image.getPixelAt (8, 7), juce::Colours::white)) << "the hot spot lies in the palm";
    EXPECT_EQ (image.getPixelAt (0, 0).getAlpha(), 0) << "the corners are clear";
    EXPECT_GT (countPixels (image, juce::Colours::black), 40);
    EXPECT_GT (countPixels (image, juce::Colours::white), 80);
}
