/*
 * Tests the editor's root. It covers which parts each view shows and where, the child order that
 * decides what is drawn in front, and keyboard shortcuts for scale, view and the debug grid. It
 * also covers the debug-grid environment flag and the grid's drawing, the footer's routing summary
 * and live values, the dirty mark on the preset name, and stepping through and loading presets
 * from the catalogue. Further tests cover settings shared by two editors, tooltips and snapshots
 * of each view. Tests drive the editor through its own callbacks and read state back through named
 * children, the processor and the settings file.
 */
#include "shared/Palette.h"
#include "ui/wiring/RoutingSummary.h"

#include "support/EditorFixture.h"
#include "support/FindChild.h"
#include "support/PixelChecks.h"
#include "support/QueuedRefreshes.h"
#include "support/Tombstone.h"

using namespace vorlans;
using vorlans::ui::debugGridRequested;
using vorlans::ui::Editor;
using vorlans::ui::Header;
using vorlans::ui::views::BrowseView;
using vorlans::ui::views::SingleCanvasView;
using vorlans::ui::widgets::DestinationMarks;
using vorlans::ui::widgets::MatrixSlideOut;
using vorlans::ui::widgets::SettingsPanel;
using vorlans::ui::widgets::StatusFooter;
namespace matrix = vorlans::ui::matrix;

namespace
{
// Plain Escape with no modifiers.
const juce::KeyPress escape (juce::KeyPress::escapeKey);

/** A key press with Ctrl, its key code and its character given apart. */
juce::KeyPress ctrl (int keyCode, juce::juce_wchar character, bool shift)
{
    // Shift is added only when asked, so one helper builds both the Ctrl and the Ctrl+Shift
    // versions. The key code and character are given apart so rows can copy back ends where the
    // two differ.
    const auto modifiers = juce::ModifierKeys::ctrlModifier | (shift ? juce::ModifierKeys::shiftModifier : 0);
    return juce::KeyPress (keyCode, juce::ModifierKeys (modifiers), character);
}

juce::KeyPress ctrl (juce::juce_wchar character, bool shift = false)
{
    // For keys whose code and typed character are the same value, such as '+' or '0'.
    return ctrl ((int) character, character, shift);
}

/** The catalogue the editor opens on. */
const vorlans::presets::Catalogue& embedded()
{
    // Loaded on first use and kept for the whole run. Tests that need a changed catalogue copy it
    // first.
    static const auto catalogue = vorlans::presets::Catalogue::loadEmbedded();
    return catalogue;
}

/** The 1-based catalogue position of the preset with this XML file name; 0 when absent. */
int positionOf (const juce::String& xml)
{
    // Positions are 1-based to match getPresetNumber. A missing file name gives 0, which no valid
    // position equals.
    const auto entries = embedded().allPresets();

    for (size_t i = 0; i < entries.size(); ++i)
        if (entries[i]->xml == xml)
            return (int) i + 1;

    return 0;
}

const juce::String& headerName (Editor& e)
{
    // The text the header shows, dirty mark included, as opposed to the processor's stored name.
    return findChild<Header> (e, "header").presetNav.getPresetName();
}
} // namespace

// Plain fixture; most tests call open() for their editor.
struct EditorRoot : EditorFixture
{};

//==============================================================================
TEST_F (EditorRoot, ViewsShowAndHideTheirPartsAtTheirBounds)
{
    struct Row
    {
        Editor::View mode;
        bool canvas, canvasMatrix, browser, settings, slideOut, footer, footerMatrix;
    };

    // Each mode is entered from a different one and entered twice, so visibility is checked after
    // leaving browse, settings, matrix and synth.
    const Row rows[] = {
        { Editor::View::browse, false, false, true, false, false, false, false },
        { Editor::View::settings, true, false, false, true, false, true, false },
        { Editor::View::matrix, true, true, false, false, true, true, true },
        { Editor::View::synth, true, false, false, false, false, true, false },
        { Editor::View::matrix, true, true, false, false, true, true, true },
        { Editor::View::settings, true, false, false, true, false, true, false },
    };

    auto& e = open();

    for (const auto& row : rows)
    {
        e.setViewMode (row.mode);
        EXPECT_EQ (e.getViewMode(), row.mode);
        // The view's number is printed with each failure, since the row has no name.
        EXPECT_EQ (findChild<SingleCanvasView> (e, "canvas").isVisible(), row.canvas) << (int) row.mode;
        EXPECT_EQ (findChild<SingleCanvasView> (e, "canvas").isMatrixOpen(), row.canvasMatrix) << (int) row.mode;
        EXPECT_EQ (findChild<BrowseView> (e, "browser").isVisible(), row.browser) << (int) row.mode;
        EXPECT_EQ (findChild<SettingsPanel> (e, "settingsPanel").isVisible(), row.settings) << (int) row.mode;
        EXPECT_EQ (findChild<MatrixSlideOut> (e, "matrixSlideOut").isVisible(), row.slideOut) << (int) row.mode;
        EXPECT_EQ (findChild<StatusFooter> (e, "footer").isVisible(), row.footer) << (int) row.mode;
        EXPECT_EQ (findChild<StatusFooter> (e, "footer").isMatrixOpen(), row.footerMatrix) << (int) row.mode;
        EXPECT_TRUE (findChild<Header> (e, "header").isVisible()) << (int) row.mode;
    }

    // Design bounds at scale one. The header and footer are each 96 high at a 24-pixel margin. The
    // canvas fills the 636 pixels between them with 12-pixel gaps. The browser spans the full
    // height. The settings panel and the matrix slide-out sit inside the canvas area, aligned to
    // its right and bottom edges.
    EXPECT_EQ (findChild<Header> (e, "header").getBounds(), juce::Rectangle<int> (24, 24, 1284, 96));
    EXPECT_EQ (findChild<StatusFooter> (e, "footer").getBounds(), juce::Rectangle<int> (24, 780, 1284, 96));
    EXPECT_EQ (findChild<SingleCanvasView> (e, "canvas").getBounds(), juce::Rectangle<int> (24, 132, 1284, 636));
    EXPECT_EQ (findChild<BrowseView> (e, "browser").getBounds(), juce::Rectangle<int> (24, 0, 1284, 900));
    EXPECT_EQ (findChild<SettingsPanel> (e, "settingsPanel").getBounds(), juce::Rectangle<int> (888, 132, 420, 636));
    EXPECT_EQ (findChild<MatrixSlideOut> (e, "matrixSlideOut").getBounds(), juce::Rectangle<int> (24, 308, 1284, 460));
}

