/*
 * Exercises SourceUtilityStrip against a ProcessorHarness processor: the layout and captions of
 * its SUB and NOISE fields, the two-way bindings of its toggles, level chips and route switch, and
 * its level text. It also covers the sub wave list, which maps one item onto two parameters,
 * subMode and subWave. Tests act on a child found by name or set a parameter the way the host
 * does, then drain posted messages before reading the other side. The audio-thread test writes
 * subWave from a separate thread under an allocation counter and waits for the list to follow on
 * the message thread.
 */
#include "ui/widgets/cards/SourceUtilityStrip.h"

#include "shared/Palette.h"

#include "support/AllocationCounter.h"
#include "support/EditorLook.h"
#include "support/FindChild.h"
#include "support/GestureRecorder.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"
#include "support/Utf8.h"

#include <gtest/gtest.h>

#include <thread>

using vorlans::ui::widgets::ChoiceDropdown;
using vorlans::ui::widgets::FieldBox;
using vorlans::ui::widgets::RouteSwitch;
using vorlans::ui::widgets::SectionFrame;
using vorlans::ui::widgets::SectionTitle;
using vorlans::ui::widgets::SegmentField;
using vorlans::ui::widgets::SegToggle;
using namespace vorlans;
using vorlans::ui::widgets::SourceUtilityStrip;
using vorlans::ui::widgets::ValueChip;

namespace
{
// Holds one processor and one strip; harness is declared first, so it is built before the strip
// that takes its processor and destroyed after it.
struct SourceUtilityStripTest : ::testing::Test
{
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *apvts.getParameter (id); }
    // Returns the value in the parameter's own units, for example subMode as 0 or 1 rather than
    // normalised.
    float value (const juce::String& id)
    {
        auto& p = parameter (id);
        return p.convertFrom0to1 (p.getValue());
    }

    // Takes a value in the parameter's own units and sends it the way host automation does.
    void set (const juce::String& id, float v)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (v));
    }

    /** The user picks an item of the sub wave list. */
    void choose (int itemId)
    {
        // sendNotificationSync runs the list's change handler inside this call; the drain then
        // lets posted refreshes settle before the checks.
        findChild<ChoiceDropdown> (strip, "subWave").setSelectedId (itemId, juce::sendNotificationSync);
        ProcessorHarness::drainMessages();
    }

    ProcessorHarness harness;
    juce::AudioProcessorValueTreeState& apvts = harness.processor.apvts;
    SourceUtilityStrip strip { harness.processor };
};
} // namespace

