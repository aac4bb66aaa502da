#pragma once

#include "ui/wiring/ParameterRefresh.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorlans::ui::widgets
{
/** A round on/off dot for a bool parameter. A click, Space or Return toggles it as one
    change gesture; it follows the parameter and repaints when its state changed elsewhere.
    Its tooltip names it and its state. A dot without a parameter shows on. Message thread
    only. */
class EnableDot : public juce::Component, public juce::TooltipClient
{
public:
    EnableDot (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& title,
               const juce::String& description);
    ~EnableDot() override;

    /** The dot's place in a card's title row: 28 × 22 ending inset pixels left of right. */
    static juce::Rectangle<int> headerBounds (int right, int top, int inset);

    /** No parameter, or the parameter is on. */
    bool isOn() const;
    /** The state the dot last painted or followed. */
    bool getShownState() const noexcept { return shownState; }

    /** The title and the state: "Filter enable: on. Click to switch it off." */
    juce::String getTooltip() override;

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void follow();
    void toggle();

    juce::AudioParameterBool* parameter = nullptr;
    bool shownState = true;
    ParameterRefresh parameterRefresh { [this] { follow(); } };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnableDot)
};
} // namespace vorlans::ui::widgets
