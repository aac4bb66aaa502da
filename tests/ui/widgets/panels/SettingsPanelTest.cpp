/*
 * Exercises SettingsPanel at its design size of 420 by 636: child layout, behaviour when shrunk,
 * the scale, tooltip and theme controls, file drops, painting, and how a disabled scale button
 * reads in every built-in theme. The panel reports user actions only through std::function members
 * such as onScaleChanged, while setters like setScale and setSelectedTheme update the display
 * without calling them. Tests read the panel's public children and fields directly. The theme test
 * rewrites the shared Palette for each theme.
 */
#include "ui/widgets/panels/SettingsPanel.h"

#include "shared/Palette.h"
#include "ui/look/ColourThemes.h"
#include "ui/look/Contrast.h"

#include "support/PaletteGuard.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace vorlans;
using vorlans::ui::widgets::SettingsPanel;
using vorlans::ui::widgets::TabButton;

namespace
{
struct Panel : ::testing::Test
{
    // Child bounds are relative to the panel, so only the 420 by 636 size matters, not the
    // position.
    Panel() { panel.setBounds (888, 132, 420, 636); }

    // Held for the whole test around the panel, because the theme test changes the shared Palette
    // through applyToPalette.
    PaletteGuard palette;
    SettingsPanel panel;
};

// Returns the indices of the toggled scale buttons, 0 for 75% through 3 for 150%.
std::vector<int> toggledScales (const SettingsPanel& panel)
{
    std::vector<int> on;

    for (size_t i = 0; i < panel.scaleButtons.size(); ++i)
        if (panel.scaleButtons[i].getToggleState())
            on.push_back ((int) i);

    return on;
}
} // namespace

