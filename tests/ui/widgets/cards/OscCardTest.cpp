/*
 * Exercises OscCard against a live processor from ProcessorHarness: its fixed child layout, the
 * two-way binding of its wave cells, knobs and chips to the oscN parameters, and how its icons and
 * images are drawn. Most tests find children by name through findChild, act on a child or on the
 * parameter, then call ProcessorHarness::drainMessages so posted refreshes run before the other
 * side is read. The audio-thread tests write a parameter from a second std::thread under
 * ScopedAllocationCounter, then pump messages until a deadline. WaveCell's description and icon
 * helpers are tested alone, without the fixture.
 */
#include "ui/widgets/cards/OscCard.h"

#include "dsp/PdWave.h"
#include "shared/Palette.h"
#include "ui/widgets/matrix/KnobRegistry.h"

#include "support/AllocationCounter.h"
#include "support/FindChild.h"
#include "support/GestureRecorder.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"
#include "support/Utf8.h"

#include <gtest/gtest.h>

#include <thread>

using vorlans::ui::widgets::AdsrEnvelopeEditor;
using vorlans::ui::widgets::AdsrRow;
using vorlans::ui::widgets::DcwVisualiser;
using vorlans::ui::widgets::KnobRow;
using vorlans::ui::widgets::KnobWidget;
using namespace vorlans;
using vorlans::ui::widgets::OscCard;
using vorlans::ui::widgets::SectionTitle;
using vorlans::ui::widgets::ValueChip;
using vorlans::ui::widgets::WaveCell;

namespace
{
// Holds one processor and a card for each of oscillators 1 and 2. Members are built in declaration
// order, so harness exists before apvts and before the cards that take its processor, and the
// cards are destroyed before it.
struct OscCardTest : ::testing::Test
{
    // Any oscillator number other than 2 returns card1.
    OscCard& card (int oscillator) { return oscillator == 2 ? card2 : card1; }

    // The lookup is dereferenced unchecked, so every id passed in must name an existing parameter.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *apvts.getParameter (id); }

    // Reads the wave as a zero-based choice index; the dynamic_cast to a reference throws
    // std::bad_cast if the parameter is not an AudioParameterChoice.
    int waveIndex (int oscillator)
    {
        return dynamic_cast<juce::AudioParameterChoice&> (parameter ("osc" + juce::String (oscillator) + "Wave"))
            .getIndex();
    }

    void setWave (int oscillator, int index)
    {
        auto& wave = parameter ("osc" + juce::String (oscillator) + "Wave");
        // Converts the index to the normalised 0..1 value and notifies listeners the way host
        // automation does.
        wave.setValueNotifyingHost (wave.convertTo0to1 ((float) index));
    }

    // Returns the one toggled cell, -1 when none is on and -2 when more than one is. For example,
    // with cells 3 and 5 on, i = 3 gives 3 and i = 5 gives -2, so a test expecting a single index
    // also catches a broken radio group.
    int selectedCell (OscCard& c)
    {
        int selected = -1;

        for (int i = 0; i < OscCard::waveCount; ++i)
            if (findChild<WaveCell> (c, "wave" + juce::String (i)).getToggleState())
                selected = selected == -1 ? i : -2;

        return selected;
    }

    ProcessorHarness harness;
    juce::AudioProcessorValueTreeState& apvts = harness.processor.apvts;
    // Both cards share one processor, so a change to one oscillator's parameters must leave the
    // other card alone.
    OscCard card1 { harness.processor, 1 };
    OscCard card2 { harness.processor, 2 };
};
} // namespace

