/*
 * Drives one normalised parameter from a chip by mouse, wheel and arrow keys. A main-button press
 * opens a host change gesture and records it in gestureOpen; the release or the destructor closes
 * it through endGesture. Wheel and key steps go through step, which makes its own begin-set-end
 * gesture unless a drag's gesture is already open. The text and tooltip are worked out from the
 * parameter's current value each time. Changes made elsewhere reach the switch through
 * parameterRefresh, which refreshes the tooltip and repaints.
 */
#include "ui/widgets/controls/RouteSwitch.h"

#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/MainButton.h"
#include "ui/look/Typography.h"

#include <cmath>

namespace vorlans::ui::widgets
{
namespace
{
// Step sizes are in normalised units, so the wheel needs 25 steps to cross the whole range.
constexpr float wheelStep = 0.04f;
constexpr float switchKeyStep = 0.05f;
// Values within this distance of either end show that end's label rather than a percentage.
constexpr float endThreshold = 0.005f;
} // namespace

//==============================================================================
RouteSwitch::RouteSwitch (juce::AudioProcessorValueTreeState& state, const juce::String& id, int switchStyle,
                          Position firstPosition, Position secondPosition)
    : tree (state),
      parameterId (id),
      style (switchStyle),
      first (std::move (firstPosition)),
      second (std::move (secondPosition)),
      parameter (state.getParameter (id))
{
    // Listening lets host automation and preset changes update the tooltip and the drawing as
    // well.
    parameterRefresh.listenTo (tree, parameterId);

    setSize (88, 44);
    setWantsKeyboardFocus (true);
    setMouseCursor (juce::MouseCursor::LeftRightResizeCursor);
    refreshTooltip();
}

RouteSwitch::~RouteSwitch()
{
    // The refresh callback is stopped before the rest of teardown.
    parameterRefresh.stopListening();
    // A switch removed in the middle of a drag still closes the host's gesture.
    endGesture();
}

//==============================================================================
float RouteSwitch::getPosition() const
{
    if (parameter == nullptr)
        return 0.0f;

    const auto value = parameter->getValue();
    // A NaN or infinite value reads as 0 rather than spreading into the text and the drawing.
    return std::isfinite (value) ? juce::jlimit (0.0f, 1.0f, value) : 0.0f;
}

juce::String RouteSwitch::getDisplayText() const
{
    const auto v = getPosition();

    // Worked example: 0.004 shows the first label, 0.996 the second, and 0.456 shows "46 %".
    if (v <= endThreshold)
        return first.label;

    if (v >= 1.0f - endThreshold)
        return second.label;

    return juce::String (juce::roundToInt (v * 100.0f)) + " %";
}

void RouteSwitch::refreshTooltip()
{
    // The second description takes over from 0.5 upward, so exactly halfway counts as the second
    // position.
    setTooltip (getPosition() >= 0.5f ? second.description : first.description);
}

//==============================================================================
void RouteSwitch::setFromMouse (const juce::MouseEvent& e)
{
    if (parameter == nullptr)
        return;

    const auto width = getWidth();
    // The left edge maps to 0 and the last pixel column to 1. On an 88-pixel switch, x = 43.5
    // gives 0.5. Drags past either edge are clamped, and a width of 1 or less gives 0 to avoid
    // dividing by zero.
    const auto v = width <= 1 ? 0.0f : juce::jlimit (0.0f, 1.0f, e.position.x / (float) (width - 1));
    parameter->setValueNotifyingHost (v);
}

void RouteSwitch::step (float delta)
{
    if (parameter == nullptr)
        return;

    // Clamping keeps repeated steps at the ends: from 0.98, a +0.05 key step gives 1.0.
    const auto v = juce::jlimit (0.0f, 1.0f, getPosition() + delta);

    // Inside a drag the host already sees an open gesture; a second one would nest.
    if (gestureOpen)
    {
        parameter->setValueNotifyingHost (v);
    }
    else
    {
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (v);
        parameter->endChangeGesture();
    }

    refreshTooltip();
    repaint();
}

void RouteSwitch::endGesture()
{
    // Only an open gesture is ended, so calling this again or without a press ends nothing more.
    if (gestureOpen && parameter != nullptr)
        parameter->endChangeGesture();

    gestureOpen = false;
}

//==============================================================================
void RouteSwitch::mouseEnter (const juce::MouseEvent&)
{
    hover = true;
    repaint();
}

void RouteSwitch::mouseExit (const juce::MouseEvent&)
{
    hover = false;
    repaint();
}

void RouteSwitch::mouseDown (const juce::MouseEvent& e)
{
    // Other buttons neither set pressed nor open a gesture, so a drag that follows them changes
    // nothing.
    if (isOtherThanMainButton (e))
        return;

    // Taking focus on a click lets the arrow keys act on this switch straight away.
    grabKeyboardFocus();
    pressed = true;
    dragging = true;

    // A second button pressed during a drag stays inside the gesture already open.
    if (parameter != nullptr && ! gestureOpen)
    {
        parameter->beginChangeGesture();
        gestureOpen = true;
    }

    setFromMouse (e);
    refreshTooltip();
    repaint();
}

void RouteSwitch::mouseDrag (const juce::MouseEvent& e)
{
    // Only a press begins the gesture that a drag sets values in.
    if (! pressed)
        return;

    dragging = true;
    setFromMouse (e);
    refreshTooltip();
    repaint();
}

void RouteSwitch::mouseUp (const juce::MouseEvent&)
{
    // Runs even after an ignored press; endGesture does nothing when no gesture is open.
    endGesture();
    pressed = false;
    dragging = false;
    repaint();
}

void RouteSwitch::mouseWheelMove (const juce::MouseEvent&, const juce::MouseWheelDetails& wheel)
{
    // Only the direction of the wheel counts; the size of the movement is ignored.
    step (wheel.deltaY < 0.0f ? -wheelStep : wheelStep);
}

bool RouteSwitch::keyPressed (const juce::KeyPress& key)
{
    const auto code = key.getKeyCode();

    if (code == juce::KeyPress::leftKey || code == juce::KeyPress::downKey)
    {
        step (-switchKeyStep);
        return true;
    }

    if (code == juce::KeyPress::rightKey || code == juce::KeyPress::upKey)
    {
        step (switchKeyStep);
        return true;
    }

    // Returning false passes other keys on to the parent components.
    return false;
}

void RouteSwitch::focusGained (FocusChangeType)
{
    repaint();
}

void RouteSwitch::focusLost (FocusChangeType)
{
    repaint();
}

//==============================================================================
void RouteSwitch::paint (juce::Graphics& g)
{
    const auto bounds = getLocalBounds().toFloat();
    // The chip is drawn first as the base; the filled inner area then sits 4 pixels inside it on
    // every side.
    drawChip (g, bounds, hover, pressed, false, showsFocus(), isEnabled());

    const juce::Rectangle<float> inner (bounds.getX() + 4.0f, bounds.getY() + 4.0f,
                                        juce::jmax (0.0f, bounds.getWidth() - 8.0f),
                                        juce::jmax (0.0f, bounds.getHeight() - 8.0f));
    g.setColour (Palette::accent.selection);
    g.fillRoundedRectangle (inner, 2.0f);
    g.setColour (Palette::accent.primary);
    // The outline is inset by half a pixel so the 1-pixel stroke falls on whole pixel columns.
    g.drawRoundedRectangle (inner.getX() + 0.5f, inner.getY() + 0.5f, juce::jmax (0.0f, inner.getWidth() - 1.0f),
                            juce::jmax (0.0f, inner.getHeight() - 1.0f), 2.0f, 1.0f);

    g.setFont (fontForRole (TypeRole::section));
    g.setColour (Palette::control.text);
    // Drawn on one line in capitals and shortened with an ellipsis if it is too wide for the inner
    // area.
    g.drawText (getDisplayText().toUpperCase(), inner, juce::Justification::centred, true);
}
} // namespace vorlans::ui::widgets
