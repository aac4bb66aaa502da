/*
 * Tests of the editor's preset browser, each on an editor from EditorFixture. They cover loading a
 * preset with Return, ending an audition however the browser is left, keeping the selection across
 * visits, and opening over damaged preview images. The helpers find the browser's list and detail
 * panel by child path and press a row's audition button by coordinates. They also snapshot every
 * parameter's normalised value, so an audition's changes, and their undoing, can be compared as a
 * whole.
 */
#include "presets/PresetCatalogue.h"
#include "shared/Palette.h"
#include "ui/views/browser/DetailPanel.h"
#include "ui/views/browser/PresetList.h"

#include "support/DamagedPngs.h"
#include "support/EditorFixture.h"
#include "support/FindChild.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"

using namespace vorlans;
using vorlans::ui::Editor;
using vorlans::ui::Header;
using vorlans::ui::views::BrowseView;
using vorlans::ui::views::browser::DetailPanel;
using vorlans::ui::views::browser::PresetList;

namespace
{
const juce::KeyPress escapeKeyPress (juce::KeyPress::escapeKey);
const juce::KeyPress down (juce::KeyPress::downKey);
const juce::KeyPress returnKey (juce::KeyPress::returnKey);

/** The list panel of the editor's browser. */
PresetList& browserList (Editor& e)
{
    return findChild<PresetList> (e, "browser/list");
}

/** The preset the browser's detail panel shows. */
const vorlans::presets::ManifestPreset* shownPreset (Editor& e)
{
    return findChild<DetailPanel> (e, "browser/detail").preset;
}

/** A press on a row's "AUDITION" button, rows unscrolled. */
void clickAudition (Editor& e, int row)
{
    auto& list = browserList (e);
    // Rows step 96 px down from 84 and the press lands 48 px into the row, so row 2 is pressed at
    // y 324.
    list.mouseDown (mouseEventAt (list, { 530.0f, 84.0f + 96.0f * (float) row + 48.0f }, leftButton()));
}

// Normalised values in parameterList order; comparing two snapshots as vectors catches a change to
// any single parameter.
std::vector<float> parameterValues (VorlansAudioProcessor& processor)
{
    std::vector<float> values;

    for (auto* parameter : processor.parameterList)
        values.push_back (parameter->getValue());

    return values;
}
} // namespace

struct EditorBrowser : EditorFixture
{};

TEST_F (EditorBrowser, ReturnInTheBrowserLoadsThePresetSetsItsIdentityAndGoesBackToThePage)
{
    auto& e = open();
    findChild<Header> (e, "header").onBrowse();
    ASSERT_EQ (e.getViewMode(), Editor::View::browse);

    findChild<BrowseView> (e, "browser").keyPressed (down);
    const auto* chosen = shownPreset (e);
    ASSERT_NE (chosen, nullptr);
    // The state is made dirty before Return, so the presetDirty expectation shows that the load
    // clears it.
    edit ("filterCutoff", 0.05f);

    EXPECT_TRUE (findChild<BrowseView> (e, "browser").keyPressed (returnKey));
    EXPECT_EQ (e.getViewMode(), Editor::View::synth);
    EXPECT_EQ (processor().getPresetName(), chosen->displayName);
    // A factory preset is identified by the prefix factory: followed by its xml field.
    EXPECT_EQ (processor().getPresetSource(), "factory:" + chosen->xml);
    EXPECT_FALSE (processor().presetDirty.load());
    EXPECT_EQ (findChild<Header> (e, "header").presetNav.getPresetName(), chosen->displayName);

    const auto catalogue = vorlans::presets::Catalogue::loadEmbedded();
    const auto entries = catalogue.allPresets();
    // The preset number is a 1-based index into the embedded catalogue's list.
    ASSERT_GE (e.getPresetNumber(), 1);
    EXPECT_EQ (entries[(size_t) e.getPresetNumber() - 1]->xml, chosen->xml);
}

