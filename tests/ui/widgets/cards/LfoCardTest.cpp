/*
 * Tests the LFO card and its preview strip. The fixture owns a harness and a card bound to its
 * tree, and offers helpers that read and write parameters in plain or normalised units. drag()
 * feeds a preview a full press, two moves and a release. The tests cover fixed layout, two-way
 * binding of the knobs, shape cells and mode list, rate and depth text in free and synced modes,
 * the preview's speed, phase wrap and wave levels, how preview drags group into host gestures,
 * icon paths, rendering, and the source chip's assignment to a matrix slot.
 */
#include "ui/widgets/cards/LfoCard.h"

#include "shared/Palette.h"
#include "ui/widgets/cards/WaveCell.h"
#include "ui/widgets/matrix/KnobRegistry.h"
#include "ui/wiring/ModulationSources.h"

#include "support/EditorLook.h"
#include "support/FindChild.h"
#include "support/GestureRecorder.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using vorlans::ui::widgets::HeaderChoice;
using vorlans::ui::widgets::KnobRow;
using namespace vorlans;
using vorlans::ui::widgets::KnobWidget;
using vorlans::ui::widgets::LfoCard;
using vorlans::ui::widgets::LfoPreviewStrip;
using vorlans::ui::widgets::SectionTitle;
using vorlans::ui::widgets::SegToggle;
using vorlans::ui::widgets::SourceChip;

namespace
{
struct LfoCardTest : ::testing::Test
{
    // No null check, so every id used must exist in the tree.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *apvts.getParameter (id); }
    // Returns the value in plain units, such as hertz or a choice index, not normalised.
    float value (const juce::String& id)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    // Takes a plain value and converts it to normalised before notifying the host.
    void set (const juce::String& id, float v)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (v));
    }

    void setNormalised (const juce::String& id, float normalised) { parameter (id).setValueNotifyingHost (normalised); }

    ProcessorHarness harness;
    juce::AudioProcessorValueTreeState& apvts = harness.processor.apvts;
    // Declared after the harness and the tree reference, so both exist when the card is built.
    LfoCard card { apvts, harness.processor };
};

/** A drag on the preview from one point to another through a middle point. */
void drag (LfoPreviewStrip& preview, juce::Point<float> from, juce::Point<float> to)
{
    // The middle point gives two drag events per call, which is why each moved parameter records
    // "set" twice.
    const auto middle = (from + to) / 2.0f;
    preview.mouseDown (mouseEventAt (preview, from, leftButton()));
    preview.mouseDrag (mouseEventAt (preview, middle, leftButton(), 1, from));
    preview.mouseDrag (mouseEventAt (preview, to, leftButton(), 1, from));
    preview.mouseUp (mouseEventAt (preview, to, leftButton(), 1, from));
}
} // namespace

TEST_F (LfoCardTest, PlacesEveryChildAtItsFixedRectangle)
{
    // The fixture leaves the card unsized, so this test sets the size its rectangles assume.
    card.setSize (204, 312);

    struct Row
    {
        const char* name;
        juce::Component* child;
        juce::Rectangle<int> expected;
    };

    // The shape toggle comes from findOptionalChild and may be null; the ASSERT_NE inside the loop
    // stops before it is dereferenced.
    const Row rows[] = {
        { "title", &findChild<SectionTitle> (card, "title"), { 20, 8, 102, 22 } },
        { "mode", &findChild<HeaderChoice> (card, "mode"), { 130, 12, 54, 22 } },
        { "preview", &card.getPreview(), { 16, 62, 172, 110 } },
        { "shape",
          findOptionalChild<SegToggle> (card, "shape"),
          { 16, 180, 172, 28 } }, // under the preview, wide enough for the icons
        { "knob row", &findChild<KnobRow> (card, "knobRow"), { 8, 216, 96, 88 } },
        { "source chip", &findChild<SourceChip> (card, "sourceChip"), { 108, 242, 80, 36 } }, // room for its label
    };

    for (const auto& r : rows)
    {
        ASSERT_NE (r.child, nullptr) << r.name;
        EXPECT_EQ (r.child->getBounds(), r.expected) << r.name;
        EXPECT_EQ (r.child->getParentComponent(), &card) << r.name;
        EXPECT_TRUE (r.child->isVisible()) << r.name;
    }

    EXPECT_EQ (findChild<SectionTitle> (card, "title").getTitle(), "LFO");
    EXPECT_EQ (findChild<SourceChip> (card, "sourceChip").getIdentifier(), "lfo1");
    EXPECT_EQ (findChild<SourceChip> (card, "sourceChip").getLabel(), "LFO");

    // A 420 px tall card grows the knob row to 96 px. A 96 px wide card narrows it to 80 px, that
    // is 96 minus 8 on each side.
    card.setSize (204, 420);
    EXPECT_EQ (findChild<KnobRow> (card, "knobRow").getBounds(), juce::Rectangle<int> (8, 216, 96, 96));
    card.setSize (96, 312);
    EXPECT_EQ (findChild<KnobRow> (card, "knobRow").getBounds(), juce::Rectangle<int> (8, 216, 80, 88));
}

