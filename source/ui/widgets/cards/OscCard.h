#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "shared/ParameterIds.h"
#include "ui/widgets/cards/WaveCell.h"
#include "ui/widgets/controls/KnobWidget.h"
#include "ui/widgets/controls/ValueChip.h"
#include "ui/widgets/displays/AdsrEnvelopeEditor.h"
#include "ui/widgets/displays/DcwVisualiser.h"
#include "ui/widgets/frames/KnobRow.h"
#include "ui/widgets/frames/SectionFrame.h"
#include "ui/widgets/frames/SectionHeader.h"
#include "ui/wiring/ParameterBinding.h"
#include "ui/wiring/ParameterRefresh.h"

#include <array>
#include <memory>

namespace vorlans::ui::widgets
{
/** The synth page's card of one phase-distortion oscillator: the DCW shape display, the
    ten wave cells, the DCW envelope, the DCW depth and level knobs. Every control works on
    oscillator N's parameters (ParameterIds::oscillator), so the two cards differ only in their
    parameters, titles and modulation destinations. */
class OscCard : public SectionFrame
{
public:
    static constexpr int waveCount = 10;

    /** oscillator is 1 or 2; it names the parameters and the title "OSC " + N. */
    OscCard (VorlansAudioProcessor& processor, int oscillator);
    ~OscCard() override;

    /** Shows the wave parameter's choice on the cells, without notification. */
    void refreshWaveCells();

    int getRadioGroupId() const noexcept { return radioGroupId; }
    const juce::String& getParameterPrefix() const noexcept { return prefix; }

    /** The level knob's text: "−∞ dB" at -90 dB and below, else "−12.0 dB". */
    static juce::String levelText (double decibels);

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    void selectWave (int index);

    juce::AudioProcessorValueTreeState& state;
    int oscillator;
    juce::String prefix;
    ParameterIds::Oscillator ids;
    std::unique_ptr<DcwVisualiser> display;
    std::unique_ptr<SectionTitle> title;
    std::array<std::unique_ptr<WaveCell>, waveCount> cells;
    int radioGroupId = 0;
    // Follows the wave parameter from any thread, the audio thread under host automation
    // included, and refreshes the cells on the message thread.
    std::unique_ptr<ParameterRefresh> waveRefresh;
    std::unique_ptr<AdsrEnvelopeEditor> envelope;
    std::unique_ptr<KnobWidget> dcwKnob;
    std::unique_ptr<KnobWidget> levelKnob;
    std::unique_ptr<KnobRow> knobRow;
    std::unique_ptr<ValueChip> semiChip;
    std::unique_ptr<ValueChip> fineChip;
    std::unique_ptr<SliderBinding> dcwAttachment;
    std::unique_ptr<SliderBinding> levelAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (OscCard)
};
} // namespace vorlans::ui::widgets
