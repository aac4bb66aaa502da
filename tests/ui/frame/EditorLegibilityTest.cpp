/*
 * Opens the editor through the fixture, often after a simulated restart with a stored theme, and
 * checks what a user sees. The checks cover snapshot pixels at each display scale and theme, a
 * restart and a live switch painting the same, popups, fields and chips following the palette,
 * zero and eight staying distinct at the smallest scale, and where focus rings appear. They also
 * cover which display scales fit a screen, the browser's back and load buttons, and a tooltip on
 * every shown control. findAll, areaInEditor and snapshot feed these checks. The palette, the
 * default look and the keyboard-navigation flag are shared across the process, so tests that
 * switch the flag on set it back off.
 */
#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/ColourThemes.h"
#include "ui/look/FocusRing.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Typography.h"
#include "ui/views/SingleCanvasView.h"
#include "ui/widgets/cards/LfoCard.h"
#include "ui/widgets/controls/ChoiceDropdown.h"
#include "ui/widgets/controls/KnobWidget.h"
#include "ui/widgets/displays/AdsrRow.h"
#include "ui/widgets/displays/DriveThumbnail.h"
#include "ui/widgets/displays/FilterResponseStrip.h"
#include "ui/widgets/displays/LfoPreviewStrip.h"
#include "ui/widgets/matrix/SourceChip.h"

#include "support/EditorFixture.h"
#include "support/EditorLook.h"
#include "support/FindChild.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/TestKnob.h"

#include <algorithm>
#include <functional>

using namespace vorlans;
using vorlans::ui::Editor;
using vorlans::ui::views::BrowseView;
using vorlans::ui::views::SingleCanvasView;
using vorlans::ui::widgets::SettingsPanel;
using vorlans::ui::widgets::StatusFooter;
using namespace vorlans::ui;
using namespace vorlans::ui::widgets;

namespace
{
// Collects every component of the given type under root, root included, depth-first in child
// order, so callers that take front() get the first match in that walk.
template <typename Type>
std::vector<Type*> findAll (juce::Component& root)
{
    std::vector<Type*> found;
    // A std::function rather than a plain lambda, so that walk can name itself for the recursion.
    std::function<void (juce::Component&)> walk = [&] (juce::Component& c)
    {
        if (auto* typed = dynamic_cast<Type*> (&c))
            found.push_back (typed);

        for (auto* child : c.getChildren())
            walk (*child);
    };

    walk (root);
    return found;
}

/** Where a component lies in the editor's picture at its display scale. */
juce::Rectangle<int> areaInEditor (Editor& e, juce::Component& c)
{
    // Maps the component's own bounds into the editor's coordinates, so the rectangle indexes
    // pixels of a snapshot of the whole editor.
    return e.getLocalArea (&c, c.getLocalBounds());
}

juce::Image snapshot (Editor& e)
{
    // Refreshes before capturing, so the picture shows the editor's current state rather than
    // whatever it painted last.
    e.refresh();
    return e.createComponentSnapshot (e.getLocalBounds());
}

// The three kinds of theme a user meets: the dark default, a light one and a coloured one.
const char* const themesSeen[] = { "dark", "palvoEraDay", "bunkerBloom" };
} // namespace

struct EditorLegibility : EditorFixture
{
    /** A restart with the theme stored, as a user who chose it last time gets. */
    Editor& openWithStoredTheme (const char* theme)
    {
        // Destroys any open editor and puts the dark theme back before writing settings, so the
        // reopened editor's colours come only from the stored theme name and not from an earlier
        // step's live switch.
        editor.reset();
        applyBuiltInTheme ("dark");
        home.writeSettings ({ { "themeName", theme } });
        return open();
    }
};

