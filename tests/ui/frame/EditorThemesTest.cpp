/*
 * Tests how the editor picks, applies, imports, stores and refuses colour themes. Each fixture
 * test opens an editor on a temporary home whose settings file holds `themeName` and, for custom
 * themes, `themeJson`. The editor writes the chosen theme into the global `Palette`, so tests
 * check three things together: `Palette` fields, the settings panel's combo text and the stored
 * settings. `loadThemeFile` either replaces palette and settings or leaves both byte-for-byte
 * untouched and puts a reason in the panel's message label. Some tests open a second editor on the
 * same processor to check that a change reaches every open editor. Rendering tests write PNG
 * artefacts and sample pixels.
 */
#include "shared/Palette.h"
#include "ui/look/ColourThemes.h"
#include "ui/look/ThemeDocument.h"
#include "ui/themes/Recolouring.h"
#include "ui/themes/ThemeFolder.h"
#include "ui/widgets/frames/SectionFrame.h"

#include "support/EditorFixture.h"
#include "support/FindChild.h"
#include "support/PixelChecks.h"
#include "support/RepaintCounter.h"
#include "support/SpecialFiles.h"
#include "support/TemporaryHome.h"

#include <functional>

using namespace vorlans;
using vorlans::ui::Editor;
using vorlans::ui::widgets::SettingsPanel;
using namespace vorlans::ui;

namespace
{
// A minimal theme that sets only accent.primary; on import every other colour comes from the Dark
// theme, as the import test checks.
const char* const redAccentTheme = R"({ "name": "Red", "accent": { "primary": "#FF0000" } })";

// replaceWithText overwrites an existing file of the same name, so rows that reuse "theme.json"
// each see only their own text.
juce::File writeFile (const juce::File& folder, const juce::String& name, const juce::String& text)
{
    const auto file = folder.getChildFile (name);
    file.replaceWithText (text);
    return file;
}

// Finds which themable slot the given Palette member is by comparing addresses, then returns that
// slot's colour from the first built-in theme, which the import tests treat as Dark. An entry not
// in Palette::themable gives a default-constructed Colour.
juce::Colour darkColour (const juce::Colour& entry)
{
    for (size_t i = 0; i < Palette::themable.size(); ++i)
        if (Palette::themable[i].colour == &entry)
            return builtInThemes().front().colourAt (i);

    return {};
}

/** Every colour fully transparent. */
juce::String transparentTheme()
{
    // All Palette::numThemable slots are transparent black, serialised with themeJsonText; the
    // legibility check refuses it on import, and the start-up rule falls back to Dark.
    std::array<juce::Colour, Palette::numThemable> colours;
    colours.fill (juce::Colours::transparentBlack);
    return themeJsonText (colours);
}

// The settings combo's text, i.e. the display name the user sees, such as "Halogen Mint" for the
// id halogenMint.
juce::String shownTheme (Editor& e)
{
    return findChild<SettingsPanel> (e, "settingsPanel").themeBox.getText();
}
} // namespace

// EditorFixture's open() keeps the editor in `editor`, so editor.reset() closes it and a later
// open() starts afresh from the settings file.
struct EditorThemes : EditorFixture
{
    /** A second editor on the same processor, as a host with two windows would have. */
    std::unique_ptr<Editor> openAnother() { return std::make_unique<Editor> (processor()); }
};

