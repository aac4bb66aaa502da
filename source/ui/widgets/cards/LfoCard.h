#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "ui/widgets/controls/HeaderChoice.h"
#include "ui/widgets/controls/KnobWidget.h"
#include "ui/widgets/controls/SegToggle.h"
#include "ui/widgets/displays/LfoPreviewStrip.h"
#include "ui/widgets/frames/KnobRow.h"
#include "ui/widgets/frames/SectionFrame.h"
#include "ui/widgets/frames/SectionHeader.h"
#include "ui/wiring/ParameterBinding.h"
#include "ui/wiring/ParameterRefresh.h"
#include "ui/widgets/matrix/SourceChip.h"

#include <memory>
#include <optional>

namespace vorlans::ui::widgets
{
/** The synth page's "LFO" card: the shape cells, the free or synced mode, the RATE and
    DEPTH knobs, the source chip that assigns the LFO to a destination and the live preview, which also takes drags for
   rate and depth. In sync mode the RATE knob reads as a tempo division; its parameter keeps its value in hertz. */
class LfoCard : public SectionFrame
{
public:
    LfoCard (juce::AudioProcessorValueTreeState& state, VorlansAudioProcessor& processor);
    ~LfoCard() override;

    /** The RATE text in free mode: 2 decimals below 10 Hz, 1 from 10 up ("1.00 Hz", "12.5 Hz"). */
    static juce::String freeRateText (double hertz);
    /** The DEPTH text: "60 %". */
    static juce::String depthText (double depth);

    /** The shape icons in their 28 by 9 design box. */
    static juce::Path makeSineIcon();
    static juce::Path makeTriangleIcon();
    static juce::Path makeSquareIcon();
    static juce::Path makeSampleHoldIcon();

    /** The RATE knob's text for a rate in hertz, by the current mode. */
    juce::String rateText (double hertz) const;
    /** A rate in hertz from typed text: in sync mode a division's label gives the rate at
        that division's knob position; otherwise a number with its unit. */
    std::optional<double> rateFromText (const juce::String& text) const;

    LfoPreviewStrip& getPreview() { return *preview; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    juce::AudioProcessorValueTreeState& state;
    std::unique_ptr<SectionTitle> title;
    // Redraws the rate text when the mode changes, from any thread.
    std::unique_ptr<ParameterRefresh> syncRefresh;
    std::unique_ptr<SourceChip> sourceChip;
    std::unique_ptr<LfoPreviewStrip> preview;
    // Null without an "lfo1Shape" choice.
    std::unique_ptr<SegToggle> shapeToggle;
    std::unique_ptr<HeaderChoice> modeChoice;
    std::unique_ptr<KnobWidget> rateKnob;
    std::unique_ptr<KnobWidget> depthKnob;
    std::unique_ptr<KnobRow> knobRow;
    std::unique_ptr<SliderBinding> rateAttachment;
    std::unique_ptr<SliderBinding> depthAttachment;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (LfoCard)
};
} // namespace vorlans::ui::widgets
