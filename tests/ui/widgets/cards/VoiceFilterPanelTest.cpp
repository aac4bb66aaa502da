/*
 * Tests a VoiceFilterPanel built on a ProcessorHarness's parameter tree. They check its child
 * layout, the two-way links between its controls and parameters, its value text and modulation
 * registry entries, the dimming while bypassed, rendering across several settings, and its
 * behaviour on a tree without its parameters. The fixture sizes the card and drains pending
 * messages before each test. Children are found by name through findChild, so each test depends on
 * the names the panel gives them. Where a test changes a parameter from the tree side, it drains
 * or pumps messages, or calls syncBypass, before it reads the widgets back.
 */
#include "ui/widgets/cards/VoiceFilterPanel.h"

#include "shared/Palette.h"
#include "ui/look/LookAndFeel.h"
#include "ui/widgets/matrix/KnobRegistry.h"

#include "support/BareParameterTree.h"
#include "support/FindChild.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <functional>
#include <map>

using vorlans::ui::widgets::AdsrEnvelopeEditor;
using vorlans::ui::widgets::AdsrRow;
using vorlans::ui::widgets::EnableDot;
using vorlans::ui::widgets::FilterResponseStrip;
using vorlans::ui::widgets::HeaderChoice;
using vorlans::ui::widgets::KnobRow;
using namespace vorlans;
using vorlans::ui::widgets::KnobWidget;
using vorlans::ui::widgets::VoiceFilterPanel;

namespace
{
struct FilterCardTest : ::testing::Test
{
    FilterCardTest()
    {
        // 528 by 312 is the size the fixed rectangles in PlacesEveryChildAtItsFixedRectangle are
        // measured against.
        card.setSize (528, 312);
        ProcessorHarness::drainMessages();
    }

    // getParameter gives null for an id the tree lacks, so callers must pass ids the harness
    // defines.
    juce::RangedAudioParameter& parameter (const juce::String& id) { return *apvts.getParameter (id); }

    // setValueNotifyingHost takes a normalised value, so on and off map to 1 and 0.
    void setEnabled (bool on) { parameter ("filterEnabled").setValueNotifyingHost (on ? 1.0f : 0.0f); }

    // Members initialise in declaration order, so the harness exists before apvts refers to its
    // tree, and the card is built on both.
    ProcessorHarness harness;
    juce::AudioProcessorValueTreeState& apvts = harness.processor.apvts;
    VoiceFilterPanel card { apvts, harness.processor };
};
} // namespace

TEST_F (FilterCardTest, PlacesEveryChildAtItsFixedRectangle)
{
    // The choice is capped at a third of 440 (146 with integer division). If its ideal width is
    // 100, it sits at x 360 to 460, and the title runs from x 20 with width 440 - 100 - 8 = 332,
    // ending 8 px before the choice.
    const auto choiceWidth = std::min (findChild<HeaderChoice> (card, "model").getIdealWidth(), 440 / 3);

    struct Row
    {
        const char* name;
        juce::Component* child;
        juce::Rectangle<int> expected;
    };

    // Each row names its child, so a failed expectation in the loop says which child was
    // misplaced.
    const Row rows[] = {
        { "enable dot", &findChild<EnableDot> (card, "enableDot"), { 480, 8, 28, 22 } },
        { "model choice", &findChild<HeaderChoice> (card, "model"), { 460 - choiceWidth, 12, choiceWidth, 22 } },
        { "title", &card.getTitle(), { 20, 8, 440 - choiceWidth - 8, 22 } },
        { "knob row", &findChild<KnobRow> (card, "knobRow"), { 0, 216, 204, 96 } },
        { "response strip", &findChild<FilterResponseStrip> (card, "responseStrip"), { 16, 62, 172, 126 } },
        { "envelope editor", &findChild<AdsrEnvelopeEditor> (card, "envelope"), { 232, 62, 280, 234 } },
    };

    // Every child must be at its rectangle, parented directly by the card, and visible.
    for (const auto& r : rows)
    {
        EXPECT_EQ (r.child->getBounds(), r.expected) << r.name;
        EXPECT_EQ (r.child->getParentComponent(), &card) << r.name;
        EXPECT_TRUE (r.child->isVisible()) << r.name;
    }

    EXPECT_GT (choiceWidth, 0);
    EXPECT_EQ (card.getTitle().getTitle(), "FILTER");
    // The envelope amount knob is the editor's accessory and lives inside the editor, not on the
    // card.
    EXPECT_EQ (findChild<AdsrEnvelopeEditor> (card, "envelope").getAccessory(),
               &findChild<KnobWidget> (card, "envelopeAmount"));
    EXPECT_EQ (findChild<KnobWidget> (card, "envelopeAmount").getParentComponent(),
               &findChild<AdsrEnvelopeEditor> (card, "envelope"));
    EXPECT_EQ (findChild<AdsrEnvelopeEditor> (card, "envelope").getGap(), 8);
    EXPECT_EQ (findChild<KnobRow> (card, "knobRow").getKnobCount(), 2);
}

