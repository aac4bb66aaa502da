/*
 * Tests PresetNavStrip, a 312×96 bar holding the preset caption, previous and next buttons, the
 * preset name and a browse button. A fixture records each name reported through onRename. The
 * tests check the caption text, layout and button titles, and text painted against reference
 * renders. They also cover the button and preset-menu callbacks, the rename field opened by a
 * click on the name, and how the name and its dirty mark are drawn in each state. Button clicks
 * and field removal go through the message loop, so tests drain pending messages before checking
 * their effects.
 */
#include "shared/Palette.h"
#include "ui/look/Typography.h"
#include "ui/widgets/bars/PresetNavStrip.h"

#include "support/ExpectedText.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorlans;
using vorlans::ui::TypeRole;
using vorlans::ui::widgets::PresetNavStrip;

namespace
{
// Every test starts from a blank strip at 312×96, the size all the pixel positions below assume.
struct Strip : ::testing::Test
{
    Strip()
    {
        strip.setBounds (0, 0, 312, 96);
        // Collects every name onRename reports, so tests can check that a cancel or blank commit
        // reports nothing.
        strip.onRename = [this] (juce::String name) { renamed.add (name); };
    }

    // The destructor body runs before members are destroyed, so queued messages are handled while
    // the strip still exists.
    ~Strip() override { ProcessorHarness::drainMessages(); }

    void press (juce::Point<float> position, juce::ModifierKeys modifiers = leftButton())
    {
        strip.mouseDown (mouseEventAt (strip, position, modifiers));
    }

    // Renders on the ground colour, the same background renderExpectedText is given.
    juce::Image render() { return renderComponent (strip, Palette::bg.ground); }

    PresetNavStrip strip;
    juce::StringArray renamed;
};

// Inside nameArea (x 52 to 164, y 22 to 66), so a press here opens the rename field.
const juce::Point<float> onTheName { 100.0f, 44.0f };
} // namespace