//==============================================================================
TEST_F (EditorLegibility, RendersEveryOfferedScaleInADarkALightAndAColouredThemeAfterARestart)
{
    // The width check below expects 1332 pixels times each scale, for example 999 at 0.75 and 1998
    // at 1.5.
    const float scales[] = { 0.75f, 1.0f, 1.5f };

    for (const auto* theme : themesSeen)
    {
        auto& e = openWithStoredTheme (theme);

        for (auto scale : scales)
        {
            e.setDisplayScale (scale);
            const auto image = snapshot (e);
            const auto file =
                juce::String ("editor-") + theme + "-" + juce::String (juce::roundToInt (scale * 100)) + ".png";
            // Named from the theme and the scale times 100, rounded, for example
            // editor-dark-150.png at 1.5.
            writeArtefactPng (image, file);

            ASSERT_EQ (image.getWidth(), juce::roundToInt (1332 * scale)) << file;
            // The pixel at (4, 4) is expected to be plain background, so it must match the current
            // theme's ground colour.
            EXPECT_TRUE (pixelNear (image.getPixelAt (4, 4), Palette::bg.ground)) << file;

            // Every dropdown's text in the theme's control text colour, not JUCE's white.
            for (auto* dropdown : findAll<ChoiceDropdown> (findChild<juce::Component> (e, "content")))
            {
                // Dropdowns in a view that is not shown are skipped.
                if (! dropdown->isShowing())
                    continue;

                // The combo box's first child is taken as its text label; a failed cast stops the
                // test instead of dereferencing null.
                auto* label = dynamic_cast<juce::Label*> (dropdown->getComboBox().getChildComponent (0));
                ASSERT_NE (label, nullptr);
                EXPECT_EQ (label->findColour (juce::Label::textColourId), Palette::control.text)
                    << file << " " << dropdown->getComboBox().getTitle();
            }
        }
    }
}

TEST_F (EditorLegibility, StartingInAThemeAndSwitchingToItGiveTheSamePixels)
{
    for (const auto* theme : { "palvoEraDay", "bunkerBloom" })
    {
        // One editor starts straight into the theme and the other starts dark and switches live.
        // Any colour that was set only at construction and not on a switch makes the two pictures
        // differ.
        const auto started = snapshot (openWithStoredTheme (theme));

        auto& switched = openWithStoredTheme ("dark");
        switched.selectTheme (theme);
        const auto live = snapshot (switched);

        EXPECT_TRUE (samePixels (live, started, started.getBounds())) << theme;
    }
}

TEST_F (EditorLegibility, DropdownTextReadsOnTheLightThemesControlFill)
{
    auto& e = openWithStoredTheme ("palvoEraDay");
    const auto image = snapshot (e);

    // The filter model's text: ink of the theme's text colour, none of the old near-white.
    auto* model = findAll<ChoiceDropdown> (findChild<juce::Component> (e, "content")).front();
    // The first ChoiceDropdown in the content walk is the one measured. More than 4 pixels within
    // 60 of the control text colour shows that it has ink, and the second check must find none
    // within a tight 24 of the other colour.
    const auto area = areaInEditor (e, *model);
    EXPECT_GT (pixelsNear (image, area, Palette::control.text, 60), 4) << area.toString();
    EXPECT_EQ (pixelsNear (image, area, juce::Colour (0xffeeeeee), 24), 0) << area.toString();
}

