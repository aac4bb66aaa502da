/*
 * Draws the category column and tracks which entry the pointer is over and which one is chosen.
 * rowAt maps a point to an entry index from the fixed row top and height, and the mouse handlers
 * rely on it: moves update the hover, and a main-button press selects the entry and reports it
 * through onSelect. paint reads the same selected and hovered fields to shade the rows, so both
 * are only changed with a repaint.
 */
#include "ui/views/browser/Sidebar.h"

#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/MainButton.h"
#include "ui/look/Typography.h"
#include "ui/views/browser/PanelHelpers.h"

namespace vorlans::ui::views::browser
{
int Sidebar::rowAt (juce::Point<int> point) const
{
    for (int i = 0; i < (int) entries.size(); ++i)
    {
        const auto top = entryTop + entryHeight * i;

        // The x band 24 to 179 matches the painted row box (left 24, width 156); with top 84 and
        // height 44, y 130 falls in row 1, which spans 128 to 171.
        if (point.x > 23 && point.x < 180 && point.y >= top && point.y < top + entryHeight)
            return i;
    }

    return -1;
}

void Sidebar::mouseMove (const juce::MouseEvent& e)
{
    setHovered (rowAt (e.getPosition()));
}
void Sidebar::mouseExit (const juce::MouseEvent&)
{
    setHovered (-1);
}

void Sidebar::mouseDown (const juce::MouseEvent& e)
{
    if (isOtherThanMainButton (e))
        return;

    // Focus moves to the browser even when the press hits no row.
    focusBrowser (*this);
    const auto i = rowAt (e.getPosition());

    // A press outside every row, or on the row already chosen, changes nothing, so onSelect fires
    // only when the choice changes.
    if (i < 0 || i == selected)
        return;

    selected = i;
    repaint();

    if (onSelect)
        onSelect (i);
}

juce::MouseCursor Sidebar::getMouseCursor()
{
    return hovered >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}

void Sidebar::paint (juce::Graphics& g)
{
    g.fillAll (Palette::bg.ground);
    drawRoleText (g, TypeRole::label, "CATEGORY", { 24, 35, 156, 22 }, juce::Justification::centredLeft,
                  Palette::text.tertiary);

    g.setColour (Palette::border.hair);
    g.fillRect (0, 68, getWidth(), 1);

    for (int i = 0; i < (int) entries.size(); ++i)
    {
        const auto top = entryTop + entryHeight * i;
        const juce::Rectangle<int> area (24, top, 156, entryHeight);
        auto nameColour = Palette::text.secondary;

        if (i == selected)
        {
            g.setColour (Palette::bg.surface);
            g.fillRect (area);
            g.setColour (Palette::accent.selection);
            g.fillRect (24, top, 4, entryHeight);
            nameColour = Palette::text.primary;
        }
        else if (i == hovered)
        {
            g.setColour (hoverVeil());
            g.fillRect (area);
            nameColour = Palette::text.primary;
        }

        // The name as the manifest spells it: the label role would upper-case it.
        g.setColour (nameColour);
        g.setFont (fontForRole (TypeRole::label));
        g.drawText (entries[(size_t) i].name, nameBox (top), juce::Justification::centredLeft, true);

        drawRoleText (g, TypeRole::value, juce::String (entries[(size_t) i].count), countBox (top),
                      juce::Justification::centredRight,
                      i == selected ? Palette::text.secondary : Palette::text.tertiary);
    }
}

void Sidebar::setHovered (int i)
{
    // mouseMove calls this on every pointer motion, so only a real change of row repaints.
    if (i != hovered)
    {
        hovered = i;
        repaint();
    }
}
} // namespace vorlans::ui::views::browser
