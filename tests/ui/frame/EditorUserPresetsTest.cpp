/*
 * Tests user presets saved and loaded from the header's preset strip. The UserPresets fixture
 * opens the editor with RecordedDialogs, which queue each dialog's answer callback instead of
 * showing a dialog. Helpers pop the oldest callback and call it, so a test drives the dialog flow
 * step by step. Results are checked on four things: the processor's preset name, its source
 * ("user:" plus the file path) and dirty flag, the files in the User folder under the program
 * folder, and the header's text. Other tests cover write failures, file-name sanitising, the
 * name-length cut, refused hostile files, and answers arriving after the editor closed.
 */
#include "processor/PresetName.h"
#include "ui/presets/UserPresets.h"

#include "support/EditorFixture.h"
#include "support/FindChild.h"
#include "support/LogCapture.h"
#include "support/MouseEvents.h"
#include "support/RecordedDialogs.h"
#include "support/SpecialFiles.h"

using namespace vorlans::ui;

namespace
{
struct UserPresets : EditorFixture
{
    // The editor takes ownership of the RecordedDialogs through Setup, so the raw `dialogs`
    // pointer is valid only while that editor is open.
    Editor& openWithDialogs()
    {
        auto recorded = std::make_unique<RecordedDialogs>();
        dialogs = recorded.get();
        return open (Editor::Setup { vorlans::presets::Catalogue::loadEmbedded(), std::move (recorded) });
    }

    /** The header's preset strip, whose menu holds the user-preset actions. */
    widgets::PresetNavStrip& strip() { return findChild<Header> (*editor, "header").presetNav; }

    /** "Save As" from the menu, answered with this name; whether the preset then has it. */
    bool saveAs (const juce::String& name)
    {
        // Also false when the preset is saved under a cut name, which the long-name test relies
        // on.
        strip().onSaveAs();
        answerName (name);
        return processor().getPresetName() == name && processor().getPresetSource().startsWith ("user:");
    }

    /** "Load" from the menu, answered with this file; whether the preset then comes from it. */
    bool load (const juce::File& file)
    {
        strip().onLoadFromFile();

        // No queued file dialog means nothing to answer.
        if (dialogs->fileAnswers.empty())
            return false;

        auto answer = std::move (dialogs->fileAnswers.front());
        dialogs->fileAnswers.pop_front();
        answer (file);
        return processor().getPresetSource() == userPresetSource (file);
    }

    juce::File userFolder() const { return home.programFolder().getChildFile ("User"); }

    float raw (const juce::String& parameterId) { return processor().apvts.getRawParameterValue (parameterId)->load(); }

    juce::String headerName() { return findChild<Header> (*editor, "header").presetNav.getPresetName(); }

    /** Answers the oldest waiting name alert. */
    void answerName (const juce::String& text)
    {
        // An ASSERT here returns only from this helper; the calling test carries on.
        ASSERT_FALSE (dialogs->nameAnswers.empty());
        auto answer = std::move (dialogs->nameAnswers.front());
        dialogs->nameAnswers.pop_front();
        answer (text);
    }

    void answerReplace (bool replace)
    {
        ASSERT_FALSE (dialogs->replaceAnswers.empty());
        auto answer = std::move (dialogs->replaceAnswers.front());
        dialogs->replaceAnswers.pop_front();
        answer (replace);
    }

    void writeFile (const juce::String& name, const juce::String& text)
    {
        userFolder().createDirectory();
        userFolder().getChildFile (name).replaceWithText (text);
    }

    RecordedDialogs* dialogs = nullptr;
};

using vorlans::ui::Editor;
using vorlans::ui::Header;
} // namespace

