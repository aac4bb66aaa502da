/*
 * Tests the drive section's card, each on a fresh ProcessorHarness whose processor tree the card
 * binds to. The fixture sizes the card and drains queued messages before every test, so whatever
 * the card queued while attaching has run before values are read. The tests cover the fixed child
 * rectangles at several sizes, two-way binding of both knobs, the MODE drop-down and the thumbnail
 * drag, knob value text and matrix registration, rendering under the project look, and a card
 * built on a tree that lacks the drive parameters.
 */
#include "ui/widgets/cards/DriveCard.h"

#include "shared/Palette.h"
#include "ui/look/LookAndFeel.h"
#include "ui/widgets/matrix/KnobRegistry.h"

#include "support/BareParameterTree.h"
#include "support/FindChild.h"
#include "support/GestureRecorder.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <map>

using vorlans::ui::widgets::ChoiceDropdown;
using namespace vorlans;
using vorlans::ui::widgets::DriveCard;
using vorlans::ui::widgets::DriveThumbnail;
using vorlans::ui::widgets::FieldBox;
using vorlans::ui::widgets::KnobRow;
using vorlans::ui::widgets::KnobWidget;

namespace
{
struct DriveCardTest : ::testing::Test
{
    DriveCardTest()
    {
        card.setSize (204, 420);
        ProcessorHarness::drainMessages();
    }

    // Dereferences the lookup with no null check, so every id passed here must exist in the
    // harness tree.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *apvts.getParameter (id); }

    ProcessorHarness harness;
    juce::AudioProcessorValueTreeState& apvts = harness.processor.apvts;
    // Members initialise in declaration order, so the harness and the tree reference exist before
    // the card is built from them.
    DriveCard card { apvts, harness.processor };
};
} // namespace

TEST_F (DriveCardTest, PlacesEveryChildAtItsFixedRectangleWithinTheTopRow)
{
    struct Row
    {
        const char* name;
        juce::Component* child;
        juce::Rectangle<int> expected;
    };

    // Expected rectangles at the fixture's 204 x 420 size. Each one ends at or above y 312; for
    // example the MODE field spans 216 + 96 = 312.
    const Row rows[] = {
        { "title", &card.getTitle(), { 20, 8, 164, 22 } },
        { "thumbnail", &findChild<DriveThumbnail> (card, "thumbnail"), { 16, 46, 172, 34 } },
        { "knob row", &findChild<KnobRow> (card, "knobRow"), { 0, 108, 204, 96 } },
        { "MODE field", &findChild<FieldBox> (card, "modeField"), { 16, 216, 172, 96 } },
    };

    for (const auto& r : rows)
    {
        EXPECT_EQ (r.child->getBounds(), r.expected) << r.name;
        EXPECT_EQ (r.child->getParentComponent(), &card) << r.name;
        EXPECT_TRUE (r.child->isVisible()) << r.name;
        // The top row of content must not reach below 312 px, however tall the card is.
        EXPECT_LE (r.child->getBottom(), 312) << r.name;
    }

    EXPECT_EQ (card.getTitle().getTitle(), "DRIVE");
    EXPECT_EQ (findChild<FieldBox> (card, "modeField").getCaption(), "MODE");
    EXPECT_EQ (findChild<FieldBox> (card, "modeField").getContent(), &findChild<ChoiceDropdown> (card, "mode"));
    EXPECT_TRUE (card.isSectionEnabled());

    struct Size
    {
        int w, h;
        juce::Rectangle<int> field;
    };

    // At 204 x 312 the MODE field drops to 80 high. At 300 x 420 it is 188 wide. A 0 x 0 card
    // still yields the 172 x 80 field and a title with no negative size.
    for (const auto& s : { Size { 204, 312, { 16, 216, 172, 80 } }, Size { 300, 420, { 16, 216, 188, 96 } },
                           Size { 0, 0, { 16, 216, 172, 80 } } })
    {
        card.setSize (s.w, s.h);
        EXPECT_EQ (findChild<FieldBox> (card, "modeField").getBounds(), s.field) << s.w << " x " << s.h;
        EXPECT_GE (card.getTitle().getHeight(), 0);
        EXPECT_GE (card.getTitle().getWidth(), 0);
    }
}