TEST_F (OscCardTest, PlacesEveryChildAtItsFixedRectangle)
{
    // The expected rectangles hold for this 420 by 312 size.
    card1.setSize (420, 312);

    struct Row
    {
        const char* name;
        juce::Component* child;
        juce::Rectangle<int> expected;
    };

    // Cells sit on a grid with a 36 px step across and a 32 px step down. Cell 4 is at 16 + 4 * 36
    // = 160, cell 5 wraps to the second row at y 264, and cell 7 is at 16 + 2 * 36 = 88.
    const Row rows[] = {
        { "title", &findChild<SectionTitle> (card1, "title"), { 20, 8, 164, 22 } },
        { "DCW display", &findChild<DcwVisualiser> (card1, "display"), { 16, 62, 172, 126 } },
        { "envelope editor", &findChild<AdsrEnvelopeEditor> (card1, "envelope"), { 232, 62, 172, 126 } },
        { "knob row", &findChild<KnobRow> (card1, "knobRow"), { 216, 216, 105, 96 } },
        { "cell 0", &findChild<WaveCell> (card1, "wave0"), { 16, 232, 28, 24 } },
        { "cell 4", &findChild<WaveCell> (card1, "wave4"), { 160, 232, 28, 24 } },
        { "cell 5", &findChild<WaveCell> (card1, "wave5"), { 16, 264, 28, 24 } },
        { "cell 7", &findChild<WaveCell> (card1, "wave7"), { 88, 264, 28, 24 } },
        { "cell 9", &findChild<WaveCell> (card1, "wave9"), { 160, 264, 28, 24 } },
        { "SEMI chip", &findChild<ValueChip> (card1, "semitone"), { 333, 216, 41, 96 } },
        { "FINE chip", &findChild<ValueChip> (card1, "fine"), { 378, 216, 42, 96 } },
    };

    for (const auto& r : rows)
    {
        EXPECT_EQ (r.child->getBounds(), r.expected) << r.name;
        // The parent check requires a direct child of the card, not one nested in another
        // container.
        EXPECT_EQ (r.child->getParentComponent(), &card1) << r.name;
        EXPECT_TRUE (r.child->isVisible()) << r.name;
    }

    EXPECT_EQ (findChild<SectionTitle> (card1, "title").getTitle(), "OSC 1");
    EXPECT_EQ (findChild<SectionTitle> (card2, "title").getTitle(), "OSC 2");
}

TEST_F (OscCardTest, ACellClickSetsTheWaveAsOneGestureAndTheCellsFollowTheParameter)
{
    auto& wave = parameter ("osc2Wave");

    // The indices are visited out of order, so each click moves the selection away from whichever
    // cell was on before.
    for (int i : { 3, 9, 0, 6 })
    {
        // A fresh recorder for each click means the expected sequence covers this click alone.
        GestureRecorder recorder { &wave };
        findChild<WaveCell> (card2, "wave" + juce::String (i)).triggerClick();
        ProcessorHarness::drainMessages();

        EXPECT_EQ (waveIndex (2), i);
        EXPECT_EQ (recorder.kindsFor ("osc2Wave"), "begin set end") << "cell " << i;
        EXPECT_EQ (selectedCell (card2), i);
        EXPECT_EQ (waveIndex (1), 0) << "the other oscillator keeps its wave";
    }

    // The reverse: a host change shows on the cells once the posted refresh runs.
    setWave (2, 8);
    ProcessorHarness::drainMessages();
    EXPECT_EQ (selectedCell (card2), 8);
    EXPECT_EQ (selectedCell (card1), 0);
}

TEST_F (OscCardTest, AWaveChangeOnTheAudioThreadAllocatesNothingThereAndReachesTheCells)
{
    auto& wave = parameter ("osc1Wave");
    // The normalised target for choice 7 is computed before the thread starts, so the conversion
    // is not counted.
    const auto target = wave.convertTo0to1 (7.0f);
    std::size_t allocations = 0;

    std::thread automation (
        [&]
        {
            // Counts allocations on this thread while in scope, covering the parameter write and
            // every listener it calls synchronously.
            ScopedAllocationCounter counter;
            wave.setValueNotifyingHost (target);
            allocations = counter.count();
        });
    automation.join();

    EXPECT_EQ (allocations, 0u);
    // Checked right after join and before any message is pumped: a cell already showing 7 would
    // mean the card updated itself on the automation thread.
    EXPECT_NE (selectedCell (card1), 7) << "nothing of the card ran on the automation thread";

    // The refresh arrives with the message thread's next poll tick.
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;

    // Pumps in 5 ms slices until the cell follows or 2 s pass, so a slow refresh fails the final
    // check rather than hanging the test.
    while (selectedCell (card1) != 7 && juce::Time::getMillisecondCounter() < deadline)
        ProcessorHarness::pumpMessages (5);

    EXPECT_EQ (selectedCell (card1), 7);
}