//==============================================================================
TEST_F (UserPresets, SaveAsWritesTheSanitisedFileWithTheNameAsTypedAndTakesItsIdentity)
{
    auto& e = openWithDialogs();
    // The edit marks the preset dirty, and the save must clear that.
    edit ("filterCutoff", 0.3f);
    e.refresh();
    ASSERT_TRUE (processor().presetDirty.load());

    strip().onSaveAs();
    // The name dialog offers the current preset name as its default text.
    ASSERT_EQ (dialogs->namesOffered, juce::StringArray ("init clean"));
    answerName ("Bass: Sub/1");

    // "Bass: Sub/1" is saved as "Bass_ Sub_1.xml", with ':' and '/' turned into '_' and the space
    // kept; displayName keeps the text as typed.
    const auto file = userFolder().getChildFile ("Bass_ Sub_1.xml");
    ASSERT_TRUE (file.existsAsFile());

    const auto text = file.loadFileAsString();
    // The file starts with a UTF-8 declaration and uses CR LF line endings throughout.
    EXPECT_TRUE (text.startsWith ("<?xml version=\"1.0\" encoding=\"UTF-8\"?>\r\n"));
    EXPECT_FALSE (text.replace ("\r\n", "").containsChar ('\n')) << "every line ends in CR LF";

    const auto document = juce::parseXML (file);
    ASSERT_NE (document, nullptr);
    EXPECT_EQ (document->getTagName(), "PARAMS");
    EXPECT_EQ (document->getStringAttribute ("displayName"), "Bass: Sub/1");

    EXPECT_EQ (processor().getPresetName(), "Bass: Sub/1");
    EXPECT_EQ (processor().getPresetSource(), "user:" + file.getFullPathName());
    EXPECT_FALSE (processor().presetDirty.load());
    EXPECT_EQ (headerName(), "Bass: Sub/1");
    EXPECT_TRUE (dialogs->replaceQuestions.empty());
}

TEST_F (UserPresets, ASavedPresetLoadsBackItsParametersAndIdentity)
{
    auto& e = openWithDialogs();
    edit ("filterCutoff", 0.3f);
    const auto saved = raw ("filterCutoff");
    ASSERT_TRUE (saveAs ("Round Trip"));

    // Loading a factory preset sets the number that previous and next step from; loading a user
    // file later must not change it.
    e.loadPresetAt (5);
    edit ("filterCutoff", 0.9f);
    e.refresh();
    ASSERT_NE (raw ("filterCutoff"), saved);

    const auto file = userFolder().getChildFile ("Round Trip.xml");
    ASSERT_TRUE (load (file));

    EXPECT_FLOAT_EQ (raw ("filterCutoff"), saved);
    EXPECT_EQ (processor().getPresetName(), "Round Trip");
    EXPECT_EQ (processor().getPresetSource(), "user:" + file.getFullPathName());
    EXPECT_FALSE (processor().presetDirty.load());
    EXPECT_EQ (headerName(), "Round Trip");
    EXPECT_EQ (e.getPresetNumber(), 5) << "previous and next still step from the last factory preset";
}

TEST_F (UserPresets, ASavedCopyOfAFactoryPresetShowsAsAUserPresetAndStaysOneAcrossARestart)
{
    auto& e = open();
    const auto strip = [this]() -> const widgets::PresetNavStrip&
    { return findChild<Header> (*editor, "header").presetNav; };

    e.loadPresetAt (5);
    const auto factoryName = processor().getPresetName();
    // The caption gives the factory place as two digits out of 64.
    ASSERT_EQ (strip().captionText(), "PRESET 05 / 64");
    edit ("filterCutoff", 0.3f);
    e.refresh();
    ASSERT_EQ (headerName(), factoryName + " *");

    // "Save preset" writes a user preset under the factory preset's name.
    findChild<Header> (e, "header").presetNav.onSave();
    ASSERT_TRUE (userPresetFileFor (factoryName).existsAsFile());

    const auto shown = [&]
    {
        EXPECT_EQ (strip().captionText(), "USER PRESET") << "a user preset has no place among the factory's";
        EXPECT_TRUE (strip().showsUserPreset());
        EXPECT_EQ (headerName(), factoryName) << "the name in the file, saved";
    };
    shown();

    editor.reset();
    open();
    shown();

    edit ("filterCutoff", 0.6f);
    editor->refresh();
    EXPECT_EQ (headerName(), factoryName + " *") << "edited since it was saved";
    EXPECT_EQ (strip().captionText(), "USER PRESET");

    // A factory preset loaded again shows its place.
    editor->loadPresetAt (5);
    EXPECT_EQ (strip().captionText(), "PRESET 05 / 64");
    EXPECT_FALSE (strip().showsUserPreset());
    EXPECT_EQ (headerName(), factoryName);
}

