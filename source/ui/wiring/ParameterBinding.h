#pragma once

#include "ui/wiring/ParameterRefresh.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui
{
/** What a control bound to a parameter of the tree keeps: the parameter, the tree's undo
    manager for its gestures, and the refresh that follows the parameter. Unlike JUCE's
    attachments, the binding follows the parameter through ParameterRefresh, so a change on
    the audio thread (host automation) neither allocates, locks nor posts a message there.
    The parameter must exist. */
class ParameterBinding
{
public:
    virtual ~ParameterBinding() = default;

protected:
    ParameterBinding (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId);

    /** Shows the parameter's value now, then whenever it changes. */
    void follow();
    /** Starts a change gesture, in a transaction of its own. */
    void beginGesture();

    juce::RangedAudioParameter& parameter;
    juce::UndoManager* const undoManager;
    // Set while the control shows the parameter, so the control's own callbacks stay quiet.
    bool ignoreCallbacks = false;

private:
    virtual void showParameterValue() = 0;

    ParameterRefresh refresh { [this] { showParameterValue(); }, ParameterRefresh::OnMessageThread::refreshAtOnce };

    JUCE_DECLARE_NON_COPYABLE (ParameterBinding)
};

/** Binds a slider to a parameter as JUCE's SliderAttachment does: the slider takes the
    parameter's range, value texts and default (its double-click value), a drag is one
    change gesture, and the slider follows the parameter. */
class SliderBinding : public ParameterBinding, private juce::Slider::Listener
{
public:
    SliderBinding (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Slider& slider);
    ~SliderBinding() override;

private:
    void showParameterValue() override;
    void sliderValueChanged (juce::Slider*) override;
    void sliderDragStarted (juce::Slider*) override;
    void sliderDragEnded (juce::Slider*) override;

    juce::Slider& slider;
};

/** Binds a toggle button to a bool parameter as JUCE's ButtonAttachment does: a click is one
    change gesture, and the toggle follows the parameter. */
class ButtonBinding : public ParameterBinding, private juce::Button::Listener
{
public:
    ButtonBinding (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, juce::Button& button);
    ~ButtonBinding() override;

private:
    void showParameterValue() override;
    void buttonClicked (juce::Button*) override;

    juce::Button& button;
};
} // namespace vorlans::ui