TEST_F (LfoCardTest, EveryControlIsBoundBothWaysToItsParameter)
{
    struct Row
    {
        const char* parameterId;
        std::function<KnobWidget&()> knob;
        const char* label;
        int destination;
    };

    // Each lambda looks up its knob when called. Registry destinations are 17 for the rate and 18
    // for the depth.
    const Row rows[] = {
        { "lfo1Rate", [this]() -> KnobWidget& { return findChild<KnobWidget> (card, "rate"); }, "RATE", 17 },
        { "lfo1Depth", [this]() -> KnobWidget& { return findChild<KnobWidget> (card, "depth"); }, "DEPTH", 18 },
    };

    std::map<juce::String, int> destinations;
    // Only registry entries with a knob and this harness's processor count, so other live cards do
    // not interfere.
    for (const auto& entry : vorlans::ui::matrix::knobRegistry())
        if (entry.knob != nullptr && entry.processor == &harness.processor)
            destinations[entry.parameterID] = entry.destinationIndex;

    for (const auto& r : rows)
    {
        auto& knob = r.knob();
        auto& p = parameter (r.parameterId);
        EXPECT_EQ (knob.getLabel(), r.label);
        EXPECT_FALSE (knob.isBipolar());
        EXPECT_EQ (destinations[r.parameterId], r.destination) << r.parameterId;

        knob.setValue (p.convertFrom0to1 (0.3f), juce::sendNotificationSync);
        EXPECT_NEAR (p.getValue(), 0.3f, 1.0e-4f) << r.parameterId;

        p.setValueNotifyingHost (0.8f);
        ProcessorHarness::drainMessages();
        EXPECT_NEAR (knob.getValue(), p.convertFrom0to1 (0.8f), 1.0e-3) << r.parameterId;
    }

    // The shape cells, both ways.
    auto* shape = findOptionalChild<SegToggle> (card, "shape");
    ASSERT_NE (shape, nullptr);
    const char* const labels[] = { "SINE", "TRI", "SQR", "S&H" };
    const char* const tooltips[] = { "Sine LFO.", "Triangle LFO.", "Square LFO.", "Sample-and-hold LFO." };
    ASSERT_EQ (shape->getNumCells(), 4);
    EXPECT_EQ (shape->getGap(), 4);

    for (int i = 0; i < 4; ++i)
    {
        EXPECT_EQ (shape->getCell (i).getButtonText(), labels[i]);
        EXPECT_EQ (shape->getCell (i).getTooltip(), tooltips[i]);
        EXPECT_TRUE (shape->getCell (i).hasIcon());
    }

    // Cell 3 is S&H, so after the drain the shape parameter holds the plain value 3.
    shape->getCell (3).triggerClick();
    ProcessorHarness::drainMessages();
    EXPECT_EQ (value ("lfo1Shape"), 3.0f);
    set ("lfo1Shape", 1.0f);
    ProcessorHarness::drainMessages();
    EXPECT_TRUE (shape->getCell (1).getToggleState());

    // The mode list, both ways.
    auto& mode = findChild<HeaderChoice> (card, "mode");
    EXPECT_TRUE (mode.isAttached());
    EXPECT_EQ (mode.getComboBox().getTitle(), "LFO mode");
    // Mode ids sit one above the sync value: id 2 turns sync on, and sync 0 reads back as id 1.
    mode.setSelectedId (2, juce::sendNotificationSync);
    EXPECT_EQ (value ("lfo1Sync"), 1.0f);
    set ("lfo1Sync", 0.0f);
    ProcessorHarness::drainMessages();
    EXPECT_EQ (mode.getSelectedId(), 1);
}

