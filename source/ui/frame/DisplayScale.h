#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vorlans::ui
{
/** The editor's design surface, scaled as a whole by one of the table's scales. */
constexpr int designWidth = 1332;
constexpr int designHeight = 900;
constexpr std::array<float, 4> scaleTable { 0.75f, 1.0f, 1.25f, 1.5f };

/** The display scale table entry nearest to the value; a tie goes to the smaller entry and
    a value that is not a number gives 0.75. */
float snapDisplayScale (float scale);

/** The table entry nearest to a window size, taking width and height alike. */
float snapDisplayScaleForSize (int width, int height);

/** The editor's size at a display scale. */
juce::Point<int> scaledDesignSize (float scale);

/** The largest scale of the table whose editor, with the frame around it, fits inside the
    screen area; the smallest scale when none does. */
float largestScaleFitting (juce::Rectangle<int> screenArea, juce::BorderSize<int> frame);

/** Keeps window drags on the scaled sizes, holding the edge opposite the dragged one. */
class SnapScaleConstrainer : public juce::ComponentBoundsConstrainer
{
public:
    void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                      const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                      bool isStretchingBottom, bool isStretchingRight) override;
};
} // namespace vorlans::ui