TEST_F (EditorRoot, OpensOnTheSynthPageWithTheBrowserInFrontOfTheHeader)
{
    auto& e = open();
    EXPECT_EQ (e.getViewMode(), Editor::View::synth);
    EXPECT_TRUE (findChild<SingleCanvasView> (e, "canvas").isVisible());
    EXPECT_FALSE (findChild<BrowseView> (e, "browser").isVisible());

    auto& content = findChild<juce::Component> (e, "content");
    EXPECT_EQ (content.getParentComponent(), &e);
    // The header comes before the browser among the content's children, so the browser draws in
    // front of it. Likewise the footer comes before the canvas.
    EXPECT_LT (content.getIndexOfChildComponent (&findChild<Header> (e, "header")),
               content.getIndexOfChildComponent (&findChild<BrowseView> (e, "browser")));
    EXPECT_LT (content.getIndexOfChildComponent (&findChild<StatusFooter> (e, "footer")),
               content.getIndexOfChildComponent (&findChild<SingleCanvasView> (e, "canvas")));

    // From back to front as added; the side panels lie over the page and the browser, and
    // the marks of hovered destinations over everything.
    const juce::Component* backToFront[] = { &findChild<Header> (e, "header"),
                                             &findChild<StatusFooter> (e, "footer"),
                                             &findChild<SingleCanvasView> (e, "canvas"),
                                             &findChild<BrowseView> (e, "browser"),
                                             &findChild<MatrixSlideOut> (e, "matrixSlideOut"),
                                             &findChild<SettingsPanel> (e, "settingsPanel"),
                                             &findChild<DestinationMarks> (e, "destinationMarks") };
    // Asserting the count first keeps the loop below from reading past the expected list.
    ASSERT_EQ (content.getNumChildComponents(), (int) std::size (backToFront));

    for (int i = 0; i < content.getNumChildComponents(); ++i)
        EXPECT_EQ (content.getChildComponent (i), backToFront[i]) << "child " << i;

    // Opening a panel brings it forward to second from the front, still behind the destination
    // marks.
    e.setViewMode (Editor::View::settings);
    EXPECT_EQ (content.getIndexOfChildComponent (&findChild<SettingsPanel> (e, "settingsPanel")),
               content.getNumChildComponents() - 2);
    e.setViewMode (Editor::View::matrix);
    EXPECT_EQ (content.getIndexOfChildComponent (&findChild<MatrixSlideOut> (e, "matrixSlideOut")),
               content.getNumChildComponents() - 2);
    EXPECT_EQ (content.getIndexOfChildComponent (&findChild<DestinationMarks> (e, "destinationMarks")),
               content.getNumChildComponents() - 1);
    // Both flags start true, so the check shows the call really wrote false.
    bool clicks = true, childClicks = true;
    findChild<DestinationMarks> (e, "destinationMarks").getInterceptsMouseClicks (clicks, childClicks);
    EXPECT_FALSE (clicks) << "the marks let every press through";
}

// The panel is set against the editor's state before the view opens, so only a push on entering
// the settings view can make all three checks pass.
TEST_F (EditorRoot, SettingsViewPushesTheCurrentStateIntoThePanel)
{
    auto& e = open();
    e.setShowTooltips (false);
    e.setDisplayScale (1.25f);
    e.selectTheme ("palvoEraDay");

    // The panel is left showing something else, as a panel out of step would.
    auto& panel = findChild<SettingsPanel> (e, "settingsPanel");
    panel.setShowTooltips (true);
    panel.setScale (0.75f);
    panel.setSelectedTheme ("dark");

    e.setViewMode (Editor::View::settings);

    EXPECT_FALSE (panel.getShowTooltips());
    EXPECT_EQ (panel.getScale(), 1.25f);
    EXPECT_EQ (panel.getSelectedTheme(), "palvoEraDay");
}

// Each callback stands in for a click on its button. Checking the view afterwards shows the editor
// wired that callback.
TEST_F (EditorRoot, ViewActionsOfTheHeaderPanelsAndFooter)
{
    auto& e = open();

    findChild<Header> (e, "header").onBrowse();
    EXPECT_EQ (e.getViewMode(), Editor::View::browse);
    findChild<BrowseView> (e, "browser").onClose();
    EXPECT_EQ (e.getViewMode(), Editor::View::synth);

    findChild<Header> (e, "header").presetNav.onBrowse();
    EXPECT_EQ (e.getViewMode(), Editor::View::browse) << "the strip's browse button goes through the header";

    findChild<Header> (e, "header").onSettings();
    EXPECT_EQ (e.getViewMode(), Editor::View::settings);
    findChild<SettingsPanel> (e, "settingsPanel").onClose();
    EXPECT_EQ (e.getViewMode(), Editor::View::synth);

    // The footer's button opens the matrix from the settings view and then returns to the page.
    e.setViewMode (Editor::View::settings);
    // The footer's matrix button acts as a toggle: a first call opens the matrix even from the
    // settings view, and a second call goes back to the synth page.
    findChild<StatusFooter::FooterButton> (e, "footer/matrix").onClick();
    EXPECT_EQ (e.getViewMode(), Editor::View::matrix);
    EXPECT_TRUE (findChild<StatusFooter> (e, "footer").isMatrixOpen());
    findChild<StatusFooter::FooterButton> (e, "footer/matrix").onClick();
    EXPECT_EQ (e.getViewMode(), Editor::View::synth);
    EXPECT_FALSE (findChild<StatusFooter> (e, "footer").isMatrixOpen());

    e.setViewMode (Editor::View::matrix);
    findChild<MatrixSlideOut> (e, "matrixSlideOut").onClose();
    EXPECT_EQ (e.getViewMode(), Editor::View::synth);

    // The cast makes a value no enumerator has. The editor is on the synth page both before and
    // after the call.
    e.setViewMode ((Editor::View) 7);
    EXPECT_EQ (e.getViewMode(), Editor::View::synth) << "no such view";
}

