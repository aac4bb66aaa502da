/*
 * Builds the single synth page. The constructor creates eight card widgets on the processor, gives
 * each one its ID from cardIds and adds it as a child. getCard maps a Card value to its widget.
 * resized places each widget at its fixed cardBounds rectangle, shifted by the view's origin
 * snapped to a multiple of 8. setMatrixOpen only stores the flag and repaints.
 */
#include "ui/views/SingleCanvasView.h"

#include "shared/Palette.h"

namespace vorlans::ui::views
{
namespace
{
// The cards' component IDs, in the order of Card.
constexpr const char* cardIds[] = { "osc1", "osc2", "oscLink", "subAndNoise", "filter", "ampEnvelope", "drive", "lfo" };
// The table and the Card enum must stay the same length, so the index loop in the constructor
// never reads past the table.
static_assert (std::size (cardIds) == SingleCanvasView::cardCount);
} // namespace

SingleCanvasView::SingleCanvasView (VorlansAudioProcessor& p)
    : processor (p)
{
    oscCard1 = std::make_unique<widgets::OscCard> (processor, 1);
    oscCard2 = std::make_unique<widgets::OscCard> (processor, 2);
    detuneBar = std::make_unique<widgets::DetuneBar> (processor.apvts);
    sourceUtilityStrip = std::make_unique<widgets::SourceUtilityStrip> (processor);
    voiceFilterPanel = std::make_unique<widgets::VoiceFilterPanel> (processor.apvts, processor);
    ampEnvelopePanel = std::make_unique<widgets::AmpEnvelopePanel> (processor.apvts);
    driveCard = std::make_unique<widgets::DriveCard> (processor.apvts, processor);
    lfoCard = std::make_unique<widgets::LfoCard> (processor.apvts, processor);

    for (int i = 0; i < cardCount; ++i)
    {
        // getCard dereferences each pointer, so every card must already be created above this
        // loop.
        getCard ((Card) i).setComponentID (cardIds[i]);
        addAndMakeVisible (getCard ((Card) i));
    }
}

SingleCanvasView::~SingleCanvasView()
{
    lfoCard.reset();
    driveCard.reset();
    ampEnvelopePanel.reset();
    voiceFilterPanel.reset();
    sourceUtilityStrip.reset();
    detuneBar.reset();
    oscCard2.reset();
    oscCard1.reset();
}

juce::Component& SingleCanvasView::getCard (Card card)
{
    switch (card)
    {
        case oscillator2: return *oscCard2;
        case detune: return *detuneBar;
        case subAndNoise: return *sourceUtilityStrip;
        case filter: return *voiceFilterPanel;
        case ampEnvelope: return *ampEnvelopePanel;
        case drive: return *driveCard;
        case lfo: return *lfoCard;
        // oscillator1 and the out-of-range cardCount both fall through to oscCard1, so every value
        // yields a valid reference.
        case oscillator1:
        case cardCount: break;
    }

    return *oscCard1;
}

juce::Rectangle<int> SingleCanvasView::cardBounds (Card card)
{
    switch (card)
    {
        // Cards sit with 12 pixel gutters in two rows, so the whole layout spans 1284 by 636, e.g.
        // lfo ends at 1080 + 204.
        case oscillator1: return { 0, 0, 420, 312 };
        case detune: return { 432, 0, 204, 312 };
        case oscillator2: return { 648, 0, 420, 312 };
        case subAndNoise: return { 1080, 0, 204, 312 };
        case filter: return { 0, 324, 528, 312 };
        case ampEnvelope: return { 540, 324, 312, 312 };
        // As tall as its row, so its lower edge shows below the MODE field.
        case drive: return { 864, 324, 204, 312 };
        case lfo: return { 1080, 324, 204, 312 };
        case cardCount: break;
    }

    return {};
}

void SingleCanvasView::setMatrixOpen (bool open)
{
    matrixOpen = open;
    repaint();
}

void SingleCanvasView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::bg.ground);
}

void SingleCanvasView::resized()
{
    // For non-negative values this rounds down to a multiple of 8, e.g. 13 becomes 8.
    const auto toGrid = [] (int v) { return v / 8 * 8; };
    const auto bounds = getLocalBounds();
    const auto x0 = toGrid (bounds.getX());
    const auto y0 = toGrid (bounds.getY());

    // A width or height under 8 skips layout, leaving the cards at their previous bounds.
    if (toGrid (bounds.getWidth()) <= 0 || toGrid (bounds.getHeight()) <= 0)
        return;

    for (int i = 0; i < cardCount; ++i)
        getCard ((Card) i).setBounds (cardBounds ((Card) i).translated (x0, y0));
}
} // namespace vorlans::ui::views
