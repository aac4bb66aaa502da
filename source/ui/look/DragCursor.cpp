/*
 * Builds the drag hand pixel by pixel from a character grid and wraps that image as a mouse
 * cursor. The cursor function draws a fresh image on each call.
 */
#include "ui/look/DragCursor.h"

namespace vorlans::ui
{
namespace
{
// '#' outline, '.' palm, ' ' clear.
const char* const handRows[16] = {
    "       ##       ", "   ## #..###    ", "  #..##..#..#   ", "  #..##..#..# # ",
    "   #..#..#..##.#", "   #..#..#..#..#", " ## #.......#..#", "#..##..........#",
    "#...#.........# ", " #............# ", "  #...........# ", "  #..........#  ",
    "   #.........#  ", "    #.......#   ", "     #......#   ", "     #......#   ",
};
} // namespace

juce::Image dragHandImage()
{
    // Cleared to transparent, so every ' ' cell stays clear without being written.
    juce::Image image (juce::Image::ARGB, 16, 16, true);

    for (int y = 0; y < 16; ++y)
        for (int x = 0; x < 16; ++x)
            if (const auto c = handRows[y][x]; c != ' ')
                image.setPixelAt (x, y, c == '#' ? juce::Colours::black : juce::Colours::white);

    return image;
}

juce::MouseCursor dragHandCursor()
{
    return juce::MouseCursor (dragHandImage(), 8, 7);
}
} // namespace vorlans::ui