TEST_F (FilterCardTest, ANarrowCardKeepsItsTitleRowInsideItself)
{
    // Width 0 checks that the title row never gets a negative width or x. The model's right edge
    // must stay within max(width - 20, 20): at 30 that is 20, at 200 it is 180.
    for (const int width : { 0, 30, 60, 100, 200 })
    {
        card.setSize (width, 40);

        for (auto* child :
             { (juce::Component*) &findChild<HeaderChoice> (card, "model"), (juce::Component*) &card.getTitle() })
        {
            EXPECT_GE (child->getWidth(), 0) << width;
            EXPECT_GE (child->getX(), 0) << width;
        }

        EXPECT_LE (findChild<HeaderChoice> (card, "model").getRight(), std::max (width - 20, 20)) << width;
    }
}

TEST_F (FilterCardTest, EveryControlIsBoundToItsParameterBothWays)
{
    struct Row
    {
        const char* parameterId;
        std::function<KnobWidget&()> knob;
    };

    // The ADSR knobs sit in a nested row reached by a slash path, and are taken from it by index 0
    // to 3 in attack, decay, sustain, release order.
    auto& envelope = findChild<AdsrRow> (card, "envelope/knobs");
    const Row rows[] = {
        { "filterCutoff", [this]() -> KnobWidget& { return findChild<KnobWidget> (card, "cutoff"); } },
        { "filterReso", [this]() -> KnobWidget& { return findChild<KnobWidget> (card, "resonance"); } },
        { "filterEnvAmount", [this]() -> KnobWidget& { return findChild<KnobWidget> (card, "envelopeAmount"); } },
        { "filterAttack", [&envelope]() -> KnobWidget& { return envelope.getKnob (0); } },
        { "filterDecay", [&envelope]() -> KnobWidget& { return envelope.getKnob (1); } },
        { "filterSustain", [&envelope]() -> KnobWidget& { return envelope.getKnob (2); } },
        { "filterRelease", [&envelope]() -> KnobWidget& { return envelope.getKnob (3); } },
    };

    // For each control, the knob side drives the parameter synchronously, then the parameter side
    // drives the knob after a drain.
    for (const auto& r : rows)
    {
        auto& knob = r.knob();
        auto& p = parameter (r.parameterId);

        // Sets the knob to the real value that normalises to 0.3, so the parameter must read back
        // 0.3.
        knob.setValue (p.convertFrom0to1 (0.3f), juce::sendNotificationSync);
        EXPECT_NEAR (p.getValue(), 0.3f, 1.0e-4f) << r.parameterId;

        // The knob is compared in real units, so the tolerance applies to the knob's own range.
        p.setValueNotifyingHost (0.8f);
        ProcessorHarness::drainMessages();
        EXPECT_NEAR (knob.getValue(), p.convertFrom0to1 (0.8f), 1.0e-3) << r.parameterId;
    }

    // The model drop-down: item ID = index + 1.
    auto& model = dynamic_cast<juce::AudioParameterChoice&> (parameter ("filterModel"));
    // Item ID 4 is index 3; setting the parameter to real index 1 must show ID 2.
    findChild<HeaderChoice> (card, "model").setSelectedId (4, juce::sendNotificationSync);
    EXPECT_EQ (model.getIndex(), 3);
    model.setValueNotifyingHost (model.convertTo0to1 (1.0f));
    ProcessorHarness::drainMessages();
    EXPECT_EQ (findChild<HeaderChoice> (card, "model").getSelectedId(), 2);
    EXPECT_EQ (findChild<HeaderChoice> (card, "model").getComboBox().getTitle(), "Filter model");

    // The enable dot: a click toggles the parameter, the parameter shows on the dot.
    auto& dot = findChild<EnableDot> (card, "enableDot");
    // (14, 11) is the middle of the 28 by 22 dot. The click must leave the parameter at 0, so this
    // relies on the filter starting enabled.
    dot.mouseDown (mouseEventAt (dot, { 14.0f, 11.0f }, leftButton()));
    EXPECT_EQ (parameter ("filterEnabled").getValue(), 0.0f);
    // The dot is read back without draining messages first.
    setEnabled (true);
    EXPECT_TRUE (dot.isOn());
    EXPECT_EQ (dot.getTitle(), "Filter enable");
}