//==============================================================================
TEST_F (EditorRoot, KeyboardShortcutsAndTheirLimits)
{
    // Each row opens a new editor at the row's scale and view, sends one key, and checks whether
    // the key was used and the scale, view, grid and size that follow. Escape closes the browser,
    // settings and matrix but is not used on the synth page. Ctrl with '=', '+' or keypad plus
    // steps up; Ctrl with '-', '_' or keypad minus steps down; Ctrl with '0' or keypad 0 resets to
    // 1.0. Steps stop at 0.75 and 1.5, yet the key still counts as used there.
    struct Row
    {
        const char* name;
        float scale;
        Editor::View view;
        juce::KeyPress key;
        bool used;
        float scaleAfter;
        Editor::View viewAfter;
        bool gridAfter;
    };

    // A key with no modifiers, used for the rows that must be ignored without Ctrl.
    const auto plain = [] (juce::juce_wchar c) { return juce::KeyPress ((int) c, juce::ModifierKeys(), c); };
    // Ctrl+Escape carries no character.
    const auto escapeWithCtrl = juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::ctrlModifier, 0);

    const Row rows[] = {
        { "escape in the synth page", 1.0f, Editor::View::synth, escape, false, 1.0f, Editor::View::synth, false },
        { "ctrl escape in the synth page", 1.0f, Editor::View::synth, escapeWithCtrl, false, 1.0f, Editor::View::synth,
          false },
        { "escape in the browser", 1.0f, Editor::View::browse, escape, true, 1.0f, Editor::View::synth, false },
        { "escape in the settings", 1.0f, Editor::View::settings, escape, true, 1.0f, Editor::View::synth, false },
        { "ctrl escape in the matrix", 1.0f, Editor::View::matrix, escapeWithCtrl, true, 1.0f, Editor::View::synth,
          false },
        { "ctrl = from 0.75", 0.75f, Editor::View::synth, ctrl ('='), true, 1.0f, Editor::View::synth, false },
        { "ctrl + from 1.0", 1.0f, Editor::View::synth, ctrl ('+', true), true, 1.25f, Editor::View::synth, false },
        { "ctrl + from 1.25", 1.25f, Editor::View::settings, ctrl ('+'), true, 1.5f, Editor::View::settings, false },
        { "ctrl + at 1.5", 1.5f, Editor::View::synth, ctrl ('+'), true, 1.5f, Editor::View::synth, false },
        { "ctrl - from 1.5", 1.5f, Editor::View::synth, ctrl ('-'), true, 1.25f, Editor::View::synth, false },
        { "ctrl _ from 1.0", 1.0f, Editor::View::synth, ctrl ('_', true), true, 0.75f, Editor::View::synth, false },
        { "ctrl - at 0.75", 0.75f, Editor::View::synth, ctrl ('-'), true, 0.75f, Editor::View::synth, false },
        { "ctrl 0 from 1.5", 1.5f, Editor::View::synth, ctrl ('0'), true, 1.0f, Editor::View::synth, false },
        { "ctrl 0 from 0.75", 0.75f, Editor::View::matrix, ctrl ('0'), true, 1.0f, Editor::View::matrix, false },
        { "ctrl shift G", 1.0f, Editor::View::synth, ctrl ('G', true), true, 1.0f, Editor::View::synth, true },
        { "ctrl shift g", 1.0f, Editor::View::synth, ctrl ('g', true), true, 1.0f, Editor::View::synth, true },
        { "ctrl G without shift", 1.0f, Editor::View::synth, ctrl ('G'), false, 1.0f, Editor::View::synth, false },
        { "plus without ctrl", 1.0f, Editor::View::synth, plain ('+'), false, 1.0f, Editor::View::synth, false },
        { "zero without ctrl", 1.25f, Editor::View::synth, plain ('0'), false, 1.25f, Editor::View::synth, false },
        { "ctrl with another key", 1.0f, Editor::View::synth, ctrl ('k'), false, 1.0f, Editor::View::synth, false },

        // As the X11 back end delivers them (Ctrl with '=', '-' or '0', and Ctrl and Shift
        // with '=' giving '+', come as the rows above): with Ctrl a letter or '_' types a
        // control character and the key code is the key's symbol; keypad minus comes as the
        // soft hyphen's code with a '-', keypad 0 without Num Lock as Insert with no character.
        { "x11 ctrl shift - types _ as 0x1f", 1.0f, Editor::View::synth, ctrl ('_', 0x1f, true), true, 0.75f,
          Editor::View::synth, false },
        { "x11 ctrl shift 0 types )", 1.5f, Editor::View::synth, ctrl (')', ')', true), false, 1.5f,
          Editor::View::synth, false },
        { "x11 ctrl shift g types 0x07", 1.0f, Editor::View::synth, ctrl ('G', 0x07, true), true, 1.0f,
          Editor::View::synth, true },
        { "x11 ctrl g types 0x07", 1.0f, Editor::View::synth, ctrl ('g', 0x07, false), false, 1.0f, Editor::View::synth,
          false },
        { "x11 ctrl k types 0x0b", 1.0f, Editor::View::synth, ctrl ('k', 0x0b, false), false, 1.0f, Editor::View::synth,
          false },
        { "x11 ctrl keypad -", 1.0f, Editor::View::synth, ctrl (0xad, '-', false), true, 0.75f, Editor::View::synth,
          false },
        { "x11 ctrl keypad 0 without num lock", 1.5f, Editor::View::synth, ctrl (juce::KeyPress::insertKey, 0, false),
          false, 1.5f, Editor::View::synth, false },

        // The keypad under its own key codes, with the characters it types.
        { "ctrl keypad +", 1.0f, Editor::View::synth, ctrl (juce::KeyPress::numberPadAdd, '+', false), true, 1.25f,
          Editor::View::synth, false },
        { "ctrl keypad -", 1.25f, Editor::View::synth, ctrl (juce::KeyPress::numberPadSubtract, '-', false), true, 1.0f,
          Editor::View::synth, false },
        { "ctrl keypad 0", 0.75f, Editor::View::synth, ctrl (juce::KeyPress::numberPad0, '0', false), true, 1.0f,
          Editor::View::synth, false },
        { "keypad + without ctrl", 1.0f, Editor::View::synth, juce::KeyPress (juce::KeyPress::numberPadAdd, {}, '+'),
          false, 1.0f, Editor::View::synth, false },
    };

    for (const auto& row : rows)
    {
        auto& e = open();
        e.setDisplayScale (row.scale);
        e.setViewMode (row.view);

        EXPECT_EQ (e.keyPressed (row.key), row.used) << row.name;
        EXPECT_EQ (e.getDisplayScale(), row.scaleAfter) << row.name;
        EXPECT_EQ (e.getViewMode(), row.viewAfter) << row.name;
        EXPECT_EQ (e.isDebugGridShown(), row.gridAfter) << row.name;

        // The expected size comes from the new scale, so every row also checks the editor resized
        // to it. For example, 1.25 gives 1665 by 1125.
        const auto size = vorlans::ui::scaledDesignSize (row.scaleAfter);
        EXPECT_EQ (e.getWidth(), size.x) << row.name;
        EXPECT_EQ (e.getHeight(), size.y) << row.name;
        // The editor is released so each row starts from a new editor at its own scale.
        editor.reset();
    }
}

