#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vorlans::ui::widgets
{
/** A horizontal bar for a value from -1 to +1, drawn out of a centre line, with the value
    as a signed percentage to its right. It knows no parameter: drags, double clicks and
    wheel steps come out as onDragStart, onValueChange and onDragEnd, which the owner turns
    into one change gesture. Only an active bar takes the mouse. */
class BipolarBar : public juce::Component, public juce::SettableTooltipClient
{
public:
    BipolarBar();
    /** A drag still in progress is ended first, so the owner's gesture is never left open. */
    ~BipolarBar() override;

    std::function<void()> onDragStart;
    std::function<void (float)> onValueChange;
    std::function<void()> onDragEnd;

    /** Shows the value (clamped, a non-finite one as 0) without calling back: the echo of
        the parameter. */
    void setValue (float newValue);
    /** As a user edit: clamps, and when the value changes stores it and calls onValueChange. */
    void setValueFromUser (float newValue);
    /** The track's length from the left edge; the centre of the track is value 0. At least 1. */
    void setTrackWidth (int width);
    /** Switching an active bar off during a drag ends the drag. */
    void setActive (bool shouldBeActive);

    float getValue() const noexcept { return value; }
    int getTrackWidth() const noexcept { return trackWidth; }
    bool isActive() const noexcept { return active; }
    bool isDragging() const noexcept { return dragging; }

    /** "0 %" for a value that rounds to no percent, else "+35 %" or "-20 %". */
    static juce::String valueText (float value);

    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseDoubleClick (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;

private:
    void setValueFromPosition (int x);
    void endDrag();
    /** Runs an edit as its own gesture, or inside the drag's gesture while one is open. */
    void editAsGesture (float newValue);

    float value = 0.0f;
    int trackWidth = 176;
    bool active = false;
    bool dragging = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BipolarBar)
};
} // namespace vorlans::ui::widgets