TEST_F (Strip, CaptionShowsNumberAndCountWithAtLeastTwoDigits)
{
    // Both numbers are padded to two digits, so 1 of 1 gives "01 / 01". Three-digit values pass
    // through unchanged.
    const struct
    {
        int number, count;
        const char* expected;
    } rows[] = {
        { 3, 64, "PRESET 03 / 64" },
        { 1, 1, "PRESET 01 / 01" },
        { 128, 130, "PRESET 128 / 130" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (PresetNavStrip::positionText (row.number, row.count), row.expected);
}

TEST_F (Strip, AUserPresetIsCaptionedAsOneUntilAFactoryPlaceIsGiven)
{
    strip.setPresetPosition (5, 64);
    EXPECT_EQ (strip.captionText(), "PRESET 05 / 64");

    // The user-preset caption stays until the next setPresetPosition call clears it.
    strip.setUserPreset();
    EXPECT_EQ (strip.captionText(), "USER PRESET");
    EXPECT_TRUE (strip.showsUserPreset());

    strip.setPresetPosition (6, 64);
    EXPECT_EQ (strip.captionText(), "PRESET 06 / 64");
    EXPECT_FALSE (strip.showsUserPreset());
}

TEST_F (Strip, LayoutLeavesTheNameBetweenThePreviousAndNextButtons)
{
    // The buttons are 44 px square on row 22, with the caption using the top 22 px. The 8 px gaps
    // give 0+44+8=52 for the name and 164+44+8=216 for browse.
    EXPECT_EQ (strip.previousButton.getBounds(), juce::Rectangle<int> (0, 22, 44, 44));
    EXPECT_EQ (strip.nameArea(), juce::Rectangle<int> (52, 22, 112, 44));
    EXPECT_EQ (strip.nextButton.getBounds(), juce::Rectangle<int> (164, 22, 44, 44));
    EXPECT_EQ (strip.browseButton.getBounds(), juce::Rectangle<int> (216, 22, 96, 44));

    EXPECT_EQ (strip.previousButton.getTitle(), "Previous preset");
    EXPECT_EQ (strip.nextButton.getTitle(), "Next preset");
    EXPECT_EQ (strip.browseButton.getTitle(), "Browse presets");
    EXPECT_TRUE (strip.nextButton.getWantsKeyboardFocus());
    // Built from UTF-8 bytes so the non-ASCII separator compares equal to the strip's tooltip.
    EXPECT_EQ (strip.getTooltip(), juce::String (juce::CharPointer_UTF8 (
                                       "Click name to rename \xc2\xb7 right-click for Save / Load / Reveal folder")));
}

TEST_F (Strip, PaintsTheCaptionAndTheNameInTheirRoles)
{
    strip.setPresetPosition (3, 64);
    strip.setPresetName ("Murk Line");
    const auto image = render();

    // The caption is drawn in the micro role and tertiary colour above the name column; the name
    // uses the section role in primary colour.
    const ExpectedText texts[] = {
        { "PRESET 03 / 64",
          TypeRole::micro,
          Palette::text.tertiary,
          { 52, 0, 112, 22 },
          juce::Justification::centredLeft },
        { "Murk Line",
          TypeRole::section,
          Palette::text.primary,
          { 52, 22, 112, 44 },
          juce::Justification::centredLeft },
    };

    for (const auto& text : texts)
        EXPECT_TRUE (samePixels (image, renderExpectedText (text, { 312, 96 }, Palette::bg.ground), text.area))
            << text.shown;
}

TEST_F (Strip, ButtonsCallTheirCallbacksOnlyWhenSet)
{
    juce::StringArray calls;
    // Clicking with no callback set must not fail. triggerClick is handled later, so the drain
    // runs it here.
    strip.previousButton.triggerClick();
    ProcessorHarness::drainMessages();

    strip.onPreviousPreset = [&] { calls.add ("previous"); };
    strip.onNextPreset = [&] { calls.add ("next"); };
    strip.onBrowse = [&] { calls.add ("browse"); };

    for (auto* button :
         { static_cast<juce::Button*> (&strip.previousButton), static_cast<juce::Button*> (&strip.nextButton),
           static_cast<juce::Button*> (&strip.browseButton) })
        button->triggerClick();

    // The three clicks only reach their callbacks when queued messages are drained, and they
    // arrive in click order.
    ProcessorHarness::drainMessages();
    EXPECT_EQ (calls.joinIntoString (","), "previous,next,browse");
}

TEST_F (Strip, TheMenuHoldsFourActionsAndADismissedMenuCallsNothing)
{
    const auto menu = PresetNavStrip::createPresetMenu();
    juce::StringArray items;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();
        // Separators are recorded as "--" so the joined string shows where they sit.
        items.add (item.isSeparator ? juce::String ("--") : juce::String (item.itemID) + " " + item.text);
        EXPECT_TRUE (item.isSeparator || item.isEnabled);
        EXPECT_FALSE (item.isTicked);
    }

    EXPECT_EQ (
        items.joinIntoString ("|"),
        juce::String (juce::CharPointer_UTF8 (
            "1 Save preset|2 Save preset as\xe2\x80\xa6|--|3 Load preset from file\xe2\x80\xa6|--|4 Reveal user preset folder")));

    juce::StringArray calls;
    // 0 is a dismissed menu and 99 an unknown item; neither may call anything, with or without
    // callbacks.
    for (auto id : { 0, 1, 2, 3, 4, 99 })
        strip.handleMenuResult (id); // nothing set yet: nothing called, nothing breaks

    strip.onSave = [&] { calls.add ("save"); };
    strip.onSaveAs = [&] { calls.add ("saveAs"); };
    strip.onLoadFromFile = [&] { calls.add ("load"); };
    strip.onRevealUserFolder = [&] { calls.add ("reveal"); };

    for (auto id : { 0, 1, 2, 3, 4, 99 })
        strip.handleMenuResult (id);

    // Exactly one call each for items 1 to 4, and none for 0 or 99.
    EXPECT_EQ (calls.joinIntoString (","), "save,saveAs,load,reveal");
}

TEST_F (Strip, AClickOnTheNameOpensTheRenameFieldWithTheName)
{
    strip.setPresetName ("Murk Line");
    press (onTheName);

    auto* field = strip.getRenameEditor();
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), "Murk Line");
    EXPECT_EQ (field->getBounds(), strip.nameArea());
    // 0 to 9 covers all nine characters of "Murk Line", so typing replaces the whole name.
    EXPECT_EQ (field->getHighlightedRegion(), juce::Range<int> (0, 9)) << "all selected";
}