TEST_F (SourceUtilityStripTest, StacksEachColumnsFieldsUnderItsTitle)
{
    // The expected rectangles hold for this 204 by 312 size.
    strip.setSize (204, 312);

    struct Row
    {
        const char* name;
        juce::Component* child;
        juce::Rectangle<int> expected;
    };

    // There are two 96 px columns with a 12 px gap, so 108 = 96 + 12. Fields are inset 20 px and
    // stacked every 74 px, a 66 px box plus an 8 px gap: 38, 112, 186.
    const Row rows[] = {
        { "sub panel", &findChild<SectionFrame> (strip, "subPanel"), { 0, 0, 96, 312 } },
        { "noise panel", &findChild<SectionFrame> (strip, "noisePanel"), { 108, 0, 96, 312 } },
        { "SUB", &findChild<SectionTitle> (strip, "subTitle"), { 20, 8, 56, 22 } },
        { "NOISE", &findChild<SectionTitle> (strip, "noiseTitle"), { 128, 8, 56, 22 } },
        { "WAVE", &findChild<FieldBox> (strip, "subWaveField"), { 20, 38, 56, 66 } },
        { "sub ROUTE", findOptionalChild<SegmentField> (strip, "subRouteField"), { 20, 112, 56, 66 } },
        { "sub LEVEL", &findChild<FieldBox> (strip, "subLevelField"), { 20, 186, 56, 66 } },
        { "COLOUR", findOptionalChild<SegmentField> (strip, "noiseColourField"), { 128, 38, 56, 66 } },
        { "noise ROUTE", &findChild<FieldBox> (strip, "noiseRouteField"), { 128, 112, 56, 66 } },
        { "noise LEVEL", &findChild<FieldBox> (strip, "noiseLevelField"), { 128, 186, 56, 66 } },
    };

    for (const auto& r : rows)
    {
        // findOptionalChild can return null, so a missing field stops the test here before it is
        // dereferenced.
        ASSERT_NE (r.child, nullptr) << r.name;
        EXPECT_EQ (r.child->getBounds(), r.expected) << r.name;
        EXPECT_EQ (r.child->getParentComponent(), &strip) << r.name;
    }

    EXPECT_EQ (findChild<SectionTitle> (strip, "subTitle").getTitle(), "SUB");
    EXPECT_EQ (findChild<SectionTitle> (strip, "noiseTitle").getTitle(), "NOISE");

    const std::pair<juce::Component*, const char*> captions[] = {
        { &findChild<FieldBox> (strip, "subWaveField"), "WAVE" },
        { findOptionalChild<SegmentField> (strip, "subRouteField"), "ROUTE" },
        { &findChild<FieldBox> (strip, "subLevelField"), "LEVEL" },
        { findOptionalChild<SegmentField> (strip, "noiseColourField"), "COLOUR" },
        { &findChild<FieldBox> (strip, "noiseRouteField"), "ROUTE" },
        { &findChild<FieldBox> (strip, "noiseLevelField"), "LEVEL" },
    };

    // The segment fields are cast to FieldBox too, so all six captions and compact states are
    // checked through one interface; a failed cast stops the test.
    for (auto [field, caption] : captions)
    {
        auto* box = dynamic_cast<vorlans::ui::widgets::FieldBox*> (field);
        ASSERT_NE (box, nullptr) << caption;
        EXPECT_EQ (box->getCaption(), caption);
        EXPECT_TRUE (box->isCompact()) << caption;
    }

    // An empty strip moves nothing.
    strip.setSize (0, 312);
    EXPECT_EQ (findChild<FieldBox> (strip, "subWaveField").getBounds(), juce::Rectangle<int> (20, 38, 56, 66));
}

