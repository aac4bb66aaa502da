#pragma once

#include "ui/look/FocusRing.h"
#include "ui/wiring/ParameterRefresh.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorlans::ui::widgets
{
/** A chip that moves a continuous 0..1 parameter between two named positions: it shows
    the first position's label at 0, the second's at 1 and a percentage in between, and
    the tooltip describes the nearer position. A click or drag sets the value from the
    mouse's x position, as one change gesture from press to release; the wheel (±0.04) and
    the arrow keys (±0.05) make one gesture per step. Message thread only. */
class RouteSwitch : public juce::Component, public juce::SettableTooltipClient
{
public:
    struct Position
    {
        juce::String label, description;
    };

    /** Style 1 is the continuous style, the only one there is. */
    RouteSwitch (juce::AudioProcessorValueTreeState& state, const juce::String& parameterId, int style, Position first,
                 Position second);
    ~RouteSwitch() override;

    /** The parameter's normalised value clamped to 0..1; 0 without a parameter. */
    float getPosition() const;
    /** The first label at or below 0.005, the second at or above 0.995, else a percentage. */
    juce::String getDisplayText() const;
    int getStyle() const noexcept { return style; }

    void mouseEnter (const juce::MouseEvent&) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent&) override;
    void mouseDrag (const juce::MouseEvent&) override;
    void mouseUp (const juce::MouseEvent&) override;
    void mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails&) override;
    void paint (juce::Graphics&) override;
    bool keyPressed (const juce::KeyPress&) override;
    void focusGained (FocusChangeType) override;
    void focusLost (FocusChangeType) override;

protected:
    /** Whether the switch paints itself focused; tests can show the focus without a window. */
    virtual bool showsFocus() const { return showsFocusRing (*this); }

private:
    void refreshTooltip();
    void setFromMouse (const juce::MouseEvent&);
    /** Moves the value by a step: one change gesture, or inside the drag's open one. */
    void step (float delta);
    void endGesture();

    juce::AudioProcessorValueTreeState& tree;
    juce::String parameterId;
    int style;
    Position first, second;
    juce::RangedAudioParameter* parameter = nullptr;
    // Changes from any thread, shown once the message thread gets to them.
    ParameterRefresh parameterRefresh { [this]
                                        {
                                            refreshTooltip();
                                            repaint();
                                        } };
    bool hover = false;
    bool pressed = false;
    bool dragging = false;
    // A gesture begun by a press that the release has not ended yet.
    bool gestureOpen = false;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (RouteSwitch)
};
} // namespace vorlans::ui::widgets