TEST_F (Strip, TheDirtyMarkStaysInViewAfterALongNameAndOutOfTheRenameField)
{
    // The mark alone, where a name too long for the box ends: after the ellipsis.
    strip.setPresetName ("A preset name far too long for the strip *");
    const auto image = render();
    const auto area = strip.nameArea();
    // The mark's area is the rightmost ceil(width of " *") pixels of the name area, where it lands
    // after the cut-off name.
    const ExpectedText mark { " *", TypeRole::section, Palette::text.primary,
                              area.withTrimmedLeft (
                                  area.getWidth()
                                  - (int) std::ceil (fontForRole (TypeRole::section).getStringWidthFloat (" *"))),
                              juce::Justification::centredLeft };
    EXPECT_TRUE (samePixels (image, renderExpectedText (mark, { 312, 96 }, Palette::bg.ground), mark.area));
    // Checks that the text colour actually appears there, not just that the area matches a blank
    // reference.
    EXPECT_GT (pixelsNear (image, mark.area, Palette::text.primary, 60), 3) << "the mark is drawn";

    press (onTheName);
    ASSERT_NE (strip.getRenameEditor(), nullptr);
    // The field holds the name without the mark.
    EXPECT_EQ (strip.getRenameEditor()->getText(), "A preset name far too long for the strip")
        << "the mark is not the name";
    EXPECT_TRUE (strip.getRenameEditor()->getJustificationType().testFlags (juce::Justification::verticallyCentred));
}

TEST_F (Strip, PressesOutsideTheNameAreaOpenNothing)
{
    // Above the name in the caption row, on the previous button, and on the browse button.
    for (auto position :
         { juce::Point<float> (100.0f, 10.0f), juce::Point<float> (20.0f, 44.0f), juce::Point<float> (250.0f, 44.0f) })
    {
        press (position);
        // A right-button press outside the name must not open the field either.
        press (position, leftButton (juce::ModifierKeys::rightButtonModifier));
        EXPECT_EQ (strip.getRenameEditor(), nullptr) << position.toString();
    }
}

TEST_F (Strip, CommittingTrimsTheNameAndABlankNameChangesNothing)
{
    strip.setPresetName ("Old");

    const struct
    {
        const char* typed;
        const char* shown;
        const char* reported;
    } rows[] = {
        { "  Deep Sub  ", "Deep Sub", "Deep Sub" },
        { "   ", "Deep Sub", nullptr },
        { "", "Deep Sub", nullptr },
    };

    for (const auto& row : rows)
    {
        // Rows run in order on one strip, so the blank rows keep "Deep Sub" from the first row.
        renamed.clear();
        press (onTheName);
        ASSERT_NE (strip.getRenameEditor(), nullptr);
        strip.getRenameEditor()->setText (row.typed);
        strip.commitRename();

        EXPECT_EQ (strip.getRenameEditor(), nullptr);
        EXPECT_EQ (strip.getPresetName(), row.shown) << row.typed;
        EXPECT_EQ (renamed.joinIntoString (","), row.reported == nullptr ? "" : row.reported) << row.typed;
    }
}

TEST_F (Strip, ReturnCommitsAndEscapeCancels)
{
    strip.setPresetName ("Old");

    press (onTheName);
    strip.getRenameEditor()->setText ("Typed");
    // Escape drops the typed text and keeps "Old", with nothing reported.
    strip.getRenameEditor()->onEscapeKey();
    EXPECT_EQ (strip.getPresetName(), "Old");
    EXPECT_TRUE (renamed.isEmpty());

    press (onTheName);
    strip.getRenameEditor()->setText ("Typed");
    strip.getRenameEditor()->onReturnKey();
    EXPECT_EQ (strip.getPresetName(), "Typed");
    EXPECT_EQ (renamed, juce::StringArray ("Typed"));

    // The field goes only once its callback has returned.
    ProcessorHarness::drainMessages();
    // Three children means only the three buttons remain. The field was removed after its callback
    // returned, not during it.
    EXPECT_EQ (strip.getNumChildComponents(), 3);
}

TEST_F (Strip, ANameSetWhileRenamingStaysHiddenAndTheCommitWins)
{
    strip.setPresetName ("Old");
    press (onTheName);
    // The stored name changes at once, but the open field keeps covering it.
    strip.setPresetName ("From Outside");

    EXPECT_EQ (strip.getPresetName(), "From Outside");
    const auto image = render();
    const ExpectedText hiddenName {
        "From Outside", TypeRole::section, Palette::text.primary, { 52, 22, 112, 44 }, juce::Justification::centredLeft
    };
    EXPECT_FALSE (
        samePixels (image, renderExpectedText (hiddenName, { 312, 96 }, Palette::bg.ground), hiddenName.area));

    strip.getRenameEditor()->setText ("Typed");
    strip.commitRename();
    // The typed name replaces the one set from outside.
    EXPECT_EQ (strip.getPresetName(), "Typed");
}