TEST_F (SourceUtilityStripTest, EveryControlIsBoundBothWaysToItsParameter)
{
    struct Toggle
    {
        vorlans::ui::widgets::SegToggle* toggle;
        const char* parameterId;
        juce::StringArray labels, tooltips;
    };

    // Looked up as optional, so a missing toggle is reported by the ASSERT below.
    const Toggle toggles[] = {
        { findOptionalChild<SegToggle> (strip, "subRoute"),
          "subRouting",
          { "DRV", "CLN" },
          { "Before drive and filter.", "After drive and filter." } },
        { findOptionalChild<SegToggle> (strip, "noiseColour"),
          "noiseColour",
          { "W", "P", "B" },
          { "White noise.", "Pink noise.", "Brown noise." } },
    };

    for (const auto& t : toggles)
    {
        ASSERT_NE (t.toggle, nullptr) << t.parameterId;
        // The label and tooltip tables must match the cell count before any cell is indexed.
        ASSERT_EQ (t.toggle->getNumCells(), t.labels.size());
        EXPECT_EQ (t.toggle->getGap(), 4);

        for (int i = 0; i < t.labels.size(); ++i)
        {
            EXPECT_EQ (t.toggle->getCell (i).getButtonText(), t.labels[i]);
            EXPECT_EQ (t.toggle->getCell (i).getTooltip(), t.tooltips[i]);
        }

        // Clicking the last cell must set the parameter to that cell's index, for example 2 for
        // the three noise colours. A host reset to 0 must then light cell 0.
        const auto last = t.labels.size() - 1;
        t.toggle->getCell (last).triggerClick();
        ProcessorHarness::drainMessages();
        EXPECT_EQ (value (t.parameterId), (float) last) << t.parameterId;

        set (t.parameterId, 0.0f);
        ProcessorHarness::drainMessages();
        EXPECT_TRUE (t.toggle->getCell (0).getToggleState()) << t.parameterId;
    }

    // The level chips and the noise route switch.
    EXPECT_EQ (findChild<ValueChip> (strip, "subLevel").getParameter(), &parameter ("subLevel"));
    EXPECT_EQ (findChild<ValueChip> (strip, "noiseLevel").getParameter(), &parameter ("noiseLevel"));
    EXPECT_EQ (findChild<ValueChip> (strip, "subLevel").getCaption(), "");
    EXPECT_EQ (findChild<ValueChip> (strip, "subLevel").getTooltip(), "Sub oscillator level into the bass path.");
    EXPECT_EQ (findChild<ValueChip> (strip, "noiseLevel").getTooltip(),
               "Noise source level into the filter and amp envelope.");

    // This is the same drag as on the oscillator chips: starting from the middle, 50 px up lands
    // at three quarters.
    for (auto [chip, id] : { std::pair { &findChild<ValueChip> (strip, "subLevel"), "subLevel" },
                             std::pair { &findChild<ValueChip> (strip, "noiseLevel"), "noiseLevel" } })
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (0.5f);
        ProcessorHarness::drainMessages();

        // Only the first recorded kind is checked, so the drag must open with a gesture begin.
        GestureRecorder recorder { &p };
        const juce::Point<float> from (28.0f, 22.0f);
        chip->mouseDown (mouseEventAt (*chip, from, leftButton()));
        chip->mouseDrag (mouseEventAt (*chip, from.translated (0.0f, -50.0f), leftButton(), 1, from));
        chip->mouseUp (mouseEventAt (*chip, from.translated (0.0f, -50.0f), leftButton(), 1, from));
        EXPECT_NEAR (p.getValue(), 0.75f, 1.0e-4f) << id;
        EXPECT_EQ (recorder.kindsFor (id).upToFirstOccurrenceOf (" ", false, false), "begin") << id;

        // Set in decibels; the chip must then show the same text the card level knobs give for
        // -12.
        set (id, -12.0f);
        ProcessorHarness::drainMessages();
        EXPECT_EQ (chip->getValueText(), utf8 ("\xe2\x88\x92"
                                               "12.0 dB"))
            << id;
    }

    auto& route = findChild<RouteSwitch> (strip, "noiseRoute");
    set ("noiseRouting", 1.0f);
    ProcessorHarness::drainMessages();
    EXPECT_EQ (route.getDisplayText(), "POST");
    // A press and release flip the routing from 1 to 0 and the switch text from POST to PRE.
    route.mouseDown (mouseEventAt (route, { 0.0f, 20.0f }, leftButton()));
    route.mouseUp (mouseEventAt (route, { 0.0f, 20.0f }, leftButton()));
    EXPECT_EQ (value ("noiseRouting"), 0.0f);
    EXPECT_EQ (route.getDisplayText(), "PRE");
}

TEST_F (SourceUtilityStripTest, LevelTextsShowMinusInfinityAtTheirFloors)
{
    struct Row
    {
        double decibels, floor;
        const char* text;
    };

    // Each row pairs a level with its floor. -119.96 is within 0.05 of the floor yet still prints
    // as a number, so the floor text depends on the raw value reaching the floor, not on the
    // rounded one. -6.26 rounds to one decimal, 6.3.
    const Row rows[] = {
        { -120.0, -120.0, "\xe2\x88\x92\xe2\x88\x9e dB" },
        { -119.96, -120.0,
          "\xe2\x88\x92"
          "120.0 dB" },
        { -90.0, -90.0, "\xe2\x88\x92\xe2\x88\x9e dB" },
        { -89.9, -90.0,
          "\xe2\x88\x92"
          "89.9 dB" },
        { 0.0, -120.0, "0.0 dB" },
        { -6.26, -90.0,
          "\xe2\x88\x92"
          "6.3 dB" },
    };

    for (const auto& r : rows)
        EXPECT_EQ (SourceUtilityStrip::levelText (r.decibels, r.floor), utf8 (r.text)) << r.decibels;

    // Each chip uses its own floor: subLevel at -120 and noiseLevel at -90 both give the floor
    // text.
    set ("subLevel", -120.0f);
    set ("noiseLevel", -90.0f);
    ProcessorHarness::drainMessages();
    EXPECT_EQ (findChild<ValueChip> (strip, "subLevel").getValueText(), utf8 ("\xe2\x88\x92\xe2\x88\x9e dB"));
    EXPECT_EQ (findChild<ValueChip> (strip, "noiseLevel").getValueText(), utf8 ("\xe2\x88\x92\xe2\x88\x9e dB"));
}

