/*
 * Drives the preset browser the way a user does and checks what each action leaves behind. It
 * builds a BrowseView on a catalogue, finds its sidebar, list and detail children by component ID,
 * and sends them synthetic clicks, wheel moves and key presses. It then checks the list's rows,
 * selection, scroll offset and audition row, the processor's parameters, name, source and dirty
 * mark, the stored favourite settings, and rendered pixels. The Browser fixture owns a temporary
 * home, a prepared processor and the embedded catalogue. A test may swap the catalogue, but it
 * must do so before open(), because every helper reaches into the view that open() creates.
 */
#include "ui/views/browser/BrowseView.h"
#include "ui/views/browser/DetailPanel.h"
#include "ui/views/browser/PresetList.h"
#include "ui/views/browser/PreviewLookup.h"
#include "ui/views/browser/Sidebar.h"

#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/wiring/SettingsFile.h"

#include "support/DamagedPngs.h"
#include "support/FindChild.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

using namespace vorlans;
using vorlans::presets::Catalogue;
using vorlans::presets::ManifestPreset;
using vorlans::ui::views::BrowseView;
namespace browser = vorlans::ui::views::browser;

namespace
{
// Row pitch and the top of row 0 in list coordinates, before scrolling. rowTop() combines them
// with the scroll offset: row 2 at offset 0 starts at 84 + 192 = 276.
constexpr int rowHeight = 96;
constexpr int firstRowTop = 84;
// The list panel's height, as the editor gives the browser the whole design height.
constexpr int listHeight = 900;

// Plain keys with no modifiers. The tests expect the view to refuse the same keys when shift, ctrl
// or alt is held.
const juce::KeyPress up (juce::KeyPress::upKey);
const juce::KeyPress down (juce::KeyPress::downKey);
const juce::KeyPress returnKey (juce::KeyPress::returnKey);
const juce::KeyPress escape (juce::KeyPress::escapeKey);

// The sort button's two labels. button() matches a component's name, not its text, so sortButton()
// keeps finding the button by the A→Z label after its text switches to the recent label.
const juce::String sortAToZ = juce::String::fromUTF8 ("SORT \xc2\xb7 A\xe2\x86\x92Z");
const juce::String sortRecent = juce::String::fromUTF8 ("SORT \xc2\xb7 RECENT");

// Maps rows to display names so a failed comparison prints readable names. A null row prints as
// "<null>" instead of being dereferenced.
std::vector<juce::String> namesOf (const std::vector<const ManifestPreset*>& rows)
{
    std::vector<juce::String> names;

    for (const auto* preset : rows)
        names.push_back (preset != nullptr ? preset->displayName : juce::String ("<null>"));

    return names;
}

/** A catalogue from manifest text: for presets that do not load or do not exist. */
Catalogue catalogueFrom (const juce::String& manifest)
{
    // The std::string is kept in a named local so the bytes passed by pointer and length stay
    // alive for the whole parse.
    const auto text = manifest.toStdString();
    return Catalogue::fromManifestData (text.data(), (int) text.size());
}
} // namespace

/** A prepared processor and a browser on the embedded catalogue, laid out as the editor
    lays it out, under a temporary home folder. */
struct Browser : ::testing::Test
{
    // The view is destroyed explicitly, and messages drained afterwards, so anything its
    // destruction posts (such as an audition being undone) reaches the processor while the harness
    // still exists.
    ~Browser() override
    {
        view.reset();
        ProcessorHarness::drainMessages();
    }

    BrowseView& open()
    {
        // Each call replaces any earlier view and builds on the fixture's current catalogue. The
        // 1284 x 900 bounds fix the column positions that the pixel checks use: the list starts at
        // x 204 and the detail at x 864.
        view = std::make_unique<BrowseView> (harness.processor, catalogue);
        view->setBounds (0, 0, 1284, listHeight);
        view->setVisible (true);
        // The callbacks only count closes and record the loaded preset's xml, so the view stays
        // open and can be driven again after a load.
        view->onClose = [this] { ++closes; };
        view->onPresetLoaded = [this] (juce::String xml) { loaded.add (xml); };
        return *view;
    }

    VorlansAudioProcessor& processor() { return harness.processor; }

    // The browser's three columns, found by their IDs.
    browser::Sidebar& sidebar() { return findChild<browser::Sidebar> (*view, "sidebar"); }
    // Each column is found by its component ID. findChild is expected to fail the test if the ID
    // is absent.
    browser::PresetList& list() { return findChild<browser::PresetList> (*view, "list"); }
    browser::DetailPanel& detail() { return findChild<browser::DetailPanel> (*view, "detail"); }

    /** The sidebar's entry names, "ALL" first. */
    juce::StringArray categoryNames()
    {
        juce::StringArray names;

        for (const auto& entry : sidebar().entries)
            names.add (entry.name);

        return names;
    }

    // Returns the first TextEditor child of the list. It throws rather than returning null, so a
    // missing field fails the test at once.
    juce::TextEditor& searchField()
    {
        for (auto* child : list().getChildren())
            if (auto* field = dynamic_cast<juce::TextEditor*> (child))
                return *field;

        throw std::runtime_error ("no search field");
    }

    // Matches on getName(), not on the shown text, and returns the first such child that is a
    // Button.
    juce::Button& button (juce::Component& owner, const juce::String& name)
    {
        for (auto* child : owner.getChildren())
            if (auto* b = dynamic_cast<juce::Button*> (child); b != nullptr && b->getName() == name)
                return *b;

        throw std::runtime_error ("no button " + name.toStdString());
    }

    juce::Button& sortButton() { return button (list(), sortAToZ); }
    juce::Button& loadButton() { return button (detail(), "LOAD"); }
    juce::Button& favouriteButton() { return button (detail(), "favourite"); }

    /** A click as the user makes it: the button's own click, delivered on the message thread. */
    static void click (juce::Button& b)
    {
        // triggerClick() delivers the click asynchronously in JUCE, so the queue is drained before
        // the test looks at the result.
        b.triggerClick();
        ProcessorHarness::drainMessages();
    }

    void search (const juce::String& text)
    {
        // Passing true sends the text-change notification. That notification is also asynchronous,
        // so the list only refilters once messages are drained.
        searchField().setText (text, true);
        ProcessorHarness::drainMessages();
    }

    /** The top of a row in the list panel, as shown at the list's scroll offset. */
    float rowTop (int row) { return (float) (firstRowTop + rowHeight * row - list().scrollOffset); }

    // Press counts run 1, 2, ..., so the second mouseDown carries a click count of 2, as a real
    // double click does.
    void clickList (juce::Point<float> at, int clicks = 1)
    {
        // A double click arrives as two presses, the second followed by the double click.
        for (int press = 1; press <= clicks; ++press)
            list().mouseDown (mouseEventAt (list(), at, leftButton(), press));

        if (clicks == 2)
            list().mouseDoubleClick (mouseEventAt (list(), at, leftButton(), 2));
    }

    /** Scrolls the row to the band's top, then clicks it. */
    void selectRow (int row)
    {
        // After scrolling to row × 96 the row's top sits at firstRowTop, inside the band, unless
        // the offset was clamped at the bottom.
        scrollTo (rowHeight * row);
        clickRow (row);
    }

    // y is the row's top plus half its 96-px height, its vertical middle. x 200 lands on the name
    // area and x 530 on the audition button.
    void clickRow (int row) { clickList ({ 200.0f, rowTop (row) + 48.0f }); }
    void doubleClickRow (int row) { clickList ({ 200.0f, rowTop (row) + 48.0f }, 2); }
    void clickAudition (int row) { clickList ({ 530.0f, rowTop (row) + 48.0f }); }