TEST_F (UserPresets, TheDisplayNameFallsBackToTheFileNameOnlyWhenTheAttributeIsMissing)
{
    openWithDialogs();
    auto document = processor().getParameterStateXml();
    ASSERT_NE (document, nullptr);
    // The processor's state XML written as it is has no displayName, as Wobble's fall back to its
    // file name shows; Blank.xml carries the attribute empty.
    writeFile ("Wobble.xml", document->toString());

    document->setAttribute ("displayName", "");
    writeFile ("Blank.xml", document->toString());

    ASSERT_TRUE (load (userFolder().getChildFile ("Wobble.xml")));
    EXPECT_EQ (processor().getPresetName(), "Wobble");

    ASSERT_TRUE (load (userFolder().getChildFile ("Blank.xml")));
    EXPECT_EQ (processor().getPresetName(), "") << "an empty attribute is still the name";
}

TEST_F (UserPresets, SaveUsesTheCurrentNameOrUntitled)
{
    openWithDialogs();

    // An empty name saves as "untitled", both in the file name and in displayName.
    processor().setPresetName ({});
    strip().onSave();
    const auto untitled = userFolder().getChildFile ("untitled.xml");
    ASSERT_TRUE (untitled.existsAsFile());
    EXPECT_EQ (juce::parseXML (untitled)->getStringAttribute ("displayName"), "untitled");
    EXPECT_EQ (processor().getPresetName(), "untitled");
    EXPECT_TRUE (dialogs->namesOffered.isEmpty()) << "save asks for no name";
}

TEST_F (UserPresets, SaveAsWithABlankNameOrCancelWritesNothing)
{
    openWithDialogs();
    const auto sourceBefore = processor().getPresetSource();

    // Names that are empty after trimming write nothing and keep the source; " x " is trimmed to
    // "x".
    for (const auto* typed : { "   ", "" })
    {
        strip().onSaveAs();
        answerName (typed);
    }

    EXPECT_EQ (userFolder().findChildFiles (juce::File::findFiles, false).size(), 0);
    EXPECT_EQ (processor().getPresetSource(), sourceBefore);

    strip().onSaveAs();
    answerName (" x ");
    EXPECT_TRUE (userFolder().getChildFile ("x.xml").existsAsFile());
    EXPECT_EQ (processor().getPresetName(), "x");
}

TEST_F (UserPresets, SavingTheCurrentUserPresetAgainReplacesItsOwnFileWithoutAsking)
{
    openWithDialogs();
    ASSERT_TRUE (saveAs ("Twice"));

    edit ("filterCutoff", 0.8f);
    // Plain Save on the current user preset rewrites its own file without asking; exactly one file
    // means no temporary copy is left.
    strip().onSave();

    EXPECT_TRUE (dialogs->replaceQuestions.empty());
    const auto document = juce::parseXML (userFolder().getChildFile ("Twice.xml"));
    ASSERT_NE (document, nullptr);
    EXPECT_FALSE (processor().presetDirty.load());
    EXPECT_EQ (userFolder().findChildFiles (juce::File::findFiles, false).size(), 1) << "no temporary file left";
}

