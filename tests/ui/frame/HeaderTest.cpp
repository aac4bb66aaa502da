/*
 * Tests the header component: its static formatters for octave, master level and tempo text, the
 * fixed columns its child controls sit in, and captions compared pixel by pixel against reference
 * renders. Parameter changes reach the header through listeners that only post refreshes, and
 * ProcessorHarness::drainMessages runs them. The fixture builds a processor and a header bound to
 * it at 1284×96, the same size every reference render uses. Tests drive parameters by plain value
 * through setPlain, read them back through raw, and check host gestures with GestureRecorder.
 */
#include "shared/Palette.h"
#include "ui/frame/Header.h"
#include "ui/look/Typography.h"

#include "support/ExpectedText.h"
#include "support/GestureRecorder.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"
#include "support/QueuedRefreshes.h"
#include "support/RepaintCounter.h"
#include "support/Tombstone.h"
#include "support/Utf8.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorlans;
using vorlans::ui::Header;
using vorlans::ui::TypeRole;

namespace
{
// Shared setup for the component tests: one processor, one header built on it, and helpers that
// change parameters and compare rendered captions.
struct HeaderFixture : ::testing::Test
{
    HeaderFixture()
    {
        // These bounds must match the { 1284, 96 } canvas passed to renderExpectedText, or
        // reference pixels would not line up with the header's own.
        header.setBounds (0, 0, 1284, 96);
        header.setVisible (true);
    }

    // The destructor body runs before any member is destroyed, so refreshes still queued by
    // listeners run while the header and processor both exist.
    ~HeaderFixture() override { ProcessorHarness::drainMessages(); }

    // The id must name an existing parameter, because the lookup's result is dereferenced without
    // a check.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *processor.apvts.getParameter (id); }

    // Converts the plain value with the parameter's own range and notifies the host, so listeners
    // fire as they would for a user change; octave plain 0.0f becomes choice index 0.
    void setPlain (const juce::String& id, float plain)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (plain));
    }

    // Reads the plain value the processor stores, not the 0-to-1 form, so it compares directly
    // with setPlain's input.
    float raw (const juce::String& id) { return processor.apvts.getRawParameterValue (id)->load(); }

    // Renders over the ground colour, the same background the reference renders use, so areas left
    // unpainted compare equal.
    juce::Image render() { return renderComponent (header, Palette::bg.ground); }

    /** Whether the header shows the caption in its column's top 22 pixels. */
    ::testing::AssertionResult showsCaption (const juce::Image& image, const juce::String& caption, int x)
    {
        // A caption is expected in micro type and tertiary text colour, left-aligned and
        // vertically centred in a 96×22 box at column x.
        const ExpectedText text {
            caption, TypeRole::micro, Palette::text.tertiary, { x, 0, 96, 22 }, juce::Justification::centredLeft
        };
        // Only text.area is compared, so differences elsewhere in the header cannot fail a caption
        // check.
        return samePixels (image, renderExpectedText (text, { 1284, 96 }, Palette::bg.ground), text.area);
    }

    // Declared before header, so the processor is constructed first and destroyed last; the header
    // takes it in its constructor.
    VorlansAudioProcessor processor;
    Header header { processor };
};
} // namespace

//==============================================================================
TEST (HeaderTexts, OctaveCaptionShowsTheShiftWithItsSign)
{
    // Index 2 is the unshifted centre; indices below it expect a sign written as UTF-8 escapes,
    // and indices above it expect an ASCII '+'.
    const struct
    {
        int index;
        juce::String expected;
    } rows[] = {
        { 0, utf8 ("OCT \xe2\x88\x92"
                   "2") },
        { 1, utf8 ("OCT \xe2\x88\x92"
                   "1") },
        { 2, "OCT 0" },
        { 3, "OCT +1" },
        { 4, "OCT +2" },
    };

    // octaveCaption is static, so these rows need no component or processor.
    for (const auto& row : rows)
        EXPECT_EQ (Header::octaveCaption (row.index), row.expected) << row.index;
}

