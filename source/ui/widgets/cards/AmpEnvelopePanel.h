#pragma once

#include "ui/widgets/displays/AdsrEnvelopeEditor.h"
#include "ui/widgets/frames/SectionFrame.h"
#include "ui/widgets/frames/SectionHeader.h"

namespace vorlans::ui::widgets
{
/** The synth page's "AMP ENV" card: one envelope editor on the amp envelope. */
class AmpEnvelopePanel : public SectionFrame
{
public:
    explicit AmpEnvelopePanel (juce::AudioProcessorValueTreeState& state);
    ~AmpEnvelopePanel() override;

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<SectionTitle> title;
    std::unique_ptr<AdsrEnvelopeEditor> envelope;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (AmpEnvelopePanel)
};
} // namespace vorlans::ui::widgets