TEST_F (Strip, DestroyingTheStripWhileRenamingIsSafe)
{
    auto owned = std::make_unique<PresetNavStrip>();
    owned->setBounds (0, 0, 312, 96);
    bool called = false;
    owned->onRename = [&] (juce::String) { called = true; };
    owned->mouseDown (mouseEventAt (*owned, onTheName, leftButton()));
    ASSERT_NE (owned->getRenameEditor(), nullptr);

    // The strip is destroyed with its field still open. Draining afterwards must not reach
    // onRename, so `called` stays false.
    owned.reset();
    ProcessorHarness::drainMessages();
    EXPECT_FALSE (called);
}

TEST_F (Strip, ArrowsLookFlatUntilHoveredOrPressed)
{
    const auto image = render();

    // Inside the idle button, away from the chevron: ground with a tenth of surface 2.
    const auto idle = composed (Palette::bg.ground, { Palette::bg.surface2.withMultipliedAlpha (0.1f) });
    // (6, 30) lies inside the previous button (0 to 44, 22 to 66) but off its chevron.
    EXPECT_TRUE (pixelNear (image.getPixelAt (6, 30), idle));

    // Hovering alone must change that pixel, without a press.
    strip.previousButton.setState (juce::Button::buttonOver);
    const auto hovered = render();
    EXPECT_FALSE (pixelNear (hovered.getPixelAt (6, 30), idle)) << "a chip once hovered";
}

TEST_F (Strip, RendersItsStates)
{
    const auto area = strip.nameArea();
    const auto shows = [] (const juce::Image& image, const ExpectedText& text) {
        return samePixels (image, renderExpectedText (text, { 312, 96 }, Palette::bg.ground), text.area);
    };
    const ExpectedText caption {
        "PRESET 03 / 64", TypeRole::micro, Palette::text.tertiary, { 52, 0, 112, 22 }, juce::Justification::centredLeft
    };

    strip.setPresetPosition (3, 64);
    strip.setPresetName ("Murk Line");
    const auto plain = render();
    // Writes each rendered state to a PNG for inspection alongside the assertions.
    writeArtefactPng (plain, "preset-strip.png");
    EXPECT_TRUE (shows (plain, caption));
    EXPECT_TRUE (shows (
        plain, { "Murk Line", TypeRole::section, Palette::text.primary, area, juce::Justification::centredLeft }));

    // Cut with an ellipsis before the mark, which stays in view.
    strip.setPresetName ("A preset name far too long for the strip *");
    const auto longDirty = render();
    writeArtefactPng (longDirty, "preset-strip-long-dirty.png");
    // The same mark width as the earlier test, used to split the name area between the cut-off
    // name and the mark.
    const auto markWidth = (int) std::ceil (fontForRole (TypeRole::section).getStringWidthFloat (" *"));
    EXPECT_TRUE (shows (longDirty, caption));
    EXPECT_TRUE (
        shows (longDirty, { "A preset name far too long for the strip", TypeRole::section, Palette::text.primary,
                            area.withTrimmedRight (markWidth), juce::Justification::centredLeft }));
    EXPECT_TRUE (
        shows (longDirty, { " *", TypeRole::section, Palette::text.primary,
                            area.withTrimmedLeft (area.getWidth() - markWidth), juce::Justification::centredLeft }));

    // The field covers the name with its text selected, outlined in the accent colour.
    press (onTheName);
    const auto renaming = render();
    writeArtefactPng (renaming, "preset-strip-renaming.png");
    EXPECT_TRUE (shows (renaming, caption));
    // Both edge columns of the name area, at its centre row, show the accent outline.
    EXPECT_TRUE (pixelNear (renaming.getPixelAt (area.getX(), area.getCentreY()), Palette::accent.primary));
    EXPECT_TRUE (pixelNear (renaming.getPixelAt (area.getRight() - 1, area.getCentreY()), Palette::accent.primary));
    // JUCE halves the selection's colour while the field has no keyboard focus, as here.
    const auto selected = composed (Palette::bg.surface, { Palette::accent.primary.withAlpha (0.15f) });
    // More than six full rows of the inset area must carry the selection colour.
    EXPECT_GT (pixelsNear (renaming, area.reduced (2), selected, 3), area.reduced (2).getWidth() * 6)
        << "the selection's band behind the text";
    // With the field open, the strip must not draw the truncated name underneath it.
    EXPECT_FALSE (
        shows (renaming, { "A preset name far too long for the strip", TypeRole::section, Palette::text.primary,
                           area.withTrimmedRight (markWidth), juce::Justification::centredLeft }))
        << "the strip's own name is not drawn under the field";
}
