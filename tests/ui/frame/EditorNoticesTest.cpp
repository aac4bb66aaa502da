// What the editor tells the user it refused or could not save, and why: a user preset that
// is not loaded, settings that cannot be written, stored settings that were not read.

#include "ui/frame/Editor.h"
#include "ui/views/browser/DetailPanel.h"

#include "support/EditorFixture.h"
#include "support/FileSizeLimit.h"
#include "support/FindChild.h"
#include "support/LogCapture.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"
#include "support/RecordedDialogs.h"
#include "support/SpecialFiles.h"

#include <string>

using vorlans::ui::Editor;
using vorlans::ui::Header;

namespace
{
// Opens editors with recorded dialogs, answers file choosers by hand and finds the notice bubble,
// the header and other parts on the design surface, so each test can check a notice's text and
// place.
struct EditorNotices : EditorFixture
{
    Editor& openWithDialogs()
    {
        // The raw pointer is taken before the unique_ptr is moved into the setup, after which
        // recorded holds nothing.
        auto recorded = std::make_unique<RecordedDialogs>();
        dialogs = recorded.get();
        return open (Editor::Setup { vorlans::presets::Catalogue::loadEmbedded(), std::move (recorded) });
    }

    /** "Load preset from file…" from the preset menu, answered with this file. */
    void loadThroughTheMenu (const juce::File& file)
    {
        // The menu action must leave exactly one recorded file answer; it is taken off the queue
        // and called with the file, as if the user had picked it. The ASSERT returns only from
        // this helper.
        header().presetNav.handleMenuResult (vorlans::ui::widgets::PresetNavStrip::loadFromFile);
        ASSERT_EQ (dialogs->fileAnswers.size(), 1u);
        auto answer = std::move (dialogs->fileAnswers.front());
        dialogs->fileAnswers.pop_front();
        answer (file);
    }

    // Null until openWithDialogs runs; tests that use open() alone must not use it.
    RecordedDialogs* dialogs = nullptr;

    // Null while no notice shows; noticeText then returns an empty string, so text can be compared
    // without checking for the bubble first.
    juce::Component* bubble() { return findOptionalChild<juce::Component> (*editor, "notice"); }
    juce::String noticeText() { return bubble() != nullptr ? bubble()->getTitle() : juce::String(); }

    juce::Component& content() { return findChild<juce::Component> (*editor, "content"); }
    Header& header() { return findChild<Header> (*editor, "header"); }

    /** Where a part lies on the design surface. */
    juce::Rectangle<int> areaOf (juce::Component& part)
    {
        // Maps the part's bounds into content's coordinates, where the bubble also lives, so the
        // two can be compared directly.
        return content().getLocalArea (&part, part.getLocalBounds());
    }

    // Reads the atomic value the processor itself uses, so a refused load can be shown to leave it
    // as it was.
    float raw (const juce::String& parameterId) { return processor().apvts.getRawParameterValue (parameterId)->load(); }

    juce::File userFolder() const { return home.programFolder().getChildFile ("User"); }

    /** The editor's own button whose accessible title this is. */
    static juce::Button* buttonTitled (juce::Component& root, const juce::String& title)
    {
        // Depth first, testing each child before its descendants; the first button in child order
        // with that exact title wins, and null comes back when none has it.
        for (auto* child : root.getChildren())
        {
            if (auto* button = dynamic_cast<juce::Button*> (child); button != nullptr && button->getTitle() == title)
                return button;

            if (auto* found = buttonTitled (*child, title))
                return found;
        }

        return nullptr;
    }
};

bool writeBytes (const juce::File& file, const std::string& bytes)
{
    // If the folder cannot be made, replaceWithData fails as well and its result is what is
    // returned.
    file.getParentDirectory().createDirectory();
    return file.replaceWithData (bytes.data(), bytes.size());
}

/** A sparse file of the given size: reported at once, with nothing to read in it. */
bool makeLargeFile (const juce::File& file, juce::int64 size)
{
    file.getParentDirectory().createDirectory();
    juce::FileOutputStream out (file);
    // Seeking to size - 1 and writing one byte makes the file exactly size bytes long, 10485760
    // for 10 * 1024 * 1024; any failed step returns false.
    return out.openedOk() && out.setPosition (size - 1) && out.writeByte (' ');
}
} // namespace