//==============================================================================
TEST_F (EditorThemes, TheStoredThemeIsAppliedAtStartByTheStartUpRule)
{
    // Passed as row data so the import-and-start path sees the same text that other tests import
    // from a file.
    const auto customText = juce::String (redAccentTheme);

    // One start-up case: the stored settings and what the editor must show after opening with
    // them.
    struct Row
    {
        // The theme id written to the stored settings.
        const char* themeName; // nullptr: no key
        // The text written as themeJson; empty in rows that store none.
        juce::String themeJson;
        // The id getThemeName must return after opening.
        const char* inMemory;
        // The expected Palette::bg.ground as ARGB.
        juce::uint32 ground;
        // The expected combo text.
        const char* shown;
    };

    // Built-in ids apply as stored, and the row for "untitled" expects velvetReactor. The display
    // name "Dark" and the unknown id "gone" fall back to dark. "custom" applies only when
    // themeJson parses to an object that passes the legibility check. Empty, truncated, array,
    // null, too deeply nested, an unreadable number and all-transparent JSON all fall back to
    // dark. The applied custom row still expects Dark's ground, because the red theme sets only
    // the accent.
    const Row rows[] = {
        { nullptr, {}, "dark", 0xff0b0b0a, "Dark" },
        { "halogenMint", {}, "halogenMint", 0xff001619, "Halogen Mint" },
        { "saveIconSticker", {}, "saveIconSticker", 0xffeceef2, "Save Icon Sticker" },
        { "untitled", {}, "velvetReactor", 0xff130018, "Velvet Reactor" },
        { "Dark", {}, "dark", 0xff0b0b0a, "Dark" },
        { "gone", {}, "dark", 0xff0b0b0a, "Dark" },
        { "custom", customText, "custom", 0xff0b0b0a, "Custom" },
        { "custom", {}, "dark", 0xff0b0b0a, "Dark" },
        { "custom", "{ \"bg\": ", "dark", 0xff0b0b0a, "Dark" },
        { "custom", "[1, 2]", "dark", 0xff0b0b0a, "Dark" },
        { "custom", "null", "dark", 0xff0b0b0a, "Dark" },
        { "custom", juce::String::repeatedString ("[", 4000), "dark", 0xff0b0b0a, "Dark" },
        // Once crashed every start: a double quote inside single quotes hid the nesting.
        { "custom", "['\"'," + juce::String::repeatedString ("[", 65530), "dark", 0xff0b0b0a, "Dark" },
        { "custom", "{ \"accent\": { \"primary\": 12345678901234567890 } }", "dark", 0xff0b0b0a, "Dark" },
        // Kept by a version that took any colours: nothing of the editor showed at any start.
        { "custom", transparentTheme(), "dark", 0xff0b0b0a, "Dark" },
    };

    for (const auto& row : rows)
    {
        // Used in failure messages; only the first 20 characters of the JSON are kept so the
        // 65530-bracket rows stay readable.
        const auto label =
            juce::String (row.themeName == nullptr ? "(none)" : row.themeName) + " " + row.themeJson.substring (0, 20);

        // Start from another theme, so "dark" must really be applied.
        applyBuiltInTheme ("terracottaPulse");

        // Tests a missing settings file, not a file that merely lacks the key.
        if (row.themeName == nullptr)
            home.settingsFile().deleteFile();
        else
            home.writeSettings ({ { "themeName", row.themeName }, { "themeJson", row.themeJson.toRawUTF8() } });

        // Opening runs the start-up rule against the settings just written.
        auto& e = open();

        // Checks the same outcome three ways: the stored id, the applied palette and the shown
        // name.
        EXPECT_EQ (e.getThemeName(), row.inMemory) << label;
        EXPECT_EQ (Palette::bg.ground, juce::Colour (row.ground)) << label;
        EXPECT_EQ (shownTheme (e), row.shown) << label;

        // Only an applied custom theme carries the red accent; rows that fell back keep Dark's
        // accent, so this tells the two apart.
        if (juce::String (row.inMemory) == "custom")
        {
            EXPECT_EQ (Palette::accent.primary, juce::Colour (0xffff0000)) << label;
        }

        // Even a fallback leaves the stored id as written; for example "gone" stays "gone" in the
        // settings while dark is shown.
        if (row.themeName != nullptr)
        {
            EXPECT_EQ (home.storedSetting ("themeName"), row.themeName)
                << label << ": the start does not rewrite the choice";
        }

        // Closes the editor so the next row's open() reads its settings anew.
        editor.reset();
    }
}

namespace
{
/** Every colour that labels and section frames keep to themselves, with where it is. */
void collectStoredColours (juce::Component& component, std::vector<std::pair<juce::String, juce::Colour>>& found)
{
    // Labels count only when a text colour was set on the label itself; isColourSpecified ignores
    // colours it would inherit. Frames always give their fill and border. The walk recurses depth
    // first over every descendant.
    if (auto* label = dynamic_cast<juce::Label*> (&component))
        if (label->isColourSpecified (juce::Label::textColourId))
            found.emplace_back ("label '" + label->getText() + "'", label->findColour (juce::Label::textColourId));

    if (auto* frame = dynamic_cast<vorlans::ui::widgets::SectionFrame*> (&component))
    {
        found.emplace_back ("frame fill", frame->getFillColour());
        found.emplace_back ("frame border", frame->getBorderColour());
    }

    for (auto* child : component.getChildren())
        collectStoredColours (*child, found);
}

/** The stored colours that belong to the first theme's palette but not to the second's. */
std::vector<juce::String> leftOverColours (Editor& e, const char* previousTheme, const char* currentTheme)
{
    const auto& themes = builtInThemes();
    // builtInThemePosition is 1-based, hence the -1 before indexing the vector.
    const auto& previous = themes[(size_t) builtInThemePosition (previousTheme) - 1];
    const auto& current = themes[(size_t) builtInThemePosition (currentTheme) - 1];

    // A linear search over every colour of the theme.
    auto inTheme = [] (const ThemeRecord& theme, juce::Colour colour)
    {
        for (size_t i = 0; i < theme.colours.size(); ++i)
            if (theme.colourAt (i) == colour)
                return true;

        return false;
    };

    // Walks the editor's "content" child, the page body, rather than the editor itself.
    std::vector<std::pair<juce::String, juce::Colour>> found;
    collectStoredColours (findChild<juce::Component> (e, "content"), found);
    std::vector<juce::String> leftOver;

    // A colour counts as left over when it is in the previous theme but not in the current one. A
    // value that both themes share cannot be told apart, so it is never reported. Entries read as
    // the location plus the colour as hex without alpha.
    for (const auto& [where, colour] : found)
        if (inTheme (previous, colour) && ! inTheme (current, colour))
            leftOver.push_back (where + " " + colour.toDisplayString (false));

    return leftOver;
}
} // namespace