// Below 10 Hz two decimals are shown, and from 10 Hz one. The count depends on the unrounded
// value, so 9.999 keeps two decimals and rounds to "10.00 Hz", while 10.0 gives "10.0 Hz".
TEST (LfoRateText, FreeRatesTakeTheirDecimalsFromTheUnroundedValue)
{
    struct Row
    {
        double hertz;
        const char* text;
    };

    const Row rows[] = { { 1.0, "1.00 Hz" },  { 12.5, "12.5 Hz" }, { 9.999, "10.00 Hz" }, { 10.0, "10.0 Hz" },
                         { 0.05, "0.05 Hz" }, { 20.0, "20.0 Hz" }, { 0.333, "0.33 Hz" } };

    for (const auto& r : rows)
        EXPECT_EQ (LfoCard::freeRateText (r.hertz), r.text) << r.hertz;

    EXPECT_EQ (LfoCard::depthText (0.6), "60 %");
    EXPECT_EQ (LfoCard::depthText (0.0), "0 %");
    EXPECT_EQ (LfoCard::depthText (1.0), "100 %");
}

TEST_F (LfoCardTest, InSyncModeTheRateReadsAsADivisionAndKeepsItsValue)
{
    struct Row
    {
        float normalised;
        const char* text;
    };

    // Normalised rates between the exact steps read as a nearby division: 0.06 reads "1/2" like
    // 1/9, and 0.53 reads "1/8" like 0.5.
    const Row rows[] = { { 0.0f, "1/1" },  { 1.0f / 9.0f, "1/2" },  { 3.0f / 9.0f, "1/4" }, { 0.5f, "1/8" },
                         { 0.53f, "1/8" }, { 7.0f / 9.0f, "1/16" }, { 1.0f, "1/32" },       { 0.06f, "1/2" } };

    set ("lfo1Sync", 1.0f);
    ProcessorHarness::drainMessages();

    for (const auto& r : rows)
    {
        setNormalised ("lfo1Rate", r.normalised);
        ProcessorHarness::drainMessages();
        EXPECT_EQ (findChild<KnobWidget> (card, "rate").getValueText(), r.text) << r.normalised;
    }

    // Switching sync off must leave the stored hertz value untouched and show it as free-rate
    // text.
    setNormalised ("lfo1Rate", 0.5f);
    const auto hertz = value ("lfo1Rate");
    set ("lfo1Sync", 0.0f);
    ProcessorHarness::drainMessages();
    EXPECT_EQ (findChild<KnobWidget> (card, "rate").getValueText(), LfoCard::freeRateText (hertz));
    EXPECT_EQ (value ("lfo1Rate"), hertz) << "switching the mode leaves the rate alone";
}

TEST (LfoPreview, SyncedSpeedAt120BpmFollowsTheDivision)
{
    ProcessorHarness harness;
    auto& apvts = harness.processor.apvts;
    LfoPreviewStrip preview (apvts);
    auto* sync = apvts.getParameter ("lfo1Sync");
    auto* rate = apvts.getParameter ("lfo1Rate");
    auto* bpm = apvts.getParameter ("lfoSyncBpm");

    // Sync on and tempo at 120 BPM, both set directly on the tree. The preview reads them from
    // there.
    sync->setValueNotifyingHost (1.0f);
    bpm->setValueNotifyingHost (bpm->convertTo0to1 (120.0f));

    struct Row
    {
        int division;
        float cyclesPerSecond;
    };

    // At 120 BPM a beat lasts half a second.
    const Row rows[] = { { 0, 0.5f }, { 1, 1.0f }, { 3, 2.0f }, { 5, 4.0f }, { 9, 16.0f }, { 2, 1.5f } };

    for (const auto& r : rows)
    {
        // The division index is given as a normalised value, index / 9. Index 3 is "1/4": one
        // cycle per 0.5 s beat, so 2 cycles per second.
        rate->setValueNotifyingHost ((float) r.division / 9.0f);
        EXPECT_NEAR (preview.currentRate(), r.cyclesPerSecond, 1.0e-4f) << r.division;
    }

    // "1/4": one cycle per half second, 15 frames at 30 Hz.
    rate->setValueNotifyingHost (3.0f / 9.0f);
    // At 2 cycles per second, 15 advances make exactly one cycle, so each advance moves the phase
    // by 1/30 s of time. The 60 advances below at 0.5 cycles per second agree.
    const auto start = preview.getPhase();
    for (int i = 0; i < 15; ++i)
        preview.advance();
    EXPECT_NEAR (preview.getPhase() - start, 1.0f, 1.0e-4f);

    // "1/1": one cycle per 2 s.
    rate->setValueNotifyingHost (0.0f);
    const auto before = preview.getPhase();
    for (int i = 0; i < 60; ++i)
        preview.advance();
    EXPECT_NEAR (preview.getPhase() - before, 1.0f, 1.0e-4f);

    // The preview follows the sync tempo parameter, not the host.
    bpm->setValueNotifyingHost (bpm->convertTo0to1 (60.0f));
    rate->setValueNotifyingHost (3.0f / 9.0f);
    EXPECT_NEAR (preview.currentRate(), 1.0f, 1.0e-4f);

    // Free mode: the rate in hertz.
    sync->setValueNotifyingHost (0.0f);
    // In free mode the preview's speed is simply the rate in hertz.
    rate->setValueNotifyingHost (rate->convertTo0to1 (3.5f));
    EXPECT_NEAR (preview.currentRate(), 3.5f, 1.0e-3f);
}

