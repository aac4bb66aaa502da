/*
 * Decides from an environment variable whether to show the layout grid, and paints that grid in
 * design-surface coordinates scaled by the display scale.
 */
#include "ui/frame/DebugGrid.h"

#include "shared/Palette.h"

#include <cstdlib>

namespace vorlans::ui
{
bool debugGridRequested (const char* variableName)
{
    // A null name never reaches getenv and counts as not requested.
    const auto* value = variableName != nullptr ? std::getenv (variableName) : nullptr;

    if (value == nullptr)
        return false;

    // Trimmed so that a value such as " Yes\n" still matches.
    const auto text = juce::String (juce::CharPointer_UTF8 (value)).trim();

    for (auto* accepted : { "1", "true", "yes", "on" })
        if (text.equalsIgnoreCase (accepted))
            return true;

    return false;
}

void paintDebugGrid (juce::Graphics& g, float displayScale)
{
    // Restores the transform, colour and font on return, so later painting is not scaled twice.
    juce::Graphics::ScopedSaveState saved (g);
    g.addTransform (juce::AffineTransform::scale (displayScale));

    // Ends at x 1308 and y 876, the far edges of the twelfth column's and eighth row's cells.
    const juce::Rectangle<float> area (24.0f, 24.0f, 1284.0f, 852.0f);
    g.setColour (Palette::grid.area.withAlpha (0.12f));
    g.fillRect (area);

    g.setFont (g.getCurrentFont().withHeight (10.0f));

    // 108-pixel modules: 96-pixel cells, each split into 44-pixel quarters.
    for (int row = 0; row < 8; ++row)
    {
        // Row 7 starts at y 780, so its cell ends at 876.
        const auto y = 24.0f + 108.0f * (float) row;

        for (int column = 0; column < 12; ++column)
        {
            const auto x = 24.0f + 108.0f * (float) column;

            if (x >= 1320.0f)
                break;

            g.setColour (Palette::grid.subCell.withAlpha (0.36f));

            // Quarters sit at offsets 0 and 52: 44 + 8 + 44 fills the 96-pixel cell with an
            // 8-pixel gutter.
            for (auto [dx, dy] : { std::pair { 0.0f, 0.0f }, { 52.0f, 0.0f }, { 0.0f, 52.0f }, { 52.0f, 52.0f } })
                g.drawRect (juce::Rectangle<float> (x + dx, y + dy, 44.0f, 44.0f), 1.0f);

            g.setColour (Palette::grid.cell.withAlpha (0.54f));
            g.drawRect (juce::Rectangle<float> (x, y, 96.0f, 96.0f), 2.0f);

            if (row == 0)
            {
                g.setColour (Palette::grid.label.withAlpha (0.72f));
                // Numbers 1 to 12 go in the top 22 pixels of each first-row cell.
                g.drawText (juce::String (column + 1), juce::Rectangle<float> (x, y, 96.0f, 22.0f),
                            juce::Justification::centred, false);
            }
        }
    }

    // Drawn last so the outline sits over the cells.
    g.setColour (Palette::grid.cell.withAlpha (0.70f));
    g.drawRect (area, 2.0f);
}
} // namespace vorlans::ui
