#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorlans::ui::widgets
{
/** A round on/off dot for a bool parameter. A click, Space or Return toggles it as one
    change gesture; a timer at the owner's rate polls the parameter and repaints when its
    state changed elsewhere. A dot without a parameter shows on. Message thread only. */
class EnableDot : public juce::Component,
                  private juce::Timer
{
public:
    EnableDot (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, const juce::String& title,
               const juce::String& description, int timerHz);
    ~EnableDot() override;

    /** The dot's place in a card's title row: 28 × 22 ending inset pixels left of right. */
    static juce::Rectangle<int> headerBounds (int right, int top, int inset);

    /** No parameter, or the parameter is on. */
    bool isOn() const;
    /** The state the dot last painted or polled. */
    bool getShownState() const noexcept { return shownState; }

    void mouseDown (const juce::MouseEvent&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;

private:
    void timerCallback() override;
    void toggle();

    juce::AudioParameterBool* parameter = nullptr;
    bool shownState = true;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (EnableDot)
};
} // namespace vorlans::ui::widgets
