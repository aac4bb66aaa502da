#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <type_traits>

namespace vorlans::ui::widgets
{
/** Stores the value and repaints the area of the component that shows it, only when it
    differs from the stored one; floating-point values that are approximately equal count
    as the same. True when the value changed. */
template <typename Value>
bool assignAndRepaint (juce::Component& component, Value& stored, const Value& value, juce::Rectangle<int> area)
{
    if constexpr (std::is_floating_point_v<Value>)
    {
        if (juce::approximatelyEqual (stored, value))
            return false;
    }
    else
    {
        if (stored == value)
            return false;
    }

    stored = value;
    component.repaint (area);
    return true;
}

/** The same, repainting the whole component. */
template <typename Value>
bool assignAndRepaint (juce::Component& component, Value& stored, const Value& value)
{
    return assignAndRepaint (component, stored, value, component.getLocalBounds());
}
} // namespace vorlans::ui::widgets