TEST (LfoPreview, ThePhaseWrapsAt16CyclesAndNeverGrowsPastIt)
{
    ProcessorHarness harness;
    auto& apvts = harness.processor.apvts;
    LfoPreviewStrip preview (apvts);
    auto* sync = apvts.getParameter ("lfo1Sync");
    auto* rate = apvts.getParameter ("lfo1Rate");
    sync->setValueNotifyingHost (1.0f);
    rate->setValueNotifyingHost (1.0f);

    // 240 BPM and "1/32": 32 cycles a second, the fastest there is.
    auto* bpm = apvts.getParameter ("lfoSyncBpm");
    bpm->setValueNotifyingHost (1.0f);

    // At 32 cycles per second, 1000 advances cover about 1067 cycles, so the phase must wrap many
    // times and stay within 0 to phaseWrap.
    for (int i = 0; i < 1000; ++i)
    {
        preview.advance();
        ASSERT_GE (preview.getPhase(), 0.0f);
        ASSERT_LE (preview.getPhase(), LfoPreviewStrip::phaseWrap);
    }
}

TEST (LfoPreview, ShapesHaveTheirLevelsAndSampleAndHoldStepsRepeatByCycle)
{
    struct Row
    {
        int shape;
        float q, level;
    };

    // Sine starts at 0, triangle starts at its top, and square flips from +1 to −1 at the half
    // cycle. Shape 7 is out of range and falls back to the sine.
    const Row rows[] = {
        { 0, 0.0f, 0.0f },  { 0, 0.25f, 1.0f }, { 0, 0.75f, -1.0f },                    // sine
        { 1, 0.0f, 1.0f },  { 1, 0.5f, -1.0f }, { 1, 0.25f, 0.0f },  { 1, 1.0f, 1.0f }, // triangle from the top
        { 2, 0.0f, 1.0f },  { 2, 0.49f, 1.0f }, { 2, 0.5f, -1.0f },  { 2, 0.99f, -1.0f },
        { 7, 0.25f, 1.0f }, // unknown: sine
    };

    for (const auto& r : rows)
        EXPECT_NEAR (LfoPreviewStrip::levelAt (r.shape, r.q), r.level, 1.0e-5f) << r.shape << " at " << r.q;

    // The lowbias32 hash of the cycle number, lower 16 bits, as a level: worked by hand.
    const auto reference = [] (juce::uint32 k)
    {
        k ^= k >> 16;
        k *= 0x7feb352du;
        k ^= k >> 15;
        k *= 0x846ca68bu;
        k ^= k >> 16;
        return k & 0xffffu;
    };

    for (int cycle = 0; cycle < 20; ++cycle)
    {
        // Maps the 16-bit hash onto −1 to 1: a hash of 0 gives −1, and 65535 / 32767.5 − 1 gives
        // exactly 1.
        const auto expected = (float) reference ((juce::uint32) cycle) / 32767.5f - 1.0f;
        EXPECT_FLOAT_EQ (LfoPreviewStrip::sampleAndHoldLevel (cycle), expected) << cycle;
        EXPECT_GE (LfoPreviewStrip::sampleAndHoldLevel (cycle), -1.0f);
        EXPECT_LE (LfoPreviewStrip::sampleAndHoldLevel (cycle), 1.0f);

        // One level held across the whole cycle.
        for (float f : { 0.0f, 0.3f, 0.999f })
            EXPECT_EQ (LfoPreviewStrip::levelAt (3, (float) cycle + f), LfoPreviewStrip::sampleAndHoldLevel (cycle));
    }

    EXPECT_EQ (LfoPreviewStrip::sampleAndHoldLevel (0), -1.0f) << "the hash of 0 is 0";
    EXPECT_NE (LfoPreviewStrip::sampleAndHoldLevel (1), LfoPreviewStrip::sampleAndHoldLevel (2));
    EXPECT_NEAR (LfoPreviewStrip::sampleAndHoldLevel (1), (float) (reference (1u)) / 32767.5f - 1.0f, 0.0f);
}

