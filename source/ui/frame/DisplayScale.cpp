/*
 * Maps window sizes onto the four-entry scale table and back. A size becomes a scale by nearest
 * match, and a scale becomes a size by rounding. The constrainer runs JUCE's limits first, then
 * snaps the result to a table size.
 */
#include "ui/frame/DisplayScale.h"

#include <cmath>

namespace vorlans::ui
{
float snapDisplayScale (float scale)
{
    auto best = scaleTable.front();
    auto distance = std::abs (scale - best);

    // Strictly nearer only: a tie keeps the smaller entry, and NaN never compares nearer.
    for (auto entry : scaleTable)
    {
        // Example: 1.125 is 0.125 from both 1.0 and 1.25, so it keeps 1.0.
        if (distance > std::abs (scale - entry))
        {
            best = entry;
            distance = std::abs (scale - entry);
        }
    }

    return best;
}

float snapDisplayScaleForSize (int width, int height)
{
    // Example: 1600×1000 gives (1.201 + 1.111) / 2 ≈ 1.156, which snaps to 1.25.
    return snapDisplayScale ((float) (((double) width / designWidth + (double) height / designHeight) / 2.0));
}

juce::Point<int> scaledDesignSize (float scale)
{
    // Example: 1.25 gives 1665×1125, and 0.75 gives 999×675.
    return { juce::roundToInt (designWidth * scale), juce::roundToInt (designHeight * scale) };
}

float largestScaleFitting (juce::Rectangle<int> screenArea, juce::BorderSize<int> frame)
{
    auto largest = scaleTable.front();

    // The table rises, so the last entry that fits is the largest. For example, a 1080-pixel-high
    // area with a 30-pixel frame rejects 1.25 (1155) and keeps 1.0 (930).
    for (auto scale : scaleTable)
    {
        const auto size = scaledDesignSize (scale);

        if (size.x + frame.getLeftAndRight() <= screenArea.getWidth()
            && size.y + frame.getTopAndBottom() <= screenArea.getHeight())
            largest = scale;
    }

    return largest;
}

void SnapScaleConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                        const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                        bool isStretchingBottom, bool isStretchingRight)
{
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);

    // The snapped size can differ from the one the base class allowed.
    const auto size = scaledDesignSize (snapDisplayScaleForSize (bounds.getWidth(), bounds.getHeight()));
    bounds.setSize (size.x, size.y);

    // A drag of the left or top edge keeps the opposite edge where it was.
    if (isStretchingLeft && ! isStretchingRight)
        bounds.setX (previousBounds.getRight() - bounds.getWidth());

    // Example: with a previous bottom at 900 and a snapped height of 675, y becomes 225.
    if (isStretchingTop && ! isStretchingBottom)
        bounds.setY (previousBounds.getBottom() - bounds.getHeight());
}
} // namespace vorlans::ui