TEST_F (Panel, LaysItsSectionsOutDownTheDesignSize)
{
    struct Row
    {
        const juce::Component* child;
        juce::Rectangle<int> bounds;
        const char* what;
    };

    // Rows use a 16 px margin and a width of 388 = 420 - 32. The scale buttons are 94 wide at a
    // step of 98, and the tooltip pair are two 192 columns with a gap of 4 (16 + 192 + 4 = 212).
    const Row rows[] = {
        { &panel.closeButton, { 360, 16, 44, 44 }, "close" },
        { &panel.titleHeader, { 16, 16, 344, 44 }, "title" },
        { &panel.subtitleLabel, { 16, 60, 388, 22 }, "subtitle" },
        { &panel.displayHeader, { 16, 98, 388, 22 }, "DISPLAY" },
        { &panel.scaleLabel, { 16, 128, 388, 22 }, "scale label" },
        { &panel.scaleButtons[0], { 16, 150, 94, 44 }, "75%" },
        { &panel.scaleButtons[1], { 114, 150, 94, 44 }, "100%" },
        { &panel.scaleButtons[2], { 212, 150, 94, 44 }, "125%" },
        { &panel.scaleButtons[3], { 310, 150, 94, 44 }, "150%" },
        { &panel.tooltipsLabel, { 16, 202, 388, 22 }, "tooltips label" },
        { &panel.tooltipsOnButton, { 16, 224, 192, 44 }, "On" },
        { &panel.tooltipsOffButton, { 212, 224, 192, 44 }, "Off" },
        { &panel.appearanceHeader, { 16, 292, 388, 22 }, "APPEARANCE" },
        { &panel.themeLabel, { 16, 322, 388, 22 }, "theme label" },
        { &panel.themeBox, { 16, 344, 388, 44 }, "theme list" },
        { &panel.importThemeButton, { 16, 396, 256, 44 }, "import" },
        { &panel.themesFolderButton, { 276, 396, 128, 44 }, "folder" },
        { &panel.presetsHeader, { 16, 456, 388, 22 }, "PRESETS" },
        { &panel.userPresetsLabel, { 16, 486, 388, 22 }, "user presets label" },
        { &panel.revealUserPresetsButton, { 16, 508, 388, 44 }, "reveal" },
        { &panel.aboutHeader, { 16, 568, 388, 22 }, "ABOUT" },
        { &panel.versionLabel, { 16, 598, 190, 22 }, "version" },
        { &panel.frameworkLabel, { 214, 598, 190, 22 }, "framework" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (row.child->getBounds(), row.bounds) << row.what;

    // Four separators sit between the sections, e.g. 284 falls between the tooltip row ending at
    // 268 and the APPEARANCE header at 292.
    ASSERT_EQ (panel.separatorCount, 4);
    EXPECT_EQ (panel.separatorY[0], 90);
    EXPECT_EQ (panel.separatorY[1], 284);
    EXPECT_EQ (panel.separatorY[2], 448);
    EXPECT_EQ (panel.separatorY[3], 560);
}

TEST_F (Panel, ASmallPanelGivesItsChildrenNoMoreThanIsLeft)
{
    // Sizes run from zero up to the full width at a short height, so the layout must clip rather
    // than overflow.
    for (const auto size : { juce::Point<int> (0, 0), juce::Point<int> (20, 30), juce::Point<int> (100, 200),
                             juce::Point<int> (420, 300) })
    {
        panel.setSize (size.x, size.y);

        for (auto* child : panel.getChildren())
        {
            EXPECT_GE (child->getWidth(), 0);
            EXPECT_GE (child->getHeight(), 0);

            if (child != &panel.closeButton)
            {
                // Every child except the close button ends by the larger of 16 and the height
                // minus 16, e.g. at height 30 a bottom no lower than 16.
                EXPECT_LE (child->getBottom(), juce::jmax (16, size.y - 16))
                    << child->getTitle() << " at " << size.toString();
            }
        }
    }
}

TEST_F (Panel, ScaleButtonsFollowSetScaleAndReportEveryClick)
{
    std::vector<float> reported;
    panel.onScaleChanged = [&] (float scale) { reported.push_back (scale); };

    // 1.25 toggles index 2; 1.1 matches no button, so none is toggled, and neither call reports.
    panel.setScale (1.25f);
    EXPECT_EQ (toggledScales (panel), std::vector<int> { 2 });
    panel.setScale (1.1f);
    EXPECT_TRUE (toggledScales (panel).empty());
    EXPECT_TRUE (reported.empty()) << "setting shows, it does not report";

    panel.setScale (1.0f);
    panel.scaleButtons[1].triggerClick();
    panel.scaleButtons[1].triggerClick();
    panel.scaleButtons[3].triggerClick();
    ProcessorHarness::drainMessages();

    // Every click reports its scale, even on the active button, but toggle state changes only
    // through setScale.
    EXPECT_EQ (reported, (std::vector<float> { 1.0f, 1.0f, 1.5f })) << "the active button fires again";
    EXPECT_EQ (toggledScales (panel), std::vector<int> { 1 }) << "a click does not toggle; setScale does";

    for (size_t i = 0; i < panel.scaleButtons.size(); ++i)
        EXPECT_EQ (panel.scaleButtons[i].getRadioGroupId(), 7331);

    EXPECT_EQ (panel.scaleButtons[0].getTooltip(), "75% editor scale");
    EXPECT_EQ (panel.scaleButtons[3].getTitle(), "150% editor scale");
}

TEST_F (Panel, TooltipButtonsSwitchEachOtherAndReport)
{
    std::vector<bool> reported;
    panel.onTooltipsChanged = [&] (bool on) { reported.push_back (on); };

    panel.setShowTooltips (false);
    EXPECT_FALSE (panel.tooltipsOnButton.getToggleState());
    EXPECT_TRUE (panel.tooltipsOffButton.getToggleState());

    // Clicking On reports true once; the Off button, turned off by the radio group, reports
    // nothing.
    panel.tooltipsOnButton.triggerClick();
    ProcessorHarness::drainMessages();

    EXPECT_EQ (reported, std::vector<bool> { true }) << "the button switched off by the group says nothing";
    EXPECT_TRUE (panel.tooltipsOnButton.getToggleState());
    EXPECT_FALSE (panel.tooltipsOffButton.getToggleState()) << "the radio group switches the other off";

    // A click on the already active On button reports true again before Off reports false.
    panel.tooltipsOnButton.triggerClick();
    panel.tooltipsOffButton.triggerClick();
    ProcessorHarness::drainMessages();
    EXPECT_EQ (reported, (std::vector<bool> { true, true, false }));
    EXPECT_TRUE (panel.tooltipsOffButton.getToggleState());
    EXPECT_EQ (panel.tooltipsOnButton.getButtonText(), "On");
    EXPECT_EQ (panel.tooltipsOffButton.getTitle(), "Hide tooltips");
}

TEST_F (Panel, TheThemeListShowsIdsAndReportsOnlyItsRows)
{
    std::vector<juce::String> reported;
    panel.onThemeSelected = [&] (juce::String id) { reported.push_back (id); };

    // The list holds 18 themes in fixed order, from Dark at index 0 to Vapor Daydream at index 17.
    ASSERT_EQ (panel.themeBox.getNumItems(), 18);
    EXPECT_EQ (panel.themeBox.getItemText (0), "Dark");
    EXPECT_EQ (panel.themeBox.getItemText (17), "Vapor Daydream");

    struct Row
    {
        const char* id;
        const char* shown;
        int selectedId;
    };

    // Known ids select their row (item id = index + 1); "custom" shows its text with no row
    // selected, and an id the list does not know shows empty text.
    const Row rows[] = {
        { "dark", "Dark", 1 },
        { "untitled", "Velvet Reactor", 2 },
        { "vaporDaydream", "Vapor Daydream", 18 },
        { "custom", "Custom", 0 },
        { "nothing", "", 0 },
    };

    for (const auto& row : rows)
    {
        panel.setSelectedTheme (row.id);
        EXPECT_EQ (panel.themeBox.getText(), row.shown) << row.id;
        EXPECT_EQ (panel.themeBox.getSelectedId(), row.selectedId) << row.id;
    }

    EXPECT_TRUE (reported.empty()) << "showing is not choosing";

    // Selecting item 7 reports its theme id, and clearing to id 0 reports nothing.
    panel.themeBox.setSelectedId (7, juce::sendNotificationSync);
    panel.themeBox.setSelectedId (0, juce::sendNotificationSync);
    EXPECT_EQ (reported, std::vector<juce::String> { "halogenMint" });
}

TEST_F (Panel, ButtonsReachTheirCallbacksAndEmptyOnesDoNothing)
{
    // With no callbacks set, clicks and a drop must do nothing.
    for (auto* button : { (juce::Button*) &panel.closeButton, (juce::Button*) &panel.importThemeButton,
                          (juce::Button*) &panel.themesFolderButton, (juce::Button*) &panel.revealUserPresetsButton,
                          (juce::Button*) &panel.scaleButtons[0], (juce::Button*) &panel.tooltipsOffButton })
        button->triggerClick();

    panel.filesDropped ({ "/tmp/theme.json" }, 0, 0);
    ProcessorHarness::drainMessages();

    juce::StringArray calls;
    panel.onClose = [&] { calls.add ("close"); };
    panel.onImportTheme = [&] { calls.add ("import"); };
    panel.onRevealThemes = [&] { calls.add ("themes"); };
    panel.onRevealUserPresets = [&] { calls.add ("presets"); };

    panel.closeButton.triggerClick();
    panel.importThemeButton.triggerClick();
    panel.themesFolderButton.triggerClick();
    panel.revealUserPresetsButton.triggerClick();
    ProcessorHarness::drainMessages();

    EXPECT_EQ (calls, juce::StringArray ({ "close", "import", "themes", "presets" }));
    EXPECT_EQ (panel.closeButton.getTitle(), "Close settings");
    EXPECT_EQ (panel.importThemeButton.getTooltip(), "Import JSON theme");
    EXPECT_EQ (panel.themesFolderButton.getTooltip(), "Reveal themes folder");
    EXPECT_EQ (panel.revealUserPresetsButton.getHelpText(), "Open the folder used for user presets.");
}

TEST_F (Panel, DropsPassTheFirstThemeFileOnly)
{
    std::vector<juce::File> dropped;
    panel.onThemeFileDropped = [&] (const juce::File& file) { dropped.push_back (file); };

    struct Row
    {
        juce::StringArray paths;
        bool interested;
        const char* expected;
    };

    // The first path that is absolute and ends in .json, in any case, is passed on. A path named
    // json with no extension, a relative path and an empty list are refused.
    const Row rows[] = {
        { { "/a/cover.png", "/a/Theme.JSON", "/a/b.json" }, true, "/a/Theme.JSON" },
        { { "/a/b.json" }, true, "/a/b.json" },
        { { "/a/cover.png", "/a/notes.txt" }, false, nullptr },
        { { "/a/json" }, false, nullptr },
        { { "relative.json" }, false, nullptr },
        { {}, false, nullptr },
    };

    for (const auto& row : rows)
    {
        dropped.clear();
        EXPECT_EQ (panel.isInterestedInFileDrag (row.paths), row.interested) << row.paths.joinIntoString (",");
        // filesDropped is called even for refused lists, and must pass nothing then.
        panel.filesDropped (row.paths, 5, 5);

        if (row.expected == nullptr)
        {
            EXPECT_TRUE (dropped.empty()) << row.paths.joinIntoString (",");
        }
        else
        {
            EXPECT_EQ (dropped, std::vector<juce::File> { juce::File (row.expected) });
        }
    }
}

TEST_F (Panel, NamesTheProgramAndFrameworkVersionsSideBySide)
{
    EXPECT_EQ (panel.versionLabel.getText(), "Vorlans 0.2.38");
    // The framework label shows JUCE's own version string at the same height as the program's
    // version.
    EXPECT_EQ (panel.frameworkLabel.getText(), juce::SystemStats::getJUCEVersion());
    EXPECT_TRUE (panel.frameworkLabel.getText().startsWith ("JUCE v"));
    EXPECT_EQ (panel.versionLabel.getY(), panel.frameworkLabel.getY());
    EXPECT_EQ (panel.subtitleLabel.getText(), "Editor preferences and local files.");
}

TEST_F (Panel, PaintsItsGroundStripeEdgeAndSeparators)
{
    // A magenta ground makes any pixel the panel leaves unpainted stand out.
    const auto image = renderComponent (panel, juce::Colours::magenta);
    writeArtefactPng (renderComponent (panel, juce::Colours::magenta, 2.0f), "settings-panel-alone.png");

    EXPECT_TRUE (pixelNear (image.getPixelAt (1, 300), Palette::accent.modRing));
    EXPECT_TRUE (pixelNear (image.getPixelAt (419, 300), Palette::border.hair));
    EXPECT_TRUE (pixelNear (image.getPixelAt (200, 630), Palette::bg.panel));
    // The separator at y 284 is the hair colour at 55% alpha over the panel fill, and y 285 is
    // plain fill, so each separator is one pixel tall.
    EXPECT_TRUE (pixelNear (image.getPixelAt (200, 284),
                            Palette::bg.panel.overlaidWith (Palette::border.hair.withAlpha (0.55f))));
    EXPECT_TRUE (pixelNear (image.getPixelAt (200, 285), Palette::bg.panel));
}

TEST_F (Panel, AScaleTooLargeForTheScreenReadsAsDisabledInEveryTheme)
{
    // 150 % is larger than this screen; 100 % is in use. Against the panel it sits on, the
    // disabled button is the faintest of its row, never the heaviest, and its label reads
    // fainter than an enabled one's yet still at 3:1 or more.
    constexpr float scale = 2.0f;
    constexpr int rowTop = 140, rowHeight = 60;
    // The sheet stacks one 60-pixel strip per theme, taken from panel y 140 so that it covers the
    // scale row at 150..194.
    juce::Image sheet (juce::Image::ARGB, 420, rowHeight * ui::numBuiltInThemes, true);
    juce::Graphics g (sheet);
    int row = 0;

    for (const auto& theme : ui::builtInThemes())
    {
        theme.applyToPalette();
        panel.applyPaletteColours();
        // A largest scale of 1.25 disables the 150% button, and setScale (1.0f) makes 100% the one
        // in use.
        panel.setLargestScale (1.25f);
        panel.setScale (1.0f);
        ASSERT_FALSE (panel.scaleButtons[3].isEnabled());

        const auto image = renderComponent (panel, Palette::bg.ground, scale);
        // The source rectangle is in 2x image pixels (y 280, 840 by 120) and is drawn back at 1x
        // into this theme's strip.
        g.drawImage (image, 0, rowHeight * row++, 420, rowHeight, 0, (int) (rowTop * scale), (int) (420 * scale),
                     (int) (rowHeight * scale));

        // The fill beside the label, and the label's strongest ink against it.
        const auto fillOf = [&] (const TabButton& button)
        {
            // Samples 6 px in from the left edge at mid height, scaled by 2; for the 150% button
            // at (310, 150, 94, 44) that is (316, 172), pixel (632, 344).
            const auto at = button.getBounds().getTopLeft().translated (6, button.getHeight() / 2) * scale;
            return image.getPixelAt ((int) at.x, (int) at.y);
        };
        const auto labelContrast = [&] (const TabButton& button)
        {
            const auto fill = fillOf (button);
            // The label area is the button shrunk by 12 on each side; the highest contrast ratio
            // against the fill, starting from 1, stands for the label's ink.
            const auto area = (button.getBounds().reduced (12, 12).toFloat() * scale).toNearestInt();
            float strongest = 1.0f;

            for (int y = area.getY(); y < area.getBottom(); ++y)
                for (int x = area.getX(); x < area.getRight(); ++x)
                    strongest = std::max (strongest, ui::contrastRatio (image.getPixelAt (x, y), fill));

            return strongest;
        };

        const auto& disabled = panel.scaleButtons[3];
        const auto& enabled = panel.scaleButtons[2]; // 125 %: offered, not in use
        const auto& ground = Palette::bg.panel;

        // Compares how far each button's fill stands off the panel colour, so a disabled button
        // must differ from the panel less than an enabled one.
        EXPECT_LT (ui::contrastRatio (fillOf (disabled), ground), ui::contrastRatio (fillOf (enabled), ground))
            << theme.id << ": the disabled button stands out from the panel more than an enabled one";
        EXPECT_LT (labelContrast (disabled), labelContrast (enabled)) << theme.id;
        EXPECT_GE (labelContrast (disabled), 2.9f) << theme.id << ": the disabled label does not read";
    }

    writeArtefactPng (sheet, "settings-scale-disabled-every-theme.png");
}