//==============================================================================
TEST_F (EditorLegibility, EverySurfaceTheEditorOpensTakesTheThemesColours)
{
    auto& e = openWithStoredTheme ("palvoEraDay");

    // Menus, alerts and file dialogs without an editor above them take the default look.
    const auto* editorLook = &e.getLookAndFeel();
    // Pointer equality: the process-wide default must be this editor's own look object, not
    // another look with the same colours.
    EXPECT_EQ (&juce::LookAndFeel::getDefaultLookAndFeel(), editorLook);

    auto& look = e.getLookAndFeel();
    // Each row pairs a JUCE colour ID with the palette entry it must resolve to under the theme
    // now shown.
    const std::pair<int, juce::Colour> rows[] = {
        { juce::PopupMenu::backgroundColourId, Palette::bg.panel },
        { juce::PopupMenu::textColourId, Palette::text.primary },
        { juce::PopupMenu::highlightedBackgroundColourId, Palette::accent.selection },
        { juce::AlertWindow::backgroundColourId, Palette::bg.panel },
        { juce::AlertWindow::textColourId, Palette::text.primary },
        { juce::TextEditor::backgroundColourId, Palette::bg.surface },
        { juce::TextEditor::textColourId, Palette::text.primary },
        { juce::ListBox::backgroundColourId, Palette::bg.surface },
        { juce::ResizableWindow::backgroundColourId, Palette::bg.ground },
        { juce::TooltipWindow::textColourId, Palette::text.primary },
        { juce::ComboBox::textColourId, Palette::control.text },
    };

    for (const auto& [id, colour] : rows)
        EXPECT_EQ (look.findColour (id), colour) << juce::String::toHexString (id);

    e.selectTheme ("bunkerBloom");
    // Palette::bg.panel now holds the new theme's value, so the same look object must have been
    // recoloured by the switch.
    EXPECT_EQ (look.findColour (juce::PopupMenu::backgroundColourId), Palette::bg.panel)
        << "a live switch reaches them too";

    // The browser's search field was built before the stored theme was applied.
    e.setViewMode (Editor::View::browse);
    // The first text editor in the browser is taken as its search field.
    auto fields = findAll<juce::TextEditor> (findChild<BrowseView> (e, "browser"));
    ASSERT_FALSE (fields.empty());
    EXPECT_EQ (fields.front()->findColour (juce::TextEditor::backgroundColourId), Palette::bg.surface);
    EXPECT_EQ (fields.front()->findColour (juce::TextEditor::textColourId), Palette::text.primary);

    // Veils take the theme's own colours: a pink selection in the pink theme.
    EXPECT_EQ (accentVeil().withAlpha (1.0f), Palette::accent.primary);

    // A closed editor's look is no one's default any more.
    editor.reset();
    // Once the editor is destroyed the default must be some other look, so nothing opened
    // afterwards keeps using the closed editor's look.
    EXPECT_NE (&juce::LookAndFeel::getDefaultLookAndFeel(), editorLook);
}

TEST_F (EditorLegibility, SourceChipsTakeTheSourceColourOfTheThemeShownNow)
{
    auto& e = openWithStoredTheme ("dark");
    e.selectTheme ("palvoEraDay");

    // Compared after a switch away from dark, so chips that kept the colour they were built with
    // would fail.
    for (auto* chip : findAll<SourceChip> (findChild<juce::Component> (e, "content")))
        EXPECT_EQ (chip->getColour(), matrix::sourceColour (chip->getIdentifier())) << chip->getIdentifier();

    // Pins one source colour under this theme to a literal, so the chip check above cannot pass
    // just because the chips and sourceColour are wrong in the same way.
    EXPECT_EQ (matrix::sourceColour ("velocity"), juce::Colour (0xff2a1f0e));
}

//==============================================================================
TEST_F (EditorLegibility, TheLfoSourceChipShowsItsWholeLabelAndTheDriveCardItsLowerEdge)
{
    auto& e = open();
    const auto image = snapshot (e);

    auto& lfo = findChild<SingleCanvasView> (e, "canvas").getCard (views::SingleCanvasView::lfo);
    auto* chip = findAll<SourceChip> (lfo).front();
    const auto chipArea = areaInEditor (e, *chip);

    // "LFO" between the dot and the grip: ink of three letters, not one.
    const auto labelArea = chipArea.withTrimmedLeft (26).withTrimmedRight (24).reduced (0, 8);
    // The 16-pixel threshold at a tolerance of 80 is what separates a whole label from one clipped
    // to a single letter.
    EXPECT_GT (pixelsNear (image, labelArea, Palette::text.primary, 80), 16) << labelArea.toString();
    // The chip must also end at least 16 pixels inside the LFO card's right edge.
    EXPECT_LE (chipArea.getRight(), areaInEditor (e, lfo).getRight() - 16);

    auto& drive = findChild<SingleCanvasView> (e, "canvas").getCard (views::SingleCanvasView::drive);
    const auto driveArea = areaInEditor (e, drive);
    // The card's bottom must not pass the canvas's bottom.
    EXPECT_LE (driveArea.getBottom(), areaInEditor (e, findChild<SingleCanvasView> (e, "canvas")).getBottom())
        << "the whole card is on the page";
    // Its lower corners are rounded like every card's, not cut straight by the page.
    for (const auto corner : { driveArea.getBottomLeft(), driveArea.getBottomRight().translated (-1, 0) })
        EXPECT_TRUE (pixelNear (image.getPixelAt (corner.x, corner.y - 1), Palette::bg.ground, 3)) << corner.toString();

    // The corner checks above read the last row and column, because bottom and right are
    // exclusive. Unlike those corner pixels, the middle of the bottom edge, two rows up, must be
    // the card's surface colour, so the card body really reaches its lower edge.
    EXPECT_TRUE (pixelNear (image.getPixelAt (driveArea.getCentreX(), driveArea.getBottom() - 2), Palette::bg.surface));
}