TEST_F (FilterCardTest, KnobsShowTheirUnitsAndCarryTheirModulationDestinations)
{
    struct Text
    {
        std::function<juce::String (double)> format;
        double value;
        const char* text;
    };

    // Cutoff switches to kHz on the rounded value: 999.4 stays "999 Hz", but 999.7 rounds to 1000
    // and shows "1.0 kHz". Resonance is 0 to 1 shown as a whole percent. Envelope amount is in
    // semitones with one decimal and a plus sign only above zero.
    const Text texts[] = {
        { VoiceFilterPanel::cutoffText, 999.0, "999 Hz" },
        { VoiceFilterPanel::cutoffText, 1000.0, "1.0 kHz" },
        { VoiceFilterPanel::cutoffText, 20.0, "20 Hz" },
        { VoiceFilterPanel::cutoffText, 12345.0, "12.3 kHz" },
        { VoiceFilterPanel::cutoffText, 20000.0, "20.0 kHz" },
        { VoiceFilterPanel::cutoffText, 999.4, "999 Hz" },
        { VoiceFilterPanel::cutoffText, 999.7, "1.0 kHz" },
        { VoiceFilterPanel::resonanceText, 0.35, "35 %" },
        { VoiceFilterPanel::resonanceText, 0.0, "0 %" },
        { VoiceFilterPanel::resonanceText, 1.0, "100 %" },
        { VoiceFilterPanel::envelopeAmountText, 12.0, "+12.0 st" },
        { VoiceFilterPanel::envelopeAmountText, 0.0, "0.0 st" },
        { VoiceFilterPanel::envelopeAmountText, -12.0, "-12.0 st" },
        { VoiceFilterPanel::envelopeAmountText, 48.0, "+48.0 st" },
    };

    for (const auto& t : texts)
        EXPECT_EQ (t.format (t.value), t.text) << t.value;

    // dontSendNotification still updates the knob's value text.
    findChild<KnobWidget> (card, "cutoff").setValue (999.0, juce::dontSendNotification);
    EXPECT_EQ (findChild<KnobWidget> (card, "cutoff").getValueText(), "999 Hz");
    findChild<KnobWidget> (card, "envelopeAmount").setValue (-12.0, juce::dontSendNotification);
    EXPECT_EQ (findChild<KnobWidget> (card, "envelopeAmount").getValueText(), "-12.0 st");

    EXPECT_EQ (findChild<KnobWidget> (card, "cutoff").getLabel(), "CUTOFF");
    EXPECT_EQ (findChild<KnobWidget> (card, "resonance").getLabel(), "RESO");
    EXPECT_EQ (findChild<KnobWidget> (card, "envelopeAmount").getLabel(), "ENV");
    EXPECT_TRUE (findChild<KnobWidget> (card, "envelopeAmount").isBipolar());
    EXPECT_FALSE (findChild<KnobWidget> (card, "cutoff").isBipolar());

    // Only live entries for this harness's processor count. A missing id reads as 0 through
    // operator[], so it fails these expectations.
    std::map<juce::String, int> destinations;
    for (const auto& entry : vorlans::ui::matrix::knobRegistry())
        if (entry.knob != nullptr && entry.processor == &harness.processor)
            destinations[entry.parameterID] = entry.destinationIndex;

    EXPECT_EQ (destinations["filterCutoff"], 1);
    EXPECT_EQ (destinations["filterReso"], 14);
    EXPECT_EQ (destinations["filterEnvAmount"], 15);
}

TEST_F (FilterCardTest, SwitchingTheFilterOffDimsAllButTheDotWithinOneTick)
{
    setEnabled (false);
    // The filter is switched off through the parameter, and the card follows only as messages are
    // pumped, so this waits for it.
    ProcessorHarness::pumpUntil ([this] { return ! card.isSectionEnabled(); });

    EXPECT_FALSE (card.isSectionEnabled());
    EXPECT_EQ (card.getTitle().getStatusText(), "BYPASSED");

    // Every section part but the enable dot drops to 0.4 alpha; the dot stays opaque, so it can
    // still be seen and clicked.
    for (auto* dimmed : { (juce::Component*) &findChild<FilterResponseStrip> (card, "responseStrip"),
                          (juce::Component*) &findChild<AdsrEnvelopeEditor> (card, "envelope"),
                          (juce::Component*) &findChild<HeaderChoice> (card, "model"),
                          (juce::Component*) &findChild<KnobRow> (card, "knobRow") })
        EXPECT_FLOAT_EQ (dimmed->getAlpha(), 0.4f);

    EXPECT_FLOAT_EQ (findChild<EnableDot> (card, "enableDot").getAlpha(), 1.0f);

    setEnabled (true);
    // Called directly so the card re-reads the enabled state without pumping messages.
    card.syncBypass();
    EXPECT_TRUE (card.isSectionEnabled());
    EXPECT_EQ (card.getTitle().getStatusText(), "");
    EXPECT_FLOAT_EQ (findChild<FilterResponseStrip> (card, "responseStrip").getAlpha(), 1.0f);
}