TEST_F (UserPresets, SavingOverTheFileOfAnotherPresetAsksFirst)
{
    auto& e = openWithDialogs();
    ASSERT_TRUE (saveAs ("a/b"));
    const auto file = userFolder().getChildFile ("a_b.xml");
    const auto firstText = file.loadFileAsString();

    // Another preset whose name shares the file.
    e.loadPresetAt (3);
    const auto identity = processor().getPresetSource();

    strip().onSaveAs();
    answerName ("a:b");
    ASSERT_EQ (dialogs->replaceQuestions.size(), 1u);
    EXPECT_EQ (dialogs->replaceQuestions[0], file);

    answerReplace (false);
    EXPECT_EQ (file.loadFileAsString(), firstText) << "kept when the user declines";
    EXPECT_EQ (processor().getPresetSource(), identity);

    strip().onSaveAs();
    answerName ("a:b");
    answerReplace (true);
    EXPECT_EQ (juce::parseXML (file)->getStringAttribute ("displayName"), "a:b");
    EXPECT_EQ (processor().getPresetName(), "a:b");
    EXPECT_EQ (processor().getPresetSource(), "user:" + file.getFullPathName());

    // Plain save over a file that belongs to another preset asks as well.
    e.loadPresetAt (4);
    processor().setPresetName ("a/b");
    strip().onSave();
    // Three questions: the declined one, the accepted one, and this plain Save for a name whose
    // file belongs to another source.
    EXPECT_EQ (dialogs->replaceQuestions.size(), 3u);
}

TEST_F (UserPresets, AFileThatCannotBeWrittenLeavesIdentityAndDirtyFlagAndTellsTheUser)
{
    auto& e = openWithDialogs();
    edit ("filterCutoff", 0.3f);
    e.refresh();
    const auto nameBefore = processor().getPresetName();
    const auto sourceBefore = processor().getPresetSource();

    // A file where the folder should be: nothing can be written under it, whoever runs this.
    home.programFolder().createDirectory();
    // A plain file where the User folder should be makes every write under it fail.
    ASSERT_TRUE (userFolder().replaceWithText ("not a folder"));

    strip().onSaveAs();
    answerName ("Nowhere");

    // One failure is reported. Name, source and dirty flag stay, so the header still shows the "
    // *" mark.
    EXPECT_EQ (dialogs->failedWrites.size(), 1u);
    EXPECT_EQ (processor().getPresetName(), nameBefore);
    EXPECT_EQ (processor().getPresetSource(), sourceBefore);
    EXPECT_TRUE (processor().presetDirty.load());
    EXPECT_EQ (headerName(), nameBefore + " *");
}

TEST_F (UserPresets, AFailedWriteKeepsTheOlderFileWhole)
{
    const auto folder =
        juce::File::getSpecialLocation (juce::File::tempDirectory).getNonexistentChildFile ("vorlans-write", {}, false);
    ASSERT_TRUE (folder.createDirectory());
    const auto target = folder.getChildFile ("Kept.xml");
    ASSERT_TRUE (target.replaceWithText ("old"));

    // A minimal document: an empty PARAMS element, written as "<PARAMS/>".
    juce::XmlElement document ("PARAMS");

    // A target the file system refuses: a name longer than any file system takes.
    const auto tooLong = folder.getChildFile (juce::String::repeatedString ("n", 300) + ".xml");
    EXPECT_TRUE (writeUserPresetDocument (document, tooLong).failed());

    // A target that is a folder with something in it.
    const auto isFolder = folder.getChildFile ("Folder.xml");
    ASSERT_TRUE (isFolder.getChildFile ("inside").create());
    EXPECT_TRUE (writeUserPresetDocument (document, isFolder).failed());

    const auto written = writeUserPresetDocument (document, target);
    EXPECT_TRUE (written.wasOk()) << written.getErrorMessage();
    EXPECT_TRUE (target.loadFileAsString().contains ("<PARAMS/>"));
    // The directory Folder.xml is not counted, so the single file must be Kept.xml, and neither
    // failure may leave another file.
    EXPECT_EQ (folder.findChildFiles (juce::File::findFiles, false, "*", juce::File::FollowSymlinks::no).size(), 1)
        << "no temporary file left behind";

    folder.deleteRecursively();
}

