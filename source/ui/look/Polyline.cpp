/*
 * Starts a subpath at the first point and draws straight lines through the rest. An empty list
 * gives an empty path.
 */
#include "ui/look/Polyline.h"

namespace vorlans::ui
{
juce::Path polyline (std::initializer_list<juce::Point<float>> points)
{
    juce::Path path;
    auto first = true;

    for (const auto& point : points)
    {
        if (first)
            path.startNewSubPath (point);
        else
            path.lineTo (point);

        first = false;
    }

    return path;
}
} // namespace vorlans::ui