TEST_F (EditorThemes, AnEditorOpeningInAStoredThemeBuildsItsPageInThatThemesColours)
{
    // The palette starts as Dark while the stored choice is palvoEraDay. Any widget built before
    // the stored theme was applied keeps a Dark colour and shows up in leftOverColours.
    applyBuiltInTheme ("dark");
    home.writeSettings ({ { "themeName", "palvoEraDay" } });
    auto& e = open();

    int frames = 0;
    // Wrapped in std::function so the lambda can call itself on each child.
    std::function<void (juce::Component&)> countFrames = [&] (juce::Component& c)
    {
        if (auto* frame = dynamic_cast<vorlans::ui::widgets::SectionFrame*> (&c))
        {
            ++frames;
            EXPECT_EQ (frame->getFillColour(), Palette::bg.surface);
        }

        for (auto* child : c.getChildren())
            countFrames (*child);
    };

    countFrames (findChild<juce::Component> (e, "content"));
    EXPECT_GT (frames, 0) << "the page has its cards";
    EXPECT_EQ (leftOverColours (e, "dark", "palvoEraDay"), std::vector<juce::String>());

    // Refreshes before the snapshot. Pixel (8, 8) should be the page ground, which matches
    // palvoEraDay's bg.ground as asserted in the list-choice test.
    e.refresh();
    const auto image = e.createComponentSnapshot (e.getLocalBounds());
    writeArtefactPng (image, "editor-theme-light-at-start.png");
    EXPECT_TRUE (pixelNear (image.getPixelAt (8, 8), juce::Colour (0xffe5dac0)));
}

TEST_F (EditorThemes, AnEditorOpeningInAnotherThemeRecoloursTheOnesAlreadyOpen)
{
    applyBuiltInTheme ("dark");
    auto& first = open();
    // The settings change only after the first editor is open; opening the second applies the
    // stored theme, and the first editor must follow it.
    home.writeSettings ({ { "themeName", "vaporDaydream" } });

    auto second = openAnother();

    EXPECT_EQ (first.getThemeName(), "vaporDaydream");
    EXPECT_EQ (shownTheme (first), "Vapor Daydream");
    EXPECT_EQ (leftOverColours (first, "dark", "vaporDaydream"), std::vector<juce::String>());
}

TEST_F (EditorThemes, ChoosingFromTheListAppliesSavesAndSurvivesARestart)
{
    auto& e = open();
    e.setViewMode (Editor::View::settings);
    // The expectations that follow show that combo id 16 is palvoEraDay. With sync notification
    // the change handler runs before the checks.
    findChild<SettingsPanel> (e, "settingsPanel").themeBox.setSelectedId (16, juce::sendNotificationSync);

    EXPECT_EQ (e.getThemeName(), "palvoEraDay");
    EXPECT_EQ (Palette::bg.ground, juce::Colour (0xffe5dac0));
    EXPECT_EQ (Palette::text.primary, juce::Colour (0xff1f1b14));
    EXPECT_EQ (home.storedSetting ("themeName"), "palvoEraDay") << "saved at once";
    // A built-in choice stores only the id; themeJson is written only by imports.
    EXPECT_FALSE (home.hasSetting ("themeJson"));

    editor.reset();
    // Resets the palette to Dark so the reopened editor's ground proves the theme came from the
    // settings.
    applyBuiltInTheme ("dark");

    auto& reopened = open();
    EXPECT_EQ (reopened.getThemeName(), "palvoEraDay");
    EXPECT_EQ (Palette::bg.ground, juce::Colour (0xffe5dac0));
    EXPECT_EQ (shownTheme (reopened), "Palvo Era Day");

    reopened.selectTheme ("dark");
    EXPECT_EQ (Palette::bg.ground, juce::Colour (0xff0b0b0a));
    EXPECT_EQ (Palette::text.primary, juce::Colour (0xfff2f4e8));
    EXPECT_EQ (home.storedSetting ("themeName"), "dark");
}

TEST_F (EditorThemes, AnIdNotInTheTableGivesTheDarkTheme)
{
    auto& e = open();
    // A real theme first, so the fallback to dark is visible. Unlike the start-up rule, an unknown
    // id chosen here stores "dark", not the unknown id.
    e.selectTheme ("cobaltCathedral");
    e.selectTheme ("noSuchTheme");

    EXPECT_EQ (e.getThemeName(), "dark");
    EXPECT_EQ (Palette::bg.ground, juce::Colour (0xff0b0b0a));
    EXPECT_EQ (home.storedSetting ("themeName"), "dark");
}

