#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "ui/widgets/controls/ChoiceDropdown.h"
#include "ui/widgets/controls/FieldBox.h"
#include "ui/widgets/controls/RouteSwitch.h"
#include "ui/widgets/controls/SegToggle.h"
#include "ui/widgets/controls/SegmentField.h"
#include "ui/widgets/controls/ValueChip.h"
#include "ui/widgets/frames/SectionFrame.h"
#include "ui/widgets/frames/SectionHeader.h"
#include "ui/wiring/ParameterRefresh.h"

#include <memory>

namespace vorlans::ui::widgets
{
/** The synth page's sub and noise card: two narrow panels side by side, "SUB" (wave,
    routing, level) and "NOISE" (colour, routing, level).

    Its sub wave list "SINE", "SAW" ... "PWM" drives two parameters: "SINE" is the sine
    sub mode, every other item the phase-distortion mode with that wave. */
class SourceUtilityStrip : public juce::Component
{
public:
    explicit SourceUtilityStrip (VorlansAudioProcessor& processor);
    ~SourceUtilityStrip() override;

    /** The level chips' text: "−∞ dB" at or below the floor, else "−12.0 dB". */
    static juce::String levelText (double decibels, double floorDecibels);

    /** Shows the item that stands for the current sub mode and wave, without notification. */
    void refreshSubWave();

    void resized() override;

private:
    void subWaveChosen();

    juce::AudioProcessorValueTreeState& state;
    // Refreshes the sub wave when its mode or wave changes, from any thread.
    std::unique_ptr<ParameterRefresh> subWaveRefresh;
    std::unique_ptr<SectionFrame> subPanel;
    std::unique_ptr<SectionFrame> noisePanel;
    std::unique_ptr<SectionTitle> subTitle;
    std::unique_ptr<SectionTitle> noiseTitle;
    std::unique_ptr<ChoiceDropdown> subWaveDropdown;
    std::unique_ptr<FieldBox> subWaveField;
    // Null without a "subRouting" choice.
    std::unique_ptr<SegToggle> subRouteToggle;
    std::unique_ptr<SegmentField> subRouteField;
    // Null without a "noiseColour" choice.
    std::unique_ptr<SegToggle> noiseColourToggle;
    std::unique_ptr<SegmentField> noiseColourField;
    std::unique_ptr<RouteSwitch> noiseRouteSwitch;
    std::unique_ptr<FieldBox> noiseRouteField;
    std::unique_ptr<FieldBox> subLevelField;
    std::unique_ptr<FieldBox> noiseLevelField;
    std::unique_ptr<ValueChip> subLevelChip;
    std::unique_ptr<ValueChip> noiseLevelChip;
    bool refreshing = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SourceUtilityStrip)
};
} // namespace vorlans::ui::widgets
