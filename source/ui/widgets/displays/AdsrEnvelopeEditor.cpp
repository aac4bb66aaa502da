/*
 * Builds an envelope editor from two rows bound to the same four parameters: one draws only the
 * graph, the other shows only the knobs, with lettered captions and value formatters. resized
 * gives the knob row a fixed strip at the bottom and the graph the rest of the height. An
 * accessory, when set, takes a column at the left of the knob strip, followed by the gap.
 */
#include "ui/widgets/displays/AdsrEnvelopeEditor.h"

#include "ui/look/ValueText.h"

namespace vorlans::ui::widgets
{
namespace
{
// The knob strip's share of the height; graphGap of it separates the graph from the knobs. For a
// height of 200 the graph gets 0 to 104 and the knobs start at 112 with 88 pixels.
constexpr int knobAreaHeight = 96;
constexpr int graphGap = 8;
constexpr int accessoryColumn = 52;
// The accessory is as wide as the knobs beside it, so its ring and caption line up with theirs.
constexpr int accessoryWidth = 48;
} // namespace

AdsrEnvelopeEditor::AdsrEnvelopeEditor (juce::AudioProcessorValueTreeState& state, const juce::String& attackID,
                                        const juce::String& decayID, const juce::String& sustainID,
                                        const juce::String& releaseID)
{
    graphRow = std::make_unique<AdsrRow> (state, attackID, decayID, sustainID, releaseID);
    graphRow->setGraphOnly (true);
    graphRow->setGraphHeightRange (44, 204);
    graphRow->setComponentID ("graph");
    addAndMakeVisible (*graphRow);

    knobRow = std::make_unique<AdsrRow> (state, attackID, decayID, sustainID, releaseID);
    knobRow->setShowGraph (false);
    knobRow->setKnobLabels ("A", "D", "S", "R");
    knobRow->setComponentID ("knobs");
    addAndMakeVisible (*knobRow);

    gap = 8;
    setDefaultAdsrFormatters();
}

AdsrEnvelopeEditor::~AdsrEnvelopeEditor()
{
    // The caller owns the accessory, so it is only detached here, never deleted.
    if (accessory != nullptr)
        removeChildComponent (accessory);

    knobRow.reset();
    graphRow.reset();
}

void AdsrEnvelopeEditor::setDefaultAdsrFormatters()
{
    const auto time = [] (double seconds) { return formatTime (seconds, 1, 1, std::nullopt); };
    knobRow->getKnob (0).setValueFormatter (time);
    knobRow->getKnob (1).setValueFormatter (time);
    knobRow->getKnob (2).setValueFormatter ([] (double level)
                                            { return juce::String (juce::roundToInt (level * 100.0)) + " %"; });
    knobRow->getKnob (3).setValueFormatter (time);
}

void AdsrEnvelopeEditor::setGap (int pixels)
{
    // Negative gaps are stored as 0, so the knob area never grows by a negative removal.
    gap = pixels < 1 ? 0 : pixels;
    resized();
}

void AdsrEnvelopeEditor::setKnobLabels (const juce::String& a, const juce::String& d, const juce::String& s,
                                        const juce::String& r)
{
    knobRow->setKnobLabels (a, d, s, r);
}

void AdsrEnvelopeEditor::setAccessory (juce::Component* component)
{
    if (component == accessory)
        return;

    if (accessory != nullptr)
        removeChildComponent (accessory);

    accessory = component;

    if (accessory != nullptr)
        addAndMakeVisible (accessory);

    resized();
}

void AdsrEnvelopeEditor::setGraphHeightRange (int minimum, int maximum)
{
    graphRow->setGraphHeightRange (minimum, maximum);
}

void AdsrEnvelopeEditor::resized()
{
    const auto w = getWidth();
    const auto h = getHeight();

    if (w <= 0 || h <= 0)
        return;

    juce::Rectangle<int> knobArea;

    if (h > knobAreaHeight)
    {
        graphRow->setBounds (0, 0, w, h - knobAreaHeight);
        knobArea = { 0, h - knobAreaHeight + graphGap, w, knobAreaHeight - graphGap };
    }
    else
    {
        // At 96 pixels or less the graph gets zero height and the knobs fill the whole editor.
        graphRow->setBounds (0, 0, w, 0);
        knobArea = getLocalBounds();
    }

    if (accessory != nullptr)
    {
        // The column is at most 52 wide, or the full width when narrower; the accessory is centred
        // in it at up to 48 wide and up to 96 tall.
        const auto column = knobArea.removeFromLeft (juce::jmin (w, accessoryColumn));
        accessory->setBounds (column.withSizeKeepingCentre (juce::jmin (column.getWidth(), accessoryWidth),
                                                            juce::jmin (knobArea.getHeight(), knobAreaHeight)));
        // The gap is clamped to what is left, so a narrow editor gives the knobs zero width rather
        // than a negative one.
        knobArea.removeFromLeft (juce::jmin (gap, knobArea.getWidth()));
    }

    knobRow->setBounds (knobArea);
}
} // namespace vorlans::ui::widgets