TEST_F (EditorRoot, CtrlShiftGTogglesTheGridBackOff)
{
    auto& e = open();
    // The editor must take keyboard focus for key presses to reach it.
    EXPECT_TRUE (e.getWantsKeyboardFocus());
    EXPECT_TRUE (e.keyPressed (ctrl ('G', true)));
    EXPECT_TRUE (e.keyPressed (ctrl ('G', true)));
    // Two presses turn the grid on and off again.
    EXPECT_FALSE (e.isDebugGridShown());
}

//==============================================================================
TEST (DebugGrid, EnvironmentFlagAcceptsFourWordsInAnyCase)
{
    struct Row
    {
        const char* value; // null: not set
        bool requested;
    };

    // Accepted values are 1, true, yes and on, in any case, with whitespace around them trimmed.
    // Spaces inside the word, extra letters, other numbers, an empty value and an unset variable
    // are refused.
    const Row rows[] = {
        { "1", true },  { "true", true },   { "TRUE", true },   { "yes", true },    { " YeS ", true },
        { "on", true }, { "\tOn\n", true }, { nullptr, false }, { "", false },      { "2", false },
        { "0", false }, { "no", false },    { "yess", false },  { "y e s", false }, { "off", false },
    };

    // The test uses its own variable name, so it never sets the one the editor reads.
    constexpr auto variable = "VORLANS_TEST_GRID_FLAG";

    for (const auto& row : rows)
    {
        if (row.value != nullptr)
            setenv (variable, row.value, 1);
        else
            unsetenv (variable);

        EXPECT_EQ (debugGridRequested (variable), row.requested) << (row.value != nullptr ? row.value : "unset");
    }

    unsetenv (variable);
    // A null variable name is refused, not looked up.
    EXPECT_FALSE (debugGridRequested (nullptr));
}

TEST_F (EditorRoot, GridIsReadFromTheEnvironmentWhenTheEditorOpens)
{
    // Whitespace and mixed case are accepted here as well.
    setenv ("VORLANS_DEBUG_GRID", " Yes ", 1);
    EXPECT_TRUE (open().isDebugGridShown());
    editor.reset();

    setenv ("VORLANS_DEBUG_GRID", "2", 1);
    auto& e = open();
    EXPECT_FALSE (e.isDebugGridShown());

    setenv ("VORLANS_DEBUG_GRID", "1", 1);
    // The flag is read once when the editor opens; changing it later has no effect.
    EXPECT_FALSE (e.isDebugGridShown()) << "read once, when the editor opens";
}

