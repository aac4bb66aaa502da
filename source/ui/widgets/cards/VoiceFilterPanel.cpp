/*
 * Builds the synth page's filter card and keeps its dimmed state in step with the enable
 * parameter. The constructor creates each child, registers every child except the enable dot as
 * bypassable, and binds the three knobs through attachAndWire, each with its own destination
 * number. enabledRefresh calls syncBypass whenever filterEnabled changes, and syncBypass calls
 * setSectionEnabled only when the state differs from the one last shown. The destructor first
 * stops listening, then drops the bindings before the widgets they bind.
 */
#include "ui/widgets/cards/VoiceFilterPanel.h"

#include "shared/ParameterIds.h"
#include "ui/look/ValueText.h"
#include "ui/widgets/matrix/KnobWiring.h"

#include <cmath>

namespace vorlans::ui::widgets
{
namespace
{
// Each of these is handed to attachAndWire as the destination of one knob; they are used nowhere
// else here.
constexpr int cutoffDestination = 1;
constexpr int resonanceDestination = 14;
constexpr int filterEnvelopeDestination = 15;
} // namespace

// The kHz form keeps one decimal: 1234 Hz reads "1.2 kHz", 12000 Hz reads "12.0 kHz", and 440.4 Hz
// reads "440 Hz".
juce::String VoiceFilterPanel::cutoffText (double hertz)
{
    // Decided on the rounded value, so 999.7 Hz reads "1.0 kHz" and never "1000 Hz".
    if (std::abs (std::round (hertz)) < 1000.0)
        return juce::String (juce::roundToInt (hertz)) + " Hz";

    return juce::String (hertz / 1000.0, 1) + " kHz";
}

juce::String VoiceFilterPanel::resonanceText (double resonance)
{
    // The value is scaled by 100 and rounded: 0.354 gives "35 %".
    return juce::String (juce::roundToInt (resonance * 100.0)) + " %";
}

juce::String VoiceFilterPanel::envelopeAmountText (double semitones)
{
    // The amount moves the cutoff in semitones: that is the unit it shows.
    return formatSignedNumber (semitones, 1, true, false, false) + " st";
}

// getParameter returns null for an unknown ID, and syncBypass then treats the card as enabled.
VoiceFilterPanel::VoiceFilterPanel (juce::AudioProcessorValueTreeState& s, VorlansAudioProcessor& processor)
    : BypassablePanel ("FILTER"),
      state (s),
      enabledParameter (s.getParameter (ParameterIds::filterEnabled))
{
    strip = std::make_unique<FilterResponseStrip> (state);
    strip->setComponentID ("responseStrip");

    envelope = std::make_unique<AdsrEnvelopeEditor> (state, ParameterIds::filterAttack, ParameterIds::filterDecay,
                                                     ParameterIds::filterSustain, ParameterIds::filterRelease);
    envelope->setComponentID ("envelope");
    envelope->setGraphHeightRange (44, 96);

    addAndMakeVisible (*strip);
    addAndMakeVisible (*envelope);
    // Registered children are the ones setSectionEnabled dims; the enable dot is left out so it
    // stays usable while the card is off.
    addBypassable (strip.get());
    addBypassable (envelope.get());

    modelChoice = std::make_unique<HeaderChoice> (state, ParameterIds::filterModel, "Filter model");
    modelChoice->setComponentID ("model");
    addAndMakeVisible (*modelChoice);
    addBypassable (modelChoice.get());

    enableDot = std::make_unique<EnableDot> (state, ParameterIds::filterEnabled, "Filter enable", "Enable filter.");
    enableDot->setComponentID ("enableDot");
    addAndMakeVisible (*enableDot);

    cutoffKnob = std::make_unique<KnobWidget> (0, false, false);
    cutoffKnob->setComponentID ("cutoff");
    cutoffKnob->setLabel ("CUTOFF");
    cutoffKnob->setTooltipAndDescription ("Filter cutoff frequency.");
    cutoffKnob->setValueFormatter (cutoffText);
    // The binding must stay alive as long as the knob, which is why it is kept as a member and
    // reset in the destructor.
    cutoffAttachment =
        matrix::attachAndWire (state, processor, *cutoffKnob, ParameterIds::filterCutoff, cutoffDestination);

    resonanceKnob = std::make_unique<KnobWidget> (0, false, false);
    resonanceKnob->setComponentID ("resonance");
    resonanceKnob->setLabel ("RESO");
    resonanceKnob->setTooltipAndDescription ("Filter resonance: the peak at the cutoff.");
    resonanceKnob->setValueFormatter (resonanceText);
    resonanceAttachment =
        matrix::attachAndWire (state, processor, *resonanceKnob, ParameterIds::filterReso, resonanceDestination);

    knobRow = std::make_unique<KnobRow> (0);
    knobRow->setComponentID ("knobRow");
    // The row only holds raw pointers; the panel owns the knobs and must keep them alive while the
    // row exists.
    knobRow->setKnobs ({ cutoffKnob.get(), resonanceKnob.get() });
    addAndMakeVisible (*knobRow);
    addBypassable (knobRow.get());

    envelopeAmountKnob = std::make_unique<KnobWidget> (0, true, false);
    envelopeAmountKnob->setComponentID ("envelopeAmount");
    envelopeAmountKnob->setLabel ("ENV");
    envelopeAmountKnob->setTooltipAndDescription (
        "Filter envelope amount: how far the envelope moves the cutoff, up or down.");
    envelopeAmountKnob->setValueFormatter (envelopeAmountText);
    envelopeAmountAttachment = matrix::attachAndWire (state, processor, *envelopeAmountKnob,
                                                      ParameterIds::filterEnvAmount, filterEnvelopeDestination);

    // The amount knob belongs to the envelope editor's layout, not to the knob row, so the editor
    // places it.
    envelope->setAccessory (envelopeAmountKnob.get());
    envelope->setGap (8);

    // Listening starts before the first sync, so a change arriving later is not missed.
    enabledRefresh.listenTo (state, ParameterIds::filterEnabled);
    // shownEnabled starts true, so this call only acts when the filter starts switched off.
    syncBypass();
}

VoiceFilterPanel::~VoiceFilterPanel()
{
    // Stopped first so that no parameter change can reach syncBypass while members are being torn
    // down.
    enabledRefresh.stopListening();
    // The bindings go before the knobs they attach to.
    envelopeAmountAttachment.reset();
    resonanceAttachment.reset();
    cutoffAttachment.reset();
    // Cleared before the amount knob is deleted, so the editor never holds a dangling pointer.
    envelope->setAccessory (nullptr);
    envelopeAmountKnob.reset();
    // The row points at both knobs, so it goes before them.
    knobRow.reset();
    resonanceKnob.reset();
    cutoffKnob.reset();
    enableDot.reset();
    modelChoice.reset();
    envelope.reset();
    strip.reset();
}

void VoiceFilterPanel::syncBypass()
{
    // The 0.5 threshold reads the normalised bool value; a missing parameter counts as enabled.
    const auto enabled = enabledParameter == nullptr || enabledParameter->getValue() >= 0.5f;

    // Skipping an unchanged state avoids re-applying the dimming on every notification.
    if (enabled == shownEnabled)
        return;

    shownEnabled = enabled;
    setSectionEnabled (enabled);
}

void VoiceFilterPanel::paint (juce::Graphics& g)
{
    BypassablePanel::paint (g);
}

void VoiceFilterPanel::resized()
{
    BypassablePanel::resized();

    const auto w = getWidth();
    const auto h = getHeight();

    // For a width of 520 the dot sits at x = 520 - 20 - 28 = 472, 28 by 22.
    enableDot->setBounds (EnableDot::headerBounds (w, 8, 20));

    // The title row spans the width minus 20 pixels on each side, and the 48 taken from it keeps
    // clear of the dot's 28 pixels plus a gap; both are clamped so a narrow card gives 0, not a
    // negative width.
    const auto rowWidth = std::max (w - 40, 0);
    auto r = rowWidth - std::min (rowWidth, 48);
    const auto rowHeight = std::max (std::min (22, h - 8), 0);

    // The choice gets its ideal width but never more than a third of the row; for w = 520, r =
    // 432, so c is at most 144 and the choice ends at x = 20 + 432.
    const auto c = std::min ({ modelChoice->getIdealWidth(), r / 3, r });
    modelChoice->setBounds (20 + r - c, 12, c, rowHeight);
    // What is left, minus an 8-pixel gap clamped at zero, becomes the title's width.
    r = r - c - std::min (r - c, 8);

    getTitle().setBounds (20, 8, r, rowHeight);

    // These three children have fixed places that do not follow the card's size.
    knobRow->setBounds (0, 216, 204, 96);
    strip->setBounds (16, 62, 172, 126);
    envelope->setBounds (232, 62, 280, 234);
}
} // namespace vorlans::ui::widgets
