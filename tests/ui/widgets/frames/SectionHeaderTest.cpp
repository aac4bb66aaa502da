/*
 * Tests SectionHeader and SectionTitle, which split a row at most 44 px high into a title area on
 * the left and an optional status area on the right. SectionHeader draws in the section role and
 * secondary text colour and upper-cases its title. SectionTitle draws in the heading role and
 * primary colour and lets mouse clicks through. Both draw the status upper-cased and
 * right-aligned. Rendering tests compare against text drawn separately through renderExpectedText,
 * or against a second render.
 */
#include "shared/Palette.h"
#include "ui/look/Typography.h"
#include "ui/widgets/frames/SectionHeader.h"

#include "support/ExpectedText.h"
#include "support/PixelChecks.h"
#include "support/RepaintCounter.h"

#include <gtest/gtest.h>

using namespace vorlans;
using namespace vorlans::ui;
using namespace vorlans::ui::widgets;

namespace
{
// Renders over black so that text pixels stand out against the background.
juce::Image render (juce::Component& component)
{
    return renderComponent (component, juce::Colours::black);
}
} // namespace

// The status width is the label-role text width plus 4, capped at half the row, with a 4 px gap
// before the title. For the 7 px row the status gets at most 3, and the title gets max(0, 7 - 3 -
// 4) = 0.
TEST (SectionHeader, StatusTextTakesAtMostHalfTheRowAtTheRight)
{
    struct Row
    {
        const char* status;
        int width;
    };

    const Row rows[] = {
        { "ON", 100 },
        { "BYPASSED", 420 },
        { "a status text far longer than half of the row", 100 },
        { "on", 7 },
    };

    for (const auto& row : rows)
    {
        SectionHeader header;
        header.setBounds (0, 0, row.width, 44);
        header.setStatusText (row.status);

        const auto expectedWidth = juce::jmin (textWidthForRole (TypeRole::label, row.status) + 4, row.width / 2);
        const auto status = header.getStatusArea();
        const auto title = header.getTitleArea();

        EXPECT_EQ (status, juce::Rectangle<int> (row.width - expectedWidth, 0, expectedWidth, 44)) << row.status;
        EXPECT_EQ (title, juce::Rectangle<int> (0, 0, juce::jmax (0, row.width - expectedWidth - 4), 44)) << row.status;
    }
}

TEST (SectionHeader, WithoutStatusTheTitleTakesTheWholeRowOfAtMost44Pixels)
{
    SectionHeader header;
    // A new header starts at 420 by 44.
    EXPECT_EQ (header.getWidth(), 420);
    EXPECT_EQ (header.getHeight(), 44);

    header.setBounds (0, 0, 300, 80);
    // Bounds 80 px high still yield a 44 px title row.
    EXPECT_EQ (header.getTitleArea(), juce::Rectangle<int> (0, 0, 300, 44));
    EXPECT_TRUE (header.getStatusArea().isEmpty());
}

// A header given lower-case "display" shows "DISPLAY" in the section role and secondary colour,
// with no primary-colour pixels. A card title draws in the heading role and primary colour.
TEST (SectionHeader, HeaderTitleIsSecondaryAndTheCardTitlePrimary)
{
    SectionHeader header;
    header.setTitle ("display");
    header.setBounds (0, 0, 200, 44);

    SectionTitle title ("AMP ENV");
    title.setBounds (0, 0, 200, 44);

    EXPECT_EQ (header.getVariant(), TypeRole::section);
    EXPECT_EQ (title.getVariant(), TypeRole::heading);
    EXPECT_EQ (title.getTitle(), "AMP ENV");

    const auto headerImage = render (header);
    const auto titleImage = render (title);
    // The left 120 px cover the start of both titles.
    const juce::Rectangle<int> textArea (0, 0, 120, 44);

    EXPECT_GT (pixelsNear (headerImage, textArea, Palette::text.secondary, 12), 0);
    EXPECT_EQ (pixelsNear (headerImage, textArea, Palette::text.primary, 12), 0);
    EXPECT_GT (pixelsNear (titleImage, textArea, Palette::text.primary, 12), 0);

    // Each title in its own role: the header's in the section role, the card's in the heading role.
    const ExpectedText headerText { "DISPLAY", TypeRole::section, Palette::text.secondary, header.getTitleArea(),
                                    juce::Justification::centredLeft };
    const ExpectedText cardText { "AMP ENV", TypeRole::heading, Palette::text.primary, title.getTitleArea(),
                                  juce::Justification::centredLeft };
    EXPECT_TRUE (samePixels (headerImage, renderExpectedText (headerText, { 200, 44 }, juce::Colours::black),
                             header.getLocalBounds()))
        << "header title";
    EXPECT_TRUE (samePixels (titleImage, renderExpectedText (cardText, { 200, 44 }, juce::Colours::black),
                             title.getLocalBounds()))
        << "card title";
}