TEST_F (OscCardTest, ClickingTheSelectedCellSendsNothing)
{
    // With the parameter already at 4 and drained, a click on cell 4 must neither open a gesture
    // nor set a value.
    setWave (1, 4);
    ProcessorHarness::drainMessages();
    GestureRecorder recorder { &parameter ("osc1Wave") };
    findChild<WaveCell> (card1, "wave4").triggerClick();
    ProcessorHarness::drainMessages();

    EXPECT_TRUE (recorder.events.empty());
    EXPECT_EQ (selectedCell (card1), 4);
}

TEST_F (OscCardTest, CellsOfDifferentCardsFormDifferentRadioGroupsNumberedOnFromTheLast)
{
    // Each new card takes the id after the last one built, whichever oscillator it shows; card1 is
    // built first in the fixture.
    EXPECT_EQ (card2.getRadioGroupId(), card1.getRadioGroupId() + 1);
    EXPECT_GT (card1.getRadioGroupId(), 4000);

    // A second card for oscillator 1 still gets a new id, so two cards of the same oscillator keep
    // separate groups.
    OscCard later (harness.processor, 1);
    EXPECT_EQ (later.getRadioGroupId(), card2.getRadioGroupId() + 1);

    for (int i = 0; i < OscCard::waveCount; ++i)
        EXPECT_EQ (findChild<WaveCell> (card1, "wave" + juce::String (i)).getRadioGroupId(), card1.getRadioGroupId());
}

TEST_F (OscCardTest, EveryKnobIsBoundToItsParameterBothWays)
{
    struct Row
    {
        int oscillator;
        const char* parameterId;
        // An accessor per row is needed because the envelope knobs sit inside an AdsrRow rather
        // than under a name of their own.
        std::function<vorlans::ui::widgets::KnobWidget&(OscCard&)> knob;
    };

    // Returns an accessor for knob i of the envelope row; the table pairs 0 to 3 with attack,
    // decay, sustain and release.
    const auto envelopeKnob = [] (int i)
    {
        return [i] (OscCard& c) -> vorlans::ui::widgets::KnobWidget&
        { return findChild<AdsrRow> (c, "envelope/knobs").getKnob (i); };
    };
    const auto dcw = [] (OscCard& c) -> vorlans::ui::widgets::KnobWidget& { return findChild<KnobWidget> (c, "dcw"); };
    const auto level = [] (OscCard& c) -> vorlans::ui::widgets::KnobWidget&
    { return findChild<KnobWidget> (c, "level"); };

    const Row rows[] = {
        { 1, "osc1DcwDepth", dcw },
        { 1, "osc1Level", level },
        { 1, "osc1DcwAttack", envelopeKnob (0) },
        { 1, "osc1DcwDecay", envelopeKnob (1) },
        { 1, "osc1DcwSustain", envelopeKnob (2) },
        { 1, "osc1DcwRelease", envelopeKnob (3) },
        { 2, "osc2DcwDepth", dcw },
        { 2, "osc2Level", level },
        { 2, "osc2DcwAttack", envelopeKnob (0) },
        { 2, "osc2DcwDecay", envelopeKnob (1) },
        { 2, "osc2DcwSustain", envelopeKnob (2) },
        { 2, "osc2DcwRelease", envelopeKnob (3) },
    };

    for (const auto& r : rows)
    {
        auto& knob = r.knob (card (r.oscillator));
        auto& p = parameter (r.parameterId);

        // The control moves the parameter...
        const auto target = p.convertFrom0to1 (0.3f);
        // Synchronous notification lets the knob's binding write the parameter before the check,
        // without draining messages.
        knob.setValue (target, juce::sendNotificationSync);
        EXPECT_NEAR (p.getValue(), 0.3f, 1.0e-4f) << r.parameterId;

        // ...and the parameter moves the control.
        p.setValueNotifyingHost (0.8f);
        ProcessorHarness::drainMessages();
        EXPECT_NEAR (knob.getValue(), p.convertFrom0to1 (0.8f), 1.0e-3) << r.parameterId;
    }
}