TEST_F (EditorRoot, GridDrawsOverTheDesignSurfaceAtTheDisplayScale)
{
    auto& e = open();

    // The same line is checked at two scales, so the grid must follow the display scale.
    for (auto scale : { 1.0f, 0.75f })
    {
        e.setDisplayScale (scale);
        showGrid (e, false);
        const auto plain = e.createComponentSnapshot (e.getLocalBounds());
        showGrid (e, true);
        const auto grid = e.createComponentSnapshot (e.getLocalBounds());

        // The outer frame's left line at design x 24, halfway down, and the ground outside the margin.
        const auto lineX = juce::roundToInt (24.5f * scale);
        const auto midY = juce::roundToInt (450.0f * scale);
        EXPECT_NE (grid.getPixelAt (lineX, midY), plain.getPixelAt (lineX, midY)) << scale;
        // The line's pixel is the ground under two layers: the area tint at alpha 0.12, then the
        // cell line at alpha 0.70, within a tolerance of 6.
        EXPECT_TRUE (pixelNear (grid.getPixelAt (lineX, midY),
                                composed (Palette::bg.ground, { Palette::grid.area.withAlpha (0.12f),
                                                                Palette::grid.cell.withAlpha (0.70f) }),
                                6))
            << scale;
        // x 5 lies outside the margin at both scales, where the grid draws nothing.
        EXPECT_EQ (grid.getPixelAt (5, midY), plain.getPixelAt (5, midY)) << scale;
    }

    // Inside the margin: each 108-pixel module holds a 96-pixel cell outlined 2 pixels wide,
    // split into four 44-pixel quarters outlined 1 pixel wide with 8-pixel gutters between.
    struct Point
    {
        const char* name;
        int dx, dy;               // from the module's top-left corner
        const juce::Colour* line; // null: the area's tint alone
    };

    // The alphas the grid is expected to draw its cell and quarter outlines with.
    const auto cell = Palette::grid.cell.withAlpha (0.54f);
    const auto quarter = Palette::grid.subCell.withAlpha (0.36f);

    // The offsets follow the layout described above. The cell's 2-pixel outline covers 0 to 1 and
    // 94 to 95, the quarter lines sit at 43 and 52, and 47, 48 and 100 fall in gutters.
    const Point points[] = {
        { "inside the top-left quarter", 20, 20, nullptr },     { "top-left quarter's right line", 43, 20, &quarter },
        { "gutter between the quarters", 47, 20, nullptr },     { "top-right quarter's left line", 52, 20, &quarter },
        { "top-left quarter's bottom line", 20, 43, &quarter }, { "gutter below the top quarters", 20, 48, nullptr },
        { "bottom-left quarter's top line", 20, 52, &quarter }, { "cell's left line, outer pixel", 0, 48, &cell },
        { "cell's left line, inner pixel", 1, 48, &cell },      { "cell's right line, inner pixel", 94, 48, &cell },
        { "cell's right line, outer pixel", 95, 48, &cell },    { "cell's bottom line", 48, 95, &cell },
        { "gutter right of the cell", 100, 48, nullptr },       { "gutter below the cell", 48, 100, nullptr },
    };

    e.setDisplayScale (1.0f);
    showGrid (e, false);
    const auto plain = e.createComponentSnapshot (e.getLocalBounds());
    showGrid (e, true);
    const auto grid = e.createComponentSnapshot (e.getLocalBounds());
    // The tint covers the whole area inside the margin, lines and gutters alike.
    const auto tint = Palette::grid.area.withAlpha (0.12f);

    // Two modules far apart are checked, so the pattern is shown to repeat and not only to fit
    // near the origin.
    for (auto [row, column] : { std::pair { 2, 3 }, { 6, 10 } })
    {
        // For example, row 2, column 3 starts at (24 + 324, 24 + 216) = (348, 240).
        const auto x0 = 24 + 108 * column, y0 = 24 + 108 * row;

        for (const auto& point : points)
        {
            const auto x = x0 + point.dx, y = y0 + point.dy;
            const auto under = plain.getPixelAt (x, y);
            // The expected colour is built from the plain snapshot's own pixel, so the card
            // colours under the grid do not matter.
            const auto expected =
                point.line != nullptr ? composed (under, { tint, *point.line }) : composed (under, { tint });
            EXPECT_TRUE (pixelNear (grid.getPixelAt (x, y), expected, 3))
                << point.name << " of the module in row " << row << ", column " << column;
        }
    }
}

//==============================================================================
TEST_F (EditorRoot, RoutingSummaryCountsSlotsWithSourceAndDestination)
{
    using matrix::modulationCountText;

    // A slot counts only when it has both a source and a destination. Source choice 0 leaves a
    // slot inactive, and so does a destination left at its default.
    EXPECT_EQ (modulationCountText (processor()), "1 modulation active") << "the default preset: velocity to amp";

    setChoice ("mod1Source", 0);
    EXPECT_EQ (modulationCountText (processor()), "No modulations active");

    setChoice ("mod2Source", 5);
    EXPECT_EQ (modulationCountText (processor()), "No modulations active") << "a source without a destination";

    setChoice ("mod2Dest", 1);
    setChoice ("mod3Source", 2);
    setChoice ("mod3Dest", 7);
    setChoice ("mod4Source", 3);
    setChoice ("mod4Dest", 22);
    // Slots 2, 3 and 4 now each have both parts set, while slot 1 is still off.
    EXPECT_EQ (modulationCountText (processor()), "3 modulations active");

    setChoice ("mod1Source", 1);
    // Slot 1 counts again because its destination from the default preset was kept while its
    // source was 0.
    EXPECT_EQ (modulationCountText (processor()), "4 modulations active");
}

TEST_F (EditorRoot, TimerFeedsTheFooter)
{
    auto& e = open();
    processor().cpuLoadPercent.store (12.5f);
    setChoice ("mod1Source", 0);

    // refresh() stands in for one timer tick. The footer's values are only expected after it.
    e.refresh();
    EXPECT_DOUBLE_EQ (findChild<StatusFooter> (e, "footer").getSampleRate(), 48000.0);
    EXPECT_EQ (findChild<StatusFooter> (e, "footer").getVoiceCount(), 1);
    EXPECT_FLOAT_EQ (findChild<StatusFooter> (e, "footer").getCpuLoad(), 12.5f);
    EXPECT_EQ (findChild<StatusFooter> (e, "footer").getRoutingText(), "No modulations active");
}

TEST_F (EditorRoot, DirtyMarkAppearsAtTheNextTickAfterAnEditAndGoesWithALoad)
{
    auto& e = open();
    EXPECT_EQ (headerName (e), "init clean");

    edit ("filterCutoff", 0.2f);
    // The edit sets the processor's flag, but the header only shows it at the next tick.
    EXPECT_EQ (headerName (e), "init clean") << "not before the timer runs";

    ProcessorHarness::pumpUntil ([&e] { return headerName (e) == "init clean *"; });
    EXPECT_EQ (headerName (e), "init clean *");

    // Previous at the first position reloads the same preset. The mark goes at once, and the
    // refresh after it confirms the cleared flag stays clear.
    findChild<Header> (e, "header").onPreviousPreset();
    EXPECT_EQ (headerName (e), "init clean");
    e.refresh();
    EXPECT_EQ (headerName (e), "init clean");
}

TEST_F (EditorRoot, AnEditRightAfterALoadStillShowsTheMark)
{
    auto& e = open();
    edit ("filterCutoff", 0.2f);
    e.refresh();
    ASSERT_EQ (headerName (e), "init clean *");

    // The load and the next edit fall between two ticks.
    e.loadPresetAt (2);
    // An edit in the same tick as a load must still show the mark. A load must not clear an edit
    // that came after it.
    edit ("filterCutoff", 0.7f);
    e.refresh();
    // Index 1 is the preset at position 2.
    EXPECT_EQ (headerName (e), embedded().allPresets()[1]->displayName + " *");
}