TEST (HeaderTexts, MasterLevelReadsMinusInfinityAtTheBottom)
{
    // -60.0 and -59.5 both give the same special text, while -59.4 gives a number, so the switch
    // lies between those two values; numbers keep one decimal and an ASCII '-'.
    const struct
    {
        double decibels;
        juce::String expected;
    } rows[] = {
        { -60.0, utf8 ("\xe2\x88\x92\xe2\x88\x9e dB") },
        { -59.5, utf8 ("\xe2\x88\x92\xe2\x88\x9e dB") },
        { -59.4, "-59.4 dB" },
        { -6.0, "-6.0 dB" },
        { 0.0, "0.0 dB" },
        { 6.0, "6.0 dB" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (Header::masterLevelText (row.decibels), row.expected) << row.decibels;
}

TEST (HeaderTexts, TempoShowsOneDecimalBelowAHundredAndTheShortestFormAbove)
{
    // Below 100 one decimal is always shown (40 gives "40.0"); from 100 up the shortest form is
    // used, so 120 gives "120" but 128.5 keeps "128.5".
    const struct
    {
        double bpm;
        const char* expected;
    } rows[] = {
        { 40.0, "40.0" }, { 99.5, "99.5" }, { 100.0, "100" }, { 120.0, "120" }, { 128.5, "128.5" }, { 240.0, "240" },
    };

    for (const auto& row : rows)
        EXPECT_EQ (Header::TransportBpmDisplay::tempoText (row.bpm), row.expected) << row.bpm;
}

//==============================================================================
TEST_F (HeaderFixture, ChildrenSitInTheirColumns)
{
    // Each control is 96 wide, or 44 for the octave pair, at y 22 and 44 high, with 12-pixel gaps:
    // 648 + 96 + 12 = 756. The preset strip fills the full 96-pixel height.
    const struct
    {
        juce::Component* child;
        juce::Rectangle<int> bounds;
    } rows[] = {
        { &header.presetNav, { 216, 0, 312, 96 } },       { &header.octaveDown, { 540, 22, 44, 44 } },
        { &header.octaveUp, { 592, 22, 44, 44 } },        { &header.glideChip, { 648, 22, 96, 44 } },
        { &header.legatoButton, { 756, 22, 96, 44 } },    { &header.tempoDisplay, { 972, 22, 96, 44 } },
        { &header.settingsButton, { 1080, 22, 96, 44 } }, { &header.masterChip, { 1188, 22, 96, 44 } },
    };

    // The child's title is streamed so a failing row names its control.
    for (const auto& row : rows)
        EXPECT_EQ (row.child->getBounds(), row.bounds) << row.child->getTitle();

    EXPECT_EQ (header.octaveDown.getTitle(), "Octave down");
    EXPECT_EQ (header.octaveUp.getTitle(), "Octave up");
    EXPECT_EQ (header.octaveDown.getButtonText(), utf8 ("\xe2\x88\x92"
                                                        "1"));
    EXPECT_EQ (header.settingsButton.getTitle(), "Settings");
    EXPECT_EQ (header.settingsButton.getTooltip(), "Settings");
    EXPECT_EQ (header.legatoButton.getTooltip(), "Legato envelope retriggering");
    // The legato button toggles its own state on click; the legato test relies on this when it
    // triggers a click.
    EXPECT_TRUE (header.legatoButton.getClickingTogglesState());
}

TEST_F (HeaderFixture, PaintsTheCaptionsOfEveryColumn)
{
    // One render serves every caption check that follows.
    const auto image = render();

    const struct
    {
        const char* caption;
        // Caption x values are the column lefts from ChildrenSitInTheirColumns.
        int x;
    } rows[] = { { "OCT 0", 540 }, { "GLIDE", 648 }, { "LEGATO", 756 },
                 { "BPM", 972 },   { "MENU", 1080 }, { "MASTER", 1188 } };

    for (const auto& row : rows)
        EXPECT_TRUE (showsCaption (image, row.caption, row.x)) << row.caption;

    // The name is drawn in title type inside a 136×80 box starting at (60, 8).
    const ExpectedText name {
        "VORLANS", TypeRole::title, Palette::text.primary, { 60, 8, 136, 80 }, juce::Justification::centredLeft
    };
    EXPECT_TRUE (samePixels (image, renderExpectedText (name, { 1284, 96 }, Palette::bg.ground), name.area));
    // y 95 is the last pixel row of the 96-high header, where the hairline rule is expected.
    EXPECT_TRUE (pixelNear (image.getPixelAt (600, 95), Palette::border.hair)) << "the rule along the bottom";
    // Only checks that something other than the ground colour is drawn at this point.
    EXPECT_FALSE (pixelNear (image.getPixelAt (30, 48), Palette::bg.ground)) << "the icon";
}

TEST_F (HeaderFixture, TheCaptionsFollowOctaveAndSyncThroughTheListeners)
{
    // Attached before the parameters change so every repaint they cause is counted.
    auto& repaints = RepaintCounter::attach (header);

    // Octave plain 0 is choice index 0, the lowest shift; lfo1Sync 1 turns sync on.
    setPlain ("octave", 0.0f);
    setPlain ("lfo1Sync", 1.0f);
    // Nothing repaints during setValueNotifyingHost; repaints happen only once the posted
    // refreshes are drained, at least two for the two parameters.
    EXPECT_EQ (repaints.count, 0) << "listeners only post";
    ProcessorHarness::drainMessages();
    EXPECT_GE (repaints.count, 2);

    const auto image = render();
    EXPECT_TRUE (showsCaption (image,
                               utf8 ("OCT \xe2\x88\x92"
                                     "2"),
                               540));
    // With sync on, the tempo column's caption changes from "BPM" to "SYNC BPM".
    EXPECT_TRUE (showsCaption (image, "SYNC BPM", 972));
}

TEST_F (HeaderFixture, OctaveChipsStepOneGestureEachAndStopAtTheEnds)
{
    // The octave parameter must be a choice parameter for getIndex; the ASSERT stops the test
    // before a null dereference.
    auto* octave = dynamic_cast<juce::AudioParameterChoice*> (&parameter ("octave"));
    ASSERT_NE (octave, nullptr);

    const struct
    {
        // At index 2, one step moves one index inside a single begin, set, end gesture; at either
        // end (0 down, 4 up) the index stays and no gesture is sent at all, not even begin and
        // end.
        int start, step, expected;
        const char* gestures;
    } rows[] = {
        { 2, 1, 3, "begin set end" },
        { 2, -1, 1, "begin set end" },
        { 0, -1, 0, "" },
        { 4, 1, 4, "" },
    };

    for (const auto& row : rows)
    {
        // The start index is set before the recorder exists, so the setup change is not recorded
        // as a gesture.
        octave->setValueNotifyingHost (octave->convertTo0to1 ((float) row.start));
        GestureRecorder recorder ({ octave });
        (row.step > 0 ? header.octaveUp : header.octaveDown).onClick();

        EXPECT_EQ (octave->getIndex(), row.expected) << row.start << " " << row.step;
        EXPECT_EQ (recorder.kindsFor ("octave"), row.gestures) << row.start << " " << row.step;
    }
}

TEST_F (HeaderFixture, GlideAndMasterChipsShowTheirFormats)
{
    const struct
    {
        const char* id;
        float plain;
        // Glide plain values are seconds: 0.25 shows "250 ms" and 1.5 shows "1.50 s" with two
        // decimals. The master chip uses the same format as masterLevelText.
        juce::String expected;
    } rows[] = {
        { "glideTime", 0.0f, "0 ms" },      { "glideTime", 0.25f, "250 ms" },
        { "glideTime", 1.5f, "1.50 s" },    { "outputGain", -60.0f, utf8 ("\xe2\x88\x92\xe2\x88\x9e dB") },
        { "outputGain", -6.0f, "-6.0 dB" },
    };

    for (const auto& row : rows)
    {
        setPlain (row.id, row.plain);
        // The chips update through posted refreshes, so their text is read only after draining.
        ProcessorHarness::drainMessages();
        // The row's id decides which chip is checked.
        const auto& chip = juce::String (row.id) == "glideTime" ? header.glideChip : header.masterChip;
        EXPECT_EQ (chip.getValueText(), row.expected) << row.id << " " << row.plain;
    }

    EXPECT_EQ (header.glideChip.getTitle(), "Glide amount");
    EXPECT_EQ (header.masterChip.getTitle(), "Master volume");
    // The glide chip's own caption is empty.
    EXPECT_TRUE (header.glideChip.getCaption().isEmpty());
}

TEST_F (HeaderFixture, LegatoButtonFollowsAndWritesItsParameter)
{
    setPlain ("legato", 1.0f);
    // Drained so the button has taken up the parameter value before its state is read.
    ProcessorHarness::drainMessages();
    EXPECT_TRUE (header.legatoButton.getToggleState());

    // With legato on, one click toggles the button off and writes 0 to the parameter.
    header.legatoButton.triggerClick();
    ProcessorHarness::drainMessages();
    EXPECT_EQ (raw ("legato"), 0.0f);
}

TEST_F (HeaderFixture, SettingsButtonAndStripActionsReachTheHeadersCallbacks)
{
    // Calls are recorded in the order they arrive; the expected string matches the click order
    // below.
    juce::StringArray calls;
    header.onSettings = [&] { calls.add ("settings"); };
    header.onPreviousPreset = [&] { calls.add ("previous"); };
    header.onNextPreset = [&] { calls.add ("next"); };
    header.onBrowse = [&] { calls.add ("browse"); };

    for (auto* button : { static_cast<juce::Button*> (&header.settingsButton),
                          static_cast<juce::Button*> (&header.presetNav.previousButton),
                          static_cast<juce::Button*> (&header.presetNav.nextButton),
                          static_cast<juce::Button*> (&header.presetNav.browseButton) })
        button->triggerClick();

    // Drained before checking, so the result holds whether the callbacks run at once or through
    // the message queue.
    ProcessorHarness::drainMessages();
    EXPECT_EQ (calls.joinIntoString (","), "settings,previous,next,browse");
}

//==============================================================================
TEST_F (HeaderFixture, TheTempoIsTheEnginesPublishedTempoElseTheSyncTempo)
{
    const struct
    {
        // A positive published tempo wins; 0 or a negative value falls back to the sync tempo.
        // Either is limited to 40..240, so 300 shows 240 and 10 shows 40.
        float published, syncTempo;
        double shown;
    } rows[] = {
        { 0.0f, 133.0f, 133.0 },  { -1.0f, 90.0f, 90.0 }, { 174.0f, 90.0f, 174.0 },
        { 300.0f, 90.0f, 240.0 }, { 10.0f, 90.0f, 40.0 },
    };

    for (const auto& row : rows)
    {
        setPlain ("lfoSyncBpm", row.syncTempo);
        // hostBpm is an atomic, and refreshTransport reads it at once, so no message drain is
        // needed before getTempo.
        processor.engine.hostBpm.store (row.published);
        header.refreshTransport();
        EXPECT_DOUBLE_EQ (header.tempoDisplay.getTempo(), row.shown) << row.published;
    }
}

TEST_F (HeaderFixture, TypedTempoIsClampedAndTextWithoutDigitsKeepsTheTempo)
{
    auto& syncTempo = parameter ("lfoSyncBpm");

    // Rows run in order and each starts from the previous row's value. "300" is limited to 240 and
    // "12" is raised to 40. "." and "" hold no digits, so 128.5 from the third row stays and no
    // gesture is sent. "1.2.3" reads as a value below 40 and is raised to 40.
    const struct
    {
        const char* typed;
        float expected;
        const char* gestures;
    } rows[] = {
        { "300", 240.0f, "begin set end" },
        { "12", 40.0f, "begin set end" },
        { "128.5", 128.5f, "begin set end" },
        { ".", 128.5f, "" },
        { "", 128.5f, "" },
        { "1.2.3", 40.0f, "begin set end" },
    };

    for (const auto& row : rows)
    {
        // A new recorder for each row keeps each row's gestures apart.
        GestureRecorder recorder ({ &syncTempo });
        header.tempoDisplay.openEditor();
        ASSERT_NE (header.tempoDisplay.getInlineEditor(), nullptr);
        header.tempoDisplay.getInlineEditor()->setText (row.typed);
        // Return commits the text and closes the editor, which the nullptr check below confirms.
        header.tempoDisplay.getInlineEditor()->onReturnKey();

        EXPECT_EQ (header.tempoDisplay.getInlineEditor(), nullptr) << row.typed;
        EXPECT_NEAR (raw ("lfoSyncBpm"), row.expected, 1e-3f) << row.typed;
        EXPECT_NEAR (header.tempoDisplay.getTempo(), row.expected, 1e-3) << row.typed;
        EXPECT_EQ (recorder.kindsFor ("lfoSyncBpm"), row.gestures) << row.typed;
    }
}

TEST_F (HeaderFixture, TheTempoEntryOpensWithTheTempoAndEscapeLeavesItUnchanged)
{
    // 128.5 is below 100, so the editor's text shows one decimal, as tempoText does.
    setPlain ("lfoSyncBpm", 128.5f);
    header.refreshTransport();

    header.tempoDisplay.openEditor();
    auto* field = header.tempoDisplay.getInlineEditor();
    ASSERT_NE (field, nullptr);
    EXPECT_EQ (field->getText(), "128.5");
    // The field is inset 8 and 4 inside the 96×44 display, leaving 80×36.
    EXPECT_EQ (field->getBounds(), juce::Rectangle<int> (8, 4, 80, 36));

    field->setText ("200");
    // Escape closes the editor without writing, so the typed 200 is lost and 128.5 stays.
    field->onEscapeKey();
    EXPECT_EQ (header.tempoDisplay.getInlineEditor(), nullptr);
    EXPECT_FLOAT_EQ (raw ("lfoSyncBpm"), 128.5f);

    // A focus loss commits.
    header.tempoDisplay.openEditor();
    header.tempoDisplay.getInlineEditor()->setText ("150");
    header.tempoDisplay.getInlineEditor()->onFocusLost();
    EXPECT_FLOAT_EQ (raw ("lfoSyncBpm"), 150.0f);
}

TEST_F (HeaderFixture, AHeaderDeletedWithCallsQueuedIsLeftAlone)
{
    // The header is built inside a Tombstone; the test passes only if running the refreshes queued
    // before bury leaves the tombstone reporting untouched.
    auto grave = std::make_unique<Tombstone<Header>> (processor);
    (*grave)->setVisible (true);

    // The octave caption, the master chip and the tempo display each have a refresh waiting.
    leaveRefreshesWaiting (parameter ("octave"), 0.75f, 1.0f);
    leaveRefreshesWaiting (parameter ("outputGain"), 0.2f, 0.3f);
    // No drain follows, so the tempo display's refresh is still waiting when the header is buried.
    setPlain ("lfoSyncBpm", 99.0f);
    grave->bury();

    runWhatWasWaiting (parameter ("octave"), 0.25f);
    runWhatWasWaiting (parameter ("outputGain"), 0.4f);
    EXPECT_TRUE (grave->untouched());
}

//==============================================================================
TEST_F (HeaderFixture, RendersItsStates)
{
    // The strip's name box in the header, and what the strip shows there.
    const auto nameArea = header.presetNav.nameArea() + header.presetNav.getPosition();
    // Same comparison as showsCaption, but for any text, type role and area.
    const auto shows = [] (const juce::Image& image, const ExpectedText& text) {
        return samePixels (image, renderExpectedText (text, { 1284, 96 }, Palette::bg.ground), text.area);
    };
    // The preset position line sits in the top 22 rows of the name box's column, in the caption
    // style.
    const ExpectedText position { "PRESET 03 / 64", TypeRole::micro, Palette::text.tertiary,
                                  nameArea.withY (0).withHeight (22), juce::Justification::centredLeft };
    const auto sectionFont = fontForRole (TypeRole::section);
    // The mark's width is rounded up to whole pixels, so the area checked for it covers every
    // pixel it can touch.
    const auto markWidth = (int) std::ceil (sectionFont.getStringWidthFloat (" *"));

    // Preset 3 of 64 shows as "PRESET 03 / 64", with the number padded to two digits.
    header.setPresetPosition (3, 64);
    header.setPresetName ("Murk Line");
    const auto plain = render();
    // Each render is saved as a PNG artefact for inspection; the checks below use only the images
    // in memory.
    writeArtefactPng (plain, "header.png");
    EXPECT_TRUE (shows (plain, position));
    EXPECT_TRUE (shows (
        plain, { "Murk Line", TypeRole::section, Palette::text.primary, nameArea, juce::Justification::centredLeft }));
    EXPECT_TRUE (showsCaption (plain, "OCT 0", 540));
    EXPECT_TRUE (showsCaption (plain, "BPM", 972));

    // The mark right after the name, which stays where it was.
    header.setPresetName ("Murk Line *");
    const auto dirty = render();
    writeArtefactPng (dirty, "header-dirty.png");
    // Only the name's own width is compared with the plain render, so matching pixels there show
    // the name did not move when the mark was added.
    const auto nameWidth = (int) std::ceil (sectionFont.getStringWidthFloat ("Murk Line"));
    EXPECT_TRUE (samePixels (dirty, plain, nameArea.withWidth (nameWidth)));
    EXPECT_TRUE (shows (dirty, { " *", TypeRole::section, Palette::text.primary,
                                 nameArea.withTrimmedLeft (nameWidth).withWidth (markWidth),
                                 juce::Justification::centredLeft }));

    // A name too long for the box, together with octave, sync, legato and output changes, all
    // checked in one render.
    header.setPresetName ("A preset name far too long for the strip *");
    setPlain ("octave", 0.0f);
    setPlain ("lfo1Sync", 1.0f);
    setPlain ("legato", 1.0f);
    setPlain ("outputGain", -60.0f);
    ProcessorHarness::drainMessages();
    const auto changed = render();
    writeArtefactPng (changed, "header-long-name-dirty-synced.png");
    // The mark is expected at the far right of the name box, ending where the box ends, so a cut
    // name keeps the mark in view.
    EXPECT_TRUE (shows (changed, { " *", TypeRole::section, Palette::text.primary,
                                   nameArea.withTrimmedLeft (nameArea.getWidth() - markWidth),
                                   juce::Justification::centredLeft }))
        << "the mark stays in view after a cut name";
    EXPECT_TRUE (showsCaption (changed,
                               utf8 ("OCT \xe2\x88\x92"
                                     "2"),
                               540));
    EXPECT_TRUE (showsCaption (changed, "SYNC BPM", 972));
    EXPECT_FALSE (samePixels (changed, plain, header.legatoButton.getBounds())) << "legato lit";
    // Output gain -60 changes the master chip's text, so its pixels must differ from the plain
    // render.
    EXPECT_FALSE (samePixels (changed, plain, header.masterChip.getBounds())) << "the master level's new text";
    EXPECT_EQ (header.masterChip.getValueText(), utf8 ("\xe2\x88\x92\xe2\x88\x9e dB"));

    // The tempo field opens over the display with its text selected; the caption stays.
    header.tempoDisplay.openEditor();
    const auto entry = render();
    writeArtefactPng (entry, "header-tempo-entry.png");
    EXPECT_TRUE (showsCaption (entry, "SYNC BPM", 972));
    const auto field = header.tempoDisplay.getBounds();
    // Everything right of the tempo display is compared with the render before the editor opened.
    EXPECT_TRUE (samePixels (entry, changed, header.getLocalBounds().withTrimmedLeft (field.getRight())))
        << "nothing else moves";
    // JUCE halves the selection's colour while the field has no keyboard focus, as here.
    const auto selected = composed (Palette::control.fill, { Palette::accent.primary.withAlpha (0.175f) });
    // More than 100 pixels within 3 of the selection colour appear inside the display once the
    // editor is open, and none before it opened.
    EXPECT_GT (pixelsNear (entry, field, selected, 3), 100) << "the selection's band behind the tempo";
    EXPECT_EQ (pixelsNear (changed, field, selected, 3), 0);
}
