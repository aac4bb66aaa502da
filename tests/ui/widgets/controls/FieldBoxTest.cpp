/*
 * Checks the captioned frame that holds one borrowed child component. The tests cover where the
 * caption band and content land in normal and compact layouts, including sizes smaller than the
 * margins, and that swapping content re-parents without deleting. They also show either side may
 * be destroyed first, test the SegmentField wrapper around a SegToggle, and check the colours
 * styleCloseButton sets. Every box is sized after setContent and setCompact, so the layout under
 * test is the one run on resize.
 */
#include "ui/widgets/controls/CloseButtonStyle.h"
#include "ui/widgets/controls/FieldBox.h"
#include "ui/widgets/controls/SegmentField.h"

#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <memory>

using vorlans::ui::widgets::FieldBox;

TEST (FieldBox, NormalAndCompactLayoutsPlaceCaptionBandAndContent)
{
    // Normal rows inset 16 at each side and put a 22-high band at y 30. Worked for 204 x 120: the
    // width is 204 - 32 = 172, and the content runs from 52 for 44. At height 40 the band is cut
    // to 10 and the content to 0, and at width 20 both collapse to zero size. Compact rows have no
    // margins. Worked: 60 - 22 leaves 38 of content, while at height 100 the content stops at 44.
    const struct
    {
        bool compact;
        int width, height;
        juce::Rectangle<int> band, content;
    } rows[] = {
        { false, 204, 120, { 16, 30, 172, 22 }, { 16, 52, 172, 44 } },
        { true, 204, 60, { 0, 0, 204, 22 }, { 0, 22, 204, 38 } },
        { true, 204, 100, { 0, 0, 204, 22 }, { 0, 22, 204, 44 } },
        { false, 204, 40, { 16, 30, 172, 10 }, { 16, 40, 172, 0 } },
        { false, 20, 10, { 16, 10, 0, 0 }, { 16, 10, 0, 0 } },
        { true, 50, 10, { 0, 0, 50, 10 }, { 0, 10, 50, 0 } },
    };

    for (const auto& row : rows)
    {
        FieldBox box ("Level");
        juce::Component content;
        box.setContent (&content);
        box.setCompact (row.compact);
        box.setSize (row.width, row.height);

        EXPECT_EQ (box.getCaptionBounds(), row.band) << row.width << " x " << row.height << " compact " << row.compact;
        EXPECT_EQ (content.getBounds(), row.content) << row.width << " x " << row.height << " compact " << row.compact;
        // Clears the box's pointer before the loop's local content goes out of scope.
        box.setContent (nullptr);
    }
}

TEST (FieldBox, ContentIsAddedAndRemovedButNeverDeleted)
{
    FieldBox box ("Mode");
    box.setSize (204, 120);
    auto first = std::make_unique<juce::Component>();
    auto second = std::make_unique<juce::Component>();

    box.setContent (first.get());
    EXPECT_EQ (first->getParentComponent(), &box);
    EXPECT_TRUE (first->isVisible());

    box.setContent (second.get());
    // The unique_ptr still owns the first component, so it is alive here and merely detached.
    EXPECT_EQ (first->getParentComponent(), nullptr) << "the previous content leaves the box";
    EXPECT_EQ (second->getParentComponent(), &box);
    EXPECT_EQ (box.getContent(), second.get());
}

TEST (FieldBox, AContentDeletedBeforeTheBoxIsNoLongerPlaced)
{
    FieldBox box ("Route");
    auto content = std::make_unique<juce::Component>();
    box.setContent (content.get());
    content.reset();

    // The box notices its content's deletion, and later layouts must skip it.
    EXPECT_EQ (box.getContent(), nullptr);
    box.setSize (100, 100);
    box.setCompact (true);
    SUCCEED() << "laying out again touched no deleted component";
}

TEST (FieldBox, ABoxDeletedBeforeItsContentLeavesTheContentUsable)
{
    juce::Component content;
    {
        FieldBox box ("Route");
        box.setContent (&content);
    }
    // Destroying the box detaches the content and leaves it without a parent.
    EXPECT_EQ (content.getParentComponent(), nullptr);
}

TEST (SegmentField, HoldsItsToggleAsContent)
{
    ProcessorHarness harness;
    auto& parameter = dynamic_cast<juce::AudioParameterChoice&> (*harness.processor.apvts.getParameter ("subRouting"));
    vorlans::ui::widgets::SegToggle toggle (parameter, { "DRV", "CLN" });
    vorlans::ui::widgets::SegmentField field ("Route", &toggle);
    field.setCompact (true);
    field.setSize (120, 66);

    EXPECT_EQ (field.getContent(), &toggle);
    // Compact 120 x 66 gives a 22-high band on top and 66 - 22 = 44 of toggle below it.
    EXPECT_EQ (toggle.getBounds(), juce::Rectangle<int> (0, 22, 120, 44));
    EXPECT_EQ (field.getCaption(), "Route");
}

TEST (CloseButtonStyle, SetsTheFiveColours)
{
    juce::TextButton button (juce::String (juce::CharPointer_UTF8 ("\xe2\x9c\x95")));
    const auto off = juce::Colour (0xff808080);
    const auto on = juce::Colour (0xffeeeeee);
    vorlans::ui::widgets::styleCloseButton (button, off, on);

    EXPECT_EQ (button.findColour (juce::TextButton::buttonColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (button.findColour (juce::TextButton::buttonOnColourId), juce::Colours::transparentBlack);
    EXPECT_EQ (button.findColour (juce::TextButton::textColourOffId), off);
    EXPECT_EQ (button.findColour (juce::TextButton::textColourOnId), on);
    EXPECT_EQ (button.findColour (juce::ComboBox::outlineColourId), juce::Colours::transparentBlack);
}

TEST (FieldBox, ContentKeepsItsOwnSizeUntilTheBoxHasOne)
{
    ProcessorHarness harness;
    auto& parameter = dynamic_cast<juce::AudioParameterChoice&> (*harness.processor.apvts.getParameter ("noiseColour"));
    vorlans::ui::widgets::SegToggle toggle (parameter, { "W", "P", "B" });
    toggle.setGap (4);
    // The toggle's width before it joins a field. The field must keep that width until the field
    // itself is sized.
    const auto idealWidth = toggle.getWidth();

    vorlans::ui::widgets::SegmentField field ("Colour", &toggle);
    field.setCompact (true);
    EXPECT_EQ (toggle.getWidth(), idealWidth) << "owners size the field from it";

    field.setSize (idealWidth, 66);
    EXPECT_EQ (toggle.getBounds(), juce::Rectangle<int> (0, 22, idealWidth, 44));
}