TEST_F (EditorRoot, RenamingFromTheShownTextLeavesTheDirtyMarkOutOfTheName)
{
    auto& e = open();
    edit ("filterCutoff", 0.3f);
    e.refresh();
    ASSERT_EQ (headerName (e), "init clean *");

    // Renaming starts from the text shown, mark included.
    findChild<Header> (e, "header").presetNav.onRename ("init clean *");
    // A trailing " *" taken from the shown text is dropped from the stored name, while the header
    // keeps showing the mark because the preset is still dirty.
    EXPECT_EQ (processor().getPresetName(), "init clean");
    EXPECT_EQ (headerName (e), "init clean *");

    findChild<Header> (e, "header").presetNav.onRename ("Deeper *");
    EXPECT_EQ (processor().getPresetName(), "Deeper");

    findChild<Header> (e, "header").presetNav.onRename (" *");
    // A name that is only the mark leaves nothing once the mark is dropped, so the rename is
    // refused.
    EXPECT_EQ (processor().getPresetName(), "Deeper") << "nothing left of the name";
}

TEST_F (EditorRoot, RenamingKeepsTheDirtyFlag)
{
    auto& e = open();
    edit ("filterCutoff", 0.3f);
    e.refresh();

    findChild<Header> (e, "header").presetNav.onRename ("Deep Sub");
    EXPECT_EQ (processor().getPresetName(), "Deep Sub");
    // A rename does not clear the flag, so the header adds the mark to the new name.
    EXPECT_TRUE (processor().presetDirty.load());
    EXPECT_EQ (headerName (e), "Deep Sub *");
}

TEST_F (EditorRoot, AnEmptyPresetNameFallsBackToTheCatalogueEntryWithoutADirtyMarkOnNothing)
{
    auto& e = open();
    e.loadPresetAt (3);
    // With empty name and source, the header falls back to the catalogue entry at the current
    // position: position 3, index 2.
    processor().setPresetInfo ({}, {});
    e.refreshPresetDisplay();
    EXPECT_EQ (headerName (e), embedded().allPresets()[2]->displayName);

    // With no catalogue entry to fall back on.
    open (Editor::Setup { {}, nullptr });
    processor().presetDirty.store (true);
    editor->refreshPresetDisplay();
    // With an empty catalogue there is nothing to fall back on, so the header is empty. The dirty
    // flag adds no mark to an empty name.
    EXPECT_EQ (headerName (*editor), "") << "no name, so no mark";
}

//==============================================================================
TEST_F (EditorRoot, StartsAtThePositionOfTheProcessorsFactoryPreset)
{
    {
        auto& e = open();
        // The default factory preset decides the starting position. The header shows the same
        // number and the embedded catalogue's count of 64.
        EXPECT_EQ (e.getPresetNumber(), positionOf ("init_clean.xml"));
        EXPECT_EQ (findChild<Header> (e, "header").presetNav.getPresetNumber(), e.getPresetNumber());
        EXPECT_EQ (findChild<Header> (e, "header").presetNav.getPresetCount(), embedded().totalPresetCount());
        EXPECT_EQ (findChild<Header> (e, "header").presetNav.getPresetCount(), 64);
        editor.reset();
    }

    processor().setPresetInfo ("murk line", "factory:murk_line.xml");
    auto& e = open();
    // A factory source is mapped to its catalogue position. The check against 1 shows it is not
    // just the default.
    EXPECT_EQ (e.getPresetNumber(), positionOf ("murk_line.xml"));
    EXPECT_GT (e.getPresetNumber(), 1);
    editor.reset();

    processor().setPresetInfo ("Mine", "user:/tmp/Mine.xml");
    // A user source is not in the catalogue, so the editor starts at position 1.
    EXPECT_EQ (open().getPresetNumber(), 1) << "a user preset leaves the first position";
}

TEST_F (EditorRoot, PreviousAndNextStepThroughTheCatalogueWithoutWrapping)
{
    auto& e = open();
    const auto entries = embedded().allPresets();
    const auto count = (int) entries.size();

    // Next moves to position 2 and sets the name, the "factory:" source and the header from that
    // entry.
    findChild<Header> (e, "header").onNextPreset();
    EXPECT_EQ (e.getPresetNumber(), 2);
    EXPECT_EQ (processor().getPresetName(), entries[1]->displayName);
    EXPECT_EQ (processor().getPresetSource(), "factory:" + entries[1]->xml);
    EXPECT_EQ (headerName (e), entries[1]->displayName);
    EXPECT_EQ (findChild<Header> (e, "header").presetNav.getPresetNumber(), 2);

    // Previous at the first preset reloads it and discards its edits.
    findChild<Header> (e, "header").onPreviousPreset();
    const auto cutoff = processor().apvts.getParameter ("filterCutoff")->getValue();
    // The cutoff is pushed to the far side of 0.5 so the edit surely changes it and sets the dirty
    // flag.
    edit ("filterCutoff", cutoff > 0.5f ? 0.1f : 0.9f);
    ASSERT_TRUE (processor().presetDirty.load());
    findChild<Header> (e, "header").onPreviousPreset();
    EXPECT_EQ (e.getPresetNumber(), 1);
    // Reloading at position 1 restores the stored cutoff and clears the flag.
    EXPECT_FLOAT_EQ (processor().apvts.getParameter ("filterCutoff")->getValue(), cutoff);
    EXPECT_FALSE (processor().presetDirty.load());

    // Next at the last preset reloads the last.
    e.loadPresetAt (count);
    findChild<Header> (e, "header").onNextPreset();
    // Next at the last position stays there and reloads the last entry.
    EXPECT_EQ (e.getPresetNumber(), count);
    EXPECT_EQ (processor().getPresetSource(), "factory:" + entries[(size_t) count - 1]->xml);

    // Positions outside the catalogue are clamped.
    e.loadPresetAt (-5);
    // -5 is clamped to 1 and count + 10 to count.
    EXPECT_EQ (e.getPresetNumber(), 1);
    e.loadPresetAt (count + 10);
    EXPECT_EQ (e.getPresetNumber(), count);
}

TEST_F (EditorRoot, AfterAUserPresetTheHeaderKeepsTheLastFactoryNumber)
{
    auto& e = open();
    e.loadPresetAt (5);
    processor().setPresetInfo ("Wobble", "user:/home/someone/Wobble.xml");
    e.refreshPresetDisplay();

    // A user preset does not move the position, so the header keeps 5 and Next goes on from there.
    EXPECT_EQ (findChild<Header> (e, "header").presetNav.getPresetNumber(), 5);
    EXPECT_EQ (headerName (e), "Wobble");

    findChild<Header> (e, "header").onNextPreset();
    EXPECT_EQ (e.getPresetNumber(), 6);
}