    void clickCategory (int entry)
    {
        // Sidebar entries are 44 px tall from y 84, and the click goes to an entry's middle. Entry
        // 0 is "ALL", so entry 3 is clicked at y 84 + 132 + 22 = 238.
        sidebar().mouseDown (mouseEventAt (sidebar(), { 100.0f, 84.0f + 44.0f * (float) entry + 22.0f }, leftButton()));
    }

    /** Scrolls the list to the offset (within its limits) with the wheel. */
    void scrollTo (int offset)
    {
        // A large upward move first clamps the offset to 0. The wheel test shows 0.2 units moving
        // 96 px, so one unit is 480 px and -offset / 480 lands exactly on the offset: 192 gives
        // -0.4. Offsets past the last row are clamped.
        wheel (100.0f);
        wheel (-(float) offset / 480.0f);
    }

    void wheel (float deltaY)
    {
        juce::MouseWheelDetails details {};
        details.deltaY = deltaY;
        // The wheel event is placed at (300, 400), well inside the list's rows.
        list().mouseWheelMove (mouseEventAt (list(), { 300.0f, 400.0f }), details);
    }

    // Returns the first row whose xml matches, or -1 if none does. With duplicate xml names, as in
    // the hand-written catalogues, later rows are never found.
    int rowOf (const juce::String& xml)
    {
        const auto rows = list().rows;

        for (size_t i = 0; i < rows.size(); ++i)
            if (rows[i]->xml == xml)
                return (int) i;

        return -1;
    }

    /** Every parameter's current value, in host order. */
    std::vector<float> sound()
    {
        std::vector<float> values;

        for (auto* parameter : processor().parameterList)
            values.push_back (parameter->getValue());

        return values;
    }

    void edit (const juce::String& id, float normalisedValue)
    {
        // ASSERT_NE in a void helper returns from the helper only. The begin/end gesture pair
        // brackets the change as a host edit would.
        auto* parameter = processor().apvts.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (normalisedValue);
        parameter->endChangeGesture();
    }

    /** A user's own sound: edited away from the loaded preset, renamed and dirty. */
    void makeUserSound()
    {
        for (const auto& [id, value] :
             { std::pair { "filterCutoff", 0.123f }, { "osc1DcwDepth", 0.77f }, { "drive", 0.31f } })
            edit (id, value);

        processor().setPresetInfo ("my bass", "user:/somewhere/my bass.xml");
        processor().presetDirty.store (true);
    }

    void expectUserSound (const std::vector<float>& before, const char* what)
    {
        EXPECT_EQ (sound(), before) << what;
        EXPECT_EQ (processor().getPresetName(), "my bass") << what;
        EXPECT_EQ (processor().getPresetSource(), "user:/somewhere/my bass.xml") << what;
        EXPECT_TRUE (processor().presetDirty.load()) << what;
        EXPECT_EQ (list().auditionRow, -1) << what;
    }

    // Declared first, so the temporary home outlives the processor and the view, and settings
    // writes always land in it.
    TemporaryHome home;
    ProcessorHarness harness;
    // Tests that need odd presets reassign this before calling open().
    Catalogue catalogue = Catalogue::loadEmbedded();
    std::unique_ptr<BrowseView> view;
    int closes = 0;
    juce::StringArray loaded;
};

//==============================================================================
TEST_F (Browser, OpensOnAllWithEveryPresetInNaturalOrderAndTheFirstShown)
{
    open();

    const auto names = categoryNames();
    // One extra entry for "ALL", ahead of the catalogue's categories in their own order.
    ASSERT_EQ (names.size(), 1 + (int) catalogue.categories.size());
    EXPECT_EQ (names[0], "ALL");

    for (size_t i = 0; i < catalogue.categories.size(); ++i)
        EXPECT_EQ (names[(int) i + 1], catalogue.categories[i].name);

    EXPECT_EQ (sidebar().selected, 0);

    const auto rows = list().rows;
    ASSERT_EQ (rows.size(), 64u);

    // compareNatural() ≤ 0 for each neighbouring pair proves the A→Z order across all 64 rows.
    for (size_t i = 1; i < rows.size(); ++i)
        EXPECT_LE (rows[i - 1]->displayName.compareNatural (rows[i]->displayName), 0)
            << rows[i - 1]->displayName << " before " << rows[i]->displayName;

    EXPECT_EQ (list().selected, 0);
    EXPECT_EQ (detail().preset, rows[0]);
    EXPECT_EQ (list().scrollOffset, 0);
    EXPECT_EQ (sortButton().getButtonText(), sortAToZ);
}

TEST_F (Browser, NaturalSortComparesDigitRunsByValueAndIgnoresCase)
{
    // Five names that differ by case and digit count. Several rows share init_clean.xml, and each
    // still appears as its own row.
    catalogue = catalogueFrom (R"(<presetManifest version="1"><category id="c" name="C" displayCount="5">
        <preset xml="init_clean.xml" displayName="bass 10"/>
        <preset xml="init_clean.xml" displayName="Bass 9"/>
        <preset xml="init_clean.xml" displayName="alpha"/>
        <preset xml="init_clean.xml" displayName="BASS 100"/>
        <preset xml="init_clean.xml" displayName="Zed"/>
        </category></presetManifest>)");
    open();

    // "9" sorts before "10" and "100" by value, and letter case does not split the names apart.
    EXPECT_EQ (namesOf (list().rows), (std::vector<juce::String> { "alpha", "Bass 9", "bass 10", "BASS 100", "Zed" }));

    // The recent sort shows the manifest order unchanged.
    click (sortButton());
    EXPECT_EQ (namesOf (list().rows), (std::vector<juce::String> { "bass 10", "Bass 9", "alpha", "BASS 100", "Zed" }));
}

TEST_F (Browser, SearchMatchesNamesAndDescriptionsIgnoringCaseAndBlanks)
{
    open();

    // Each search text with padding or upper case must give the same rows as its trimmed,
    // lower-case form. A search of only blanks must give the same rows as the empty search, which
    // is the full list.
    struct Row
    {
        const char* text;
        const char* sameAs; // a search that must give the same rows
    };

    const Row rows[] = {
        { "  REESE ", "reese" },
        { "Murk", "murk" },
        { "\tFILTER\n", "filter" },
        { "   ", "" },
    };

    for (const auto& row : rows)
    {
        // The trimmed form is searched first to record the rows the padded form must reproduce.
        search (row.sameAs);
        const auto expected = namesOf (list().rows);
        search (row.text);
        EXPECT_EQ (namesOf (list().rows), expected) << "'" << row.text << "'";
    }

    // Every kept preset holds the word in its name or description, and every other one does not.
    search ("filter");
    const auto kept = list().rows;
    EXPECT_FALSE (kept.empty());

    // Checks both directions: every kept preset contains the word, and every preset that contains
    // it is kept.
    for (const auto* preset : catalogue.allPresets())
    {
        const auto holds =
            preset->displayName.containsIgnoreCase ("filter") || preset->description.containsIgnoreCase ("filter");
        EXPECT_EQ (std::find (kept.begin(), kept.end(), preset) != kept.end(), holds) << preset->displayName;
    }

    // "filter" is in descriptions only: the description alone makes a match.
    for (const auto* preset : kept)
        EXPECT_FALSE (preset->displayName.containsIgnoreCase ("filter")) << preset->displayName;

    // Clearing the search brings back all 64 presets.
    search ("");
    EXPECT_EQ (list().rows.size(), 64u);
}