TEST_F (UserPresets, AVeryLongNameIsSavedUnderACutFileNameAndKeptInsideAsTheProcessorKeepsIt)
{
    openWithDialogs();
    // "Long name " repeated 60 times with the last space trimmed is 599 characters, longer than
    // maxPresetNameLength.
    const auto name = juce::String::repeatedString ("Long name ", 60).trimEnd();
    // Saved, under a name other than the one typed.
    EXPECT_FALSE (saveAs (name));
    ASSERT_TRUE (processor().getPresetSource().startsWith ("user:"));

    const auto files = userFolder().findChildFiles (juce::File::findFiles, false);
    ASSERT_EQ (files.size(), 1);
    // The file stem is at most maxPresetFileStemBytes; the 4 allows for ".xml".
    EXPECT_LE ((int) files[0].getFileName().getNumBytesAsUTF8(), maxPresetFileStemBytes + 4);

    // The name is cut where the processor cuts it, and the file holds the same name.
    const auto kept = name.substring (0, vorlans::maxPresetNameLength);
    EXPECT_EQ (juce::parseXML (files[0])->getStringAttribute ("displayName"), kept);
    EXPECT_EQ (processor().getPresetName(), kept);
}

TEST_F (UserPresets, NamesTypedWithControlCharactersOrAtAnyLengthReadBackAfterARestart)
{
    // Pasted into the rename field or the naming alert, these names were written as
    // character references the readers refuse, or made a state larger than they take: after
    // a restart the host state was refused (the sound back to "init clean") and the preset
    // file would not load.
    const juce::String cjk = juce::String::fromUTF8 ("\xe4\xbd\x8e");

    struct Row
    {
        const char* name;
        juce::String typed, kept;
    };

    // Control characters and U+FFFE are dropped, so the escape character goes but "[31m" stays.
    // Long names are cut to maxPresetNameLength characters.
    const Row rows[] = {
        { "escape with a colour code", "Bass\x1b[31m", "Bass[31m" },
        { "U+0001", "A" + juce::String::charToString (0x01) + "B", "AB" },
        { "U+FFFE", "Wide" + juce::String::charToString (0xfffe) + "Bass", "WideBass" },
        { "86,000 CJK characters", juce::String::repeatedString (cjk, 86000),
          juce::String::repeatedString (cjk, vorlans::maxPresetNameLength) },
        { "259,000 double quotes", juce::String::repeatedString ("\"", 259000),
          juce::String::repeatedString ("\"", vorlans::maxPresetNameLength) },
    };

    auto& e = openWithDialogs();
    auto& strip = findChild<Header> (e, "header").presetNav;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        edit ("filterCutoff", 0.3f);

        // The rename field, as a paste and Return leave it.
        processor().setPresetName ("before");
        e.refresh();
        // A click in the name area opens the rename field.
        strip.mouseDown (mouseEventAt (strip, strip.nameArea().getCentre().toFloat(), leftButton()));
        // The field takes its first text on the message thread's next turn, as JUCE's text
        // editors do; a user types after that.
        ProcessorHarness::drainMessages();
        auto* field = strip.getRenameEditor();
        ASSERT_NE (field, nullptr);
        field->selectAll();
        field->insertTextAtCaret (row.typed);
        field->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
        ProcessorHarness::drainMessages();
        EXPECT_EQ (processor().getPresetName(), row.kept);

        juce::MemoryBlock state;
        // The host state is read back into a fresh processor. It must log nothing and give the
        // same name and cutoff.
        processor().getStateInformation (state);
        {
            vorlans::VorlansAudioProcessor restarted;
            LogCapture log;
            restarted.setStateInformation (state.getData(), (int) state.getSize());
            EXPECT_TRUE (log.messages.isEmpty()) << log.messages.joinIntoString ("\n");
            EXPECT_EQ (restarted.getPresetName(), row.kept);
            EXPECT_EQ (restarted.apvts.getParameter ("filterCutoff")->getValue(),
                       processor().apvts.getParameter ("filterCutoff")->getValue());
        }

        // "Save preset" from the preset menu: the file holds the kept name and loads again.
        strip.handleMenuResult (vorlans::ui::widgets::PresetNavStrip::saveAs);
        answerName (row.typed);
        const auto file = userFolder().getChildFile (sanitisePresetFileName (row.kept) + ".xml");
        ASSERT_TRUE (file.existsAsFile());

        LogCapture log;
        const auto document = readUserPresetDocument (file);
        ASSERT_NE (document, nullptr) << log.messages.joinIntoString ("\n");
        EXPECT_EQ (document->getStringAttribute ("displayName"), row.kept);

        // Sets another name so that loading visibly restores the kept one.
        processor().setPresetName ("other");
        strip.handleMenuResult (vorlans::ui::widgets::PresetNavStrip::loadFromFile);
        ASSERT_FALSE (dialogs->fileAnswers.empty());
        auto answer = std::move (dialogs->fileAnswers.front());
        dialogs->fileAnswers.pop_front();
        answer (file);
        EXPECT_EQ (processor().getPresetName(), row.kept);
        EXPECT_EQ (processor().getPresetSource(), userPresetSource (file));
    }
}