TEST_F (EditorRoot, APresetThatCannotBeReadChangesNothing)
{
    struct Row
    {
        const char* name;
        const char* xml;
        bool available;
    };

    // Four ways an entry can fail to load: not available, available but with no resource, not XML,
    // or XML that is not a preset document.
    const Row rows[] = {
        { "not compiled in", "missing_preset.xml", false },
        { "resource missing", "missing_preset.xml", true },
        { "not XML", "icon_1024.png", true },
        { "XML but no preset document", "manifest.xml", true },
    };

    for (const auto& row : rows)
    {
        // The fourth entry is the row's.
        auto catalogue = embedded();
        // Loading position 3 first makes Next aim at this entry.
        auto& entry = catalogue.categories.front().presets[3];
        entry.xml = row.xml;
        entry.available = row.available;

        // The changed catalogue is moved into the editor's setup.
        auto& e = open (Editor::Setup { std::move (catalogue), nullptr });
        e.loadPresetAt (3);
        const auto name = processor().getPresetName();
        const auto source = processor().getPresetSource();
        edit ("filterCutoff", 0.25f);
        e.refresh();

        findChild<Header> (e, "header").onNextPreset();

        // A failed Next leaves everything as it was: the position, the name, the source, the edit,
        // the dirty flag and the marked header.
        EXPECT_EQ (e.getPresetNumber(), 3) << row.name;
        EXPECT_EQ (processor().getPresetName(), name) << row.name;
        EXPECT_EQ (processor().getPresetSource(), source) << row.name;
        EXPECT_TRUE (processor().presetDirty.load()) << row.name;
        EXPECT_FLOAT_EQ (processor().apvts.getParameter ("filterCutoff")->getValue(), 0.25f) << row.name;
        EXPECT_EQ (headerName (e), name + " *") << row.name;
        // The editor is released so the next row's setup takes effect.
        editor.reset();
    }
}

TEST_F (EditorRoot, AnEmptyCatalogueLeavesPreviousAndNextWithoutEffect)
{
    // An empty catalogue, to show that stepping and refreshing do nothing with no entries.
    auto& e = open (Editor::Setup { {}, nullptr });
    const auto source = processor().getPresetSource();

    findChild<Header> (e, "header").onNextPreset();
    findChild<Header> (e, "header").onPreviousPreset();
    e.refreshPresetDisplay();

    EXPECT_EQ (processor().getPresetSource(), source);
    // With no entries the header still shows 1 of 1 and the processor's own name.
    EXPECT_EQ (findChild<Header> (e, "header").presetNav.getPresetNumber(), 1);
    EXPECT_EQ (findChild<Header> (e, "header").presetNav.getPresetCount(), 1);
    EXPECT_EQ (headerName (e), processor().getPresetName());
}

TEST_F (EditorRoot, BrowserLoadSetsTheIdentityFromTheCatalogue)
{
    auto& e = open();
    e.setViewMode (Editor::View::browse);

    edit ("filterCutoff", 0.4f);
    // Loading from the browser sets the position, the catalogue's name and the "factory:" source,
    // and clears the dirty flag.
    findChild<BrowseView> (e, "browser").onPresetLoaded ("murk_line.xml");
    EXPECT_EQ (e.getPresetNumber(), positionOf ("murk_line.xml"));
    EXPECT_EQ (processor().getPresetName(), "murk line");
    EXPECT_EQ (processor().getPresetSource(), "factory:murk_line.xml");
    EXPECT_FALSE (processor().presetDirty.load());
    EXPECT_EQ (headerName (e), "murk line");

    const auto number = e.getPresetNumber();
    // A file not in the catalogue keeps the old position and leaves the name empty, yet the source
    // is still set from the file name.
    findChild<BrowseView> (e, "browser").onPresetLoaded ("unknown.xml");
    EXPECT_EQ (e.getPresetNumber(), number);
    EXPECT_EQ (processor().getPresetName(), "");
    EXPECT_EQ (processor().getPresetSource(), "factory:unknown.xml");
}

//==============================================================================
TEST_F (EditorRoot, ClosingOneEditorLeavesTheOthersSettingsWorking)
{
    open();
    auto second = std::make_unique<Editor> (processor());
    // The second editor is created before the first is released, so the first one's teardown must
    // leave the second's settings working.
    editor.reset();

    second->setDisplayScale (1.25f);
    second->setShowTooltips (false);
    EXPECT_EQ (home.storedSetting ("displayScale"), "1.25");
    EXPECT_EQ (home.storedSetting ("showTooltips"), "0");
    // Turning tooltips off removes the tooltip window child, not just hides it.
    EXPECT_EQ (findOptionalChild<juce::TooltipWindow> (*second, "tooltips"), nullptr);
}

//==============================================================================
TEST_F (EditorRoot, FirstStartWritesTheTooltipChoiceAndShowsTooltips)
{
    // No settings file exists before the first open.
    ASSERT_FALSE (home.settingsFile().exists());
    auto& e = open();

    EXPECT_EQ (e.getDisplayScale(), 1.0f);
    EXPECT_EQ (e.getThemeName(), "dark");
    EXPECT_TRUE (findOptionalChild<juce::TooltipWindow> (e, "tooltips") != nullptr);
    EXPECT_EQ (findChild<juce::TooltipWindow> (e, "tooltips").getParentComponent(), &e);
    // The first open writes a file, storing tooltips as on.
    EXPECT_TRUE (home.settingsFile().existsAsFile());
    EXPECT_EQ (home.storedSetting ("showTooltips"), "1");
    EXPECT_TRUE (findChild<SettingsPanel> (e, "settingsPanel").getShowTooltips());
    EXPECT_EQ (findChild<SettingsPanel> (e, "settingsPanel").getSelectedTheme(), "dark");
}

