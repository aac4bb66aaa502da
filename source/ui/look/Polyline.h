#pragma once

#include <juce_graphics/juce_graphics.h>

#include <initializer_list>

namespace vorlans::ui
{
/** An open path through the points in order, for the small line icons of wave and shape
    choices. */
juce::Path polyline (std::initializer_list<juce::Point<float>> points);
} // namespace vorlans::ui