//==============================================================================
TEST_F (EditorNotices, ARefusedUserPresetChangesNothingAndTheNoticeUnderThePresetNameSaysWhy)
{
    auto& e = openWithDialogs();
    // The cutoff is moved off its default and the preset's identity recorded, so each refused load
    // can be shown to change none of them.
    edit ("filterCutoff", 0.3f);
    e.refresh();
    const auto cutoff = raw ("filterCutoff");
    const auto name = processor().getPresetName();
    const auto source = processor().getPresetSource();
    const auto shownName = header().presetNav.getPresetName();

    // A preset as another editor may save it: UTF-16 with and without a byte-order mark.
    const std::string preset = "<?xml version=\"1.0\"?>\r\n<PARAMS displayName=\"Wobble\"/>";
    // The marked copy starts with bytes 0xFF 0xFE and puts a zero byte after every character; the
    // unmarked one starts with a zero byte and '<'.
    std::string utf16WithMark ("\xff\xfe", 2), utf16 ("\0<", 2);

    for (auto c : preset)
    {
        utf16WithMark += c;
        utf16WithMark += '\0';
    }

    struct Row
    {
        const char* fileName;
        std::function<bool (const juce::File&)> make;
        const char* reason;
    };

    // In the Latin1 row the 0xE9 byte follows 24 ASCII bytes, hence "byte 24"; Large is 10 MiB
    // against the 256 KB limit.
    const Row rows[] = {
        { "Utf16.xml", [&] (const juce::File& f) { return writeBytes (f, utf16WithMark); },
          "it is UTF-16 text, and presets are read as UTF-8" },
        { "Utf16NoMark.xml", [&] (const juce::File& f) { return writeBytes (f, utf16 + preset); },
          "it is UTF-16 text, and presets are read as UTF-8" },
        { "Latin1.xml", [] (const juce::File& f) { return writeBytes (f, "<PARAMS displayName=\"Caf\xe9\"/>"); },
          "it is not UTF-8 text (invalid UTF-8 at byte 24)" },
        { "Large.xml", [] (const juce::File& f) { return makeLargeFile (f, 10 * 1024 * 1024); },
          "it is larger than the 256 KB a preset may take" },
        { "Fifo.xml", specialFiles::makeFifo, "it is not a regular file" },
        { "Theme.xml", [] (const juce::File& f) { return writeBytes (f, "<THEME name=\"x\"/>"); },
          "it holds no Vorlans preset" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.fileName);
        const auto file = userFolder().getChildFile (row.fileName);
        ASSERT_TRUE (row.make (file));

        LogCapture log;
        loadThroughTheMenu (file);

        // Parameter, name, source and the shown name must all read as before the attempt.
        EXPECT_FLOAT_EQ (raw ("filterCutoff"), cutoff);
        EXPECT_EQ (processor().getPresetName(), name);
        EXPECT_EQ (processor().getPresetSource(), source);
        EXPECT_EQ (header().presetNav.getPresetName(), shownName);

        // Expected form: "Utf16.xml" was not loaded: <reason>.
        EXPECT_EQ (noticeText(), "\"" + juce::String (row.fileName) + "\" was not loaded: " + row.reason + ".");
        ASSERT_NE (bubble(), nullptr);
        EXPECT_TRUE (bubble()->isVisible());
        EXPECT_EQ (bubble()->getParentComponent(), &content()) << "on the design surface, over every part";

        // Under the preset name, the header being at the top of the window.
        const auto strip = areaOf (header().presetNav);
        // The bubble's top is at or below the strip's bottom, spans the strip's centre and lies
        // wholly inside content.
        EXPECT_GE (bubble()->getY(), strip.getBottom());
        EXPECT_TRUE (bubble()->getBounds().getHorizontalRange().contains (strip.getCentreX()));
        EXPECT_TRUE (content().getLocalBounds().contains (bubble()->getBounds()));

        // Only the first row is kept as an image.
        if (juce::String (row.fileName) == "Utf16.xml")
            writeArtefactPng (e.createComponentSnapshot (e.getLocalBounds()), "editor-notice-preset-not-loaded.png");
    }

    // A preset that loads takes its identity and leaves no word of refusal.
    ASSERT_TRUE (writeBytes (userFolder().getChildFile ("Good.xml"), "<PARAMS displayName=\"Good\"/>"));
    // A press inside the bubble at (4, 4) dismisses it; the good preset then loads its name and
    // raises no new notice.
    press (*bubble(), { 4.0f, 4.0f });
    EXPECT_EQ (bubble(), nullptr) << "a click puts it away";
    loadThroughTheMenu (userFolder().getChildFile ("Good.xml"));
    EXPECT_EQ (processor().getPresetName(), "Good");
    EXPECT_EQ (bubble(), nullptr);
}