TEST_F (SourceUtilityStripTest, TheSubWaveListDrivesModeAndWaveAsSeparateGestures)
{
    auto& list = findChild<ChoiceDropdown> (strip, "subWave");
    // There are ten items; ids start at 1, so item index 0 has id 1.
    ASSERT_EQ (list.getComboBox().getNumItems(), 10);
    EXPECT_EQ (list.getComboBox().getItemText (0), "SINE");
    EXPECT_EQ (list.getComboBox().getItemText (7), "RTRI");
    EXPECT_EQ (list.getComboBox().getItemText (9), "PWM");
    // The list is not attached to a single parameter, because one item sets both subMode and
    // subWave.
    EXPECT_FALSE (list.isAttached());
    EXPECT_EQ (list.getSelectedId(), 1) << "the default sub is the sine";

    // Records both parameters, so order() shows which one was written first.
    GestureRecorder recorder { &parameter ("subMode"), &parameter ("subWave") };
    // Item 8 maps to mode 1 with wave 6; in mode 1 the item id is the wave plus 2, as the table in
    // the next test also shows.
    choose (8);
    EXPECT_EQ (value ("subMode"), 1.0f);
    EXPECT_EQ (value ("subWave"), 6.0f);
    EXPECT_EQ (recorder.kindsFor ("subMode"), "begin set end");
    EXPECT_EQ (recorder.kindsFor ("subWave"), "begin set end");
    EXPECT_EQ (recorder.order().joinIntoString (" "), "subMode subWave") << "mode first";

    // "SINE" changes only the mode; the wave waits for the way back.
    recorder.events.clear();
    // Item 1 sets mode 0 and leaves subWave at 6, so choosing item 8 afterwards restores mode 1
    // with the same wave.
    choose (1);
    EXPECT_EQ (value ("subMode"), 0.0f);
    EXPECT_EQ (value ("subWave"), 6.0f);
    EXPECT_EQ (recorder.kindsFor ("subWave"), "");

    choose (8);
    EXPECT_EQ (value ("subMode"), 1.0f);
    EXPECT_EQ (value ("subWave"), 6.0f);

    // The item that already matches sends nothing.
    recorder.events.clear();
    // Changes the shown item without notifying, so choosing 8 still runs the handler while both
    // parameters already match it.
    list.getComboBox().setSelectedId (7, juce::dontSendNotification);
    choose (8);
    EXPECT_TRUE (recorder.events.empty());
}

TEST_F (SourceUtilityStripTest, TheListFollowsTheParametersWithoutWritingBack)
{
    auto& list = findChild<ChoiceDropdown> (strip, "subWave");
    GestureRecorder recorder { &parameter ("subMode"), &parameter ("subWave") };

    struct Row
    {
        float mode, wave;
        int item;
    };

    // Wave 9 has no item: the list shows none, and nothing is written back.
    const Row rows[] = {
        { 1.0f, 0.0f, 2 }, { 1.0f, 8.0f, 10 }, { 0.0f, 8.0f, 1 }, { 1.0f, 9.0f, 0 }, { 1.0f, 3.0f, 5 }
    };

    // Mode 0 shows item 1 whatever the wave; mode 1 shows the wave plus 2, so wave 3 is item 5 and
    // wave 9 would be item 11, beyond the ten items, which gives 0.
    for (const auto& r : rows)
    {
        set ("subMode", r.mode);
        set ("subWave", r.wave);
        ProcessorHarness::drainMessages();
        EXPECT_EQ (list.getSelectedId(), r.item) << r.mode << " " << r.wave;
    }

    // The sets made by this test may be recorded, but none of the events may be a begin.
    juce::StringArray kinds;
    for (const auto& e : recorder.events)
        kinds.add (e.kind);
    EXPECT_FALSE (kinds.contains ("begin")) << "the strip never wrote a gesture of its own";
    EXPECT_EQ (value ("subWave"), 3.0f);
}