//==============================================================================
TEST_F (EditorLegibility, ZeroAndEightDifferInTheValueAndCaptionFacesAtTheSmallestScale)
{
    // Roles are cast to int because typeSpecFor and fontForRole are called with an int here.
    for (int role : { (int) TypeRole::value, (int) TypeRole::label, (int) TypeRole::micro })
    {
        EXPECT_GE (typeSpecFor (role).size, minimumTextHeight) << role;

        // Each glyph drawn white on black at the 75 % scale, enlarged 8 times so each screen
        // pixel becomes a block: the middle of an 8 is its waist, the middle of a 0 is empty.
        auto render = [role] (const juce::String& glyph)
        {
            // 12 by 16 screen pixels enlarged 8 times gives a 96 by 128 image.
            juce::Image image (juce::Image::RGB, 12 * 8, 16 * 8, true);
            juce::Graphics g (image);
            g.fillAll (juce::Colours::black);
            // Scale 6 is the 0.75 display scale times the 8-fold enlargement, so the 16 by 20 text
            // box covers 96 by 120 image pixels.
            g.addTransform (juce::AffineTransform::scale (0.75f * 8.0f));
            g.setColour (juce::Colours::white);
            g.setFont (fontForRole (role));
            g.drawText (glyph, 0, 0, 16, 20, juce::Justification::centred, false);
            return image;
        };

        const auto zero = render ("0");
        const auto eight = render ("8");
        const auto glyphArea = zero.getBounds();

        // The glyph's ink box, the same for both digits in a monospaced face.
        int left = glyphArea.getRight(), right = 0, top = glyphArea.getBottom(), bottom = 0;

        // The ink box comes from the eight alone, counting pixels brighter than 0.3. Its limits
        // start inverted (left 96, right 0), so an image with no ink leaves left not below right,
        // and the assertion below stops the test.
        for (int y = 0; y < eight.getHeight(); ++y)
            for (int x = 0; x < eight.getWidth(); ++x)
                if (eight.getPixelAt (x, y).getBrightness() > 0.3f)
                {
                    left = juce::jmin (left, x);
                    right = juce::jmax (right, x);
                    top = juce::jmin (top, y);
                    bottom = juce::jmax (bottom, y);
                }

        ASSERT_LT (left, right) << role;
        // An 8 by 8 square centred on the ink box. For example, ink spanning x 30 to 66 gives a
        // square covering x 44 to 51.
        const juce::Rectangle<int> middle ((left + right) / 2 - 4, (top + bottom) / 2 - 4, 8, 8);
        auto brightness = [&middle] (const juce::Image& image)
        {
            float sum = 0.0f;

            for (int y = middle.getY(); y < middle.getBottom(); ++y)
                for (int x = middle.getX(); x < middle.getRight(); ++x)
                    sum += image.getPixelAt (x, y).getBrightness();

            // Mean brightness of the 64 pixels, 0 for black up to 1 for white.
            return sum / 64.0f;
        };

        EXPECT_LT (brightness (zero), 0.25f) << "role " << role << ": the middle of the zero is open";
        // The eight must be at least 0.3 brighter on average than the zero in the same square.
        EXPECT_GT (brightness (eight), brightness (zero) + 0.3f)
            << "role " << role << ": the eight has its waist there";
    }
}