TEST_F (Browser, ASearchThatMatchesNothingEmptiesTheListAndTheDetail)
{
    auto& v = open();
    search ("no such preset anywhere");

    EXPECT_TRUE (list().rows.empty());
    EXPECT_EQ (list().selected, -1);
    EXPECT_EQ (detail().preset, nullptr);

    // The keys find nothing to move or load.
    const auto before = sound();
    // Up and down are consumed even with no rows. Return reports false because there is nothing to
    // load.
    EXPECT_TRUE (v.keyPressed (down));
    EXPECT_TRUE (v.keyPressed (up));
    EXPECT_FALSE (v.keyPressed (returnKey));
    // The load button does nothing either: no selection, no sound change, no callback.
    click (loadButton());
    EXPECT_EQ (list().selected, -1);
    EXPECT_EQ (sound(), before);
    EXPECT_TRUE (loaded.isEmpty());
    EXPECT_EQ (closes, 0);
}

TEST_F (Browser, RecentKeepsManifestOrderCategoryByCategory)
{
    open();
    click (sortButton());
    EXPECT_EQ (sortButton().getButtonText(), sortRecent);
    // Under the recent sort, "ALL" lists the presets exactly as allPresets() returns them.
    EXPECT_EQ (list().rows, catalogue.allPresets());

    // Sidebar entry 3 is the third category after "ALL", which is categories[2].
    clickCategory (3);
    std::vector<const ManifestPreset*> third;

    for (const auto& preset : catalogue.categories[2].presets)
        third.push_back (&preset);

    EXPECT_EQ (list().rows, third);

    // Search keeps the order it filters.
    search ("saw");
    // The expected rows are built with the same name-or-description test, keeping the manifest
    // order, to show the search only filters.
    auto filtered = third;
    filtered.erase (std::remove_if (filtered.begin(), filtered.end(),
                                    [] (const ManifestPreset* p) {
                                        return ! p->displayName.containsIgnoreCase ("saw")
                                               && ! p->description.containsIgnoreCase ("saw");
                                    }),
                    filtered.end());
    EXPECT_EQ (list().rows, filtered);

    // A second click returns the label to the A→Z form.
    click (sortButton());
    EXPECT_EQ (sortButton().getButtonText(), sortAToZ);
}

TEST_F (Browser, SwitchingCategoriesAfterScrollingStartsTheNewListAtItsTop)
{
    auto& v = open();

    // Forty downs select row 40, which forces the list to scroll. This gives the category switches
    // a non-zero offset to reset.
    for (int i = 0; i < 40; ++i)
        v.keyPressed (down);

    ASSERT_EQ (list().selected, 40);
    ASSERT_GT (list().scrollOffset, 0);

    for (int entry = 1; entry < categoryNames().size(); ++entry)
    {
        clickCategory (entry);
        const auto& category = catalogue.categories[(size_t) entry - 1];

        EXPECT_EQ (sidebar().selected, entry);
        EXPECT_EQ ((int) list().rows.size(), (int) category.presets.size()) << category.name;
        EXPECT_EQ (list().selected, 0) << category.name;
        EXPECT_EQ (list().scrollOffset, 0) << category.name;
        EXPECT_EQ (detail().preset, list().rows.front()) << category.name;

        // Scrolls down again before the next category, so each switch must reset the offset on its
        // own.
        wheel (-2.0f);
    }

    // A click on the selected entry or beside the entries changes nothing.
    wheel (-2.0f);
    const auto offset = list().scrollOffset;
    clickCategory (sidebar().selected);
    // The point (190, 100) lies at the right edge of the sidebar, level with the first entry.
    sidebar().mouseDown (mouseEventAt (sidebar(), { 190.0f, 100.0f }, leftButton()));
    EXPECT_EQ (list().scrollOffset, offset);
}

TEST_F (Browser, KeyboardSelectionStopsAtBothEndsAndKeepsTheRowInView)
{
    auto& v = open();
    const auto last = (int) list().rows.size() - 1;
    // The visible band is the list height less the first row's top and a 44-px strip below: 900 -
    // 84 - 44 = 772.
    const auto band = listHeight - firstRowTop - 44;

    EXPECT_TRUE (v.keyPressed (up));
    EXPECT_EQ (list().selected, 0);
    EXPECT_EQ (list().scrollOffset, 0);

    // Runs three presses past the last row to check that the selection stops at the end.
    for (int row = 1; row <= last + 3; ++row)
    {
        EXPECT_TRUE (v.keyPressed (down));
        const auto selected = list().selected;
        EXPECT_EQ (selected, std::min (row, last));

        // The whole selected row lies inside the visible band.
        const auto top = rowHeight * selected - list().scrollOffset;
        EXPECT_GE (top, 0) << "row " << selected;
        EXPECT_LE (top + rowHeight, band) << "row " << selected;
        EXPECT_EQ (detail().preset, list().rows[(size_t) selected]);
    }

    // The last row ends flush with the band's bottom: 96 × 63 + 96 - 772 = 5372.
    EXPECT_EQ (list().scrollOffset, rowHeight * last + rowHeight - band);

    for (int i = 0; i <= last; ++i)
        v.keyPressed (up);

    EXPECT_EQ (list().selected, 0);
    EXPECT_EQ (list().scrollOffset, 0);

    // Keys with a modifier are not the list's.
    for (const auto modifier :
         { juce::ModifierKeys::shiftModifier, juce::ModifierKeys::ctrlModifier, juce::ModifierKeys::altModifier })
    {
        // Modified keys return false, so they pass on to whatever handles them next.
        EXPECT_FALSE (v.keyPressed (juce::KeyPress (juce::KeyPress::downKey, juce::ModifierKeys (modifier), 0)));
        EXPECT_FALSE (v.keyPressed (juce::KeyPress (juce::KeyPress::returnKey, juce::ModifierKeys (modifier), 0)));
    }

    EXPECT_EQ (list().selected, 0);
    EXPECT_FALSE (v.keyPressed (juce::KeyPress ('a', {}, 'a')));
}

TEST_F (Browser, TheMouseWheelScrollsTheListWithinItsRows)
{
    open();
    const auto band = listHeight - firstRowTop - 44;
    // The furthest the list can scroll is 64 rows less the band: 6144 - 772 = 5372.
    const auto bottom = 64 * rowHeight - band;

    struct Step
    {
        float deltaY;
        int expected;
    };

    // One notch of a mouse wheel in JUCE's units is about 0.2.
    const Step steps[] = {
        { 0.2f, 0 },                                           // up at the top stays there
        { -0.2f, 96 },                                         // one notch down: one row
        { -0.2f, 192 },    { 0.1f, 144 }, { -100.0f, bottom }, // never past the last row
        { -0.2f, bottom }, { 100.0f, 0 },
    };

    for (const auto& step : steps)
    {
        wheel (step.deltaY);
        EXPECT_EQ (list().scrollOffset, step.expected) << step.deltaY;
    }

    // Scrolling moves the view, not the selection.
    EXPECT_EQ (list().selected, 0);

    // With no rows there is nothing to scroll, and the offset stays at 0.
    search ("no such preset anywhere");
    wheel (-1.0f);
    EXPECT_EQ (list().scrollOffset, 0);
}

TEST_F (Browser, ClicksSelectOnlyRowsInsideTheVisibleBand)
{
    open();
    // A move of -0.1 units scrolls 48 px, so row 0 spans y 36 to 132 and is cut by the band's top
    // at 84.
    wheel (-0.1f); // half a row: row 0 straddles the band's top edge
    const auto offset = list().scrollOffset;
    ASSERT_GT (offset, 10);
    ASSERT_LT (offset, rowHeight);

    struct Row
    {
        const char* where;
        juce::Point<float> at;
        int selected;
    };

    // Order matters: the first four clicks lie outside the band and must leave row 0 selected, row
    // 1 then moves the selection, and row 0's visible part proves an in-band click can move it
    // back.
    const Row rows[] = {
        { "row 0 above the band, beside the search field", { 200.0f, 76.0f }, 0 },
        { "row 0's hidden audition button", { 530.0f, (float) (firstRowTop - offset + 30) }, 0 },
        { "a row under the strip below the band", { 200.0f, (float) (listHeight - 20) }, 0 },
        { "left of the rows", { 10.0f, 300.0f }, 0 },
        { "row 1 inside the band", { 200.0f, (float) (firstRowTop + rowHeight - offset + 10) }, 1 },
        { "row 0's visible part", { 200.0f, 90.0f }, 0 },
    };

    for (const auto& row : rows)
    {
        clickList (row.at);
        EXPECT_EQ (list().selected, row.selected) << row.where;
        EXPECT_EQ (list().auditionRow, -1) << row.where;
    }
}