TEST_F (DriveCardTest, EveryControlIsBoundToItsParameterBothWays)
{
    struct Row
    {
        const char* parameterId;
        KnobWidget* knob;
    };

    for (const auto& r : { Row { "drive", &findChild<KnobWidget> (card, "amount") },
                           Row { "driveMix", &findChild<KnobWidget> (card, "mix") } })
    {
        auto& p = parameter (r.parameterId);
        // A synchronous notification makes the knob's attachment write the parameter at once, so
        // the normalised value can be read back on the next line.
        r.knob->setValue (p.convertFrom0to1 (0.3f), juce::sendNotificationSync);
        EXPECT_NEAR (p.getValue(), 0.3f, 1.0e-4f) << r.parameterId;

        // A host-side change reaches the knob only after queued messages are drained, so the drain
        // must come before the check.
        p.setValueNotifyingHost (0.8f);
        ProcessorHarness::drainMessages();
        EXPECT_NEAR (r.knob->getValue(), p.convertFrom0to1 (0.8f), 1.0e-3) << r.parameterId;
    }

    auto& mode = dynamic_cast<juce::AudioParameterChoice&> (parameter ("driveMode"));
    // Drop-down ids sit one above the choice index: id 3 selects index 2, and index 1 shows as id
    // 2. JUCE reserves a ComboBox id of 0 for no selection.
    findChild<ChoiceDropdown> (card, "mode").setSelectedId (3, juce::sendNotificationSync);
    EXPECT_EQ (mode.getIndex(), 2);
    mode.setValueNotifyingHost (mode.convertTo0to1 (1.0f));
    ProcessorHarness::drainMessages();
    EXPECT_EQ (findChild<ChoiceDropdown> (card, "mode").getSelectedId(), 2);
    EXPECT_EQ (findChild<ChoiceDropdown> (card, "mode").getComboBox().getTitle(), "Drive mode");
    EXPECT_EQ (findChild<ChoiceDropdown> (card, "mode").getComboBox().getJustificationType(),
               juce::Justification::centredLeft);

    // The thumbnail drives the same parameter as the AMOUNT knob.
    auto& drive = parameter ("drive");
    // Starts the drag at normalised 0.25. Dragging 50 px upward lifts it to 0.5, and the AMOUNT
    // knob then reads 12.0 in plain units.
    drive.setValueNotifyingHost (0.25f);
    auto& thumb = findChild<DriveThumbnail> (card, "thumbnail");
    const juce::Point<float> from (80.0f, 17.0f);
    thumb.mouseDown (mouseEventAt (thumb, from, leftButton()));
    thumb.mouseDrag (mouseEventAt (thumb, from.translated (0.0f, -50.0f), leftButton(), 1, from));
    thumb.mouseUp (mouseEventAt (thumb, from.translated (0.0f, -50.0f), {}, 1, from));
    ProcessorHarness::drainMessages();
    EXPECT_NEAR (drive.getValue(), 0.5f, 1.0e-6f);
    EXPECT_NEAR (findChild<KnobWidget> (card, "amount").getValue(), 12.0, 1.0e-3);
}

