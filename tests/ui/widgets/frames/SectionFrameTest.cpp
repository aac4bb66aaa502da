/*
 * Tests drawSectionPanel, which fills a panel and outlines it only when the border has both a
 * width and a visible colour. Also tests SectionFrame, a component that paints such a panel in its
 * own bounds, starting with colours from the Palette. SectionFrame repaints only when a colour
 * actually changes, and it passes mouse clicks through to its children.
 */
#include "shared/Palette.h"
#include "ui/widgets/frames/SectionFrame.h"

#include "support/PixelChecks.h"
#include "support/RepaintCounter.h"

#include <gtest/gtest.h>

using namespace vorlans;
using namespace vorlans::ui::widgets;

namespace
{
// Opaque colours set far apart so that pixel checks can tell background, fill and border from one
// another.
const juce::Colour background (0xFF000000);
const juce::Colour fill (0xFF204060);
const juce::Colour border (0xFFE0C010);

// Draws one panel into a fresh 40 by 30 image over black; pixels outside bounds keep the
// background.
juce::Image renderPanel (juce::Rectangle<int> bounds, juce::Colour borderColour, float borderWidth)
{
    juce::Image image (juce::Image::ARGB, 40, 30, true);
    juce::Graphics g (image);
    g.fillAll (background);
    drawSectionPanel (g, bounds, fill, borderColour, 4.0f, borderWidth);
    return image;
}
} // namespace

// Each row's edge is what the leftmost pixel halfway down should show: the border colour only for
// a visible 1 px border. With zero width or a transparent border the fill reaches the edge, and
// the pixel next to the edge is fill in every case.
TEST (SectionFrame, PanelIsFilledAndOutlinedOnlyWithABorderWidth)
{
    struct Row
    {
        const char* name;
        juce::Colour borderColour;
        float borderWidth;
        juce::Colour edge; // left edge, halfway down
    };

    const Row rows[] = {
        { "no border width", border, 0.0f, fill },
        { "one-pixel border", border, 1.0f, border },
        { "transparent border", juce::Colours::transparentBlack, 1.0f, fill },
    };

    for (const auto& row : rows)
    {
        const auto image = renderPanel ({ 0, 0, 40, 30 }, row.borderColour, row.borderWidth);
        EXPECT_TRUE (pixelNear (image.getPixelAt (20, 15), fill)) << row.name << " centre";
        EXPECT_TRUE (pixelNear (image.getPixelAt (0, 15), row.edge, 3)) << row.name << " edge";
        EXPECT_TRUE (pixelNear (image.getPixelAt (1, 15), fill, 3)) << row.name << " inside the edge";
    }
}

// A zero or negative width or height must leave every pixel of the image at the background, border
// included.
TEST (SectionFrame, EmptyBoundsDrawNothing)
{
    for (auto bounds : { juce::Rectangle<int> (5, 5, 0, 20), juce::Rectangle<int> (5, 5, 20, 0),
                         juce::Rectangle<int> (5, 5, -3, 10) })
    {
        const auto image = renderPanel (bounds, border, 2.0f);

        for (int y = 0; y < image.getHeight(); ++y)
            for (int x = 0; x < image.getWidth(); ++x)
                ASSERT_EQ (image.getPixelAt (x, y), background) << bounds.toString() << " at " << x << ", " << y;
    }
}

TEST (SectionFrame, StartsWithThePaletteColoursAndLetsTheMousePassToChildrenOnly)
{
    SectionFrame frame;
    EXPECT_EQ (frame.getFillColour(), Palette::bg.surface);
    EXPECT_EQ (frame.getBorderColour(), Palette::border.hair);

    bool self = true, children = false;
    frame.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_TRUE (children);
}

// Setting a colour equal to the stored one triggers no repaint, and each real change triggers
// exactly one, so two changes give a count of 2.
TEST (SectionFrame, ColourSettersRepaintOnlyOnAChange)
{
    SectionFrame frame;
    frame.setBounds (0, 0, 100, 50);
    frame.setVisible (true);
    auto& repaints = RepaintCounter::attach (frame);

    frame.setFillColour (frame.getFillColour());
    frame.setBorderColour (frame.getBorderColour());
    EXPECT_EQ (repaints.count, 0);

    frame.setFillColour (fill);
    EXPECT_EQ (repaints.count, 1);
    EXPECT_EQ (frame.getFillColour(), fill);

    frame.setBorderColour (border);
    frame.setBorderColour (border);
    EXPECT_EQ (repaints.count, 2);
    EXPECT_EQ (frame.getBorderColour(), border);
}

TEST (SectionFrame, PaintsItsStoredFill)
{
    SectionFrame frame;
    frame.setBounds (0, 0, 60, 40);
    frame.setFillColour (fill);

    const auto image = frame.createComponentSnapshot (frame.getLocalBounds());
    EXPECT_TRUE (pixelNear (image.getPixelAt (30, 20), fill));
    // The edge pixel is fill even with the hairline border colour stored, so at its default
    // settings the frame draws no border.
    EXPECT_TRUE (pixelNear (image.getPixelAt (0, 20), fill, 3)) << "no border by default";
}