TEST_F (EditorBrowser, LeavingTheBrowserByAnyViewChangeEndsAnAudition)
{
    struct Way
    {
        const char* name;
        std::function<void (Editor&)> leave;
    };

    const Way ways[] = {
        { "the browser's escape",
          [] (Editor& e) { findChild<BrowseView> (e, "browser").keyPressed (escapeKeyPress); } },
        { "the editor's escape", [] (Editor& e) { e.keyPressed (escapeKeyPress); } },
        { "the settings view", [] (Editor& e) { e.setViewMode (Editor::View::settings); } },
        { "the matrix view", [] (Editor& e) { e.setViewMode (Editor::View::matrix); } },
        { "closing the editor", [] (Editor&) {} },
    };

    // Each way starts with its own editor and a dirty state. That way, putting back the
    // pre-audition name, source, values and dirty flag can be told apart from loading some preset.
    for (const auto& way : ways)
    {
        auto& e = open();
        edit ("filterCutoff", 0.2f);
        edit ("osc1DcwDepth", 0.6f);
        const auto name = processor().getPresetName();
        const auto source = processor().getPresetSource();
        const auto before = parameterValues (processor());
        ASSERT_TRUE (processor().presetDirty.load());

        e.setViewMode (Editor::View::browse);
        clickAudition (e, 2);
        ASSERT_EQ (browserList (e).auditionRow, 2) << way.name;
        ASSERT_NE (parameterValues (processor()), before) << way.name;

        // For closing, leave does nothing; the reset below destroys the editor, and that alone
        // must end the audition.
        way.leave (e);

        if (juce::String (way.name) == "closing the editor")
        {
            editor.reset();
        }
        else
        {
            EXPECT_NE (e.getViewMode(), Editor::View::browse) << way.name;
        }

        EXPECT_EQ (parameterValues (processor()), before) << way.name;
        EXPECT_EQ (processor().getPresetName(), name) << way.name;
        EXPECT_EQ (processor().getPresetSource(), source) << way.name;
        EXPECT_TRUE (processor().presetDirty.load()) << way.name;
        // Drops the editor so the next way opens a fresh one.
        editor.reset();
    }
}

TEST_F (EditorBrowser, TheBrowserKeepsItsStateBetweenVisits)
{
    auto& e = open();
    e.setViewMode (Editor::View::browse);
    findChild<BrowseView> (e, "browser").keyPressed (down);
    findChild<BrowseView> (e, "browser").keyPressed (down);
    const auto* shown = shownPreset (e);

    e.setViewMode (Editor::View::synth);
    findChild<Header> (e, "header").onBrowse();
    // Two downs put the selection at 2; coming back through the header must keep that row and the
    // same detail preset pointer.
    EXPECT_EQ (browserList (e).selected, 2);
    EXPECT_EQ (shownPreset (e), shown);
}

TEST_F (EditorBrowser, AnEditorOpensOverDamagedPreviewsAndShowsNoPreview)
{
    // The browser decodes the first row's preview while the editor is built, so a damaged
    // file in the working directory (searched first) crashed the program as it started.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    const auto previews = home.folder.getChildFile ("presets").getChildFile ("previews");
    previews.createDirectory();

    const auto damaged = damagedPngs::damagedFrom (damagedPngs::validPng());
    const auto catalogue = presets::Catalogue::loadEmbedded();

    for (const auto& row : damaged)
    {
        SCOPED_TRACE (row.name);

        // Every preset's preview file is overwritten with the same damaged bytes, so whichever row
        // the browser decodes first is damaged.
        for (const auto* preset : catalogue.allPresets())
            ASSERT_TRUE (
                previews.getChildFile (preset->previewSrc).replaceWithData (row.bytes.getData(), row.bytes.getSize()));

        // The temporary home becomes the working directory so the browser finds these files; the
        // previous directory is restored after each row.
        home.folder.setAsCurrentWorkingDirectory();
        auto& e = open();
        findChild<Header> (e, "header").onBrowse();
        auto& browser = findChild<BrowseView> (e, "browser");
        auto& detail = findChild<DetailPanel> (e, "browser/detail");
        ASSERT_NE (detail.preset, nullptr);
        EXPECT_FALSE (detail.preview.isValid());

        // Moving to the next row decodes another damaged preview, which must also stay invalid.
        browser.keyPressed (down);
        EXPECT_FALSE (detail.preview.isValid());
        editor.reset();
        previous.setAsCurrentWorkingDirectory();
    }

    // The last row's damaged files stay in place for this screenshot of the browser.
    home.folder.setAsCurrentWorkingDirectory();
    auto& e = open();
    findChild<Header> (e, "header").onBrowse();
    writeArtefactPng (renderComponent (e, Palette::bg.ground), "editor-browser-damaged-previews.png");
    editor.reset();
    previous.setAsCurrentWorkingDirectory();
}