//==============================================================================
TEST (FocusRing, AKnobsRingIsWholeInsideItsBoundsLikeAChips)
{
    TestKnob knob (0, false, false);
    knob.setLabel ("CUTOFF");
    // 48 by 96 pixels. EditorLook gives the knob the editor's look while it paints.
    knob.setBounds (0, 0, 48, 96);
    EditorLook look (knob);

    for (const auto focused : { false, true })
    {
        // showFocus is switched directly, so the test does not depend on real keyboard focus.
        knob.showFocus = focused;
        const auto image = renderComponent (knob, Palette::bg.surface);
        const auto bounds = image.getBounds();
        // Strips two pixels deep along each edge, each shortened by 6 at both ends to leave out
        // the rounded corners. The top and bottom strips are 36 by 2 and the sides 2 by 84.
        const juce::Rectangle<int> edges[] = { bounds.withHeight (2).reduced (6, 0),
                                               bounds.withTrimmedTop (bounds.getHeight() - 2).reduced (6, 0),
                                               bounds.withWidth (2).reduced (0, 6),
                                               bounds.withTrimmedLeft (bounds.getWidth() - 2).reduced (0, 6) };

        for (const auto& edge : edges)
        {
            // Counts strip pixels within 40 of the focus border colour.
            const auto ink = pixelsNear (image, edge, Palette::border.focus, 40);

            // With focus, more than half of each strip must be ring colour, for example over 36 of
            // the top strip's 72 pixels. Without focus, none may be.
            if (focused)
                EXPECT_GT (ink, edge.getWidth() * edge.getHeight() / 2) << "edge " << edge.toString();
            else
                EXPECT_EQ (ink, 0) << "edge " << edge.toString();
        }
    }
}

TEST (FocusRing, OnlyAControlHoldingTheFocusWhileTheKeyboardIsInUseShowsOne)
{
    juce::Component unfocused;
    setKeyboardNavigationActive (true);
    // A component that does not hold focus shows no ring even while keyboard navigation is on.
    EXPECT_FALSE (showsFocusRing (unfocused));
    // Set back off so later tests start without it.
    setKeyboardNavigationActive (false);
    EXPECT_FALSE (keyboardNavigationActive());
}

TEST_F (EditorLegibility, AClickPutsFocusRingsAwayAndAKeyBringsThemBack)
{
    auto& e = open();
    setKeyboardNavigationActive (true);

    // A left-button press routed to the editor, at a point in the footer, turns keyboard
    // navigation off.
    e.mouseDown (mouseEventAt (findChild<StatusFooter> (e, "footer"), { 10.0f, 10.0f }, leftButton()));
    EXPECT_FALSE (keyboardNavigationActive());

    // A key state change turns it back on. The flag is then cleared for the tests that follow.
    e.keyStateChanged (true);
    EXPECT_TRUE (keyboardNavigationActive());
    setKeyboardNavigationActive (false);
}

//==============================================================================
TEST (DisplayScaleFit, TheLargestScaleWhoseWindowFitsTheScreen)
{
    struct Row
    {
        juce::Rectangle<int> screen;
        juce::BorderSize<int> frame;
        float largest;
    };

    // BorderSize takes top, left, bottom, right, so a 30, 4, 4, 4 frame takes 8 from the width and
    // 34 from the height. The row comments imply a 1332 by 900 window at scale 1. A 1920 by 1200
    // screen leaves 1912 by 1166: 1.5 gives 1998 wide, too wide, and 1.25 gives 1665 by 1125,
    // which fits. A 1366 by 768 screen leaves 734 high, so only 0.75 (999 by 675) fits. At 800 by
    // 600, where nothing fits, the result falls back to 0.75.
    const Row rows[] = {
        { { 0, 0, 2560, 1440 }, { 30, 4, 4, 4 }, 1.5f },
        { { 0, 0, 1920, 1200 }, { 30, 4, 4, 4 }, 1.25f }, // 1998 x 1350 does not fit
        { { 0, 0, 1920, 1080 }, { 30, 4, 4, 4 }, 1.0f },  // nor does 1665 x 1125
        { { 0, 0, 1920, 1125 }, {}, 1.25f },              // exactly fits without a frame
        { { 0, 0, 1366, 768 }, { 30, 4, 4, 4 }, 0.75f },
        { { 0, 0, 800, 600 }, {}, 0.75f }, // nothing fits: the smallest
    };

    for (const auto& row : rows)
        EXPECT_EQ (largestScaleFitting (row.screen, row.frame), row.largest) << row.screen.toString();
}

