/*
 * Draws the browser's middle column: a search box and sort chip on top, then preset rows painted
 * by hand from the rows vector, with scrolling, hover, selection and audition markers kept in
 * plain fields that the owner also writes. Mouse handling finds rows with rowAt and isOnButton,
 * then updates selected or auditionRow itself before calling onSelect or onAudition, so those
 * callbacks see the new state. Search text and sort clicks only go out through their callbacks;
 * the owner filters and sets the rows.
 */
#include "ui/views/browser/PresetList.h"

#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/MainButton.h"
#include "ui/look/Typography.h"
#include "ui/views/browser/PanelHelpers.h"

namespace vorlans::ui::views::browser
{
using vorlans::presets::ManifestPreset;

// The sort chip's two labels, which the owner swaps when the order toggles.
juce::String sortTextAToZ()
{
    return juce::String::fromUTF8 ("SORT \xc2\xb7 A\xe2\x86\x92Z");
}
juce::String sortTextRecent()
{
    return juce::String::fromUTF8 ("SORT \xc2\xb7 RECENT");
}

PresetList::PresetList()
{
    search.setMultiLine (false);
    search.setFont (fontForRole (TypeRole::body));
    search.setIndents (12, 8);
    search.takePaletteColours();
    search.onTextChange = [this]
    {
        if (onSearch)
            onSearch (search.getText());
    };
    addAndMakeVisible (search);

    sortButton.onClick = [this]
    {
        if (onSort)
            onSort();
    };
    addAndMakeVisible (sortButton);
}

// Points above rowTop or in the bottom margin hit no row; a linear scan matches x between 23 and
// 636, the drawn row area.
int PresetList::rowAt (juce::Point<float> point) const
{
    if (point.y < (float) rowTop || point.y >= (float) (getHeight() - listBottomMargin))
        return -1;

    for (int r = 0; r < numRows(); ++r)
    {
        const auto top = (float) rowTopInView (r);

        if (point.x > 23.0f && point.x < 636.0f && point.y >= top && point.y < top + (float) rowHeight)
            return r;
    }

    return -1;
}

// Matches the audition button drawn at x 482 to 578 and y top + 26 to top + 70; row -1 is never on
// it.
bool PresetList::isOnButton (int row, juce::Point<float> point) const
{
    const auto top = (float) rowTopInView (row);
    return row >= 0 && point.x > 481.0f && point.x < 578.0f && point.y >= top + 26.0f && point.y < top + 70.0f;
}

// All rows' total height minus the visible list height; when every row fits, the offset stays 0.
int PresetList::maxScrollOffset() const
{
    return juce::jmax (0, numRows() * rowHeight - (getHeight() - rowTop - listBottomMargin));
}

// Scrolls up to a row's top, or down just far enough that its bottom meets the list's lower edge,
// and never below 0.
void PresetList::scrollToShow (int row)
{
    const auto top = rowHeight * row;

    if (top < scrollOffset)
        scrollOffset = top;
    else if (scrollOffset + getHeight() - (rowTop + listBottomMargin) < top + rowHeight)
        scrollOffset = top + rowHeight + rowTop + listBottomMargin - getHeight();

    scrollOffset = juce::jmax (0, scrollOffset);
}

void PresetList::mouseMove (const juce::MouseEvent& e)
{
    updateHover (e.position);
}

// Repaints only when a hover actually ends.
void PresetList::mouseExit (const juce::MouseEvent&)
{
    if (hoveredRow != -1 || hoveredButton != -1)
    {
        hoveredRow = -1;
        hoveredButton = -1;
        repaint();
    }
}

// Clicks with other buttons, or outside the rows, change nothing and take no focus.
void PresetList::mouseDown (const juce::MouseEvent& e)
{
    if (isOtherThanMainButton (e))
        return;

    const auto row = rowAt (e.position);

    if (row < 0)
        return;

    focusBrowser (*this);

    if (isOnButton (row, e.position))
    {
        // The marker toggles before onAudition, so the owner reads whether this click started or
        // stopped the audition; the selection is left unchanged.
        auditionRow = auditionRow == row ? -1 : row;
        repaint();

        if (onAudition)
            onAudition (row);

        return;
    }

    // Clicking the selected row again fires nothing.
    if (row != selected)
    {
        selected = row;
        repaint();

        if (onSelect)
            onSelect (row);
    }
}

void PresetList::mouseDoubleClick (const juce::MouseEvent& e)
{
    if (isOtherThanMainButton (e))
        return;

    const auto row = rowAt (e.position);

    // A double click on the audition button does not load the preset.
    if (row >= 0 && ! isOnButton (row, e.position) && onActivate)
        onActivate (row);
}

void PresetList::mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel)
{
    // Positive deltaY scrolls toward the top, and reversed wheels are flipped first; the result is
    // clamped to the scroll range.
    const auto delta = wheel.isReversed ? -wheel.deltaY : wheel.deltaY;
    const auto next = juce::jlimit (0, maxScrollOffset(), scrollOffset - juce::roundToInt (delta * wheelPixelsPerUnit));

    if (next != scrollOffset)
    {
        scrollOffset = next;
        repaint();
    }

    // The rows moved under a resting pointer.
    updateHover (e.position);
}

