#pragma once

#include "ui/widgets/controls/ChoiceDropdown.h"
#include "ui/widgets/controls/FieldBox.h"
#include "ui/widgets/controls/KnobWidget.h"
#include "ui/widgets/controls/SegToggle.h"
#include "ui/widgets/controls/SegmentField.h"
#include "ui/widgets/frames/SectionFrame.h"
#include "ui/widgets/frames/SectionHeader.h"
#include "ui/wiring/ParameterBinding.h"
#include "ui/wiring/ParameterRefresh.h"

#include <memory>

namespace vorlans::ui::widgets
{
/** The synth page's "OSC LINK" card: how oscillator 2 relates to oscillator 1 (detune in
    cents or hertz, phase mode and offset), the shared drift and the stereo width.

    One DETUNE knob edits "osc2Detune" or "osc2DetuneHz", whichever "detuneMode" names.
    The amount is carried over to the other unit only when the user switches the unit on
    this card (the CT/HZ toggle or the knob's "Detune mode" submenu). A unit change from a
    preset, the host or an undo only rebinds the knob: the values that came with it stay
    as they are. */
class DetuneBar : public SectionFrame
{
public:
    explicit DetuneBar (juce::AudioProcessorValueTreeState& state);
    ~DetuneBar() override;

    /** Hertz relative to A4 for a detune in cents: (2^(cents / 1200) − 1) × 440. */
    static double centsToHertz (double cents);
    /** Cents for a detune in hertz relative to A4: 1200 × log2((hertz + 440) / 440). Below
        −440 Hz, where no pitch is left, the result is the lowest cent value a double holds. */
    static double hertzToCents (double hertz);

    /** The DETUNE knob's texts: "+12 ct" and "+1.5 Hz". */
    static juce::String centsText (double cents);
    static juce::String hertzText (double hertz);
    /** The PHASE knob's text: "+90°", "0°", "-45°". */
    static juce::String phaseText (double degrees);

    /** Binds the DETUNE knob to the parameter of the current unit. With convert, the
        amount of the unit being left is first carried into the new unit's parameter,
        snapped and clamped to its range, as one gesture; a parameter that already holds
        that amount is left alone, so switching back and forth never wears a value down. */
    void syncDetuneBinding (bool convert);

    const juce::String& getBoundDetuneId() const noexcept { return boundDetuneId; }

    void paint (juce::Graphics&) override;
    void resized() override;

private:
    std::unique_ptr<SliderBinding> attach (KnobWidget& knob, const juce::String& parameterId);

    juce::AudioProcessorValueTreeState& state;
    std::unique_ptr<SectionTitle> title;
    // Rebinds the detune knob when the unit changes, from any thread.
    std::unique_ptr<ParameterRefresh> modeRefresh;
    std::unique_ptr<KnobWidget> detuneKnob;
    std::unique_ptr<KnobWidget> phaseKnob;
    std::unique_ptr<KnobWidget> driftKnob;
    std::unique_ptr<KnobWidget> stereoKnob;
    // Null when the tree has no "detuneMode" choice.
    std::unique_ptr<SegmentField> unitField;
    std::unique_ptr<FieldBox> phaseField;
    std::unique_ptr<SegToggle> unitToggle;
    std::unique_ptr<ChoiceDropdown> phaseModeDropdown;
    std::unique_ptr<SliderBinding> detuneAttachment;
    std::unique_ptr<SliderBinding> phaseAttachment;
    std::unique_ptr<SliderBinding> driftAttachment;
    std::unique_ptr<SliderBinding> stereoAttachment;
    juce::String boundDetuneId;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetuneBar)
};
} // namespace vorlans::ui::widgets