TEST_F (UserPresets, FilesThatAreNotPresetDocumentsChangeNothing)
{
    auto& e = openWithDialogs();
    edit ("filterCutoff", 0.3f);
    e.refresh();
    const auto cutoff = raw ("filterCutoff");
    const auto name = processor().getPresetName();
    const auto source = processor().getPresetSource();

    // The rows cover a root other than PARAMS, text that is not XML, an empty file and a
    // self-referencing entity. Bytes.xml and Missing.xml are added below.
    const struct
    {
        const char* fileName;
        juce::String text;
    } rows[] = {
        { "Other.xml", "<?xml version=\"1.0\"?><THEME name=\"x\"/>" },
        { "Text.xml", "not xml at all" },
        { "Empty.xml", "" },
        { "Entity.xml", "<!DOCTYPE PARAMS [<!ENTITY a \"&a;&a;\">]><PARAMS>&a;</PARAMS>" },
    };

    for (const auto& row : rows)
        writeFile (row.fileName, row.text);

    // Bytes that are not UTF-8.
    const char bytes[] = "<PARAMS displayName=\"\xe9\"/>";
    juce::FileOutputStream (userFolder().getChildFile ("Bytes.xml")).write (bytes, sizeof (bytes) - 1);

    // Each refusal must keep name, source, cutoff and the dirty flag.
    for (const auto* fileName : { "Other.xml", "Text.xml", "Empty.xml", "Entity.xml", "Bytes.xml", "Missing.xml" })
    {
        EXPECT_FALSE (load (userFolder().getChildFile (fileName))) << fileName;
        EXPECT_EQ (processor().getPresetName(), name) << fileName;
        EXPECT_EQ (processor().getPresetSource(), source) << fileName;
        EXPECT_FLOAT_EQ (raw ("filterCutoff"), cutoff) << fileName;
        EXPECT_TRUE (processor().presetDirty.load()) << fileName;
    }

    // An empty File is the cancelled chooser.
    EXPECT_FALSE (load (juce::File())) << "a cancelled dialog";
}