TEST_F (EditorNotices, ASettingsChangeThatCannotBeWrittenIsToldAndTheFileKeptAsItWas)
{
    // The seeded favourites and theme must survive both the failed writes and the later successful
    // one.
    home.writeSettings ({ { "fav_murk_line.xml", "1" }, { "fav_init_clean.xml", "1" }, { "themeName", "paper" } });
    auto& e = open();
    const auto before = bytesOf (home.settingsFile());

    struct Row
    {
        const char* name;
        std::function<void()> change;
        const char* besideId;
    };

    const Row rows[] = {
        { "a key", [&] { e.keyPressed (juce::KeyPress ('=', juce::ModifierKeys::ctrlModifier, '=')); }, "header" },
        { "the settings panel",
          [&]
          {
              e.setViewMode (Editor::View::settings);
              e.setShowTooltips (false);
          },
          "settingsPanel" },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        LogCapture log;

        {
            // The limit of 0 holds only inside this block, so the change meets a write that cannot
            // succeed and the next row starts without it.
            const FileSizeLimit full (0);
            row.change();
        }

        EXPECT_EQ (bytesOf (home.settingsFile()), before) << "the file keeps what it held";
        EXPECT_EQ (noticeText(),
                   "Settings not saved: the file would be larger than the system allows. The settings file keeps "
                   "what it held before.");
        ASSERT_NE (bubble(), nullptr);
        auto& beside = findChild<juce::Component> (e, row.besideId);
        EXPECT_TRUE (bubble()->getBounds().getHorizontalRange().contains (areaOf (beside).getCentreX()));
        // Exactly one log line per failed write.
        EXPECT_EQ (log.messages.size(), 1) << log.messages.joinIntoString ("\n");

        if (juce::String (row.besideId) == "settingsPanel")
            writeArtefactPng (e.createComponentSnapshot (e.getLocalBounds()), "editor-notice-settings-not-saved.png");

        // Back to the synth view so each row starts from the same view.
        e.setViewMode (Editor::View::synth);
    }

    // With room again, the next change writes the ones before it too, beside the others' keys.
    e.setDisplayScale (1.0f);
    EXPECT_EQ (home.storedSetting ("showTooltips"), "0");
    EXPECT_EQ (home.storedSetting ("displayScale").getFloatValue(), 1.0f);
    EXPECT_EQ (home.storedSetting ("fav_murk_line.xml"), "1");
    EXPECT_EQ (home.storedSetting ("themeName"), "paper");
}

TEST_F (EditorNotices, AFavouriteThatCannotBeWrittenIsToldBesideItsStar)
{
    auto& e = open();
    e.setViewMode (Editor::View::browse);
    auto* star = buttonTitled (e, "Favourite preset");
    ASSERT_NE (star, nullptr);
    ASSERT_FALSE (star->getToggleState());
    // The star's parent panel names the shown preset, whose xml name, prefixed with "fav_", is the
    // stored key.
    const auto* panel = dynamic_cast<vorlans::ui::views::browser::DetailPanel*> (star->getParentComponent());
    ASSERT_NE (panel, nullptr);
    const auto* shown = panel->preset;
    ASSERT_NE (shown, nullptr);
    const auto key = "fav_" + shown->xml;

    LogCapture log;

    {
        const FileSizeLimit full (0);
        // The posted click runs in this drain, while the limit still holds.
        star->triggerClick();
        ProcessorHarness::drainMessages();
    }

    EXPECT_TRUE (star->getToggleState()) << "the mark stays, to be written with the next write";
    EXPECT_TRUE (noticeText().startsWith ("Favourite not saved: ")) << noticeText();
    ASSERT_NE (bubble(), nullptr);
    EXPECT_TRUE (bubble()->getBounds().getHorizontalRange().contains (areaOf (*star).getCentreX()));
    writeArtefactPng (e.createComponentSnapshot (e.getLocalBounds()), "editor-notice-favourite-not-saved.png");

    // The key was never written, though the star shows the mark.
    EXPECT_FALSE (home.hasSetting (key));

    // The browser's next write, with room again, brings the mark.
    star->triggerClick();
    star->triggerClick();
    ProcessorHarness::drainMessages();
    EXPECT_EQ (home.storedSetting (key), "1");
}

TEST_F (EditorNotices, StoredSettingsThatWereNotReadAreToldWhenTheEditorOpens)
{
    struct Row
    {
        const char* name;
        std::string bytes;
        const char* told;
    };

    // The second row's text ends at byte 24, just after name=, which is where its reason points.
    const Row rows[] = {
        { "a value JUCE's decoder would take for all the memory there is",
          R"(<PROPERTIES><VALUE name="filterState" val="-1.AAAA"/><VALUE name="fav_murk_line.xml" val="1"/></PROPERTIES>)",
          "Some stored settings were not read, and their defaults are used: the sound kept at the last close (not a "
          "base64 block: the byte count before the dot is not a number of bytes)." },
        { "a file that is refused whole", "<PROPERTIES><VALUE name=",
          "The settings file could not be read (unquoted attribute value at byte 24), and the defaults are used. "
          "It is kept as Vorlans.settings.refused beside it." },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        // Each row starts from an empty program folder, so no file from an earlier row is read.
        home.programFolder().deleteRecursively();
        ASSERT_TRUE (writeBytes (home.settingsFile(), row.bytes));

        LogCapture log;
        auto& e = open();

        EXPECT_EQ (noticeText(), row.told);
        ASSERT_NE (bubble(), nullptr);
        // The notice spans the header's centre and sits at or below its bottom.
        EXPECT_TRUE (bubble()->getBounds().getHorizontalRange().contains (areaOf (header()).getCentreX()));
        EXPECT_GE (bubble()->getY(), areaOf (header()).getBottom());
        writeArtefactPng (e.createComponentSnapshot (e.getLocalBounds()), "editor-notice-settings-not-read.png");
        // Closed so the next row's open() reads that row's file afresh.
        editor.reset();
    }

    // A file read whole says nothing.
    home.writeSettings ({ { "filterState", "5.Vorlans" }, { "windowX", "-40" } });
    open();
    EXPECT_EQ (bubble(), nullptr);
}