TEST_F (LfoCardTest, APreviewDragIsOneGesturePerParameterItMoves)
{
    // The rate and depth are set before the recorder is built, so those changes are not recorded.
    auto& preview = card.getPreview();
    preview.setSize (172, 126);
    setNormalised ("lfo1Rate", 0.2f);
    setNormalised ("lfo1Depth", 0.5f);
    GestureRecorder recorder { &parameter ("lfo1Rate"), &parameter ("lfo1Depth") };

    // Right and up raise both: 120 px is half the rate range, 50 px a quarter of the depth's.
    drag (preview, { 20.0f, 80.0f }, { 140.0f, 30.0f });
    // Rate range spans 240 px and depth 200 px: 0.2 + 120 / 240 = 0.7 and 0.5 + 50 / 200 = 0.75.
    EXPECT_NEAR (parameter ("lfo1Rate").getValue(), 0.7f, 1.0e-5f);
    EXPECT_NEAR (parameter ("lfo1Depth").getValue(), 0.75f, 1.0e-5f);
    EXPECT_EQ (recorder.kindsFor ("lfo1Rate"), "begin set set end");
    EXPECT_EQ (recorder.kindsFor ("lfo1Depth"), "begin set set end");
    EXPECT_FALSE (preview.isDragging());

    // A level drag moves only the rate: the depth hears nothing.
    recorder.events.clear();
    drag (preview, { 100.0f, 60.0f }, { 40.0f, 60.0f });
    // A 60 px leftward drag lowers the rate by 60 / 240, from 0.7 to 0.45. Depth records nothing,
    // so a gesture opens only for a parameter the drag actually changes.
    EXPECT_NEAR (parameter ("lfo1Rate").getValue(), 0.45f, 1.0e-5f);
    EXPECT_EQ (recorder.kindsFor ("lfo1Rate"), "begin set set end");
    EXPECT_EQ (recorder.kindsFor ("lfo1Depth"), "");

    // A click that moves nothing tells the host nothing.
    recorder.events.clear();
    drag (preview, { 50.0f, 50.0f }, { 50.0f, 50.0f });
    EXPECT_TRUE (recorder.events.empty());

    // 240 px to the right end at the top from anywhere; far down ends at 0.
    drag (preview, { 0.0f, 10.0f }, { 240.0f, 400.0f });
    EXPECT_EQ (parameter ("lfo1Rate").getValue(), 1.0f);
    EXPECT_EQ (parameter ("lfo1Depth").getValue(), 0.0f);
}

// Destroys the preview after one rightward move. Its destructor must close the rate gesture it
// opened. The depth never moved, so it records nothing.
TEST_F (LfoCardTest, APreviewGoneMidDragEndsItsOpenGestures)
{
    auto preview = std::make_unique<LfoPreviewStrip> (apvts);
    GestureRecorder recorder { &parameter ("lfo1Rate"), &parameter ("lfo1Depth") };
    preview->mouseDown (mouseEventAt (*preview, { 10.0f, 10.0f }, leftButton()));
    preview->mouseDrag (mouseEventAt (*preview, { 40.0f, 10.0f }, leftButton(), 1, juce::Point<float> (10.0f, 10.0f)));
    preview.reset();

    EXPECT_EQ (recorder.kindsFor ("lfo1Rate"), "begin set end");
    EXPECT_EQ (recorder.kindsFor ("lfo1Depth"), "");
}