TEST_F (OscCardTest, EveryChipIsBoundToItsParameterBothWays)
{
    struct Row
    {
        int oscillator;
        bool semitone;
        const char* parameterId;
        const char* caption;
        const char* tooltip;
    };

    const Row rows[] = {
        { 1, true, "osc1Semitone", "SEMI", "OSC 1 coarse pitch in semitones." },
        { 1, false, "osc1Fine", "FINE", "OSC 1 fine pitch in cents." },
        { 2, true, "osc2Semitone", "SEMI", "OSC 2 coarse pitch in semitones." },
        { 2, false, "osc2Fine", "FINE", "OSC 2 fine pitch in cents." },
    };

    for (const auto& r : rows)
    {
        auto& c = card (r.oscillator);
        auto& chip = r.semitone ? findChild<ValueChip> (c, "semitone") : findChild<ValueChip> (c, "fine");
        auto& p = parameter (r.parameterId);

        EXPECT_EQ (chip.getParameter(), &p) << r.parameterId;
        EXPECT_EQ (chip.getCaption(), r.caption);
        EXPECT_EQ (chip.getTooltip(), r.tooltip);
        EXPECT_FALSE (chip.showsValueBar());

        // A drag of 50 px up moves a quarter of the range: from the centre to three quarters.
        const juce::Point<float> from (20.0f, 48.0f);
        // The mouse events go straight to the chip's handlers and skip hit testing; the drag and
        // the release carry from as their mouse-down position.
        chip.mouseDown (mouseEventAt (chip, from, leftButton()));
        chip.mouseDrag (mouseEventAt (chip, from.translated (0.0f, -50.0f), leftButton(), 1, from));
        chip.mouseUp (mouseEventAt (chip, from.translated (0.0f, -50.0f), leftButton(), 1, from));
        EXPECT_NEAR (p.getValue(), 0.75f, 1.0e-4f) << r.parameterId;

        // Only the digits are matched, so the sign and unit text are not pinned by this test.
        p.setValueNotifyingHost (p.convertTo0to1 (r.semitone ? -7.0f : -20.0f));
        ProcessorHarness::drainMessages();
        EXPECT_TRUE (chip.getValueText().contains (r.semitone ? "7" : "20"))
            << r.parameterId << ": " << chip.getValueText();
    }
}

TEST_F (OscCardTest, KnobsCarryTheirLabelsTextsAndModulationDestinations)
{
    EXPECT_EQ (findChild<KnobWidget> (card1, "dcw").getLabel(), "DCW");
    EXPECT_EQ (findChild<KnobWidget> (card1, "level").getLabel(), "LEVEL");
    EXPECT_EQ (findChild<KnobWidget> (card1, "dcw").getTooltip(), "Phase distortion amount for this oscillator.");
    EXPECT_EQ (findChild<KnobWidget> (card1, "level").getTooltip(), "Oscillator level into the main filter.");

    // dontSendNotification changes only the knob, so the value text is formatted without touching
    // osc1DcwDepth; 0.38 shows as 38 %.
    findChild<KnobWidget> (card1, "dcw").setValue (0.38, juce::dontSendNotification);
    EXPECT_EQ (findChild<KnobWidget> (card1, "dcw").getValueText(), "38 %");

    struct Text
    {
        double decibels;
        const char* text;
    };

    // Each expected text is split into two literals because a hex escape in C++ would otherwise
    // absorb the digits that follow it.
    const Text texts[] = { { -12.0, "\xe2\x88\x92"
                                    "12.0 dB" },
                           { 0.0, "0.0 dB" },
                           { 6.0, "6.0 dB" },
                           { -89.9, "\xe2\x88\x92"
                                    "89.9 dB" },
                           { -90.0, "\xe2\x88\x92\xe2\x88\x9e dB" },
                           { -120.0, "\xe2\x88\x92\xe2\x88\x9e dB" } };

    // levelText is static, so its formatting is checked apart from any knob. -89.9 still prints as
    // a number, while -90 and -120 give one shared text, which puts the cut-off between them.
    for (const auto& t : texts)
        EXPECT_EQ (OscCard::levelText (t.decibels), utf8 (t.text)) << t.decibels;

    // The level knob uses the same formatting, checked here on card2.
    findChild<KnobWidget> (card2, "level").setValue (-12.0, juce::dontSendNotification);
    EXPECT_EQ (findChild<KnobWidget> (card2, "level").getValueText(), utf8 ("\xe2\x88\x92"
                                                                            "12.0 dB"));

    // Keeps only registry entries with a live knob for this fixture's processor, so entries from
    // other processors do not mix in; a later entry for the same id overwrites an earlier one.
    std::map<juce::String, int> destinations;
    for (const auto& entry : vorlans::ui::matrix::knobRegistry())
        if (entry.knob != nullptr && entry.processor == &harness.processor)
            destinations[entry.parameterID] = entry.destinationIndex;

    // operator[] inserts 0 for an id that was never registered, so a missing registration fails
    // these checks rather than throwing.
    EXPECT_EQ (destinations["osc1DcwDepth"], 4);
    EXPECT_EQ (destinations["osc2DcwDepth"], 5);
    EXPECT_EQ (destinations["osc1Level"], 8);
    EXPECT_EQ (destinations["osc2Level"], 9);
}