TEST_F (EditorLegibility, ScalesLargerThanTheScreenAreNotOfferedAndALargerOneInUseShrinks)
{
    home.writeSettings ({ { "displayScale", "1.5" } });
    auto& e = open();
    auto& panel = findChild<SettingsPanel> (e, "settingsPanel");
    // The stored 1.5 scale opens 1998 pixels wide (1332 times 1.5).
    ASSERT_EQ (e.getWidth(), 1998);

    // The 1920 by 1200 screen with a frame tops out at 1.25, so the open window shrinks to 1665
    // wide.
    e.fitScalesToScreen ({ 0, 0, 1920, 1200 }, { 30, 4, 4, 4 });

    EXPECT_FLOAT_EQ (e.getDisplayScale(), 1.25f);
    EXPECT_EQ (e.getWidth(), 1665);
    // The button at index 2 stays enabled, while the one at index 3 is disabled and its tooltip
    // explains why.
    EXPECT_TRUE (panel.scaleButtons[2].isEnabled());
    EXPECT_FALSE (panel.scaleButtons[3].isEnabled());
    EXPECT_TRUE (panel.scaleButtons[3].getTooltip().contains ("larger than this screen"));

    // Asking for 1.5 directly is held at the largest scale that fits.
    e.setDisplayScale (1.5f);
    EXPECT_FLOAT_EQ (e.getDisplayScale(), 1.25f) << "the keys and the panel stop at the largest that fits";
    // Ctrl with = is consumed, since keyPressed returns true, yet the scale goes no higher.
    EXPECT_TRUE (e.keyPressed (juce::KeyPress ('=', juce::ModifierKeys::ctrlModifier, 0)));
    EXPECT_FLOAT_EQ (e.getDisplayScale(), 1.25f);

    // A 2560 by 1440 screen fits 1.5 again, so the index 3 button is re-enabled.
    e.fitScalesToScreen ({ 0, 0, 2560, 1440 }, { 30, 4, 4, 4 });
    EXPECT_TRUE (panel.scaleButtons[3].isEnabled()) << "a larger screen offers it again";
}

//==============================================================================
TEST_F (EditorLegibility, TheBrowserHasAVisibleWayBackAndNoBrightLoadWithoutASelection)
{
    auto& e = open();
    e.setViewMode (Editor::View::browse);

    auto buttons = findAll<juce::TextButton> (findChild<BrowseView> (e, "browser"));
    // The back button is found by its text matching the look's close symbol.
    auto back = std::find_if (buttons.begin(), buttons.end(),
                              [] (auto* b) { return b->getButtonText() == LookAndFeel::closeSymbol(); });
    ASSERT_NE (back, buttons.end());
    // Passes when the editor itself is not showing, since no child of an unshown editor can be
    // showing.
    EXPECT_TRUE ((*back)->isShowing() || ! e.isShowing());
    EXPECT_FALSE ((*back)->getTooltip().isEmpty());

    (*back)->triggerClick();
    // Drains the message queue so anything the click posted has run before the view is checked.
    ProcessorHarness::drainMessages();
    EXPECT_EQ (e.getViewMode(), Editor::View::synth);

    e.setViewMode (Editor::View::browse);
    auto fields = findAll<juce::TextEditor> (findChild<BrowseView> (e, "browser"));
    // A search text that matches no preset, set with notification, so the browser is left with
    // nothing selected.
    fields.front()->setText ("no preset has this name", true);
    // Drained so the browser can react to the new text before the snapshot.
    ProcessorHarness::drainMessages();
    const auto image = snapshot (e);
    writeArtefactPng (image, "editor-browse-no-selection.png");

    // Every button titled LOAD must be disabled while nothing is selected.
    for (auto* button : findAll<juce::Button> (findChild<BrowseView> (e, "browser")))
        if (button->getTitle() == "LOAD")
            EXPECT_FALSE (button->isEnabled());
}