TEST_F (LfoCardTest, IconsFollowTheirPathsInTheirBox)
{
    // Every icon must lie inside a 28 x 9 box at the origin.
    const juce::Path icons[] = { LfoCard::makeSineIcon(), LfoCard::makeTriangleIcon(), LfoCard::makeSquareIcon(),
                                 LfoCard::makeSampleHoldIcon() };

    for (const auto& icon : icons)
    {
        const auto box = icon.getBounds();
        EXPECT_GE (box.getX(), 0.0f);
        EXPECT_LE (box.getRight(), 28.0f);
        EXPECT_GE (box.getY(), 0.0f);
        EXPECT_LE (box.getBottom(), 9.0f);
    }

    // The square icon must be exactly the same path as the oscillator wave cell's icon 1.
    EXPECT_EQ (LfoCard::makeSquareIcon().toString(), vorlans::ui::widgets::WaveCell::waveIcon (1).toString());

    const auto sampleHold = LfoCard::makeSampleHoldIcon();
    // Collects each path element's first point. For the sample-and-hold icon these form a
    // staircase of four held levels across 28 px.
    juce::Path::Iterator it (sampleHold);
    std::vector<juce::Point<float>> points;
    while (it.next())
        points.emplace_back (it.x1, it.y1);

    const std::vector<juce::Point<float>> expected { { 0, 6 },  { 6, 6 },  { 6, 1.5f }, { 13, 1.5f },
                                                     { 13, 4 }, { 20, 4 }, { 20, 7 },   { 28, 7 } };
    EXPECT_EQ (points, expected);
}

TEST_F (LfoCardTest, RendersInSeveralShapesDepthsAndModes)
{
    card.setSize (204, 312);
    // The editor's own look, as the page shows the card.
    EditorLook look { card };

    struct Setting
    {
        int shape;
        float depth, rate;
        int sync;
        int frames;
        const char* file;
    };

    // frames advances the preview's phase before rendering, so the wave is captured at different
    // points in its cycle.
    const Setting settings[] = {
        { 0, 0.6f, 0.3f, 0, 0, "lfo-card-sine-60.png" },    { 1, 1.0f, 0.5f, 1, 4, "lfo-card-triangle-sync.png" },
        { 2, 0.35f, 0.8f, 0, 7, "lfo-card-square-35.png" }, { 3, 0.8f, 0.6f, 1, 9, "lfo-card-sample-hold.png" },
        { 3, 0.01f, 0.2f, 0, 0, "lfo-card-faint.png" },
    };

    for (const auto& s : settings)
    {
        set ("lfo1Shape", (float) s.shape);
        set ("lfo1Sync", (float) s.sync);
        setNormalised ("lfo1Depth", s.depth);
        setNormalised ("lfo1Rate", s.rate);
        ProcessorHarness::drainMessages();

        for (int i = 0; i < s.frames; ++i)
            card.getPreview().advance();

        const auto image = renderComponent (card, Palette::bg.ground);
        writeArtefactPng (image, s.file);

        const auto previewArea = card.getPreview().getBounds();
        const auto lfoColour = vorlans::ui::matrix::sourceColour ("lfo1");

        // A depth of at least 0.02 must draw more than 60 pixels near the LFO's colour in the
        // preview. Anything fainter must draw none within the tighter tolerance of 20.
        if (s.depth >= 0.02f)
            EXPECT_GT (pixelsNear (image, previewArea, lfoColour, 40), 60) << s.file;
        else
            EXPECT_EQ (pixelsNear (image, previewArea, lfoColour, 20), 0) << s.file;
    }
}

namespace
{
/** Reaches the chip's menu answer as the shown menu would deliver it. */
struct ChipMenu : vorlans::ui::widgets::SourceChip
{
    // Takes the member pointer through the derived class, which access rules allow for an
    // inherited protected member, then calls it on a plain SourceChip. It returns the handler the
    // chip would give its menu.
    static std::function<void (int)> handlerOf (SourceChip& chip)
    {
        return (chip.*(&ChipMenu::assignMenuResultHandler))();
    }
};
} // namespace

TEST_F (LfoCardTest, TheSourceChipAssignsTheLfoThroughTheCardsTree)
{
    // Delivers the first table entry's item id, as if it had been picked from the menu.
    const auto& first = vorlans::ui::widgets::SourceChip::assignTable[0];
    ChipMenu::handlerOf (findChild<SourceChip> (card, "sourceChip")) (first.itemId);

    // Source 5 is the LFO; the slot rules pick the slot.
    int slots = 0;

    // Counts all four slots, so an assignment written to more than one slot would fail the test as
    // well as a missing one.
    for (int slot = 1; slot <= 4; ++slot)
        if (juce::roundToInt (value ("mod" + juce::String (slot) + "Source")) == 5
            && juce::roundToInt (value ("mod" + juce::String (slot) + "Dest")) == first.destination)
            ++slots;

    EXPECT_EQ (slots, 1);
}