TEST_F (Browser, ClickingARowShowsItAndDoubleClickLoadsItAndCloses)
{
    open();
    const auto murk = rowOf ("murk_line.xml");
    ASSERT_GE (murk, 0);

    // Scrolls until the row's top is at or above 600, so the whole 96-px row is above the band's
    // bottom at 856.
    while (rowTop (murk) > 600.0f)
        wheel (-0.2f);

    clickRow (murk);
    EXPECT_EQ (list().selected, murk);
    EXPECT_EQ (detail().preset->xml, "murk_line.xml");
    EXPECT_TRUE (loaded.isEmpty());

    // A marker identity is set first. Because the source stays "user:/x.xml" afterwards, the
    // browser loaded the sound without setting the preset's identity itself.
    processor().setPresetInfo ("before", "user:/x.xml");
    doubleClickRow (murk);
    EXPECT_EQ (loaded, juce::StringArray ("murk_line.xml"));
    EXPECT_EQ (closes, 1);

    // The browser applies the sound; the editor's callback sets the identity.
    EXPECT_EQ (processor().getPresetSource(), "user:/x.xml");
    // The raw cutoff value expected after loading this preset, compared with a 1-unit tolerance.
    EXPECT_NEAR (processor().apvts.getRawParameterValue ("filterCutoff")->load(), 700.0f, 1.0f);
    EXPECT_FALSE (processor().presetDirty.load());
}

TEST_F (Browser, ReturnAndLoadActivateTheSelectedRow)
{
    auto& v = open();

    // Two downs select row 2, so return loads rows[2].
    v.keyPressed (down);
    v.keyPressed (down);
    EXPECT_TRUE (v.keyPressed (returnKey));
    EXPECT_EQ (loaded, juce::StringArray (list().rows[2]->xml));
    EXPECT_EQ (closes, 1);

    v.keyPressed (down);
    click (loadButton());
    EXPECT_EQ (loaded[1], list().rows[3]->xml);
    EXPECT_EQ (closes, 2);

    // Without callbacks a load still applies the preset.
    v.onClose = nullptr;
    v.onPresetLoaded = nullptr;
    // True here shows the load still happens with both callbacks cleared.
    EXPECT_TRUE (v.keyPressed (returnKey));
}

TEST_F (Browser, EscapeClosesTheBrowser)
{
    auto& v = open();
    EXPECT_TRUE (v.keyPressed (escape));
    EXPECT_EQ (closes, 1);

    v.onClose = nullptr;
    // Without a close action, escape is not consumed. A modified escape is not consumed either.
    EXPECT_FALSE (v.keyPressed (escape));
    EXPECT_FALSE (v.keyPressed (juce::KeyPress (juce::KeyPress::escapeKey, juce::ModifierKeys::shiftModifier, 0)));
}

TEST_F (Browser, TheSearchFieldPassesTheListsKeysOn)
{
    open();
    search ("saw");
    const auto rows = list().rows.size();
    ASSERT_GT (rows, 2u);

    auto& field = searchField();

    // Navigation keys return false from the field, so they reach the view that handles the list.
    for (const auto& key : { up, down, returnKey, escape })
        EXPECT_FALSE (field.keyPressed (key)) << key.getTextDescription();

    // Typing still types.
    EXPECT_TRUE (field.keyPressed (juce::KeyPress ('x', {}, 'x')));
    // Letters and cursor keys stay with the field.
    EXPECT_TRUE (field.keyPressed (juce::KeyPress (juce::KeyPress::leftKey)));
}

//==============================================================================
TEST_F (Browser, AuditionPlaysAPresetWithoutTakingItAndASecondClickBringsTheUsersSoundBack)
{
    open();
    makeUserSound();
    const auto before = sound();

    const auto murk = rowOf ("murk_line.xml");
    // Each -0.2 units scrolls one row, so this brings the auditioned row to the band's top.
    wheel (-0.2f * (float) murk);
    const auto shown = detail().preset;

    clickAudition (murk);
    EXPECT_EQ (list().auditionRow, murk);
    // The auditioned preset's parameters are live, while the name and source below stay the
    // user's.
    EXPECT_NEAR (processor().apvts.getRawParameterValue ("filterCutoff")->load(), 700.0f, 1.0f);
    EXPECT_NE (sound(), before);
    EXPECT_EQ (processor().getPresetName(), "my bass");
    EXPECT_EQ (processor().getPresetSource(), "user:/somewhere/my bass.xml");
    // Auditioning never moves the selection or the detail.
    EXPECT_EQ (list().selected, 0);
    EXPECT_EQ (detail().preset, shown);
    EXPECT_TRUE (loaded.isEmpty());
    EXPECT_EQ (closes, 0);

    clickAudition (murk);
    expectUserSound (before, "second click");
}

TEST_F (Browser, EveryWayOutOfAnAuditionButALoadRestoresTheUsersSound)
{
    struct Way
    {
        const char* name;
        std::function<void (Browser&)> leave;
    };

    // Each way ends an audition by a different route. "Closing the editor" destroys the view, so
    // the list checks after it are skipped.
    const Way ways[] = {
        { "escape", [] (Browser& t) { t.view->keyPressed (escape); } },
        { "escape without a close action",
          [] (Browser& t)
          {
              t.view->onClose = nullptr;
              EXPECT_TRUE (t.view->keyPressed (escape));
          } },
        { "selecting another row", [] (Browser& t) { t.clickRow (1); } },
        { "moving the selection by key", [] (Browser& t) { t.view->keyPressed (t.list().selected == 0 ? down : up); } },
        { "a search", [] (Browser& t) { t.search ("saw"); } },
        { "another category", [] (Browser& t) { t.clickCategory (2); } },
        { "another sort", [] (Browser& t) { click (t.sortButton()); } },
        { "hiding the browser", [] (Browser& t) { t.view->setVisible (false); } },
        { "closing the editor", [] (Browser& t) { t.view.reset(); } },
    };

    for (const auto& way : ways)
    {
        // The processor persists across iterations. makeUserSound() rebuilds the user's state each
        // time, and the view and close count are reset at the end of each pass.
        open();
        makeUserSound();
        const auto before = sound();

        // At scroll offset 0, row 3's top is at 84 + 288 = 372, inside the band.
        clickAudition (3);
        ASSERT_EQ (list().auditionRow, 3) << way.name;
        ASSERT_NE (sound(), before) << way.name;

        way.leave (*this);
        EXPECT_EQ (sound(), before) << way.name;
        EXPECT_EQ (processor().getPresetName(), "my bass") << way.name;
        EXPECT_EQ (processor().getPresetSource(), "user:/somewhere/my bass.xml") << way.name;
        EXPECT_TRUE (processor().presetDirty.load()) << way.name;

        if (view != nullptr)
        {
            EXPECT_EQ (list().auditionRow, -1) << way.name;
        }

        EXPECT_TRUE (loaded.isEmpty()) << way.name;
        view.reset();
        closes = 0;
    }
}