TEST (SectionHeader, CardTitleLetsTheMouseThrough)
{
    SectionTitle title ("LFO");
    bool self = true, children = true;
    title.getInterceptsMouseClicks (self, children);
    EXPECT_FALSE (self);
    EXPECT_FALSE (children);

    title.setStatusText ("BYPASSED");
    EXPECT_EQ (title.getStatusText(), "BYPASSED");
}

// setVariant compares against the current role (section, for a header) before repainting, while
// setTitle and setStatusText repaint on every call: 1 + 3 = 4.
TEST (SectionHeader, VariantRepaintsOnlyWhenItChangesWhileTextsAlwaysRepaint)
{
    SectionHeader header;
    header.setVisible (true);
    auto& repaints = RepaintCounter::attach (header);

    header.setVariant (TypeRole::section);
    EXPECT_EQ (repaints.count, 0);

    header.setVariant (TypeRole::heading);
    EXPECT_EQ (repaints.count, 1);

    header.setTitle ("x");
    header.setTitle ("x");
    header.setStatusText ("ON");
    EXPECT_EQ (repaints.count, 4);
}

TEST (SectionHeader, PaintsTheTitleLeftAndTheStatusRightEachInItsOwnArea)
{
    // A card title in the primary colour with a status in the secondary one, three times
    // the size so that the strokes of the small status font reach their full colour.
    constexpr int scale = 3;
    constexpr int tolerance = 12;

    SectionTitle title ("a title far too long to fit beside its status text");
    title.setBounds (0, 0, 240, 44);
    title.setStatusText ("bypassed");

    const auto image = renderComponent (title, juce::Colours::black, (float) scale);
    // The areas are scaled by 3 to match the scaled render.
    const auto titleArea = title.getTitleArea() * scale;
    const auto statusArea = title.getStatusArea() * scale;
    const auto whole = title.getLocalBounds() * scale;

    EXPECT_GT (pixelsNear (image, titleArea, Palette::text.primary, tolerance), 0);
    // The absence of primary pixels right of the title area shows the long title is clipped to it.
    EXPECT_EQ (pixelsNear (image, whole.withLeft (titleArea.getRight()), Palette::text.primary, tolerance), 0)
        << "the title stops at its area";
    // The expected text is laid out in the unscaled title area and rendered at the same scale, so
    // the ellipsis lands in the same pixels.
    const ExpectedText cut { "a title far too long to fit beside its status text", TypeRole::heading,
                             Palette::text.primary, title.getTitleArea(), juce::Justification::centredLeft };
    EXPECT_TRUE (
        samePixels (image, renderExpectedText (cut, { 240, 44 }, juce::Colours::black, (float) scale), titleArea))
        << "cut with an ellipsis";

    // The status area holds no title pixels.
    EXPECT_EQ (pixelsNear (image, statusArea, Palette::text.primary, tolerance), 0);

    // The status alone (the title's anti-aliased edges pass through similar greys).
    title.setTitle ({});
    const auto statusImage = renderComponent (title, juce::Colours::black, (float) scale);
    EXPECT_GT (pixelsNear (statusImage, statusArea, Palette::text.secondary, tolerance), 0);
    EXPECT_EQ (pixelsNear (statusImage, whole.withRight (statusArea.getX()), Palette::text.secondary, tolerance), 0);
    // Secondary pixels within 4 px (scaled) of the right edge show that the status is
    // right-aligned.
    EXPECT_GT (pixelsNear (statusImage, statusArea.withLeft (statusArea.getRight() - 4 * scale),
                           Palette::text.secondary, tolerance),
               0)
        << "right-aligned";

    // The status is drawn in upper case, as it was measured.
    title.setStatusText ("BYPASSED");
    const auto upperImage = renderComponent (title, juce::Colours::black, (float) scale);

    // Every pixel, not just those in the status area, must match between the lower-case and
    // upper-case status.
    for (int y = 0; y < whole.getHeight(); ++y)
        for (int x = 0; x < whole.getWidth(); ++x)
            ASSERT_EQ (statusImage.getPixelAt (x, y), upperImage.getPixelAt (x, y)) << x << ", " << y;
}

// Lower-case and upper-case titles must render to identical pixels across the whole 200 by 44
// header.
TEST (SectionHeader, APlainHeaderShowsItsTitleInUpperCase)
{
    SectionHeader lower, upper;

    for (auto* header : { &lower, &upper })
        header->setBounds (0, 0, 200, 44);

    lower.setTitle ("display");
    upper.setTitle ("DISPLAY");

    const auto a = render (lower);
    const auto b = render (upper);

    for (int y = 0; y < 44; ++y)
        for (int x = 0; x < 200; ++x)
            ASSERT_EQ (a.getPixelAt (x, y), b.getPixelAt (x, y)) << x << ", " << y;
}