juce::MouseCursor PresetList::getMouseCursor()
{
    // The pointing hand shows over any row, including its audition button.
    return hoveredRow >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
}

void PresetList::resized()
{
    search.setBounds (24, 24, 508, 44);
    sortButton.setBounds (540, 24, 96, 44);
    // Clamped again so a larger list does not stay scrolled past its last row.
    scrollOffset = juce::jlimit (0, maxScrollOffset(), scrollOffset);
}

void PresetList::paint (juce::Graphics& g)
{
    g.fillAll (Palette::bg.ground);
    g.setColour (Palette::border.hair);
    // The hairline sits at y 68, where the 44-pixel search row that starts at 24 ends.
    g.fillRect (0, 68, getWidth(), 1);

    if (rows.empty())
    {
        drawRoleText (g, TypeRole::body, "No presets match the search.",
                      { 0, 112, getWidth(), juce::jmax (0, getHeight() - 112) }, juce::Justification::centredTop,
                      Palette::text.tertiary);
        return;
    }

    const juce::Graphics::ScopedSaveState saved (g);
    // Rows cut by scrolling are clipped at the list's top and bottom margin; rows wholly outside
    // are skipped.
    g.reduceClipRegion (0, rowTop, getWidth(), juce::jmax (0, getHeight() - rowTop - listBottomMargin));

    for (int r = 0; r < numRows(); ++r)
    {
        const auto* preset = rows[(size_t) r];
        const auto top = rowTopInView (r);

        if (preset == nullptr || top + rowHeight <= rowTop || top >= getHeight() - listBottomMargin)
            continue;

        paintRow (g, *preset, r, top);
    }
}

void PresetList::updateHover (juce::Point<float> position)
{
    const auto row = rowAt (position);
    // hoveredButton holds the row's number only while the pointer is on that row's button,
    // otherwise -1.
    const auto button = isOnButton (row, position) ? row : -1;

    if (row != hoveredRow || button != hoveredButton)
    {
        hoveredRow = row;
        hoveredButton = button;
        repaint();
    }
}

void PresetList::paintRow (juce::Graphics& g, const ManifestPreset& preset, int r, int top)
{
    const juce::Rectangle<int> area (24, top, 612, rowHeight);

    // Selection takes the background before hover.
    if (r == selected)
    {
        g.setColour (accentVeil());
        g.fillRect (area);
        g.setColour (Palette::accent.selection);
        g.drawRect (area, 1);
    }
    else if (r == hoveredRow)
    {
        g.setColour (hoverVeil());
        g.fillRect (area);
    }

    // The number is the 1-based position in the current list, so it changes with the search and
    // the sort.
    drawRoleText (g, TypeRole::label, juce::String::formatted ("%02d", r + 1), { 40, top + 33, 44, 22 },
                  juce::Justification::centredLeft, Palette::text.tertiary);
    // A flagship badge takes the right end of the text column: the texts end before it.
    const auto textWidth = preset.flagship ? flagshipBadgeLeft - 8 - 92 : 302;
    drawRoleText (g, TypeRole::body, preset.displayName, { 92, top + 18, textWidth, 22 },
                  juce::Justification::centredLeft, preset.available ? Palette::text.primary : Palette::text.secondary);
    drawRoleText (g, TypeRole::small, preset.description, { 92, top + 40, textWidth, 22 },
                  juce::Justification::centredLeft, Palette::text.tertiary);

    if (preset.flagship)
    {
        g.setColour (Palette::accent.primary);
        g.drawRoundedRectangle ({ (float) flagshipBadgeLeft + 0.5f, (float) top + 33.5f, 87.0f, 21.0f }, 2.0f, 1.0f);
        drawRoleText (g, TypeRole::label, "FLAGSHIP", { flagshipBadgeLeft, top + 33, 88, 22 },
                      juce::Justification::centred, Palette::accent.primary);
    }

    auto fill = Palette::bg.surface2;
    auto outline = Palette::border.hair;
    auto text = Palette::text.secondary;

    // The audition marker takes the button before hover.
    if (r == auditionRow)
    {
        fill = Palette::accent.primary.withAlpha (0.18f);
        outline = Palette::accent.primary;
        text = Palette::accent.primary;
    }
    else if (r == hoveredButton)
    {
        fill = Palette::bg.surface2.brighter (0.1f);
        outline = Palette::accent.primary.withAlpha (0.4f);
        text = Palette::text.primary;
    }

    g.setColour (fill);
    g.fillRoundedRectangle ({ 482.0f, (float) top + 26.0f, 96.0f, 44.0f }, 2.0f);
    g.setColour (outline);
    g.drawRoundedRectangle ({ 482.5f, (float) top + 26.5f, 95.0f, 43.0f }, 2.0f, 1.0f);
    drawRoleText (g, TypeRole::label, "AUDITION", { 482, top + 26, 96, 44 }, juce::Justification::centred, text);
}
} // namespace vorlans::ui::views::browser
