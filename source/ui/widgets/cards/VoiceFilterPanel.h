#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "ui/widgets/controls/EnableDot.h"
#include "ui/widgets/controls/HeaderChoice.h"
#include "ui/widgets/controls/KnobWidget.h"
#include "ui/widgets/displays/AdsrEnvelopeEditor.h"
#include "ui/widgets/displays/FilterResponseStrip.h"
#include "ui/widgets/frames/BypassablePanel.h"
#include "ui/widgets/frames/KnobRow.h"
#include "ui/wiring/ParameterBinding.h"

#include <memory>

namespace vorlans::ui::widgets
{
/** The synth page's "FILTER" card: the response display with its handle, the model
    drop-down and the enable dot in the title row, the CUTOFF and RESO knobs, and the filter
    envelope with its ENV amount knob. Switched off, it dims everything but the dot. */
class VoiceFilterPanel : public BypassablePanel
{
public:
    VoiceFilterPanel (juce::AudioProcessorValueTreeState& state, VorlansAudioProcessor& processor);
    ~VoiceFilterPanel() override;

    /** "999 Hz" below 1 kHz, "1.0 kHz" from there (the switch is made on the rounded value). */
    static juce::String cutoffText (double hertz);
    /** The resonance as a whole percentage, "35 %". */
    static juce::String resonanceText (double resonance);
    /** The envelope amount in semitones, "+12.0 st", "0.0 st", "-12.0 st". */
    static juce::String envelopeAmountText (double semitones);

    /** Follows "filterEnabled": dims the card when it is off. */
    void syncBypass();

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& state;
    const juce::RangedAudioParameter* enabledParameter;
    std::unique_ptr<FilterResponseStrip> strip;
    std::unique_ptr<AdsrEnvelopeEditor> envelope;
    std::unique_ptr<HeaderChoice> modelChoice;
    std::unique_ptr<EnableDot> enableDot;
    std::unique_ptr<KnobWidget> cutoffKnob;
    std::unique_ptr<KnobWidget> resonanceKnob;
    std::unique_ptr<KnobRow> knobRow;
    std::unique_ptr<KnobWidget> envelopeAmountKnob;
    std::unique_ptr<SliderBinding> cutoffAttachment;
    std::unique_ptr<SliderBinding> resonanceAttachment;
    std::unique_ptr<SliderBinding> envelopeAmountAttachment;
    bool shownEnabled = true;
    ParameterRefresh enabledRefresh { [this] { syncBypass(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (VoiceFilterPanel)
};
} // namespace vorlans::ui::widgets
