/*
 * Binds sliders and toggle buttons to parameters of the value tree. The base class holds the
 * parameter and the tree's undo manager; follow shows the value at once and hands the parameter to
 * a ParameterRefresh, and beginGesture opens an undo transaction before each change gesture. Each
 * subclass sets the control from the parameter with ignoreCallbacks set, so its own listener
 * callbacks do not write back. It writes the parameter from the control only when the normalised
 * value actually differs.
 */
#include "ui/wiring/ParameterBinding.h"

namespace vorlans::ui
{
namespace
{
juce::RangedAudioParameter& parameterOf (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
{
    auto* parameter = state.getParameter (parameterId);
    jassert (parameter != nullptr); // callers bind only parameters that exist
    return *parameter;
}

/** The parameter's range for the slider, its mapping kept even where the slider moves the
    range's ends. */
juce::NormalisableRange<double> sliderRangeOf (const juce::RangedAudioParameter& parameter)
{
    auto range = parameter.getNormalisableRange();

    // withEnds copies the parameter's range and puts in the ends the slider passes, so conversions
    // keep the parameter's own mapping (skew and any custom functions) whatever ends the slider
    // uses.
    auto withEnds = [range] (double start, double end) mutable
    {
        range.start = (float) start;
        range.end = (float) end;
        return range;
    };

    juce::NormalisableRange<double> result {
        (double) range.start, (double) range.end,
        [withEnds] (double start, double end, double normalised) mutable
        { return (double) withEnds (start, end).convertFrom0to1 ((float) normalised); },
        [withEnds] (double start, double end, double value) mutable
        { return (double) withEnds (start, end).convertTo0to1 ((float) value); },
        [withEnds] (double start, double end, double value) mutable
        { return (double) withEnds (start, end).snapToLegalValue ((float) value); }
    };

    // Copied so the result reports the same step and skew as the parameter's range.
    result.interval = range.interval;
    result.skew = range.skew;
    result.symmetricSkew = range.symmetricSkew;
    return result;
}
} // namespace

ParameterBinding::ParameterBinding (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId)
    : parameter (parameterOf (state, parameterId)),
      undoManager (state.undoManager)
{}

void ParameterBinding::follow()
{
    // Shows the value before listening, so the control is correct before any change can reach it.
    showParameterValue();
    refresh.listenTo (parameter);
}

void ParameterBinding::beginGesture()
{
    // Each gesture starts its own undo transaction, so one drag or click undoes as a single step.
    if (undoManager != nullptr)
        undoManager->beginNewTransaction();

    parameter.beginChangeGesture();
}

//==============================================================================
SliderBinding::SliderBinding (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                              juce::Slider& s)
    : ParameterBinding (state, parameterId),
      slider (s)
{
    auto& p = parameter;
    // Text entry and display both go through the parameter's own text conversions, by way of
    // normalised values.
    slider.valueFromTextFunction = [&p] (const juce::String& text)
    { return (double) p.convertFrom0to1 (p.getValueForText (text)); };
    slider.textFromValueFunction = [&p] (double value) { return p.getText (p.convertTo0to1 ((float) value), 0); };
    // A double-click returns to the parameter's default, converted from normalised into the
    // slider's value.
    slider.setDoubleClickReturnValue (true, parameter.convertFrom0to1 (parameter.getDefaultValue()));
    // The range is set before follow, so the first setValue is clamped and snapped to the
    // parameter's range.
    slider.setNormalisableRange (sliderRangeOf (parameter));

    follow();
    // Runs the slider's own valueChanged hook once for the value now shown; the listener is added
    // afterwards, so nothing is written back.
    slider.valueChanged();
    slider.addListener (this);
}

SliderBinding::~SliderBinding()
{
    slider.removeListener (this);
}

void SliderBinding::showParameterValue()
{
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    // With sendNotificationSync the slider's listeners run at once, while ignoreCallbacks is still
    // set.
    slider.setValue (parameter.convertFrom0to1 (parameter.getValue()), juce::sendNotificationSync);
}

void SliderBinding::sliderValueChanged (juce::Slider*)
{
    if (ignoreCallbacks)
        return;

    const auto value = parameter.convertTo0to1 ((float) slider.getValue());

    // Comparing normalised values skips writes that would change nothing, such as a move that
    // snaps back to the same step.
    if (parameter.getValue() != value)
        parameter.setValueNotifyingHost (value);
}

void SliderBinding::sliderDragStarted (juce::Slider*)
{
    // Drag start and end bracket the writes from sliderValueChanged, so they form one gesture.
    beginGesture();
}

void SliderBinding::sliderDragEnded (juce::Slider*)
{
    parameter.endChangeGesture();
}

//==============================================================================
ButtonBinding::ButtonBinding (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId,
                              juce::Button& b)
    : ParameterBinding (state, parameterId),
      button (b)
{
    follow();
    button.addListener (this);
}

ButtonBinding::~ButtonBinding()
{
    button.removeListener (this);
}

void ButtonBinding::showParameterValue()
{
    const juce::ScopedValueSetter<bool> ignore (ignoreCallbacks, true);
    // Any plain value of 0.5 or more shows as on; for example, a bool parameter at 1 is on.
    button.setToggleState (parameter.convertFrom0to1 (parameter.getValue()) >= 0.5f, juce::sendNotificationSync);
}

void ButtonBinding::buttonClicked (juce::Button*)
{
    if (ignoreCallbacks)
        return;

    // The toggle maps to a plain 1 or 0, which is converted to normalised for both the comparison
    // and the write.
    const auto value = parameter.convertTo0to1 (button.getToggleState() ? 1.0f : 0.0f);

    // A click that leaves the value unchanged opens no gesture and no undo transaction.
    if (parameter.getValue() == value)
        return;

    // The write is a gesture of its own, in a transaction of its own.
    beginGesture();
    parameter.setValueNotifyingHost (value);
    parameter.endChangeGesture();
}
} // namespace vorlans::ui