TEST (WaveCell, DescribesEachWaveAndNothingElse)
{
    EXPECT_EQ (vorlans::ui::widgets::waveDescription (0), utf8 ("Sawtooth \xe2\x80\x94 bright, classic"));
    EXPECT_EQ (vorlans::ui::widgets::waveDescription (8),
               utf8 ("Pulse-width modulation \xe2\x80\x94 band-limited rect, duty via PW knob"));
    EXPECT_EQ (vorlans::ui::widgets::waveDescription (9), utf8 ("Resonant pulse \xe2\x80\x94 nasal formant pulse"));
    // Indices outside 0..9 give an empty string on either side of the range.
    EXPECT_EQ (vorlans::ui::widgets::waveDescription (10), "");
    EXPECT_EQ (vorlans::ui::widgets::waveDescription (-1), "");

    // A lone cell, built without a card, takes its tooltip from waveDescription of its index.
    WaveCell cell (5);
    EXPECT_EQ (cell.getTooltip(), utf8 ("Resonant saw \xe2\x80\x94 vocal, formant-y"));
    EXPECT_EQ (cell.getWidth(), 44);
    EXPECT_TRUE (cell.getClickingTogglesState());
}

TEST (WaveCell, IconsStayInTheirBoxAndUnknownIndicesDrawTheSawtooth)
{
    for (int i = 0; i < 10; ++i)
    {
        // Every icon's bounds must lie within 0..28 across and 0..9 down.
        const auto box = WaveCell::waveIcon (i).getBounds();
        EXPECT_GE (box.getX(), 0.0f) << i;
        EXPECT_LE (box.getRight(), 28.0f) << i;
        EXPECT_GE (box.getY(), 0.0f) << i;
        EXPECT_LE (box.getBottom(), 9.0f) << i;
    }

    // Out-of-range indices on either side fall back to icon 0, compared by their path text.
    EXPECT_EQ (WaveCell::waveIcon (-3).toString(), WaveCell::waveIcon (0).toString());
    EXPECT_EQ (WaveCell::waveIcon (12).toString(), WaveCell::waveIcon (0).toString());
    // Equal addresses show that waveIcon returns a reference to a path kept once, not a new path
    // on each call.
    EXPECT_EQ (&WaveCell::waveIcon (4), &WaveCell::waveIcon (4)) << "built once";
}

TEST (WaveCell, SampledIconsFollowTheWaveFunctionAtALowResonance)
{
    const auto& icon = WaveCell::waveIcon (6);
    juce::Path::Iterator it (icon);
    std::vector<juce::Point<float>> points;

    // Collects the first point of every path element, including the start.
    while (it.next())
        points.emplace_back (it.x1, it.y1);

    // Exactly 40 elements means the icon is sampled at 40 evenly spaced phases from 0 to 1
    // inclusive.
    ASSERT_EQ (points.size(), 40u);

    for (int i : { 0, 13, 27, 39 })
    {
        // Phase of sample i: i = 13 gives 1/3, expected at x = 28 / 3, about 9.33.
        const auto p = (float) i / 39.0f;
        // The wave value is scaled by 4 and flipped around 4.5, the middle of the 9 px box, so a
        // value of 1 would land at y 0.5 and a value of -1 at y 8.5.
        EXPECT_NEAR (points[(size_t) i].y, 4.5f - 4.0f * pdWave (6, p, 0.38f, 4.0f), 1.0e-4f) << i;
        EXPECT_NEAR (points[(size_t) i].x, 28.0f * p, 1.0e-4f) << i;
    }
}

