#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui::widgets
{
/** The component that short-lived overlays of a control (a typed entry, a notice) are laid
    on, so they may reach past the control and its card: the outermost ancestor below the
    plug-in editor, which is the scaled design surface. Without an editor above it, the
    outermost ancestor; a control without parent is its own surface. */
juce::Component& overlaySurfaceFor (juce::Component& control);

/** An area of the control in the coordinates of its overlay surface. */
juce::Rectangle<int> areaOnSurface (juce::Component& control, juce::Rectangle<int> areaInControl);
} // namespace vorlans::ui::widgets