TEST_F (Browser, SwitchingAuditionsStillReturnsToTheSoundBeforeTheFirst)
{
    open();
    makeUserSound();
    const auto before = sound();

    clickAudition (1);
    const auto first = sound();
    // Switching to another row's audition keeps the sound from before the first audition as the
    // one to return to.
    clickAudition (2);
    EXPECT_EQ (list().auditionRow, 2);
    EXPECT_NE (sound(), first);

    // Selecting the auditioned row keeps the audition going.
    clickRow (2);
    EXPECT_EQ (list().auditionRow, 2);
    EXPECT_NE (sound(), before);

    clickAudition (2);
    expectUserSound (before, "after two auditions");
}

TEST_F (Browser, ALoadDuringAnAuditionKeepsTheLoadedPreset)
{
    auto& v = open();
    makeUserSound();
    const auto before = sound();

    clickAudition (4);
    // Selecting the auditioned row keeps the audition running, so the load happens while the
    // audition is still active.
    clickRow (4);
    click (loadButton());
    EXPECT_EQ (loaded, juce::StringArray (list().rows[4]->xml));
    // The load ends the audition without restoring the user's sound, and the loaded sound stays.
    EXPECT_EQ (list().auditionRow, -1);

    const auto afterLoad = sound();
    EXPECT_NE (afterLoad, before);

    // Leaving the browser now keeps the preset.
    v.setVisible (false);
    v.keyPressed (escape);
    EXPECT_EQ (sound(), afterLoad);
    view.reset();
    EXPECT_EQ (sound(), afterLoad);
}

TEST_F (Browser, ADoubleClickOnAuditionAuditionsTwiceAndLoadsNothing)
{
    open();
    makeUserSound();
    const auto before = sound();

    // A double click at x 530 lands on row 2's audition button. The first press starts the
    // audition and the second ends it, and the double click itself loads nothing.
    clickList ({ 530.0f, rowTop (2) + 48.0f }, 2);
    EXPECT_TRUE (loaded.isEmpty());
    EXPECT_EQ (closes, 0);
    EXPECT_EQ (list().selected, 0);
    // The first click of the pair started the audition and the second ended it.
    EXPECT_EQ (list().auditionRow, -1);
    expectUserSound (before, "double click");
}

TEST_F (Browser, APresetThatDoesNotLoadChangesAndReportsNothing)
{
    // "manifest.xml" is compiled in but is no preset; "missing.xml" is not compiled in at all.
    catalogue = catalogueFrom (R"(<presetManifest version="1"><category id="c" name="C" displayCount="3">
        <preset xml="manifest.xml" displayName="a broken"><description>not a preset</description></preset>
        <preset xml="missing.xml" displayName="b missing"/>
        <preset xml="murk_line.xml" displayName="c murk"/>
        </category></presetManifest>)");
    // The first preset counts as available because its file exists in the build, even though it
    // does not parse as a preset. The second is unavailable.
    ASSERT_TRUE (catalogue.categories[0].presets[0].available);
    ASSERT_FALSE (catalogue.categories[0].presets[1].available);

    auto& v = open();
    makeUserSound();
    const auto before = sound();

    // The letter prefixes keep the A→Z rows in manifest order. Each bad row then gets every load
    // and audition route, and none may change the user's sound or fire a callback.
    for (int row : { 0, 1 })
    {
        clickRow (row);
        doubleClickRow (row);
        EXPECT_TRUE (v.keyPressed (returnKey));
        click (loadButton());
        clickAudition (row);

        EXPECT_TRUE (loaded.isEmpty()) << row;
        EXPECT_EQ (closes, 0) << row;
        expectUserSound (before, row == 0 ? "broken" : "missing");
    }

    // An audition of a good preset that moves on to a broken one returns to the user's sound.
    clickAudition (2);
    EXPECT_NE (sound(), before);
    clickAudition (0);
    expectUserSound (before, "broken after good");
}

TEST_F (Browser, TheSearchFieldTakesItsColoursFromThePalette)
{
    open();
    const auto& field = searchField();

    const struct
    {
        int id;
        const char* name;
        juce::Colour expected;
    } rows[] = {
        { juce::TextEditor::backgroundColourId, "background", Palette::bg.surface },
        { juce::TextEditor::textColourId, "text", Palette::text.primary },
        { juce::TextEditor::outlineColourId, "outline", Palette::border.hair },
        { juce::TextEditor::focusedOutlineColourId, "focused outline", Palette::accent.primary },
        { juce::TextEditor::highlightColourId, "highlight", Palette::accent.primary.withAlpha (0.3f) },
        { juce::TextEditor::highlightedTextColourId, "highlighted text", Palette::text.primary },
        { juce::CaretComponent::caretColourId, "caret", Palette::accent.primary },
    };

    // findColour() reads the colours as set on the field, compared exactly against the palette.
    for (const auto& row : rows)
        EXPECT_EQ (field.findColour (row.id), row.expected) << row.name;
}

//==============================================================================
TEST_F (Browser, FavouritesAreWrittenAtOnceBesideTheOtherKeys)
{
    // Pre-seeds unrelated keys and one favourite, so the test can check that writing a favourite
    // leaves them intact.
    home.writeSettings ({ { "displayScale", "1.25" },
                          { "themeName", "paper" },
                          { "filterState", "5.Vorlans" },
                          { "fav_init_shape.xml", "1" } });
    auto& v = open();

    // The first row of "ALL" in A->Z order.
    const auto* first = detail().preset;
    ASSERT_NE (first, nullptr);
    // Favourites are stored under "fav_" followed by the preset's xml file name.
    const auto key = "fav_" + first->xml;
    EXPECT_FALSE (favouriteButton().getToggleState());

    click (favouriteButton());
    EXPECT_TRUE (favouriteButton().getToggleState());
    // Moving away and back makes the star read the stored mark again instead of keeping its own
    // state.
    v.keyPressed (down);
    v.keyPressed (up);
    ASSERT_EQ (detail().preset, first);
    EXPECT_TRUE (favouriteButton().getToggleState()) << "lit again when the row is selected again";
    EXPECT_EQ (home.storedSetting (key), "1");

    for (const auto& [k, value] : { std::pair { "displayScale", "1.25" },
                                    { "themeName", "paper" },
                                    { "filterState", "5.Vorlans" },
                                    { "fav_init_shape.xml", "1" } })
        EXPECT_EQ (home.storedSetting (k), value) << k;

    // Unmarking writes "0" and keeps the key.
    click (favouriteButton());
    EXPECT_FALSE (favouriteButton().getToggleState());
    EXPECT_TRUE (home.hasSetting (key));
    EXPECT_EQ (home.storedSetting (key), "0");

    // Another owner's later save keeps the mark.
    click (favouriteButton());
    {
        // The block ends this second settings owner before the file is read back. Its write of
        // "displayScale" must land alongside the mark, not drop it.
        auto other = vorlans::ui::openSettingsFile();
        vorlans::ui::writeSetting (*other, "displayScale", 1.5);
    }
    EXPECT_EQ (home.storedSetting (key), "1");
    EXPECT_EQ (home.storedSetting ("displayScale"), "1.5");
}

TEST_F (Browser, StoredFavouritesLightTheStarAndFollowTheSelection)
{
    // "1" marks a favourite, while "0" is stored but leaves the star unlit.
    home.writeSettings ({ { "fav_murk_line.xml", "1" }, { "fav_init_clean.xml", "0" } });
    open();

    const auto murk = rowOf ("murk_line.xml");
    // Brings murk's row to the band's top before clicking it.
    wheel (-0.2f * (float) murk);
    clickRow (murk);
    EXPECT_TRUE (favouriteButton().getToggleState());

    selectRow (rowOf ("init_clean.xml"));
    EXPECT_EQ (detail().preset->xml, "init_clean.xml");
    EXPECT_FALSE (favouriteButton().getToggleState());

    // Favourites neither filter nor sort.
    EXPECT_EQ (list().rows.size(), 64u);
}