TEST_F (SourceUtilityStripTest, ASubChangeOnTheAudioThreadAllocatesNothingThere)
{
    auto& wave = parameter ("subWave");
    // Mode 1 is set first, so wave 4 should show as item 6.
    set ("subMode", 1.0f);
    ProcessorHarness::drainMessages();
    const auto target = wave.convertTo0to1 (4.0f);
    std::size_t allocations = 0;
    // An empty message queue too: posting from here could allocate, so nothing may post.
    ProcessorHarness::drainMessages();

    std::thread automation (
        [&]
        {
            ScopedAllocationCounter counter;
            wave.setValueNotifyingHost (target);
            allocations = counter.count();
        });
    automation.join();

    EXPECT_EQ (allocations, 0u);
    // Checked right after join: item 6 already selected would mean the list changed on the
    // automation thread.
    EXPECT_FALSE (findChild<ChoiceDropdown> (strip, "subWave").getSelectedId() == 6)
        << "nothing of it ran on the automation thread";

    // The refresh arrives with the message thread's next poll tick.
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;

    // Pumps in 5 ms steps until item 6 shows or 2 s pass.
    while (! (findChild<ChoiceDropdown> (strip, "subWave").getSelectedId() == 6)
           && juce::Time::getMillisecondCounter() < deadline)
        ProcessorHarness::pumpMessages (5);

    EXPECT_EQ (findChild<ChoiceDropdown> (strip, "subWave").getSelectedId(), 6);
}

TEST_F (SourceUtilityStripTest, RendersInSeveralSettings)
{
    strip.setSize (204, 312);
    // The editor's own look, as the page shows the card.
    EditorLook look { strip };

    struct Setting
    {
        // Values are in each parameter's own units and go through set.
        float mode, wave, routing, subLevel, colour, noiseRouting, noiseLevel;
        const char* file;
    };

    // The first row puts both levels at their floors.
    const Setting settings[] = {
        { 0.0f, 0.0f, 0.0f, -120.0f, 0.0f, 0.0f, -90.0f, "sub-noise-default.png" },
        { 1.0f, 6.0f, 1.0f, -6.0f, 1.0f, 0.4f, -18.5f, "sub-noise-rtri-pink.png" },
        { 1.0f, 3.0f, 0.0f, 0.0f, 2.0f, 1.0f, -3.0f, "sub-noise-spls-brown-post.png" },
    };

    for (const auto& s : settings)
    {
        set ("subMode", s.mode);
        set ("subWave", s.wave);
        set ("subRouting", s.routing);
        set ("subLevel", s.subLevel);
        set ("noiseColour", s.colour);
        set ("noiseRouting", s.noiseRouting);
        set ("noiseLevel", s.noiseLevel);
        ProcessorHarness::drainMessages();

        // Written out for inspection; the checks only count text-coloured pixels in each column's
        // top 40 px, where the titles sit.
        const auto image = renderComponent (strip, Palette::bg.ground);
        writeArtefactPng (image, s.file);
        EXPECT_GT (pixelsNear (image, { 0, 0, 96, 40 }, Palette::text.primary, 60), 10) << s.file;
        EXPECT_GT (pixelsNear (image, { 108, 0, 96, 40 }, Palette::text.primary, 60), 10) << s.file;
    }
}