TEST_F (EditorRoot, StoredTooltipsOffMeansNoTooltipWindowUntilSwitchedOn)
{
    // A key the editor does not own is stored alongside, to show the editor's writes keep it.
    home.writeSettings ({ { "showTooltips", "0" }, { "fav_murk_line.xml", "1" } });
    auto& e = open();
    EXPECT_TRUE (findOptionalChild<juce::TooltipWindow> (e, "tooltips") == nullptr);
    EXPECT_FALSE (findChild<SettingsPanel> (e, "settingsPanel").getShowTooltips());

    // The panel's callback creates or removes the tooltip window and stores the choice each time.
    findChild<SettingsPanel> (e, "settingsPanel").onTooltipsChanged (true);
    EXPECT_TRUE (findOptionalChild<juce::TooltipWindow> (e, "tooltips") != nullptr);
    EXPECT_EQ (home.storedSetting ("showTooltips"), "1");

    findChild<SettingsPanel> (e, "settingsPanel").onTooltipsChanged (false);
    EXPECT_TRUE (findOptionalChild<juce::TooltipWindow> (e, "tooltips") == nullptr);
    EXPECT_EQ (home.storedSetting ("showTooltips"), "0");
    EXPECT_EQ (home.storedSetting ("fav_murk_line.xml"), "1") << "other owners' keys stay";
}

TEST_F (EditorRoot, TwoEditorsKeepEachOthersChoices)
{
    auto& first = open();
    auto second = std::make_unique<Editor> (processor());

    second->setDisplayScale (1.5f);
    first.setShowTooltips (false);

    // The first editor's later tooltip write must not restore its own scale over the second's.
    EXPECT_EQ (home.storedSetting ("displayScale").getFloatValue(), 1.5f)
        << "not brought back to the first editor's value";
    EXPECT_EQ (home.storedSetting ("showTooltips"), "0");
}

TEST_F (EditorRoot, ClosingWithPendingTimersAndTooltipsIsSafe)
{
    // The tombstone stands in for the editor, so the test can check nothing reaches it after it is
    // buried.
    auto grave = std::make_unique<Tombstone<Editor>> (processor());
    auto& e = **grave;
    e.setViewMode (Editor::View::settings);

    // Its clock runs: an edit's mark reaches the header at a refresh.
    edit ("filterCutoff", 0.2f);
    // The settings view is open, yet the timer still runs and marks the header.
    ASSERT_TRUE (ProcessorHarness::pumpUntil ([&e] { return headerName (e) == "init clean *"; }));

    // It closes with refreshes waiting for the header's controls.
    auto& octave = *processor().apvts.getParameter ("octave");
    auto& level = *processor().apvts.getParameter ("outputGain");
    // Refreshes for two header controls are left queued with the editor still alive.
    leaveRefreshesWaiting (octave, 0.75f, 1.0f);
    leaveRefreshesWaiting (level, 0.2f, 0.3f);
    grave->bury();

    // The queued refreshes then run after burial.
    runWhatWasWaiting (octave, 0.25f);
    runWhatWasWaiting (level, 0.4f);
    EXPECT_TRUE (grave->untouched());
}

//==============================================================================
TEST_F (EditorRoot, RendersEachViewOnTheGround)
{
    auto& e = open();

    struct Row
    {
        Editor::View view;
        bool grid;
        const char* file;
    };

    const Row rows[] = {
        { Editor::View::synth, false, "editor-synth.png" },       { Editor::View::browse, false, "editor-browse.png" },
        { Editor::View::settings, false, "editor-settings.png" }, { Editor::View::matrix, false, "editor-matrix.png" },
        { Editor::View::synth, true, "editor-debug-grid.png" },
    };

    // Each view is rendered in turn, and the last row draws the grid over the synth page.
    for (const auto& row : rows)
    {
        e.setViewMode (row.view);
        showGrid (e, row.grid);
        e.refresh();

        const auto image = e.createComponentSnapshot (e.getLocalBounds());
        // Written as an artefact for inspection; no check reads the file.
        writeArtefactPng (image, row.file);

        ASSERT_EQ (image.getWidth(), 1332);
        ASSERT_EQ (image.getHeight(), 900);
        // (8, 8) lies in the margin, where only the ground shows.
        EXPECT_TRUE (pixelNear (image.getPixelAt (8, 8), Palette::bg.ground)) << row.file;

        // The footer's top rule shows wherever the footer does.
        const auto rule = image.getPixelAt (400, 780);

        // The browser hides the footer, so the rule's pixel shows ground. With the grid shown, the
        // rule's pixel is not checked at all.
        if (row.view == Editor::View::browse)
        {
            EXPECT_TRUE (pixelNear (rule, Palette::bg.ground)) << row.file;
        }
        else if (! row.grid)
        {
            EXPECT_TRUE (pixelNear (rule, Palette::border.hair)) << row.file;
        }

        if (row.view == Editor::View::settings)
        {
            // (1100, 400) lies inside the settings panel, whose design bounds start at x 888.
            EXPECT_TRUE (pixelNear (image.getPixelAt (1100, 400), Palette::bg.panel)) << row.file;
        }

        if (row.view == Editor::View::matrix)
        {
            // (600, 500) lies inside the matrix slide-out, whose design bounds start at y 308.
            EXPECT_TRUE (pixelNear (image.getPixelAt (600, 500), Palette::bg.surface)) << row.file;
        }
    }
}

TEST_F (EditorRoot, RendersScaledAtThreeQuarters)
{
    // A stored scale of 0.75 makes the editor open at 999 by 675.
    home.writeSettings ({ { "displayScale", "0.75" } });
    auto& e = open();
    const auto image = e.createComponentSnapshot (e.getLocalBounds());

    ASSERT_EQ (image.getWidth(), 999);
    ASSERT_EQ (image.getHeight(), 675);
    // The footer rule at design y 780 falls on 585 at 0.75 and is not ground. Ten pixels lower the
    // image is ground again.
    EXPECT_FALSE (pixelNear (image.getPixelAt (300, 585), Palette::bg.ground, 20)) << "footer rule at 780 x 0.75";
    EXPECT_TRUE (pixelNear (image.getPixelAt (300, 595), Palette::bg.ground));
}