// amountText gives one decimal and " dB", so 12.34 becomes "12.3 dB". mixText gives a fraction as
// a whole percent, so 0.6 becomes "60 %".
TEST_F (DriveCardTest, KnobsShowTheirUnitsAndOnlyTheAmountIsWiredToTheMatrix)
{
    const struct
    {
        std::function<juce::String (double)> format;
        double value;
        const char* text;
    } texts[] = {
        { DriveCard::amountText, 12.34, "12.3 dB" }, { DriveCard::amountText, 0.0, "0.0 dB" },
        { DriveCard::amountText, 24.0, "24.0 dB" },  { DriveCard::mixText, 0.6, "60 %" },
        { DriveCard::mixText, 0.0, "0 %" },          { DriveCard::mixText, 1.0, "100 %" },
    };

    for (const auto& t : texts)
        EXPECT_EQ (t.format (t.value), t.text) << t.value;

    findChild<KnobWidget> (card, "amount").setValue (12.34, juce::dontSendNotification);
    EXPECT_EQ (findChild<KnobWidget> (card, "amount").getValueText(), "12.3 dB");
    EXPECT_EQ (findChild<KnobWidget> (card, "amount").getLabel(), "AMOUNT");
    EXPECT_EQ (findChild<KnobWidget> (card, "mix").getLabel(), "MIX");
    EXPECT_EQ (findChild<KnobWidget> (card, "amount").getTooltip(), "Drive amount into the shaper.");
    EXPECT_EQ (findChild<KnobWidget> (card, "mix").getTooltip(), "Mix of the dry and the driven signal.");

    // Keeps only registry entries that have a knob and belong to this harness's processor, so
    // knobs from any other card alive at the time are not counted.
    std::map<juce::String, int> destinations;
    for (const auto& entry : vorlans::ui::matrix::knobRegistry())
        if (entry.knob != nullptr && entry.processor == &harness.processor)
            destinations[entry.parameterID] = entry.destinationIndex;

    EXPECT_EQ (destinations["drive"], 2);
    // count() is used instead of operator[] because operator[] would insert a 0 entry for
    // driveMix.
    EXPECT_EQ (destinations.count ("driveMix"), 0u);
}

TEST_F (DriveCardTest, RendersInSeveralSettings)
{
    struct Setting
    {
        float decibels, mix;
        int mode;
        const char* file;
    };

    const Setting settings[] = {
        { 0.0f, 1.0f, 0, "drive-card-soft-0db.png" },
        { 15.0f, 0.6f, 0, "drive-card-soft-15db.png" },
        { 12.0f, 0.8f, 1, "drive-card-diode-12db.png" },
        { 20.0f, 0.4f, 2, "drive-card-fold-20db.png" },
    };

    vorlans::ui::LookAndFeel lookAndFeel;

    for (const auto& s : settings)
    {
        // The look-and-feel is set before rendering and cleared right after. The local object is
        // destroyed before the fixture's card, so the card must not still point at it.
        card.setLookAndFeel (&lookAndFeel);
        // Converts a plain value, such as decibels or a mode index, to the normalised form that
        // setValueNotifyingHost takes.
        const auto setReal = [this] (const char* id, float v)
        { parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (v)); };
        setReal ("drive", s.decibels);
        setReal ("driveMix", s.mix);
        setReal ("driveMode", (float) s.mode);
        ProcessorHarness::drainMessages();

        const auto image = renderComponent (card, Palette::bg.ground);
        card.setLookAndFeel (nullptr);
        writeArtefactPng (image, s.file);
        const auto thumbnail = findChild<DriveThumbnail> (card, "thumbnail").getBounds();
        // More than 40 pixels within 40 of the ember colour must appear inside the thumbnail's
        // bounds.
        EXPECT_GT (pixelsNear (image, thumbnail, Palette::accent.ember, 40), 40) << s.file;
    }
}

// Binds a card to a tree without drive parameters. The drop-down gets no items, moving the knobs
// leaves the harness tree's drive at 0 and mix at 1, and the card still renders at its full 420 px
// height.
TEST (DriveCardMissing, ACardOnATreeWithoutItsParametersStandsWithNothingBound)
{
    ProcessorHarness harness;
    BareParameterTree bare;
    DriveCard card (bare.apvts, harness.processor);
    card.setSize (204, 420);

    EXPECT_EQ (findChild<ChoiceDropdown> (card, "mode").getComboBox().getNumItems(), 0);
    findChild<KnobWidget> (card, "amount").setValue (0.7, juce::sendNotificationSync);
    findChild<KnobWidget> (card, "mix").setValue (0.2, juce::sendNotificationSync);
    EXPECT_EQ (harness.processor.apvts.getParameter ("drive")->getValue(), 0.0f) << "the other tree is untouched";
    EXPECT_EQ (harness.processor.apvts.getParameter ("driveMix")->getValue(), 1.0f);

    const auto image = renderComponent (card, Palette::bg.ground);
    EXPECT_EQ (image.getHeight(), 420);
}
