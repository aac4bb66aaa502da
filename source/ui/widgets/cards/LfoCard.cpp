/*
 * Builds the synth page's LFO card from the parameter tree: a title, a source chip, the preview
 * strip, shape cells bound to the shape choice, a mode choice on the sync parameter, and RATE and
 * DEPTH knobs bound through matrix::attachAndWire. The RATE knob's formatter and parser both read
 * the sync choice each time they run, so at index 1 its text becomes a tempo division while the
 * parameter still holds hertz. A ParameterRefresh on the sync parameter repaints that knob when
 * only the mode changes. The destructor releases the listener first, then the bindings, then the
 * widgets they were given.
 */
#include "ui/widgets/cards/LfoCard.h"

#include "dsp/SyncDivisionTable.h"
#include "shared/ParameterIds.h"
#include "ui/look/Polyline.h"
#include "ui/widgets/cards/WaveCell.h"
#include "ui/widgets/matrix/KnobWiring.h"
#include "ui/wiring/ValueParsing.h"

namespace vorlans::ui::widgets
{
namespace
{
// The ids are built once as juce::String, so rateText and rateFromText can look up parameters
// without converting an id on every call.
const juce::String rateId (ParameterIds::lfo1Rate);
const juce::String depthId (ParameterIds::lfo1Depth);
const juce::String syncId (ParameterIds::lfo1Sync);
// Modulation destinations handed to matrix::attachAndWire along with the RATE and DEPTH knobs.
constexpr int rateDestination = 17;
constexpr int depthDestination = 18;
const juce::Rectangle<float> iconBox (0.0f, 0.0f, 28.0f, 9.0f);
} // namespace

juce::String LfoCard::freeRateText (double hertz)
{
    // The precision switches at 10 Hz: 9.99 gives "9.99 Hz" and 10.0 gives "10.0 Hz".
    return juce::String (hertz, hertz < 10.0 ? 2 : 1) + " Hz";
}

juce::String LfoCard::depthText (double depth)
{
    // A depth of 0.604 becomes roundToInt (60.4) = 60, so the text is "60 %".
    return juce::String (juce::roundToInt (depth * 100.0)) + " %";
}

juce::Path LfoCard::makeSineIcon()
{
    juce::Path path;
    path.startNewSubPath (0.0f, 4.5f);
    // Two cubic arcs, each 14 wide, centred on y 4.5: the first rises to y 0.5 and the second
    // falls to y 8.5, making one full cycle across the box.
    path.cubicTo (7.0f, 0.5f, 7.0f, 0.5f, 14.0f, 4.5f);
    path.cubicTo (21.0f, 8.5f, 21.0f, 8.5f, 28.0f, 4.5f);
    return path;
}

juce::Path LfoCard::makeTriangleIcon()
{
    // Starts at mid-height, peaks at x 7, bottoms out at x 21 and returns to mid-height at 28,
    // with the same extremes as the sine.
    return polyline ({ { 0.0f, 4.5f }, { 7.0f, 0.5f }, { 21.0f, 8.5f }, { 28.0f, 4.5f } });
}

juce::Path LfoCard::makeSquareIcon()
{
    // The oscillator card's square cell draws the same path.
    return WaveCell::waveIcon (1);
}

juce::Path LfoCard::makeSampleHoldIcon()
{
    // Four flat held levels joined by vertical jumps at x 6, 13 and 20.
    return polyline ({ { 0.0f, 6.0f },
                       { 6.0f, 6.0f },
                       { 6.0f, 1.5f },
                       { 13.0f, 1.5f },
                       { 13.0f, 4.0f },
                       { 20.0f, 4.0f },
                       { 20.0f, 7.0f },
                       { 28.0f, 7.0f } });
}

LfoCard::LfoCard (juce::AudioProcessorValueTreeState& tree, VorlansAudioProcessor& processor)
    : state (tree)
{
    title = std::make_unique<SectionTitle> ("LFO");
    title->setComponentID ("title");
    addAndMakeVisible (*title);

    sourceChip = std::make_unique<SourceChip> ("lfo1", "LFO");
    sourceChip->setComponentID ("sourceChip");
    sourceChip->setValueTreeState (&state);
    addAndMakeVisible (*sourceChip);

    preview = std::make_unique<LfoPreviewStrip> (state);
    preview->setComponentID ("preview");
    addAndMakeVisible (*preview);

    // The shape cells are built only when lfo1Shape is a choice parameter; otherwise shapeToggle
    // stays null and resized skips it.
    if (auto* shape = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (ParameterIds::lfo1Shape)))
    {
        shapeToggle = std::make_unique<SegToggle> (*shape, juce::StringArray { "SINE", "TRI", "SQR", "S&H" });
        shapeToggle->setComponentID ("shape");
        shapeToggle->setGap (4);

        const juce::Path icons[] = { makeSineIcon(), makeTriangleIcon(), makeSquareIcon(), makeSampleHoldIcon() };
        const char* const tooltips[] = { "Sine LFO.", "Triangle LFO.", "Square LFO.", "Sample-and-hold LFO." };

        // The loop is bounded by both the toggle's cell count and the four entries of each array,
        // so a choice with a different number of options never reads past either array.
        for (int i = 0; i < shapeToggle->getNumCells() && i < 4; ++i)
        {
            shapeToggle->getCell (i).setIcon (icons[i], iconBox);
            shapeToggle->getCell (i).setTooltip (tooltips[i]);
        }

        addAndMakeVisible (*shapeToggle);
    }

