#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "ui/widgets/cards/AmpEnvelopePanel.h"
#include "ui/widgets/cards/DetuneBar.h"
#include "ui/widgets/cards/DriveCard.h"
#include "ui/widgets/cards/LfoCard.h"
#include "ui/widgets/cards/OscCard.h"
#include "ui/widgets/cards/SourceUtilityStrip.h"
#include "ui/widgets/cards/VoiceFilterPanel.h"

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
    widgets::LfoCard& getLfoCard() { return *lfoCard; }

    /** A card's place relative to the page's origin. */
    static juce::Rectangle<int> cardBounds (Card card);

    void paint (juce::Graphics& g) override;
    void resized() override;

private:
    VorlansAudioProcessor& processor;
    std::unique_ptr<widgets::OscCard> oscCard1;
    std::unique_ptr<widgets::OscCard> oscCard2;
    std::unique_ptr<widgets::DetuneBar> detuneBar;
    std::unique_ptr<widgets::SourceUtilityStrip> sourceUtilityStrip;
    std::unique_ptr<widgets::VoiceFilterPanel> voiceFilterPanel;
    std::unique_ptr<widgets::AmpEnvelopePanel> ampEnvelopePanel;
    std::unique_ptr<widgets::DriveCard> driveCard;
    std::unique_ptr<widgets::LfoCard> lfoCard;
    bool matrixOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SingleCanvasView)
};
} // namespace vorlans::ui::views
