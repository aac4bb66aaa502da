#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "ui/widgets/controls/ChoiceDropdown.h"
#include "ui/widgets/controls/FieldBox.h"
#include "ui/widgets/controls/KnobWidget.h"
#include "ui/widgets/displays/DriveThumbnail.h"
#include "ui/widgets/frames/BypassablePanel.h"
#include "ui/widgets/frames/KnobRow.h"
#include "ui/wiring/ParameterBinding.h"

#include <memory>

namespace vorlans::ui::widgets
{
/** The synth page's "DRIVE" card: the transfer-curve thumbnail, the AMOUNT and MIX knobs
    and the MODE drop-down. The drive has no switch of its own, so the card always shows
    enabled. */
class DriveCard : public BypassablePanel
{
public:
    DriveCard (juce::AudioProcessorValueTreeState& state, VorlansAudioProcessor& processor);
    ~DriveCard() override;

    /** The amount in dB with one decimal, "12.3 dB". */
    static juce::String amountText (double decibels);
    /** The mix as a whole percentage, "60 %". */
    static juce::String mixText (double mix);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& state;
    std::unique_ptr<DriveThumbnail> thumbnail;
    std::unique_ptr<ChoiceDropdown> modeChoice;
    std::unique_ptr<FieldBox> modeField;
    std::unique_ptr<KnobWidget> amountKnob;
    std::unique_ptr<KnobWidget> mixKnob;
    std::unique_ptr<KnobRow> knobRow;
    std::unique_ptr<SliderBinding> amountAttachment;
    std::unique_ptr<SliderBinding> mixAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DriveCard)
};
} // namespace vorlans::ui::widgets