// No messages are pumped, so the card must read the bypass state while it is being built.
TEST (FilterCardConstruction, ACardBuiltWhileTheFilterIsOffStartsBypassed)
{
    ProcessorHarness harness;
    harness.processor.apvts.getParameter ("filterEnabled")->setValueNotifyingHost (0.0f);
    VoiceFilterPanel card (harness.processor.apvts, harness.processor);
    EXPECT_FALSE (card.isSectionEnabled());
    EXPECT_EQ (card.getTitle().getStatusText(), "BYPASSED");
}

// Renders one PNG per setting and checks the response curve's pixels in the strip: present when
// enabled, absent when bypassed.
TEST_F (FilterCardTest, RendersInSeveralSettings)
{
    struct Setting
    {
        float cutoff, resonance, envAmount;
        int model;
        bool enabled;
        const char* file;
    };

    const Setting settings[] = {
        { 800.0f, 0.3f, 12.0f, 0, true, "filter-card-ladder.png" },
        { 2500.0f, 0.9f, -24.0f, 1, true, "filter-card-diode.png" },
        { 1200.0f, 0.5f, 0.0f, 3, true, "filter-card-phase.png" },
        { 300.0f, 0.6f, 30.0f, 2, false, "filter-card-bypassed.png" },
    };

    vorlans::ui::LookAndFeel lookAndFeel;

    for (const auto& s : settings)
    {
        // The look is set for each render and cleared before the image is written.
        card.setLookAndFeel (&lookAndFeel);
        // Converts a real value to the normalised form setValueNotifyingHost needs; the model's
        // index is passed as a real value too.
        const auto setReal = [this] (const char* id, float v)
        { parameter (id).setValueNotifyingHost (parameter (id).convertTo0to1 (v)); };
        setReal ("filterCutoff", s.cutoff);
        setReal ("filterReso", s.resonance);
        setReal ("filterEnvAmount", s.envAmount);
        setReal ("filterModel", (float) s.model);
        setEnabled (s.enabled);
        // After the drain, the bypass, strip and envelope graph are refreshed directly, so the
        // render shows the new values without waiting on timers.
        ProcessorHarness::drainMessages();
        card.syncBypass();
        findChild<FilterResponseStrip> (card, "responseStrip").refresh();
        findChild<AdsrRow> (card, "envelope/graph").poll();

        const auto image = renderComponent (card, Palette::bg.ground);
        // Cleared before the local lookAndFeel is destroyed at the end of the test, so the card
        // never points at a deleted look.
        card.setLookAndFeel (nullptr);
        writeArtefactPng (image, s.file);

        const auto stripArea = findChild<FilterResponseStrip> (card, "responseStrip").getBounds();
        // More than 50 pixels within 40 of the accent colour are expected when enabled and none
        // when bypassed, so the dimmed curve must fall outside that tolerance.
        const auto curvePixels = pixelsNear (image, stripArea, Palette::accent.primary, 40);

        if (s.enabled)
            EXPECT_GT (curvePixels, 50) << s.file;
        else
            EXPECT_EQ (curvePixels, 0) << "dimmed, " << s.file;
    }
}

// The card gets a tree with none of its parameters but the harness's processor. It must stay
// enabled, leave the model list empty, and change nothing in the harness tree.
TEST (FilterCardMissing, ACardOnATreeWithoutItsParametersStaysEnabledWithNothingBound)
{
    ProcessorHarness harness;
    BareParameterTree bare;
    VoiceFilterPanel card (bare.apvts, harness.processor);
    card.setSize (528, 312);
    ProcessorHarness::pumpMessages (100);

    EXPECT_TRUE (card.isSectionEnabled());
    EXPECT_TRUE (findChild<EnableDot> (card, "enableDot").isOn());
    EXPECT_EQ (findChild<HeaderChoice> (card, "model").getComboBox().getNumItems(), 0);

    findChild<KnobWidget> (card, "cutoff").setValue (0.7, juce::sendNotificationSync);
    findChild<KnobWidget> (card, "envelopeAmount").setValue (0.7, juce::sendNotificationSync);
    // 1.0 and 0.5 are the normalised values the harness tree holds before the knob moves, so
    // equality shows the knobs reached nothing.
    EXPECT_EQ (harness.processor.apvts.getParameter ("filterCutoff")->getValue(), 1.0f)
        << "the other tree is untouched";
    EXPECT_EQ (harness.processor.apvts.getParameter ("filterEnvAmount")->getValue(), 0.5f);

    const auto image = renderComponent (card, Palette::bg.ground);
    EXPECT_EQ (image.getWidth(), 528);
}
