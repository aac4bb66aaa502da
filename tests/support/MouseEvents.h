#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <optional>

/** A mouse event on a component at a position in its own coordinates, as the desktop's main
    mouse would deliver it; no window needed. The press position defaults to the event's;
    wasDragged is what the event reports as mouseWasDraggedSinceMouseDown. */
inline juce::MouseEvent mouseEventAt (juce::Component& component, juce::Point<float> position,
                                      juce::ModifierKeys modifiers = {}, int clicks = 1,
                                      std::optional<juce::Point<float>> pressPosition = std::nullopt,
                                      bool wasDragged = false)
{
    const auto now = juce::Time::getCurrentTime();
    return { juce::Desktop::getInstance().getMainMouseSource(),
             position,
             modifiers,
             juce::MouseInputSource::defaultPressure,
             juce::MouseInputSource::defaultOrientation,
             juce::MouseInputSource::defaultRotation,
             juce::MouseInputSource::defaultTiltX,
             juce::MouseInputSource::defaultTiltY,
             &component,
             &component,
             now,
             pressPosition.value_or (position),
             now,
             clicks,
             wasDragged };
}

/** The left button held, with optional extra modifier flags. */
inline juce::ModifierKeys leftButton (int extraFlags = 0)
{
    return juce::ModifierKeys (juce::ModifierKeys::leftButtonModifier | extraFlags);
}

/** The mouse events a component gets from a press, a drag and a release of the left button
    (or the given modifiers), and from the wheel. */
inline void press (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods = leftButton(), int clicks = 1)
{
    c.mouseDown (mouseEventAt (c, at, mods, clicks));
}

inline void release (juce::Component& c, juce::Point<float> at, juce::ModifierKeys mods = leftButton(), int clicks = 1)
{
    c.mouseUp (mouseEventAt (c, at, mods, clicks));
}

inline void dragTo (juce::Component& c, juce::Point<float> from, juce::Point<float> to,
                    juce::ModifierKeys mods = leftButton())
{
    c.mouseDrag (mouseEventAt (c, to, mods, 1, from));
}

inline void wheel (juce::Component& c, float deltaY, juce::Point<float> at = { 40.0f, 20.0f })
{
    juce::MouseWheelDetails details {};
    details.deltaY = deltaY;
    c.mouseWheelMove (mouseEventAt (c, at, {}), details);
}