TEST_F (Browser, FavouritesMarkedByAnotherEditorShowWhenTheBrowserOpensAgain)
{
    auto& v = open();
    const auto* first = detail().preset;
    ASSERT_NE (first, nullptr);

    {
        auto other = vorlans::ui::openSettingsFile();
        // The mark is written while the browser is open. Hiding and showing again must pick it up
        // from the file.
        vorlans::ui::writeSetting (*other, "fav_" + first->xml, true);
    }

    v.setVisible (false);
    v.setVisible (true);
    EXPECT_TRUE (favouriteButton().getToggleState());
}

TEST_F (Browser, WithNoSelectionTheStarStoresNothing)
{
    open();
    search ("no such preset anywhere");
    click (favouriteButton());
    ProcessorHarness::drainMessages();

    for (const auto* preset : catalogue.allPresets())
        EXPECT_FALSE (home.hasSetting ("fav_" + preset->xml)) << preset->xml;

    // Passes if no settings file exists, or if it holds no value for init_clean.xml.
    EXPECT_FALSE (home.settingsFile().existsAsFile() && home.storedSetting ("fav_init_clean.xml").isNotEmpty());
}

//==============================================================================
TEST_F (Browser, ShowsThePreviewFoundFromTheWorkingDirectory)
{
    // The working directory is changed for this test and restored at the end, so later tests see
    // the usual one.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    const auto tree = TemporaryHome::makeUniqueFolder();
    // The preview sits two levels above the working directory, so the lookup must search upward
    // from it to find the file.
    const auto work = tree.getChildFile ("a").getChildFile ("b");
    work.createDirectory();

    juce::Image image (juce::Image::ARGB, 20, 10, true);
    image.clear (image.getBounds(), juce::Colours::red);
    const auto file = tree.getChildFile ("presets").getChildFile ("previews").getChildFile ("murk_line_preview.png");
    file.getParentDirectory().createDirectory();
    {
        juce::FileOutputStream stream (file);
        juce::PNGImageFormat().writeImageToStream (image, stream);
    }
    // A file with the right name that holds text, to check that an undecodable preview shows
    // nothing.
    tree.getChildFile ("presets")
        .getChildFile ("previews")
        .getChildFile ("glass_reese_preview.png")
        .replaceWithText ("not a png");

    work.setAsCurrentWorkingDirectory();
    open();

    clickCategory (2); // the reese basses
    clickRow (rowOf ("murk_line.xml"));
    EXPECT_TRUE (detail().preview.isValid());

    // x 36 + 174 is the middle of the 348-px preview area that starts at x 36. A point 15 px right
    // of it lies past the 20-px image's 10-px half width.
    const auto shot = detail().createComponentSnapshot (detail().getLocalBounds());
    // The 20 x 10 image is drawn unscaled in the middle of the preview area.
    EXPECT_TRUE (pixelNear (shot.getPixelAt (36 + 174, 228 + 44), juce::Colours::red));
    EXPECT_FALSE (pixelNear (shot.getPixelAt (36 + 174 + 15, 228 + 44), juce::Colours::red));

    // A file that does not decode shows no image.
    clickRow (rowOf ("glass_reese.xml"));
    EXPECT_FALSE (detail().preview.isValid());

    previous.setAsCurrentWorkingDirectory();
    tree.deleteRecursively();
}

namespace
{
// Encodes a blank, transparent ARGB image of the given size as PNG bytes.
juce::MemoryBlock pngOf (int width, int height)
{
    juce::Image image (juce::Image::ARGB, width, height, true);
    juce::MemoryOutputStream out;
    juce::PNGImageFormat().writeImageToStream (image, out);
    return out.getMemoryBlock();
}

// Bitwise CRC-32 as PNG uses for its chunks: start at all ones, shift right, apply the reflected
// polynomial, invert at the end.
juce::uint32 crc32 (const void* data, size_t size)
{
    juce::uint32 crc = 0xffffffffu;

    for (size_t i = 0; i < size; ++i)
    {
        crc ^= static_cast<const juce::uint8*> (data)[i];

        for (int bit = 0; bit < 8; ++bit)
            crc = (crc >> 1) ^ (0xedb88320u & (0u - (crc & 1u)));
    }

    return ~crc;
}

/** A real PNG whose header says 30000 x 30000, with a correct checksum: the decoder would
    allocate 3.6 GB for it before reading a row. */
juce::MemoryBlock hugeHeaderPng()
{
    // PNG layout: an 8-byte signature, then the IHDR chunk with its length at 8, type at 12, width
    // at 16 and height at 20. Its CRC sits at 29 and covers the 4-byte type plus 13 data bytes,
    // the 17 bytes from offset 12.
    auto png = pngOf (4, 4);
    auto* bytes = static_cast<juce::uint8*> (png.getData());

    // Writes the value most significant byte first, as PNG stores integers.
    auto bigEndian = [] (juce::uint8* at, juce::uint32 value)
    {
        for (int i = 0; i < 4; ++i)
            at[i] = (juce::uint8) (value >> (24 - 8 * i));
    };

    bigEndian (bytes + 16, 30000);
    bigEndian (bytes + 20, 30000);
    bigEndian (bytes + 29, crc32 (bytes + 12, 17));
    return png;
}
} // namespace

TEST_F (Browser, PreviewFilesOverTheLimitsOrNotRegularShowNoImageAndNeverStall)
{
    const auto previous = juce::File::getCurrentWorkingDirectory();
    const auto tree = TemporaryHome::makeUniqueFolder();
    const auto previews = tree.getChildFile ("presets").getChildFile ("previews");
    previews.createDirectory();

    // Returns a file maker that writes the captured bytes and reports whether the write succeeded.
    auto writeBytes = [] (juce::MemoryBlock bytes)
    { return [bytes] (const juce::File& file) { return file.replaceWithData (bytes.getData(), bytes.getSize()); }; };

    auto padded = pngOf (348, 52);
    // A valid 348 x 52 PNG grown with zero bytes to one byte over the file-size limit. It tests
    // the limit on size alone, since the image itself would be shown.
    padded.setSize (vorlans::ui::views::maxPreviewFileBytes + 1, true);

    struct Row
    {
        const char* xml;
        std::function<bool (const juce::File&)> make;
        bool shown;
    };
    // The 2048/2049 pairs show each side may be 2048 px but not 2049. The FIFO and the link to an
    // endless device are not regular files, and showing them must not block.
    const Row rows[] = {
        { "murk_line.xml", writeBytes (pngOf (348, 52)), true },
        { "glass_reese.xml", writeBytes (pngOf (2048, 4)), true },
        { "hollow_drift.xml", writeBytes (pngOf (2049, 4)), false },
        { "pressure_fold.xml", writeBytes (pngOf (4, 2049)), false },
        { "constant_beat.xml", writeBytes (hugeHeaderPng()), false },
        { "diode_weight.xml", writeBytes (padded), false },
        { "wide_crawl.xml", specialFiles::makeFifo, false },
        { "rubber_void.xml", specialFiles::linkToEndlessDevice, false },
    };

    for (const auto& row : rows)
        ASSERT_TRUE (row.make (
            previews.getChildFile (juce::String (row.xml).upToLastOccurrenceOf (".", false, false) + "_preview.png")))
            << row.xml;

    // Here the presets folder sits directly under the working directory.
    tree.setAsCurrentWorkingDirectory();
    open();
    clickCategory (2); // the reese basses

    for (const auto& row : rows)
    {
        clickRow (rowOf (row.xml));
        EXPECT_EQ (detail().preview.isValid(), row.shown) << row.xml;
    }

    previous.setAsCurrentWorkingDirectory();
    tree.deleteRecursively();
}

