/*
 * Builds one oscillator's card: a title, the DCW display, ten wave cells in a radio group, the DCW
 * envelope editor, DCW and LEVEL knobs wired to per-oscillator modulation destinations, and SEMI
 * and FINE chips. The wave cells and the wave choice stay in step in both directions. A click that
 * turns a cell on writes the parameter as one gesture through selectWave. A ParameterRefresh on
 * the wave parameter calls refreshWaveCells, which sets the toggles without notification so that
 * no click handler runs in response. The destructor releases the listener and bindings before the
 * widgets.
 */
#include "ui/widgets/cards/OscCard.h"

#include "shared/Palette.h"
#include "ui/look/Typography.h"
#include "ui/look/ValueText.h"
#include "ui/widgets/matrix/KnobWiring.h"

namespace vorlans::ui::widgets
{
namespace
{
// Every card's cells form a radio group of their own, across all editors of the process.
int radioGroupCounter = 4000;

// Destination pairs for matrix::attachAndWire: oscillator 1 takes the first of each pair, and any
// other oscillator number takes the second.
constexpr int dcwDestinationOsc1 = 4;
constexpr int dcwDestinationOsc2 = 5;
constexpr int levelDestinationOsc1 = 8;
constexpr int levelDestinationOsc2 = 9;
} // namespace

juce::String OscCard::levelText (double decibels)
{
    // The cutoff is inclusive: -90.0 shows the infinity text, while -89.9 is formatted as a
    // number.
    if (decibels <= -90.0)
        return juce::String (juce::CharPointer_UTF8 ("\xe2\x88\x92\xe2\x88\x9e dB"));

    return formatSignedNumber (decibels, 1, false, true, false) + " dB";
}

OscCard::OscCard (VorlansAudioProcessor& processor, int n)
    : state (processor.apvts),
      oscillator (n),
      prefix ("osc" + juce::String (n)),
      ids (ParameterIds::oscillator (n))
{
    // The shared counter is pre-incremented, so the first card takes 4001, the next 4002, and each
    // card gets a new id.
    radioGroupId = ++radioGroupCounter;

    title = std::make_unique<SectionTitle> ("OSC " + juce::String (oscillator));
    title->setComponentID ("title");
    addAndMakeVisible (*title);

    display = std::make_unique<DcwVisualiser> (state, oscillator);
    display->setComponentID ("display");
    addAndMakeVisible (*display);

    for (int i = 0; i < waveCount; ++i)
    {
        auto& cell = cells[(size_t) i];
        // One cell per wave index, given the IDs "wave0" to "wave9".
        cell = std::make_unique<WaveCell> (i);
        cell->setComponentID ("wave" + juce::String (i));
        cell->setRadioGroupId (radioGroupId, juce::sendNotification);
        cell->setClickingTogglesState (true);
        // The radio group also "clicks" the cell it turns off; only the one turned on selects.
        cell->onClick = [this, i]
        {
            if (cells[(size_t) i]->getToggleState())
                selectWave (i);
        };
        addAndMakeVisible (*cell);
    }

    envelope = std::make_unique<AdsrEnvelopeEditor> (state, ids.dcwEnvelope.attack, ids.dcwEnvelope.decay,
                                                     ids.dcwEnvelope.sustain, ids.dcwEnvelope.release);
    envelope->setComponentID ("envelope");
    envelope->setGraphHeightRange (30, 54);
    envelope->setKnobLabels ("A", "D", "S", "R");
    addAndMakeVisible (*envelope);

    const auto firstOscillator = oscillator == 1;

    dcwKnob = std::make_unique<KnobWidget> (0, false, false);
    dcwKnob->setComponentID ("dcw");
    dcwKnob->setLabel ("DCW");
    // DCW depth is shown as a whole percentage: 0.5 gives "50 %".
    dcwKnob->setValueFormatter ([] (double depth) { return juce::String (juce::roundToInt (depth * 100.0)) + " %"; });
    dcwKnob->setTooltipAndDescription ("Phase distortion amount for this oscillator.");

    dcwAttachment = matrix::attachAndWire (processor.apvts, processor, *dcwKnob, ids.dcwDepth,
                                           firstOscillator ? dcwDestinationOsc1 : dcwDestinationOsc2);

    levelKnob = std::make_unique<KnobWidget> (0, false, false);
    levelKnob->setComponentID ("level");
    levelKnob->setLabel ("LEVEL");
    levelKnob->setValueFormatter (levelText);
    levelKnob->setSnapToZero (true, 0.5);
    levelKnob->setTooltipAndDescription ("Oscillator level into the main filter.");

    levelAttachment = matrix::attachAndWire (processor.apvts, processor, *levelKnob, ids.level,
                                             firstOscillator ? levelDestinationOsc1 : levelDestinationOsc2);

    knobRow = std::make_unique<KnobRow> (0);
    knobRow->setComponentID ("knobRow");
    knobRow->setKnobs ({ dcwKnob.get(), levelKnob.get() });
    addAndMakeVisible (*knobRow);

    const auto name = "OSC " + juce::String (oscillator);
    semiChip = std::make_unique<ValueChip> (state, ids.semitone, "SEMI");
    semiChip->setComponentID ("semitone");
    semiChip->setTooltip (name + " coarse pitch in semitones.");
    semiChip->setShowsValueBar (false);
    addAndMakeVisible (*semiChip);

    fineChip = std::make_unique<ValueChip> (state, ids.fine, "FINE");
    fineChip->setComponentID ("fine");
    fineChip->setTooltip (name + " fine pitch in cents.");
    fineChip->setShowsValueBar (false);
    addAndMakeVisible (*fineChip);

    waveRefresh = std::make_unique<ParameterRefresh> ([this] { refreshWaveCells(); });
    waveRefresh->listenTo (state, ids.wave);

    // Runs once here so the cells show the stored wave before any change arrives.
    refreshWaveCells();
}

OscCard::~OscCard()
{
    waveRefresh.reset();
    levelAttachment.reset();
    dcwAttachment.reset();
    fineChip.reset();
    semiChip.reset();
    knobRow.reset();
    levelKnob.reset();
    dcwKnob.reset();
    envelope.reset();

    for (auto& cell : cells)
        cell.reset();

    title.reset();
    display.reset();
}

void OscCard::selectWave (int index)
{
    auto* wave = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (ids.wave));

