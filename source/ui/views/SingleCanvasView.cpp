#include "ui/views/SingleCanvasView.h"

#include "shared/Palette.h"
#include "ui/widgets/frames/SectionHeader.h"

#include <vector>

namespace vorlans::ui::views
{
namespace
{
/** A card not built yet: its section frames and titles at their places. */
class PendingCard : public juce::Component
{
public:
    struct Panel
    {
        juce::Rectangle<int> frame;
        juce::String title;
        juce::Rectangle<int> titleBounds;
    };

    explicit PendingCard (std::vector<Panel> panelList)
        : panels (std::move (panelList))
    {
        setInterceptsMouseClicks (false, false);

        for (const auto& panel : panels)
        {
            frames.push_back (std::make_unique<widgets::SectionFrame>());
            addAndMakeVisible (*frames.back());
            titles.push_back (std::make_unique<widgets::SectionTitle> (panel.title));
            frames.back()->addAndMakeVisible (*titles.back());
        }
    }

    ~PendingCard() override
    {
        titles.clear();
        frames.clear();
    }

    void resized() override
    {
        for (size_t i = 0; i < panels.size(); ++i)
        {
            frames[i]->setBounds (panels[i].frame);
            titles[i]->setBounds (panels[i].titleBounds);
        }
    }

private:
    std::vector<Panel> panels;
    std::vector<std::unique_ptr<widgets::SectionFrame>> frames;
    std::vector<std::unique_ptr<widgets::SectionTitle>> titles;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PendingCard)
};

std::unique_ptr<juce::Component> pendingCard (SingleCanvasView::Card card)
{
    const auto size = SingleCanvasView::cardBounds (card).withZeroOrigin();
    const juce::Rectangle<int> titleRow (20, 8, 164, 22);
    std::vector<PendingCard::Panel> panels;

    switch (card)
    {
        case SingleCanvasView::detune: panels = { { size, "OSC LINK", titleRow } }; break;
        case SingleCanvasView::subAndNoise:
            panels = { { { 0, 0, 96, 312 }, "SUB", { 20, 8, 56, 22 } }, { { 108, 0, 96, 312 }, "NOISE", { 20, 8, 56, 22 } } };
            break;
        // The bypassable cards keep the right end of their title row for the enable control.
        case SingleCanvasView::filter: panels = { { size, "FILTER", { 20, 8, 440, 22 } } }; break;
        case SingleCanvasView::drive: panels = { { size, "DRIVE", { 20, 8, 116, 22 } } }; break;
        case SingleCanvasView::lfo: panels = { { size, "LFO", titleRow } }; break;
        case SingleCanvasView::oscillator1:
        case SingleCanvasView::oscillator2:
        case SingleCanvasView::ampEnvelope:
        case SingleCanvasView::cardCount: break;
    }

    return std::make_unique<PendingCard> (std::move (panels));
}
} // namespace

SingleCanvasView::SingleCanvasView (VorlansAudioProcessor& p)
    : processor (p)
{
    oscCard1 = std::make_unique<widgets::OscCard> (processor, 1);
    oscCard2 = std::make_unique<widgets::OscCard> (processor, 2);
    detuneBar = pendingCard (detune);
    sourceUtilityStrip = pendingCard (subAndNoise);
    voiceFilterPanel = pendingCard (filter);
    ampEnvelopePanel = std::make_unique<widgets::AmpEnvelopePanel> (processor.apvts);
    driveCard = pendingCard (drive);
    lfoCard = pendingCard (lfo);

    for (int i = 0; i < cardCount; ++i)
        addAndMakeVisible (getCard ((Card) i));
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
        case oscillator1:
        case cardCount: break;
    }

    return *oscCard1;
}

juce::Rectangle<int> SingleCanvasView::cardBounds (Card card)
{
    switch (card)
    {
        case oscillator1: return { 0, 0, 420, 312 };
        case detune: return { 432, 0, 204, 312 };
        case oscillator2: return { 648, 0, 420, 312 };
        case subAndNoise: return { 1080, 0, 204, 312 };
        case filter: return { 0, 324, 528, 312 };
        case ampEnvelope: return { 540, 324, 312, 312 };
        // Taller than its row: the page clips its lower 108 px.
        case drive: return { 864, 324, 204, 420 };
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
    const auto toGrid = [] (int v) { return v / 8 * 8; };
    const auto bounds = getLocalBounds();
    const auto x0 = toGrid (bounds.getX());
    const auto y0 = toGrid (bounds.getY());

    if (toGrid (bounds.getWidth()) <= 0 || toGrid (bounds.getHeight()) <= 0)
        return;

    for (int i = 0; i < cardCount; ++i)
        getCard ((Card) i).setBounds (cardBounds ((Card) i).translated (x0, y0));
}
} // namespace vorlans::ui::views