TEST_F (Browser, DamagedPreviewFilesShowNoPreview)
{
    // A copy broken off part way, a disk error, a chunk no reader knows: libpng reports each,
    // and JUCE's own reader then crashed the program (or the host) as the row was shown.
    const auto previous = juce::File::getCurrentWorkingDirectory();
    const auto tree = TemporaryHome::makeUniqueFolder();
    const auto previews = tree.getChildFile ("presets").getChildFile ("previews");
    previews.createDirectory();

    const auto damaged = damagedPngs::damagedFrom (damagedPngs::validPng());
    const auto presets = catalogue.allPresets();

    // Every preset gets one of the damaged files; the working directory comes first, so the
    // browser shows these rather than the build's.
    for (size_t i = 0; i < presets.size(); ++i)
    {
        // The damaged variants are handed out in turn, so the list of presets cycles through them.
        const auto& bytes = damaged[i % damaged.size()].bytes;
        ASSERT_TRUE (previews.getChildFile (presets[i]->previewSrc).replaceWithData (bytes.getData(), bytes.getSize()));
    }

    tree.setAsCurrentWorkingDirectory();
    auto& v = open();
    const auto rows = list().rows;
    ASSERT_EQ (rows.size(), presets.size());

    // Walks the selection down every row by key, checking that each damaged preview is refused
    // without stopping the walk.
    for (size_t row = 0; row < rows.size(); ++row)
    {
        ASSERT_EQ (list().selected, (int) row);
        EXPECT_FALSE (detail().preview.isValid()) << rows[row]->xml;
        v.keyPressed (down);
    }

    // The panel draws its "NO PREVIEW" box in place of the image.
    const auto image = renderComponent (v, Palette::bg.ground);
    writeArtefactPng (image, "browser-damaged-preview.png");
    // Counts tertiary-text pixels in the detail's preview area, where the placeholder is drawn.
    EXPECT_GT (pixelsNear (image, { 864 + 36, 228, 348, 72 }, Palette::text.tertiary, 40), 20);

    previous.setAsCurrentWorkingDirectory();
    tree.deleteRecursively();
}

//==============================================================================
TEST_F (Browser, RendersWithASelectionAndWithAnEmptySearch)
{
    auto& v = open();
    const auto murk = rowOf ("murk_line.xml");

    for (int i = 0; i < murk; ++i)
        v.keyPressed (down);

    // The selected row a little below the band's top, a row straddling the top edge.
    scrollTo (rowHeight * murk - 150);
    // Equality shows the offset was not clamped at the bottom, so the row positions above hold.
    ASSERT_EQ (list().scrollOffset, rowHeight * murk - 150);
    // The next row is auditioned and the one after is hovered, so three row states appear in one
    // image.
    clickAudition (murk + 1);
    list().mouseMove (mouseEventAt (list(), { 200.0f, rowTop (murk + 2) + 40.0f }));

    auto image = renderComponent (v, Palette::bg.ground);
    writeArtefactPng (image, "browser-selection.png");

    // The selected row's outline, its tint, and the list's band edge.
    const auto top = (int) rowTop (murk);
    // Samples are taken relative to the list's left edge at x 204, on rows found through rowTop().
    EXPECT_TRUE (pixelNear (image.getPixelAt (204 + 24, top + 50), Palette::accent.selection));
    EXPECT_TRUE (pixelNear (image.getPixelAt (204 + 30, top + 10),
                            composed (Palette::bg.ground, { vorlans::ui::accentVeil() })));
    EXPECT_TRUE (pixelNear (image.getPixelAt (204 + 30, (int) rowTop (murk + 2) + 10),
                            composed (Palette::bg.ground, { vorlans::ui::hoverVeil() })));
    // The sidebar's selected entry, and the detail panel's preview box with the shipped image.
    EXPECT_TRUE (pixelNear (image.getPixelAt (25, 100), Palette::accent.selection));
    EXPECT_TRUE (detail().preview.isValid());
    EXPECT_GT (pixelsNear (image, { 864 + 36, 228, 348, 72 }, Palette::accent.primary, 30), 100);
    // Nothing of a row shows around the search field.
    EXPECT_EQ (pixelsNear (image, { 204 + 24, 69, 600, 15 }, Palette::bg.ground, 0), 600 * 15);

    search ("no such preset anywhere");
    image = renderComponent (v, Palette::bg.ground);
    writeArtefactPng (image, "browser-empty-search.png");
    // The list's empty message is drawn just below the band's top.
    EXPECT_GT (pixelsNear (image, { 204, 112, 660, 24 }, Palette::text.tertiary, 40), 20);
    // No selection: the detail text gives way to "NO SELECTION" in the middle above the
    // buttons, which stay.
    EXPECT_GT (pixelsNear (image, { 864 + 150, 200, 120, 36 }, Palette::text.tertiary, 40), 20);
    // Left of the way back to the synth page at the top right.
    EXPECT_EQ (pixelsNear (image, { 864 + 24, 24, 320, 170 }, Palette::bg.ground, 0), 320 * 170);
    EXPECT_EQ (pixelsNear (image, { 864 + 24, 250, 372, 180 }, Palette::bg.ground, 0), 372 * 180);
    // With nothing to load, "LOAD" steps back to a plain, disabled chip.
    EXPECT_TRUE (pixelNear (image.getPixelAt (864 + 100, 450), vorlans::ui::disabledChipFill()));
}

TEST_F (Browser, SignatureRowsStayAboveTheButtons)
{
    // The letter prefixes keep A→Z order equal to manifest order. Signatures have 0, 2 and 6
    // pairs.
    catalogue = catalogueFrom (R"(<presetManifest version="1"><category id="c" name="C" displayCount="3">
        <preset xml="init_clean.xml" displayName="a none"/>
        <preset xml="init_clean.xml" displayName="b two"><signature><pair label="one" value="1"/><pair label="two" value="2"/></signature></preset>
        <preset xml="init_clean.xml" displayName="c six"><signature>
          <pair label="l1" value="v1"/><pair label="l2" value="v2"/><pair label="l3" value="v3"/>
          <pair label="l4" value="v4"/><pair label="l5" value="v5"/><pair label="l6" value="v6"/></signature></preset>
        </category></presetManifest>)");
    open();

    struct Row
    {
        int row;
        // Pairs are laid out two per grid row, so 0, 2 and 6 pairs fill 0, 1 and 3 rows.
        int textRows; // rows of the grid with text in them
    };

    for (const auto& row : { Row { 0, 0 }, Row { 1, 1 }, Row { 2, 3 } })
    {
        clickRow (row.row);
        const auto image = renderComponent (detail(), Palette::bg.ground);
        writeArtefactPng (image, "browser-signature-" + juce::String (row.row) + ".png");

        const auto textIn = [&] (juce::Rectangle<int> area)
        { return pixelsNear (image, area, Palette::text.primary, 60) > 0; };
        // The grid area runs from y 316 to 436, where the buttons begin.
        EXPECT_EQ (textIn ({ 24, 316, 372, 120 }), row.textRows > 0) << row.row;

        // Every value of the grid is drawn whole above the buttons' top.
        if (row.textRows == 3)
        {
            // The third grid row spans y 418 to 436. Its left and right columns are 186 px each,
            // from x 24 and from x 210.
            EXPECT_TRUE (textIn ({ 24, 396 + 22, 186, 436 - 418 }));
            EXPECT_TRUE (textIn ({ 210, 396 + 22, 186, 436 - 418 }));
        }
    }

    // All three presets share one xml file yet remain three rows.
    EXPECT_EQ (list().rows.size(), 3u);
}