TEST_F (EditorThemes, TheListClearedOrShowingCustomIsNoChoice)
{
    auto& e = open();
    ASSERT_TRUE (e.loadThemeFile (writeFile (home.folder, "red.json", redAccentTheme)));

    // Id 0 clears the combo, and setSelectedTheme("custom") only shows Custom. Neither counts as a
    // choice, so the imported theme and its stored id stay.
    findChild<SettingsPanel> (e, "settingsPanel").themeBox.setSelectedId (0, juce::sendNotificationSync);
    findChild<SettingsPanel> (e, "settingsPanel").setSelectedTheme ("custom");

    EXPECT_EQ (e.getThemeName(), "custom");
    EXPECT_EQ (Palette::accent.primary, juce::Colour (0xffff0000));
    EXPECT_EQ (home.storedSetting ("themeName"), "custom");
}

//==============================================================================
TEST_F (EditorThemes, ImportingKeepsOnlyTheColoursAsReadAndSurvivesARestart)
{
    auto& e = open();
    // Switching after opening shows that the colours a file lacks come from Dark, not from the
    // current oxbloodTape.
    applyBuiltInTheme ("oxbloodTape");
    const auto file =
        writeFile (home.folder, "red.json",
                   R"({ "name": "Red", "accent": { "primary": "#FF0000" }, "notes": "kept out of the settings" })");

    ASSERT_TRUE (e.loadThemeFile (file));

    EXPECT_EQ (e.getThemeName(), "custom");
    EXPECT_EQ (shownTheme (e), "Custom");
    EXPECT_EQ (Palette::accent.primary, juce::Colour (0xffff0000));
    EXPECT_EQ (Palette::bg.ground, darkColour (Palette::bg.ground)) << "what the file lacks is the Dark theme's";
    EXPECT_EQ (Palette::control.value, darkColour (Palette::control.value));
    EXPECT_EQ (home.storedSetting ("themeName"), "custom");
    // themeJson is the palette re-serialised by paletteThemeJson, not the file's text, so unknown
    // keys such as "notes" are dropped.
    EXPECT_EQ (home.storedSetting ("themeJson"), paletteThemeJson());
    EXPECT_FALSE (home.storedSetting ("themeJson").contains ("notes"));
    EXPECT_TRUE (findChild<SettingsPanel> (e, "settingsPanel").themeMessageLabel.getText().isEmpty());

    // A snapshot of every palette colour, compared after the restart to prove the custom theme is
    // rebuilt exactly.
    const auto imported = PaletteGuard::current();
    editor.reset();
    applyBuiltInTheme ("dark");

    auto& reopened = open();
    EXPECT_EQ (reopened.getThemeName(), "custom");
    EXPECT_EQ (shownTheme (reopened), "Custom");
    EXPECT_EQ (PaletteGuard::current(), imported);
}

TEST_F (EditorThemes, AColourThatIsNotHexKeepsTheDarkValueAndThePanelSaysSo)
{
    auto& e = open();
    // "zzzzzz" and "#12345g" are not hex colours and "#00ff00" is, so the message counts 2 invalid
    // colours. Those two keep Dark's value rather than becoming black.
    const auto file = writeFile (home.folder, "odd.json",
                                 R"({ "accent": { "primary": "zzzzzz", "hero": "#12345g", "live": "#00ff00" } })");

    ASSERT_TRUE (e.loadThemeFile (file));

    EXPECT_EQ (Palette::accent.primary, darkColour (Palette::accent.primary)) << "not black";
    EXPECT_EQ (Palette::accent.hero, darkColour (Palette::accent.hero));
    EXPECT_EQ (Palette::accent.live, juce::Colour (0xff00ff00));
    EXPECT_EQ (findChild<SettingsPanel> (e, "settingsPanel").themeMessageLabel.getText(),
               "Imported; 2 invalid colours keep the Dark value");
}

TEST_F (EditorThemes, ARefusedFileChangesNothingAndThePanelSaysWhy)
{
    auto& e = open();
    e.selectTheme ("forestCassette");
    // A byte-for-byte snapshot: any rewrite of the settings, even with equal values, fails the
    // row.
    const auto settingsBefore = bytesOf (home.settingsFile());
    const auto paletteBefore = PaletteGuard::current();

    // The byte 0xff never occurs in UTF-8, so the file is refused before any JSON parsing.
    const char invalidUtf8[] = "{ \"name\": \"\xff\" }";
    const auto binary = home.folder.getChildFile ("binary.json");
    // A FIFO would block the import for ever in open(); an endless device reports size 0.
    const auto fifo = home.folder.getChildFile ("fifo.json");
    const auto endless = home.folder.getChildFile ("endless.json");
    ASSERT_TRUE (specialFiles::makeFifo (fifo));
    ASSERT_TRUE (specialFiles::linkToEndlessDevice (endless));
    // sizeof - 1 leaves out the terminating NUL.
    binary.replaceWithData (invalidUtf8, sizeof (invalidUtf8) - 1);

    struct Row
    {
        juce::File file;
        const char* message;
    };

    // The rows follow the refusal reasons. A size cap of 64 KB, exceeded by 70000 x's. Encoding.
    // JSON syntax, where null and a bare string count as invalid JSON but an array is "no JSON
    // object". Nesting depth, with 3000 brackets, or a quote inside single quotes that hides 65530
    // brackets. A number too long to read. Special files. A missing file.
    const Row rows[] = {
        { writeFile (home.folder, "big.json", "{\"name\":\"" + juce::String::repeatedString ("x", 70000) + "\"}"),
          "Not imported: the file is larger than 64 KB" },
        { binary, "Not imported: the file is not UTF-8 text" },
        { writeFile (home.folder, "broken.json", "{ \"accent\": { \"primary\": \"#ff0000\" "),
          "Not imported: the text is not valid JSON" },
        { writeFile (home.folder, "words.json", "a theme"), "Not imported: the text is not valid JSON" },
        { writeFile (home.folder, "null.json", "null"), "Not imported: the text is not valid JSON" },
        { writeFile (home.folder, "text.json", "\"#ff0000\""), "Not imported: the text is not valid JSON" },
        { writeFile (home.folder, "list.json", "[{ \"accent\": {} }]"), "Not imported: the file holds no JSON object" },
        { writeFile (home.folder, "deep.json", juce::String::repeatedString ("[", 3000)),
          "Not imported: the JSON is nested too deeply" },
        { writeFile (home.folder, "quotes.json", "['\"'," + juce::String::repeatedString ("[", 65530)),
          "Not imported: the JSON is nested too deeply" },
        { writeFile (home.folder, "number.json", "{ \"accent\": { \"primary\": 1e2147483648 } }"),
          "Not imported: the JSON holds a number too long to read" },
        { fifo, "Not imported: the file is not a regular file" },
        { endless, "Not imported: the file is not a regular file" },
        { home.folder.getChildFile ("absent.json"), "Not imported: the file does not exist" },
    };

    for (const auto& row : rows)
    {
        // Clears the label so each row's text comes only from its own import.
        findChild<SettingsPanel> (e, "settingsPanel").setThemeMessage ({}, false);
        EXPECT_FALSE (e.loadThemeFile (row.file)) << row.file.getFileName();
        EXPECT_EQ (findChild<SettingsPanel> (e, "settingsPanel").themeMessageLabel.getText(), row.message)
            << row.file.getFileName();
        EXPECT_EQ (e.getThemeName(), "forestCassette") << row.file.getFileName();
        EXPECT_EQ (shownTheme (e), "Forest Cassette") << row.file.getFileName();
        EXPECT_EQ (PaletteGuard::current(), paletteBefore) << row.file.getFileName();
        EXPECT_EQ (bytesOf (home.settingsFile()), settingsBefore) << row.file.getFileName();
    }

    // A successful choice must clear a refusal message left from the last row.
    e.selectTheme ("dark");
    EXPECT_TRUE (findChild<SettingsPanel> (e, "settingsPanel").themeMessageLabel.getText().isEmpty())
        << "a choice clears the message";
}

TEST_F (EditorThemes, AThemeWhoseTextWouldNotShowIsRefusedAndThePanelSaysWhy)
{
    auto& e = open();
    e.selectTheme ("halogenMint");
    const auto settingsBefore = bytesOf (home.settingsFile());
    const auto paletteBefore = PaletteGuard::current();

    struct Row
    {
        const char* name;
        juce::String text;
        const char* message; // nullptr: imported
    };

    // The check pairs text.primary with bg.ground and with bg.surface, and control.text with
    // control.fill. Each refusal names the first pair that fails. A transparent ground is refused,
    // but a ground with alpha e0 is accepted, as is dim but visible text. Refused rows come first,
    // because an accepted row changes the stored settings that settingsBefore captured.
    const Row rows[] = {
        { "every colour transparent", transparentTheme(), "Not imported: text.primary does not show on bg.ground" },
        { "text in the ground's colour", R"({ "text": { "primary": "#0b0b0a" } })",
          "Not imported: text.primary does not show on bg.ground" },
        { "transparent text", R"({ "text": { "primary": "00f2f4e8" } })",
          "Not imported: text.primary does not show on bg.ground" },
        { "text that shows on the ground but not on the cards",
          R"({ "bg": { "surface": "#f0f0f0" }, "text": { "primary": "#ffffff" } })",
          "Not imported: text.primary does not show on bg.surface" },
        { "control text in its fill's colour", R"({ "control": { "text": "#1c2122" } })",
          "Not imported: control.text does not show on control.fill" },
        { "a transparent ground with light text, unreadable over a light window",
          R"({ "bg": { "ground": "00000000", "surface": "00000000" } })",
          "Not imported: text.primary does not show on bg.ground" },
        { "a slightly translucent dark ground", R"({ "bg": { "ground": "e0000000" } })", nullptr },
        { "dim text that still shows", R"({ "text": { "primary": "#707070" } })", nullptr },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Reselects halogenMint before each row because accepted rows switch to custom; refused
        // rows compare against the halogenMint snapshot.
        e.selectTheme ("halogenMint");
        const auto imported = e.loadThemeFile (writeFile (home.folder, "theme.json", row.text));
        const auto message = findChild<SettingsPanel> (e, "settingsPanel").themeMessageLabel.getText();

        if (row.message != nullptr)
        {
            EXPECT_FALSE (imported);
            EXPECT_EQ (message, row.message);
            EXPECT_EQ (e.getThemeName(), "halogenMint");
            EXPECT_EQ (shownTheme (e), "Halogen Mint");
            EXPECT_EQ (PaletteGuard::current(), paletteBefore);
            EXPECT_EQ (bytesOf (home.settingsFile()), settingsBefore);
        }
        else
        {
            EXPECT_TRUE (imported);
            EXPECT_EQ (e.getThemeName(), "custom");
            EXPECT_TRUE (message.isEmpty()) << message;
        }
    }

    e.selectTheme ("halogenMint");
    // Repeats a refusal so the rendered settings view shows its message.
    ASSERT_FALSE (e.loadThemeFile (writeFile (home.folder, "theme.json", transparentTheme())));
    e.setViewMode (Editor::View::settings);
    writeArtefactPng (renderComponent (e, Palette::bg.ground), "settings-unreadable-theme-refused.png");
}

TEST (ThemeLegibility, EveryBuiltInThemeShowsItsText)
{
    // Keeps this test's palette changes within its scope, since each built-in theme is applied in
    // turn.
    PaletteGuard palette;

    for (const auto& theme : builtInThemes())
    {
        theme.applyToPalette();
        // An empty result means every checked text pair shows; otherwise the text names the
        // failing pair for the theme id.
        EXPECT_EQ (findUnreadablePaletteText(), "") << theme.id;
    }
}

TEST_F (EditorThemes, ABuiltInChoiceAfterAnImportKeepsTheImportedTextStored)
{
    auto& e = open();
    ASSERT_TRUE (e.loadThemeFile (writeFile (home.folder, "red.json", redAccentTheme)));
    // Choosing a built-in afterwards changes only themeName; the imported JSON stays stored across
    // the restart.
    const auto kept = home.storedSetting ("themeJson");

    e.selectTheme ("dcwWindow");
    editor.reset();

    auto& reopened = open();
    EXPECT_EQ (reopened.getThemeName(), "dcwWindow");
    EXPECT_EQ (Palette::bg.ground, juce::Colour (0xff10161a));
    EXPECT_EQ (home.storedSetting ("themeJson"), kept);
}

TEST_F (EditorThemes, AThemeFileDroppedOnThePanelIsImported)
{
    auto& e = open();
    e.setViewMode (Editor::View::settings);
    auto& panel = findChild<SettingsPanel> (e, "settingsPanel");

    // Drag interest needs at least one file ending in .json, in any letter case (MINT.JSON). A
    // mixed drop imports the theme file and ignores the image.
    const auto image = writeFile (home.folder, "cover.png", "not an image");
    const auto theme = writeFile (home.folder, "MINT.JSON", redAccentTheme);

    EXPECT_FALSE (panel.isInterestedInFileDrag ({ image.getFullPathName() }));
    EXPECT_TRUE (panel.isInterestedInFileDrag ({ image.getFullPathName(), theme.getFullPathName() }));

    panel.filesDropped ({ image.getFullPathName() }, 10, 10);
    // A drop with no theme file leaves the theme dark.
    EXPECT_EQ (e.getThemeName(), "dark") << "no theme file, nothing happens";

    // A dropped file that would overflow the parser's stack changes nothing.
    const auto hostile = writeFile (home.folder, "deep.json", "['\"'," + juce::String::repeatedString ("[", 65530));
    // The deeply nested drop is refused like a file import and shows the same message in the
    // panel.
    panel.filesDropped ({ hostile.getFullPathName() }, 10, 10);
    EXPECT_EQ (e.getThemeName(), "dark");
    EXPECT_EQ (findChild<SettingsPanel> (e, "settingsPanel").themeMessageLabel.getText(),
               "Not imported: the JSON is nested too deeply");

    panel.filesDropped ({ image.getFullPathName(), theme.getFullPathName() }, 10, 10);
    EXPECT_EQ (e.getThemeName(), "custom");
    EXPECT_EQ (Palette::accent.primary, juce::Colour (0xffff0000));
    EXPECT_EQ (home.storedSetting ("themeName"), "custom");
}

//==============================================================================
TEST_F (EditorThemes, TheDialogsAnswerAfterTheEditorClosedIsIgnored)
{
    auto& e = open();
    const auto theme = writeFile (home.folder, "red.json", redAccentTheme);

    // The callable the file chooser would call. An empty File stands for a cancelled dialog and
    // changes nothing.
    auto answer = e.themeFileAnswerHandler();
    answer (juce::File());
    EXPECT_EQ (e.getThemeName(), "dark") << "a cancelled dialog changes nothing";

    answer (theme);
    EXPECT_EQ (e.getThemeName(), "custom") << "an answer while open is imported";

    e.selectTheme ("dark");
    // Taken while the editor is open and called after it has closed; the call must leave the
    // palette and the settings untouched.
    auto late = e.themeFileAnswerHandler();
    editor.reset();
    const auto settingsBefore = bytesOf (home.settingsFile());
    const auto paletteBefore = PaletteGuard::current();

    late (theme);

    EXPECT_EQ (PaletteGuard::current(), paletteBefore);
    EXPECT_EQ (bytesOf (home.settingsFile()), settingsBefore);
}

TEST_F (EditorThemes, AThemeChosenInOneEditorRecoloursEveryOpenEditorAtOnce)
{
    auto& first = open();
    auto second = openAnother();

    // Labels added to the second editor only. After a choice made in the first, they show
    // recolouring in every editor. Lower-case text gets text.tertiary and upper-case text gets
    // text.secondary, matching the recolouring test.
    juce::Label lower, upper;
    lower.setText ("cutoff", juce::dontSendNotification);
    upper.setText ("DRIVE", juce::dontSendNotification);
    findChild<juce::Component> (*second, "content").addChildComponent (lower);
    findChild<juce::Component> (*second, "content").addChildComponent (upper);

    first.selectTheme ("saveIconSticker");

    EXPECT_EQ (second->getThemeName(), "saveIconSticker");
    EXPECT_EQ (shownTheme (*second), "Save Icon Sticker");
    EXPECT_EQ (lower.findColour (juce::Label::textColourId), Palette::text.tertiary);
    EXPECT_EQ (upper.findColour (juce::Label::textColourId), Palette::text.secondary);
    // Pins saveIconSticker's secondary so the check cannot pass with another theme's value.
    EXPECT_EQ (Palette::text.secondary, juce::Colour (0xff2d405a));

    // Detaches the stack labels before the second editor closes.
    findChild<juce::Component> (*second, "content").removeChildComponent (&lower);
    findChild<juce::Component> (*second, "content").removeChildComponent (&upper);
    second.reset();
    // After the second editor is destroyed, the broadcast must skip it without touching it.
    first.selectTheme ("dark"); // the closed editor is no longer reached
    EXPECT_EQ (first.getThemeName(), "dark");
}

TEST_F (EditorThemes, AThemeChangeRepaintsTheTitleBarOfTheWindowAroundTheEditor)
{
    // The stand-alone program's window: JUCE's own title bar, drawn in the look's colours,
    // above the editor.
    auto& e = open();
    // setContentNonOwned lets the fixture keep ownership of the editor; clearContentComponent at
    // the end detaches it before the window is destroyed.
    juce::DocumentWindow window ("Vorlans", Palette::bg.ground, juce::DocumentWindow::allButtons, false);
    window.setContentNonOwned (&e, true);
    window.setVisible (true);
    const auto titleBar = window.getTitleBarArea();
    ASSERT_FALSE (titleBar.isEmpty());

    for (const auto* id : { "palvoEraDay", "dark" })
    {
        // Attached again for each id so the recorded area holds only that change's repaints.
        auto& repaints = RepaintCounter::attach (window);
        e.selectTheme (id);
        EXPECT_TRUE (repaints.area.contains (titleBar))
            << id << ": repainted " << repaints.area.toString() << ", title bar " << titleBar.toString();
    }

    window.clearContentComponent();
}

TEST_F (EditorThemes, RecolouringGivesLabelsAndFramesThePalettesValues)
{
    applyBuiltInTheme ("halogenMint");

    juce::Component root;
    juce::Label empty, digits, words, spaced, editing;
    vorlans::ui::widgets::SectionFrame frame;
    juce::Label inFrame;
    digits.setText ("12 %", juce::dontSendNotification);
    words.setText ("Sub level", juce::dontSendNotification);
    spaced.setText ("  LFO  ", juce::dontSendNotification);
    editing.setText ("GLIDE", juce::dontSendNotification);
    inFrame.setText ("rate", juce::dontSendNotification);

    for (auto* child : { (juce::Component*) &empty, (juce::Component*) &digits, (juce::Component*) &words,
                         (juce::Component*) &spaced, (juce::Component*) &editing, (juce::Component*) &frame })
        root.addChildComponent (child);

    frame.addChildComponent (inFrame);
    // The rows show the rule. Text with letters that is all upper case after trimming gets
    // text.secondary, as does empty text or text with no letters. Any lower case gets
    // text.tertiary. Frames get bg.surface and border.hair. The label inside the frame shows that
    // recolouring goes through frames to their children.
    recolourChildren (root);

    struct Row
    {
        juce::Label* label;
        juce::Colour expected;
        const char* what;
    };

    const Row rows[] = {
        { &empty, Palette::text.secondary, "empty" },
        { &digits, Palette::text.secondary, "no letters" },
        { &words, Palette::text.tertiary, "lower case" },
        { &spaced, Palette::text.secondary, "upper case, trimmed" },
        { &editing, Palette::text.secondary, "upper case" },
        { &inFrame, Palette::text.tertiary, "inside a frame" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (row.label->findColour (juce::Label::textColourId), row.expected) << row.what;

    EXPECT_EQ (frame.getFillColour(), Palette::bg.surface);
    EXPECT_EQ (frame.getBorderColour(), Palette::border.hair);
    // Pins halogenMint's surface so the frame check cannot pass with Dark's value.
    EXPECT_EQ (Palette::bg.surface, juce::Colour (0xff002429));
}

//==============================================================================
TEST_F (EditorThemes, TheImportDialogFolderIsPreparedOnceWithTheTemplate)
{
    open();
    // The template must parse, import unchanged, and match themeTemplateText once stored. Since
    // stored themeJson is the palette re-serialised, the template's text must already be in that
    // serialised form.
    prepareThemesFolder();
    const auto templateFile = themesFolder().getChildFile ("custom-theme-template.json");
    ASSERT_TRUE (templateFile.existsAsFile());

    juce::var json;
    ASSERT_TRUE (parseThemeText (templateFile.loadFileAsString(), json).wasOk());
    ASSERT_TRUE (editor->loadThemeFile (templateFile)) << "the template imports as it stands";
    EXPECT_EQ (home.storedSetting ("themeJson"), themeTemplateText());
}

TEST_F (EditorThemes, RendersTheEditorInADarkAndALightThemeAndTheSettingsPanel)
{
    auto& e = open();

    struct Row
    {
        const char* theme;
        Editor::View view;
        const char* file;
    };

    const Row rows[] = {
        { "dark", Editor::View::synth, "editor-theme-dark.png" },
        { "palvoEraDay", Editor::View::synth, "editor-theme-light.png" },
        { "saveIconSticker", Editor::View::settings, "editor-theme-light-settings.png" },
        { "velvetReactor", Editor::View::settings, "editor-theme-velvet-settings.png" },
    };

    for (const auto& row : rows)
    {
        // The sample points depend on the editor's fixed layout. (8, 8) is the ground, (400, 780)
        // the footer's rule, and the points at x 888 the settings panel and its stripe. Moving
        // those parts means moving these points.
        e.selectTheme (row.theme);
        e.setViewMode (row.view);
        e.refresh();

        const auto image = e.createComponentSnapshot (e.getLocalBounds());
        writeArtefactPng (image, row.file);

        EXPECT_TRUE (pixelNear (image.getPixelAt (8, 8), Palette::bg.ground)) << row.file;
        EXPECT_TRUE (pixelNear (image.getPixelAt (400, 780), Palette::border.hair))
            << row.file << ": the footer's rule";

        if (row.view == Editor::View::settings)
        {
            EXPECT_TRUE (pixelNear (image.getPixelAt (888 + 200, 132 + 620), Palette::bg.panel)) << row.file;
            EXPECT_TRUE (pixelNear (image.getPixelAt (888, 132 + 300), Palette::accent.modRing))
                << row.file << ": the stripe";
        }
    }

    // The panel as it answers a refused import.
    e.loadThemeFile (home.folder.getChildFile ("absent.json"));
    // Rendered at scale 2, so the label's bounds are doubled before counting pixels. More than 20
    // pixels within 24 of semantic.error show the message in the error colour.
    const auto panel = renderComponent (findChild<SettingsPanel> (e, "settingsPanel"), Palette::bg.ground, 2.0f);
    writeArtefactPng (panel, "settings-panel.png");

    const auto messageArea = findChild<SettingsPanel> (e, "settingsPanel").themeMessageLabel.getBounds() * 2;
    EXPECT_GT (pixelsNear (panel, messageArea, Palette::semantic.error, 24), 20)
        << "the message shows in the error colour";
}