//==============================================================================
TEST_F (EditorLegibility, EveryControlAndDraggableDisplayTellsWhatItIs)
{
    auto& e = open();
    // Collects a description of each shown control with no tooltip, so one failure lists them all.
    std::vector<juce::String> silent;

    // Shown in this view: visible itself and all the way up to the design surface.
    auto shown = [&e] (juce::Component& c)
    {
        // Climbs from the component towards the content component; any hidden one on the way hides
        // it. Neither the content component nor anything above it is checked.
        for (auto* p = &c; p != nullptr && p != &findChild<juce::Component> (e, "content"); p = p->getParentComponent())
            if (! p->isVisible())
                return false;

        return true;
    };

    auto check = [&] (juce::Component& c, const juce::String& tip, const juce::String& what)
    {
        // Only shown components whose tooltip is empty or whitespace are recorded.
        if (shown (c) && tip.trim().isEmpty())
            silent.push_back (what + " in view " + juce::String ((int) e.getViewMode()));
    };

    for (const auto view : { Editor::View::synth, Editor::View::browse, Editor::View::settings, Editor::View::matrix })
    {
        e.setViewMode (view);

        for (auto* knob : findAll<KnobWidget> (findChild<juce::Component> (e, "content")))
            check (*knob, knob->getTooltip(), "knob " + knob->getTitle());

        for (auto* box : findAll<juce::ComboBox> (findChild<juce::Component> (e, "content")))
            check (*box, box->getTooltip(), "dropdown " + box->getTitle());

        for (auto* button : findAll<juce::Button> (findChild<juce::Component> (e, "content")))
            check (*button, button->getTooltip(), "button " + button->getTitle() + " " + button->getButtonText());

        for (auto* display : findAll<FilterResponseStrip> (findChild<juce::Component> (e, "content")))
            check (*display, display->getTooltip(), "filter strip");

        for (auto* display : findAll<AdsrRow> (findChild<juce::Component> (e, "content")))
            check (*display, display->getTooltip(), "envelope graph");

        for (auto* display : findAll<LfoPreviewStrip> (findChild<juce::Component> (e, "content")))
            check (*display, display->getTooltip(), "LFO preview");

        for (auto* display : findAll<DriveThumbnail> (findChild<juce::Component> (e, "content")))
            check (*display, display->getTooltip(), "drive curve");

        // Whatever else takes the keyboard is a control too (the filter's on/off dot), but for
        // a view or panel that passes keys on to the controls inside it, and the browser's
        // search field, which says what it is for inside itself.
        for (auto* control : findAll<juce::Component> (findChild<juce::Component> (e, "content")))
        {
            // findAll includes the root itself, so the test below excludes the control when
            // looking for focusable components inside it.
            const auto inside = findAll<juce::Component> (*control);
            const auto holdsControls =
                std::any_of (inside.begin(), inside.end(),
                             [control] (auto* c) { return c != control && c->getWantsKeyboardFocus(); });

            // Skips components that take no keyboard focus, containers of focusable components,
            // and text editors.
            if (! control->getWantsKeyboardFocus() || holdsControls
                || dynamic_cast<juce::TextEditor*> (control) != nullptr)
                continue;

            // A component that is not a TooltipClient counts as having an empty tip, so a
            // focusable one of that kind is reported.
            auto* client = dynamic_cast<juce::TooltipClient*> (control);
            check (*control, client != nullptr ? client->getTooltip() : juce::String(),
                   juce::String (findchild_detail::typeName (typeid (*control))) + " " + control->getTitle());
        }
    }

    // Comparing with an empty vector prints every silent control in a single failure message.
    EXPECT_EQ (silent, std::vector<juce::String>());
}