TEST_F (UserPresets, HostileFilesAreRefusedOnLoadWithoutHangingOrCrashing)
{
    auto& e = openWithDialogs();
    edit ("filterCutoff", 0.3f);
    e.refresh();
    const auto cutoff = raw ("filterCutoff");
    const auto name = processor().getPresetName();

    struct Row
    {
        const char* fileName;
        std::string bytes;
        const char* reason;
    };
    // Each refused file must log exactly one message of the form "<path>: document refused:
    // <reason>", with the row's reason in it.
    const Row rows[] = {
        // JUCE's parser loops for ever on an instruction inside an element.
        { "Instruction.xml", "<PARAMS><?x?>z</PARAMS>", "processing instruction" },
        // Under the size cap, but deep enough to overflow the stack in JUCE's recursive parser.
        { "Nested.xml", specialFiles::nestedXml ("a", 37000), "nested deeper than" },
        { "CloseTag.xml", "<PARAMS></PARAMS\xff>", "invalid UTF-8" },
    };

    userFolder().createDirectory();

    for (const auto& row : rows)
        ASSERT_TRUE (userFolder().getChildFile (row.fileName).replaceWithData (row.bytes.data(), row.bytes.size()));

    // A link to an endless device reports a size of 0; a FIFO blocks whoever opens it to read.
    ASSERT_TRUE (specialFiles::linkToEndlessDevice (userFolder().getChildFile ("Endless.xml")));
    ASSERT_TRUE (specialFiles::makeFifo (userFolder().getChildFile ("Fifo.xml")));

    // Merges the written rows with the two special files so every case shares one check.
    std::vector<std::pair<const char*, const char*>> cases;

    for (const auto& row : rows)
        cases.emplace_back (row.fileName, row.reason);

    cases.emplace_back ("Endless.xml", "not a regular file");
    cases.emplace_back ("Fifo.xml", "not a regular file");

    for (const auto& [fileName, reason] : cases)
    {
        SCOPED_TRACE (fileName);
        const auto file = userFolder().getChildFile (fileName);
        LogCapture log;

        EXPECT_FALSE (load (file));
        EXPECT_EQ (processor().getPresetName(), name);
        EXPECT_FLOAT_EQ (raw ("filterCutoff"), cutoff);
        ASSERT_EQ (log.messages.size(), 1);
        EXPECT_TRUE (log.messages[0].startsWith (file.getFullPathName() + ": document refused: ")) << log.messages[0];
        EXPECT_TRUE (log.messages[0].contains (reason)) << log.messages[0];
    }
}

TEST_F (UserPresets, LoadFromFileOpensTheDialogInTheCreatedUserFolder)
{
    openWithDialogs();
    // The User folder does not exist yet; loading creates it and opens the chooser there.
    ASSERT_FALSE (userFolder().exists());

    strip().onLoadFromFile();
    EXPECT_TRUE (userFolder().isDirectory());
    ASSERT_EQ (dialogs->chooserFolders.size(), 1u);
    EXPECT_EQ (dialogs->chooserFolders[0], userFolder());

    ASSERT_TRUE (saveAs ("Chosen"));
    // Changes name and source so the pending load's effect can be seen.
    processor().setPresetInfo ("other", "factory:x.xml");

    // The file answer queued at the start still loads after a Save As made in between.
    dialogs->fileAnswers.front() (userFolder().getChildFile ("Chosen.xml"));
    EXPECT_EQ (processor().getPresetName(), "Chosen");
}

TEST_F (UserPresets, AnswersThatArriveAfterTheEditorClosedAreIgnored)
{
    auto& e = openWithDialogs();

    // Leaves one pending answer of each kind. The first onSaveAs queues a name. onLoadFromFile
    // queues a file. The second Save As asks to replace a_b.xml, because "a:b" shares that file
    // and factory preset 2 is another source.
    ASSERT_TRUE (saveAs ("a/b"));
    strip().onSaveAs();
    strip().onLoadFromFile();
    e.loadPresetAt (2);
    strip().onSaveAs();
    answerName ("a:b");
    ASSERT_EQ (dialogs->nameAnswers.size(), 1u);
    ASSERT_EQ (dialogs->fileAnswers.size(), 1u);
    ASSERT_EQ (dialogs->replaceAnswers.size(), 1u);

    // The dialogs close with the editor; their answers are kept to be given after it.
    const auto sourceBefore = processor().getPresetSource();
    auto nameAnswer = std::move (dialogs->nameAnswers.front());
    auto fileAnswer = std::move (dialogs->fileAnswers.front());
    auto replaceAnswer = std::move (dialogs->replaceAnswers.front());
    // Nulled before the editor that owns the dialogs is destroyed.
    dialogs = nullptr;
    editor.reset();

    nameAnswer ("Too Late");
    fileAnswer (userFolder().getChildFile ("a_b.xml"));
    replaceAnswer (true);

    EXPECT_FALSE (userFolder().getChildFile ("Too Late.xml").exists());
    EXPECT_EQ (processor().getPresetSource(), sourceBefore);
    // a_b.xml still holds "a/b", so the late replace answer wrote nothing.
    EXPECT_EQ (juce::parseXML (userFolder().getChildFile ("a_b.xml"))->getStringAttribute ("displayName"), "a/b");
}