TEST_F (OscCardTest, RendersInSeveralWavesAndDepths)
{
    struct Setting
    {
        int oscillator, wave;
        float depth;
        const char* file;
    };

    const Setting settings[] = {
        { 1, 0, 0.0f, "osc-card-1-saw-0.png" },       { 1, 0, 0.75f, "osc-card-1-saw-75.png" },
        { 1, 5, 0.5f, "osc-card-1-ressaw-50.png" },   { 2, 2, 1.0f, "osc-card-2-pulse-100.png" },
        { 2, 9, 0.3f, "osc-card-2-respulse-30.png" }, { 2, 4, 0.6f, "osc-card-2-halfsine-60.png" },
    };

    for (const auto& s : settings)
    {
        auto& c = card (s.oscillator);
        // Fixture cards start at zero size, so each is sized before it is rendered.
        c.setSize (420, 312);
        setWave (s.oscillator, s.wave);
        parameter ("osc" + juce::String (s.oscillator) + "DcwDepth").setValueNotifyingHost (s.depth);
        ProcessorHarness::drainMessages();
        // Refresh and poll are called directly, so the display and the envelope graph are current
        // before the image is taken.
        findChild<DcwVisualiser> (c, "display").refresh();
        findChild<AdsrRow> (c, "envelope/graph").poll();

        const auto image = renderComponent (c, Palette::bg.ground);
        // The image is written out for inspection; the checks below only count pixels near the
        // expected colours.
        writeArtefactPng (image, s.file);

        // The selected cell's chip is the active one: its icon in the control text colour.
        const auto cell = findChild<WaveCell> (c, "wave" + juce::String (s.wave)).getBounds();
        EXPECT_GT (pixelsNear (image, cell, Palette::control.text, 60), 0) << s.file;
        const auto display = findChild<DcwVisualiser> (c, "display").getBounds();
        // More than 50 pixels within 40 of the accent colour inside the display indicate that a
        // wave was drawn.
        EXPECT_GT (pixelsNear (image, display, Palette::accent.primary, 40), 50) << s.file;
    }
}

TEST (WaveCell, EveryIconIsOneStrokeFromItsFirstPoint)
{
    // Starting heights are given for icons 0 to 4 only; 0.5 and 8.5 are the top and bottom of the
    // 9 px box, each inset by half a pixel.
    const float firstY[] = { 0.5f, 0.5f, 8.5f, 8.5f, 8.5f };

    for (int i = 0; i < 10; ++i)
    {
        juce::Path::Iterator it (WaveCell::waveIcon (i));
        int starts = 0, segments = 0;
        float y = -1.0f;

        while (it.next())
        {
            // A start counts as a subpath, and every other element, line or curve, counts as a
            // segment.
            if (it.elementType == juce::Path::Iterator::startNewSubPath)
            {
                ++starts;
                y = it.y1;
            }
            else
            {
                ++segments;
            }
        }

        // One subpath means each icon is a single continuous stroke, with at least two segments
        // after its start.
        EXPECT_EQ (starts, 1) << i;
        EXPECT_GE (segments, 2) << i;

        if (i < 5)
        {
            EXPECT_EQ (y, firstY[i]) << i;
        }
    }
}

TEST (OscCardMissing, ACardWithoutItsParametersStandsWithCellZeroSelectedAndNothingBound)
{
    ProcessorHarness harness;
    // A card for oscillator 3 is built on the same processor; the checks below expect it to stand
    // with nothing bound.
    OscCard card (harness.processor, 3);
    card.setSize (420, 312);
    ProcessorHarness::drainMessages();

    EXPECT_EQ (findChild<SectionTitle> (card, "title").getTitle(), "OSC 3");
    EXPECT_TRUE (findChild<WaveCell> (card, "wave0").getToggleState());
    EXPECT_EQ (findChild<DcwVisualiser> (card, "display").getShownWave(), -1);

    // Clicks and knob moves on this card must leave the osc1 parameters at their defaults, showing
    // it did not fall back to oscillator 1.
    findChild<WaveCell> (card, "wave4").triggerClick();
    findChild<KnobWidget> (card, "dcw").setValue (0.7, juce::sendNotificationSync);
    EXPECT_EQ (harness.processor.apvts.getParameter ("osc1DcwDepth")->getValue(), 0.0f);
    EXPECT_EQ (
        dynamic_cast<juce::AudioParameterChoice&> (*harness.processor.apvts.getParameter ("osc1Wave")).getIndex(), 0);

    // Rendering must still produce an image at the card's full width.
    const auto image = renderComponent (card, Palette::bg.ground);
    EXPECT_EQ (image.getWidth(), 420);
}