    // This choice drives the sync parameter, whose index 1 rateText and rateFromText treat as
    // synced.
    modeChoice = std::make_unique<HeaderChoice> (state, syncId, "LFO mode");
    modeChoice->setComponentID ("mode");
    addAndMakeVisible (*modeChoice);

    rateKnob = std::make_unique<KnobWidget> (0, false, false);
    rateKnob->setComponentID ("rate");
    rateKnob->setLabel ("RATE");
    rateKnob->setTooltipAndDescription ("LFO rate: in hertz, or a division of the tempo when synced.");
    rateKnob->setValueFormatter ([this] (double hertz) { return rateText (hertz); });
    rateKnob->setValueParser ([this] (const juce::String& text) { return rateFromText (text); });
    rateAttachment = matrix::attachAndWire (state, processor, *rateKnob, rateId, rateDestination);

    depthKnob = std::make_unique<KnobWidget> (0, false, false);
    depthKnob->setComponentID ("depth");
    depthKnob->setLabel ("DEPTH");
    depthKnob->setTooltipAndDescription ("LFO depth: how far it moves its destinations.");
    // depthText is static, so it is passed directly without a lambda.
    depthKnob->setValueFormatter (depthText);
    depthAttachment = matrix::attachAndWire (state, processor, *depthKnob, depthId, depthDestination);

    knobRow = std::make_unique<KnobRow> (0);
    knobRow->setComponentID ("knobRow");
    knobRow->setGap (4);
    knobRow->setKnobs ({ rateKnob.get(), depthKnob.get() });
    addAndMakeVisible (*knobRow);

    // The RATE text depends on the mode: a mode change alone must redraw it.
    syncRefresh = std::make_unique<ParameterRefresh> ([this] { rateKnob->repaint(); });
    syncRefresh->listenTo (state, syncId);
}

LfoCard::~LfoCard()
{
    // Teardown runs in reverse of construction: the listener and the bindings go before the knobs
    // and other widgets they were given.
    syncRefresh.reset();
    depthAttachment.reset();
    rateAttachment.reset();
    knobRow.reset();
    depthKnob.reset();
    rateKnob.reset();
    modeChoice.reset();
    shapeToggle.reset();
    preview.reset();
    sourceChip.reset();
    title.reset();
}

juce::String LfoCard::rateText (double hertz) const
{
    auto* sync = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (syncId));

    // Synced: the hertz value is turned into the parameter's normalised position, and that
    // position picks the division label. If the rate parameter is missing, position 0 is used.
    if (sync != nullptr && sync->getIndex() == 1)
    {
        const auto* rate = state.getParameter (rateId);
        const auto normalised = rate != nullptr ? rate->convertTo0to1 ((float) hertz) : 0.0f;
        return SyncDivisionTable::at (lfoSyncDivisionIndex (normalised)).label;
    }

    return freeRateText (hertz);
}

std::optional<double> LfoCard::rateFromText (const juce::String& text) const
{
    auto* sync = dynamic_cast<juce::AudioParameterChoice*> (state.getParameter (syncId));
    const auto* rate = state.getParameter (rateId);

    // In sync mode the rate shows divisions: a division ("1/16", or "16" alone) picks the
    // knob's position of that division, a bare number that names none is no rate, and a
    // number with its unit still sets hertz.
    if (sync != nullptr && sync->getIndex() == 1 && rate != nullptr)
    {
        // The inverse of rateText: division d maps to the normalised position d / (count - 1),
        // which is then converted back to hertz. The first division therefore gives the range's
        // minimum and the last gives its maximum.
        if (const auto division = syncDivisionFromText (text))
            return (double) rate->convertFrom0to1 ((float) *division / (float) (SyncDivisionTable::count - 1));

        // In sync mode, a bare number that names no division is rejected rather than read as
        // hertz.
        if (isPlainNumber (text))
            return std::nullopt;
    }

    // Free mode, or synced text that carries a unit, is parsed against the knob's own minimum and
    // maximum.
    return parseValueText (text, rateKnob->getMinimum(), rateKnob->getMaximum());
}

void LfoCard::paint (juce::Graphics& g)
{
    SectionFrame::paint (g);
}

void LfoCard::resized()
{
    // The mode choice is capped at 54 wide with its right edge at 184, and the title stops 8 px
    // short of it. At 54 the choice starts at x 130 and the title is 102 wide, ending at 122.
    const auto choiceWidth = juce::jmin (modeChoice->getIdealWidth(), 54);
    modeChoice->setBounds (184 - choiceWidth, 12, choiceWidth, 22);
    title->setBounds (20, 8, 156 - choiceWidth, 22);

    // The shape cells run under the preview across its width, wide enough for their icons;
    // the knobs sit closer so the rate text fits, and the chip beside them takes the rest
    // of the row, so its label fits between the dot and the grip.
    preview->setBounds (16, 62, 172, 110);

    if (shapeToggle != nullptr)
        shapeToggle->setBounds (16, 180, 172, 28);

    // The row is 80 wide on cards up to 96 wide and 96 wide otherwise; it is 88 tall on cards up
    // to 312 tall and 96 tall otherwise.
    knobRow->setBounds (8, 216, getWidth() <= 96 ? 80 : 96, getHeight() <= 312 ? 88 : 96);
    // The chip starts at x 108, just right of the knob row, which starts at 8 and is at most 96
    // wide, so it ends by 104.
    sourceChip->setBounds (108, 242, 80, 36);
}
} // namespace vorlans::ui::widgets
