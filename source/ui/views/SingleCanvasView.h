#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "ui/widgets/cards/AmpEnvelopePanel.h"
#include "ui/widgets/cards/OscCard.h"

#include <array>

namespace vorlans::ui::views
{
/** The synth page: one fixed canvas with the voice's eight section cards in two rows.
    The cards keep their sizes whatever the page's size; the page has no controls itself. */
class SingleCanvasView : public juce::Component
{
public:
    /** The cards in the order they are built and added. */
    enum Card
    {
        oscillator1 = 0,
        oscillator2,
        detune,
        subAndNoise,
        filter,
        ampEnvelope,
        drive,
        lfo,
        cardCount
    };

    explicit SingleCanvasView (VorlansAudioProcessor& processor);
    ~SingleCanvasView() override;

    /** True only while the modulation-matrix slide-out is shown; the page looks the same either way. */
    void setMatrixOpen (bool open);
    bool isMatrixOpen() const { return matrixOpen; }

    juce::Component& getCard (Card card);
    widgets::OscCard& getOscCard (int oscillator) { return oscillator == 2 ? *oscCard2 : *oscCard1; }
    widgets::AmpEnvelopePanel& getAmpEnvelopePanel() { return *ampEnvelopePanel; }

    /** A card's place relative to the page's origin. */
    static juce::Rectangle<int> cardBounds (Card card);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    VorlansAudioProcessor& processor;
    std::unique_ptr<widgets::OscCard> oscCard1;
    std::unique_ptr<widgets::OscCard> oscCard2;
    // Cards still to come stand as their frames and titles.
    std::unique_ptr<juce::Component> detuneBar;
    std::unique_ptr<juce::Component> sourceUtilityStrip;
    std::unique_ptr<juce::Component> voiceFilterPanel;
    std::unique_ptr<widgets::AmpEnvelopePanel> ampEnvelopePanel;
    std::unique_ptr<juce::Component> driveCard;
    std::unique_ptr<juce::Component> lfoCard;
    bool matrixOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleCanvasView)
};
} // namespace vorlans::ui::views
