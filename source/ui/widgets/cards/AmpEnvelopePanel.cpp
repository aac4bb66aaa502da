/*
 * Builds the amp envelope card: a title and one ADSR editor bound to the four amp envelope
 * parameters, labelled A, D, S and R, both at fixed positions.
 */
#include "ui/widgets/cards/AmpEnvelopePanel.h"

#include "shared/ParameterIds.h"

namespace vorlans::ui::widgets
{
AmpEnvelopePanel::AmpEnvelopePanel (juce::AudioProcessorValueTreeState& state)
{
    title = std::make_unique<SectionTitle> ("AMP ENV");
    title->setComponentID ("title");
    addAndMakeVisible (*title);

    envelope = std::make_unique<AdsrEnvelopeEditor> (state, ParameterIds::ampAttack, ParameterIds::ampDecay,
                                                     ParameterIds::ampSustain, ParameterIds::ampRelease);
    envelope->setComponentID ("envelope");
    envelope->setKnobLabels ("A", "D", "S", "R");
    envelope->setGraphHeightRange (44, 158);
    addAndMakeVisible (*envelope);
}

AmpEnvelopePanel::~AmpEnvelopePanel()
{
    // Released in the reverse order of creation, the editor before the title.
    envelope.reset();
    title.reset();
}

void AmpEnvelopePanel::paint (juce::Graphics& g)
{
    SectionFrame::paint (g);
}

void AmpEnvelopePanel::resized()
{
    // Fixed bounds: the editor covers x 16 to 296 and y 62 to 296, below the title row.
    title->setBounds (20, 8, 272, 22);
    envelope->setBounds (16, 62, 280, 234);
}
} // namespace vorlans::ui::widgets
