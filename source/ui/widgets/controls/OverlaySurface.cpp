/*
 * Walks up from a control to the outermost ancestor below a plug-in editor, so overlays can be
 * placed on that ancestor, and converts areas of the control into its coordinates.
 */
#include "ui/widgets/controls/OverlaySurface.h"

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorlans::ui::widgets
{
juce::Component& overlaySurfaceFor (juce::Component& control)
{
    auto* surface = &control;

    while (auto* parent = surface->getParentComponent())
    {
        if (dynamic_cast<juce::AudioProcessorEditor*> (parent) != nullptr)
            break;

        surface = parent;
    }

    return *surface;
}

juce::Rectangle<int> areaOnSurface (juce::Component& control, juce::Rectangle<int> areaInControl)
{
    auto& surface = overlaySurfaceFor (control);
    // A control that is its own surface needs no conversion, so the area is returned unchanged.
    return &surface == &control ? areaInControl : surface.getLocalArea (&control, areaInControl);
}
} // namespace vorlans::ui::widgets