    // A missing parameter, or a click on the wave already selected, writes nothing and sends
    // nothing to the host.
    if (wave == nullptr || wave->getIndex() == index)
        return;

    wave->beginChangeGesture();
    // The index is mapped to the choice's normalised value; for a ten-option choice, index 3
    // becomes 3/9. The begin and end calls around it make the write one host gesture.
    wave->setValueNotifyingHost (wave->convertTo0to1 ((float) index));
    wave->endChangeGesture();
}

void OscCard::refreshWaveCells()
{
    const auto* wave = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (ids.wave));
    // If the wave parameter is missing, index 0 is used, so the first cell shows as on.
    const auto current = wave != nullptr ? wave->getIndex() : 0;

    for (int i = 0; i < waveCount; ++i)
        cells[(size_t) i]->setToggleState (i == current, juce::dontSendNotification);
}

void OscCard::paint (juce::Graphics& g)
{
    SectionFrame::paint (g);

    g.setColour (Palette::text.secondary);
    g.setFont (fontForRole (TypeRole::micro));
    // The caption sits above the envelope editor, which is placed at x 232 in resized.
    g.drawText (roleText (TypeRole::micro, "DCW ENV"), juce::Rectangle<int> (236, 8, 164, 22),
                juce::Justification::centredLeft, true);
}

void OscCard::resized()
{
    title->setBounds (20, 8, 164, 22);
    display->setBounds (16, 62, 172, 126);
    envelope->setBounds (232, 62, 172, 126);

    for (int i = 0; i < waveCount; ++i)
        cells[(size_t) i]->setBounds (16 + 36 * (i % 5), 232 + 32 * (i / 5), 28, 24);

    knobRow->setBounds (216, 216, 105, 96);
    semiChip->setBounds (333, 216, 41, 96);
    fineChip->setBounds (378, 216, 42, 96);
}
} // namespace vorlans::ui::widgets