TEST_F (Browser, ACatalogueWithoutCategoriesStillOffersAllWithAnEmptyList)
{
    catalogue = catalogueFrom ("<presetManifest version=\"1\"/>");
    auto& v = open();

    EXPECT_EQ (categoryNames(), juce::StringArray ("ALL"));
    EXPECT_TRUE (list().rows.empty());
    EXPECT_EQ (detail().preset, nullptr);
    // Down is still consumed with no rows. The load and sort clicks that follow must not load
    // anything.
    EXPECT_TRUE (v.keyPressed (down));
    click (loadButton());
    click (sortButton());
    EXPECT_TRUE (loaded.isEmpty());

    const auto image = renderComponent (v, Palette::bg.ground);
    EXPECT_GT (pixelsNear (image, { 204, 112, 660, 24 }, Palette::text.tertiary, 40), 20);
}

TEST_F (Browser, HoverFillsFollowThePointerAndLeaveWithIt)
{
    auto& v = open();
    const auto hoverFill = composed (Palette::bg.ground, { vorlans::ui::hoverVeil() });
    // Renders the whole view and samples near the top-left of the row's fill.
    const auto probe = [&] (int row)
    { return renderComponent (v, Palette::bg.ground).getPixelAt (204 + 30, (int) rowTop (row) + 10); };

    list().mouseMove (mouseEventAt (list(), { 200.0f, rowTop (2) + 40.0f }));
    EXPECT_TRUE (pixelNear (probe (2), hoverFill));

    // The audition button of a hovered row lights up; the row keeps its fill.
    list().mouseMove (mouseEventAt (list(), { 530.0f, rowTop (2) + 40.0f }));
    auto image = renderComponent (v, Palette::bg.ground);
    // x 204 + 490 falls on the audition button. Only the hovered row's button is brightened, and
    // the next row's stays plain.
    EXPECT_TRUE (pixelNear (image.getPixelAt (204 + 490, (int) rowTop (2) + 30), Palette::bg.surface2.brighter (0.1f)));
    EXPECT_TRUE (pixelNear (image.getPixelAt (204 + 490, (int) rowTop (3) + 30), Palette::bg.surface2));
    EXPECT_TRUE (pixelNear (image.getPixelAt (204 + 30, (int) rowTop (2) + 10), hoverFill));

    // Leaving the list clears its hover, so the row returns to bare ground.
    list().mouseExit (mouseEventAt (list(), { 700.0f, 10.0f }));
    EXPECT_TRUE (pixelNear (probe (2), Palette::bg.ground));

    // The sidebar's hover goes the same way; the selected entry keeps its own fill.
    sidebar().mouseMove (mouseEventAt (sidebar(), { 100.0f, 84.0f + 44.0f * 3.0f + 20.0f }));
    // Sidebar entry 3 spans y 216 to 260, so y 221 is inside the entry hovered just before.
    EXPECT_TRUE (pixelNear (renderComponent (v, Palette::bg.ground).getPixelAt (170, 84 + 44 * 3 + 5), hoverFill));
    sidebar().mouseExit (mouseEventAt (sidebar(), { 300.0f, 10.0f }));
    EXPECT_TRUE (
        pixelNear (renderComponent (v, Palette::bg.ground).getPixelAt (170, 84 + 44 * 3 + 5), Palette::bg.ground));
}

TEST_F (Browser, TheStarIsFilledWhileThePresetIsAFavourite)
{
    open();
    // The star button is 44 px square, from x 352 and y 436 in the detail. This is its centre in
    // view coordinates.
    const auto centre = juce::Point<int> (864 + 352 + 22, 436 + 22);
    const auto starPixels = [&]
    {
        return pixelsNear (renderComponent (*view, Palette::bg.ground),
                           juce::Rectangle<int> (centre.x - 6, centre.y - 6, 12, 12), Palette::accent.primary, 40);
    };

    const auto outlined = starPixels();
    click (favouriteButton());
    // A filled star adds more than 40 accent pixels over the outline. Toggling back must give
    // exactly the outline's count.
    EXPECT_GT (starPixels(), outlined + 40);
    click (favouriteButton());
    EXPECT_EQ (starPixels(), outlined);
}

TEST_F (Browser, AStateLoadedDuringAnAuditionIsKeptWhenTheAuditionEnds)
{
    open();
    processor().setPresetInfo ("saved song", "user:/song.xml");
    edit ("filterCutoff", 0.42f);
    juce::MemoryBlock song;
    // Captures a saved state with its own identity and a distinct cutoff, before the user's sound
    // and the audition are set up.
    processor().getStateInformation (song);
    const auto songSound = sound();

    makeUserSound();
    clickAudition (3);

    // The stand-alone's "Load a saved state..." or a host restoring its project.
    processor().setStateInformation (song.getData(), (int) song.getSize());
    ASSERT_EQ (sound(), songSound);

    view->setVisible (false);
    EXPECT_EQ (sound(), songSound);
    EXPECT_EQ (processor().getPresetSource(), "user:/song.xml");
    EXPECT_EQ (list().auditionRow, -1);
}

TEST_F (Browser, AStateSavedDuringAnAuditionHoldsTheUsersSoundNameAndMark)
{
    open();
    makeUserSound();
    const auto before = sound();

    clickAudition (3);
    const auto auditioned = sound();
    ASSERT_NE (auditioned, before);

    // The stand-alone's "Save current state..." or a host saving its project mid-audition.
    juce::MemoryBlock saved;
    // Saving mid-audition must store the pre-audition sound, name, source and mark, while the
    // auditioned sound keeps playing.
    processor().getStateInformation (saved);
    EXPECT_EQ (sound(), auditioned) << "saving does not end the audition";
    EXPECT_EQ (list().auditionRow, 3);

    // A second, separate processor restores the saved bytes. A 1e-6 tolerance allows for the
    // normalised values' round trip.
    ProcessorHarness later;
    later.processor.setStateInformation (saved.getData(), (int) saved.getSize());

    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_NEAR (later.processor.parameterList[i]->getValue(), before[i], 1.0e-6f)
            << later.processor.parameterList[i]->getParameterID();

    EXPECT_EQ (later.processor.getPresetName(), "my bass");
    EXPECT_EQ (later.processor.getPresetSource(), "user:/somewhere/my bass.xml");
    EXPECT_TRUE (later.processor.presetDirty.load());

    // Once the audition is over, a save holds the sound that plays.
    clickAudition (3);
    edit ("drive", 0.9f);
    processor().getStateInformation (saved);
    later.processor.setStateInformation (saved.getData(), (int) saved.getSize());
    EXPECT_NEAR (later.processor.apvts.getParameter ("drive")->getValue(), 0.9f, 1.0e-6f);
}

TEST_F (Browser, EveryFactoryPresetShowsItsPreviewAndLoads)
{
    // The tests run inside the build folder, below the source tree's presets/previews.
    auto& v = open();
    const auto rows = list().rows;
    ASSERT_EQ (rows.size(), 64u);

    for (size_t row = 0; row < rows.size(); ++row)
    {
        EXPECT_EQ (list().selected, (int) row);
        EXPECT_TRUE (detail().preview.isValid()) << rows[row]->xml;

        // The dirty flag is raised before each load, so clearing it shows the load reset the mark.
        processor().presetDirty.store (true);
        ASSERT_TRUE (v.keyPressed (returnKey));
        EXPECT_EQ (loaded.size(), (int) row + 1);
        EXPECT_EQ (loaded[(int) row], rows[row]->xml);
        EXPECT_FALSE (processor().presetDirty.load()) << rows[row]->xml;

        v.keyPressed (down);
    }

    // Each of the 64 loads calls the close action once. The callback only counts, so the view
    // stays open for the next key.
    EXPECT_EQ (closes, 64);
}
