/*
 * Builds the full-screen preset browser: a category sidebar, a searchable and sortable preset list
 * with audition buttons, and a detail panel with load and favourite controls. BrowseView owns an
 * Impl that holds the three panels and wires their callbacks. Picking a category, typing a search
 * or toggling the sort runs refreshList, which filters and orders the category's presets, ends any
 * audition and selects the first row, and a row change updates the detail panel. Auditioning and
 * loading both apply an embedded preset through the processor, bracketed by beginAudition and
 * endAudition, and favourites are boolean keys in the shared settings file.
 */
#include "ui/views/BrowseView.h"

#include "presets/EmbeddedPresets.h"
#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/FocusRing.h"
#include "ui/look/LookAndFeel.h"
#include "ui/look/Typography.h"
#include "ui/views/PreviewLookup.h"
#include "ui/widgets/controls/CloseButtonStyle.h"
#include "ui/wiring/SettingsFile.h"

#include <algorithm>
#include <cmath>

namespace vorlans::ui::views
{
using vorlans::presets::ManifestPreset;

namespace
{
// Widths of the three panels laid side by side; Impl::resized places them left to right, so their
// sum, 1284, is the width the browser fills.
constexpr int sidebarWidth = 204;
constexpr int listWidth = 660;
constexpr int detailWidth = 420;

// Sidebar rows start at y 84 and step by 44, so row 2 spans y 172 to 216.
constexpr int entryTop = 84;
constexpr int entryHeight = 44;

// List rows start at y 84, below the search field, and step by 96. listBottomMargin is the strip
// at the bottom that rows never show in, used by hit tests, scrolling and the paint clip.
constexpr int rowTop = 84;
constexpr int rowHeight = 96;
// The x of a row's flagship badge. When a row has one, its texts at x 92 are narrowed to end 8
// pixels before it: 278 wide instead of 302.
constexpr int flagshipBadgeLeft = 378;
constexpr int listBottomMargin = 44;

// The detail panel's signature grid starts at y 316 and its buttons at y 436, so the grid has 120
// pixels and is squeezed to fit them.
constexpr int signatureTop = 316;
constexpr int buttonTop = 436;
// One wheel notch of a mouse (0.195 in JUCE's units) moves the list by about one row.
constexpr float wheelPixelsPerUnit = 480.0f;

const juce::String allCategoryId ("__all__");
// The category selected when the browser opens, matched by id in Impl's constructor; when no
// category has this id, ALL at index 0 stays selected.
const juce::String defaultCategoryId ("reese-jungle-dnb");
// A favourite is stored as a boolean under this prefix followed by the preset's xml name, among
// the other keys of the shared settings file.
const juce::String favouriteKeyPrefix ("fav_");

// The sort chip's two labels; the chip shows the current order, and onSort swaps them.
juce::String sortTextAToZ() { return juce::String::fromUTF8 ("SORT \xc2\xb7 A\xe2\x86\x92Z"); }
juce::String sortTextRecent() { return juce::String::fromUTF8 ("SORT \xc2\xb7 RECENT"); }

// Draws text in a typography role: roleText gives the text as that role shows it, fontForRole
// picks the font, and text too long for the area ends in an ellipsis.
void drawRoleText (juce::Graphics& g, int role, const juce::String& text, juce::Rectangle<int> area,
                   juce::Justification justification, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (fontForRole (role));
    g.drawText (roleText (role, text), area, justification, true);
}

/** One sidebar row: a category, or every preset under "ALL". */
struct CategoryEntry
{
    juce::String id;
    juce::String name;
    int count = 0;
    std::vector<const ManifestPreset*> presets;
};

// ALL always comes first, so sidebar index 0 is ALL and catalogue category i sits at index i + 1.
std::vector<CategoryEntry> buildCategoryEntries (const vorlans::presets::Catalogue& catalogue)
{
    std::vector<CategoryEntry> entries;
    // ALL's count comes from totalPresetCount and its list from allPresets, not from the
    // categories below.
    entries.push_back ({ allCategoryId, "ALL", catalogue.totalPresetCount(), catalogue.allPresets() });

    for (const auto& category : catalogue.categories)
    {
        // The entries keep pointers into the catalogue's preset vectors, and rows and current copy
        // them, so the catalogue must outlive the browser and keep those vectors unchanged while
        // it is open.
        CategoryEntry entry { category.id, category.name, (int) category.presets.size(), {} };

        for (const auto& preset : category.presets)
            entry.presets.push_back (&preset);

        entries.push_back (std::move (entry));
    }

    return entries;
}

//==============================================================================
/** The browser's buttons: 0 the sort chip, 1 "LOAD", 2 the favourite star. */
// juce::Button is already a SettableTooltipClient.
class BrowserButton : public juce::Button
{
public:
    // Only style 2, the star, toggles its state on a click. The title names it for screen readers,
    // since its button text is never drawn.
    BrowserButton (int buttonStyle, const juce::String& buttonText)
        : juce::Button (buttonText), style (buttonStyle)
    {
        setButtonText (buttonText);
        setClickingTogglesState (style == 2);
        setWantsKeyboardFocus (true);
        setMouseCursor (juce::MouseCursor::PointingHandCursor);
        setTitle (style == 2 ? juce::String ("Favourite preset") : buttonText);

        const char* const tooltips[] = { "Sort the list from A to Z, or the most recent first",
                                         "Load the selected preset and go back to the synth page",
                                         "Mark the selected preset as a favourite" };
        // A style outside 0 to 2 is clamped here only to pick a tooltip.
        setTooltip (tooltips[juce::jlimit (0, 2, style)]);
    }

    ~BrowserButton() override = default;

    // Style 1 paints its own filled chip and returns. Styles 0 and 2 share drawChip, after which
    // style 0 draws its text and style 2 draws a star path.
    void paintButton (juce::Graphics& g, bool highlighted, bool down) override
    {
        const auto bounds = getLocalBounds().toFloat();

        if (style == 1)
        {
            // With nothing to load the button steps back to a plain, dimmed chip.
            const auto enabled = isEnabled();
            auto fill = enabled ? Palette::accent.primary : Palette::control.fill;

            if (down)
                fill = fill.darker (0.15f);
            else if (highlighted)
                fill = fill.brighter (0.05f);

            g.setColour (fill);
            g.fillRoundedRectangle (bounds, 2.0f);

            // Inset by half a pixel and one pixel smaller, so the stroke sits on pixel centres
            // just inside the chip; jmax keeps a button of zero size from getting a negative
            // rectangle.
            const juce::Rectangle<float> outline (bounds.getX() + 0.5f, bounds.getY() + 0.5f,
                                                  juce::jmax (0.0f, bounds.getWidth() - 1.0f),
                                                  juce::jmax (0.0f, bounds.getHeight() - 1.0f));
            g.setColour (enabled ? Palette::accent.primary : Palette::border.hair);
            g.drawRoundedRectangle (outline, 2.0f, 1.5f);

            if (showsFocusRing (*this))
                drawFocusRing (g, bounds);

            drawRoleText (g, TypeRole::section, getButtonText().toUpperCase(), getLocalBounds(), juce::Justification::centred,
                          isEnabled() ? Palette::bg.ground : Palette::text.disabled);
            return;
        }

        // The selected look is passed only for a toggled star, so the sort chip never shows as
        // selected.
        drawChip (g, bounds, highlighted, down, style == 2 && getToggleState(), showsFocusRing (*this), isEnabled());

        // Precedence: disabled overrides the toggled star's accent, which overrides the hover
        // colour.
        auto colour = highlighted ? Palette::text.primary : Palette::text.secondary;

        if (style == 2 && getToggleState())
            colour = Palette::accent.primary;

        if (! isEnabled())
            colour = Palette::text.disabled;

        if (style == 0)
        {
            drawRoleText (g, TypeRole::label, getButtonText().toUpperCase(), getLocalBounds(), juce::Justification::centred, colour);
            return;
        }

        juce::Path star;
        const auto centre = bounds.getCentre();

        // Ten points alternate between radius 10 and radius 4 in 36-degree steps. k = 0 gives an
        // angle of minus 90 degrees, and since screen y grows downwards, the first outer point is
        // straight up.
        for (int k = 0; k < 10; ++k)
        {
            const auto angle = (0.2f * (float) k - 0.5f) * juce::MathConstants<float>::pi;
            const auto radius = k % 2 == 0 ? 10.0f : 4.0f;
            const juce::Point<float> point (centre.x + radius * std::cos (angle), centre.y + radius * std::sin (angle));

            if (k == 0)
                star.startNewSubPath (point);
            else
                star.lineTo (point);
        }

        star.closeSubPath();
        g.setColour (colour);

        // A marked favourite is filled; an unmarked one is only outlined with a 1-pixel stroke.
        if (getToggleState())
            g.fillPath (star);
        else
            g.strokePath (star, juce::PathStrokeType (1.0f));
    }

private:
    int style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserButton)
};

//==============================================================================
/** The search field. The arrows, Return and Escape are the list's keys: they go on to the
    browser rather than moving the caret. */
class SearchField : public juce::TextEditor
{
public:
    /** The field's colours from the palette; again at each change of look, which is how a
        theme change reaches it. */
    void takePaletteColours()
    {
        setTextToShowWhenEmpty (juce::String::fromUTF8 ("search presets\xe2\x80\xa6"), Palette::text.tertiary);
        setColour (juce::TextEditor::backgroundColourId, Palette::bg.surface);
        setColour (juce::TextEditor::textColourId, Palette::text.primary);
        setColour (juce::TextEditor::outlineColourId, Palette::border.hair);
        setColour (juce::TextEditor::focusedOutlineColourId, Palette::accent.primary);
        setColour (juce::TextEditor::highlightColourId, Palette::accent.primary.withAlpha (0.3f));
        setColour (juce::TextEditor::highlightedTextColourId, Palette::text.primary);
        setColour (juce::CaretComponent::caretColourId, Palette::accent.primary);
    }

    // The colours are set before the base class handles the change, so it works with the new ones.
    void lookAndFeelChanged() override
    {
        takePaletteColours();
        juce::TextEditor::lookAndFeelChanged();
    }

    bool keyPressed (const juce::KeyPress& key) override
    {
        // Returning false lets these keys travel up to BrowseView::keyPressed. With any modifier
        // held they stay with the field, so text editing shortcuts such as Shift with an arrow
        // still work.
        if (! key.getModifiers().isAnyModifierKeyDown()
            && (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey)
                || key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::escapeKey)))
            return false;

        return juce::TextEditor::keyPressed (key);
    }
};

/** Hands the keyboard to the browser, so the list's keys work after a click on a panel. */
void focusBrowser (juce::Component& panel)
{
    // Walks up the parents to the enclosing BrowseView; a panel outside one does nothing.
    if (auto* view = panel.findParentComponentOfClass<BrowseView>())
        view->grabKeyboardFocus();
}

//==============================================================================
class Sidebar : public juce::Component
{
public:
    Sidebar() = default;
    ~Sidebar() override = default;

    // Called with the new index only when a click picks a different row, after selected and the
    // repaint.
    std::function<void (int)> onSelect;

    std::vector<CategoryEntry> entries;
    // An index into entries; hovered is -1 while the pointer is over no row.
    int selected = 0;
    int hovered = -1;

    // The name takes the row up to the count at its right end, so the longest category
    // name shows whole.
    static juce::Rectangle<int> nameBox (int top) { return { 36, top, 108, entryHeight }; }
    // The name box runs from x 36 to 144 and the count box from 144 to 172, inside the row's band
    // of 24 to 180.
    static juce::Rectangle<int> countBox (int top) { return { 144, top, 28, entryHeight }; }

    // Hit-tests x 24 to 179 and each 44-pixel row. A point at y 130 falls in row 1, which spans
    // 128 to 172.
    int rowAt (juce::Point<int> point) const
    {
        for (int i = 0; i < (int) entries.size(); ++i)
        {
            const auto top = entryTop + entryHeight * i;

            if (point.x > 23 && point.x < 180 && point.y >= top && point.y < top + entryHeight)
                return i;
        }

        return -1;
    }

    void mouseMove (const juce::MouseEvent& e) override { setHovered (rowAt (e.getPosition())); }
    void mouseExit (const juce::MouseEvent&) override { setHovered (-1); }

    void mouseDown (const juce::MouseEvent& e) override
    {
        focusBrowser (*this);
        const auto i = rowAt (e.getPosition());

        // Clicking the row that is already selected does nothing, so the list is not rebuilt and a
        // running audition goes on.
        if (i < 0 || i == selected)
            return;

        selected = i;
        repaint();

        if (onSelect)
            onSelect (i);
    }

    juce::MouseCursor getMouseCursor() override
    {
        return hovered >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (Palette::bg.ground);
        drawRoleText (g, TypeRole::label, "CATEGORY", { 24, 35, 156, 22 }, juce::Justification::centredLeft, Palette::text.tertiary);

        g.setColour (Palette::border.hair);
        // A hairline at y 68 across the whole width, at the same height as the list panel's.
        g.fillRect (0, 68, getWidth(), 1);

        for (int i = 0; i < (int) entries.size(); ++i)
        {
            const auto top = entryTop + entryHeight * i;
            const juce::Rectangle<int> area (24, top, 156, entryHeight);
            auto nameColour = Palette::text.secondary;

            // Selection wins over hover: a hovered row that is selected keeps the selected look.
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

            // The count of the selected row is brighter, secondary instead of tertiary.
            drawRoleText (g, TypeRole::value, juce::String (entries[(size_t) i].count), countBox (top),
                          juce::Justification::centredRight, i == selected ? Palette::text.secondary : Palette::text.tertiary);
        }
    }

private:
    void setHovered (int i)
    {
        if (i != hovered)
        {
            hovered = i;
            repaint();
        }
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Sidebar)
};

//==============================================================================
class PresetList : public juce::Component
{
public:
    PresetList()
    {
        search.setMultiLine (false);
        search.setFont (fontForRole (TypeRole::body));
        search.setIndents (12, 8);
        search.takePaletteColours();
        // Each text change is forwarded at once, so the list filters as the user types.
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

    ~PresetList() override = default;

    std::function<void (int)> onSelect;
    std::function<void (int)> onActivate;
    std::function<void (int)> onAudition;
    std::function<void (juce::String)> onSearch;
    std::function<void()> onSort;

    std::vector<const ManifestPreset*> rows;
    int selected = -1;
    // auditionRow is the row whose AUDITION button is lit, or -1. hoveredButton is the row whose
    // button is under the pointer, or -1.
    int auditionRow = -1;
    int hoveredRow = -1;
    int hoveredButton = -1;
    // In pixels from the first row, kept between 0 and maxScrollOffset by the wheel and resized.
    int scrollOffset = 0;

    SearchField search;
    BrowserButton sortButton { 0, sortTextAToZ() };

    int numRows() const { return (int) rows.size(); }

    // With offset 0, row 0 starts at y 84. With offset 150, row 2 starts at 84 + 192 - 150 = 126.
    int rowTopInView (int row) const { return rowTop + rowHeight * row - scrollOffset; }

    /** The row under the point, only where rows are shown: the search field and the strip
        below the list hide the rows that scrolled under them. */
    int rowAt (juce::Point<float> point) const
    {
        if (point.y < (float) rowTop || point.y >= (float) (getHeight() - listBottomMargin))
            return -1;

        for (int r = 0; r < numRows(); ++r)
        {
            const auto top = (float) rowTopInView (r);

            // Rows are hit only between x 24 and 635, the band that paintRow fills.
            if (point.x > 23.0f && point.x < 636.0f && point.y >= top && point.y < top + (float) rowHeight)
                return r;
        }

        return -1;
    }

    bool isOnButton (int row, juce::Point<float> point) const
    {
        const auto top = (float) rowTopInView (row);
        // The AUDITION button's hit box: x 482 to 577, and 26 to 70 below the row top. A row of -1
        // never hits.
        return row >= 0 && point.x > 481.0f && point.x < 578.0f && point.y >= top + 26.0f && point.y < top + 70.0f;
    }

    int maxScrollOffset() const
    {
        // The amount by which the rows' height exceeds the visible band. In a 600-pixel panel the
        // band is 600 - 84 - 44 = 472, so 8 rows (768) scroll up to 296, and 4 rows (384) do not
        // scroll.
        return juce::jmax (0, numRows() * rowHeight - (getHeight() - rowTop - listBottomMargin));
    }

    /** Moves the scroll offset so that the row lies inside the visible band. */
    void scrollToShow (int row)
    {
        const auto top = rowHeight * row;

        // A row above the band is brought to the top. A row below it is brought up until its
        // bottom meets the band's bottom. In a 600-pixel panel, row 5 (480 to 576) needs an offset
        // of 576 - 472 = 104.
        if (top < scrollOffset)
            scrollOffset = top;
        else if (scrollOffset + getHeight() - (rowTop + listBottomMargin) < top + rowHeight)
            scrollOffset = top + rowHeight + rowTop + listBottomMargin - getHeight();

        // Only the lower bound is applied here.
        scrollOffset = juce::jmax (0, scrollOffset);
    }

    void mouseMove (const juce::MouseEvent& e) override { updateHover (e.position); }

    void mouseExit (const juce::MouseEvent&) override
    {
        if (hoveredRow != -1 || hoveredButton != -1)
        {
            hoveredRow = -1;
            hoveredButton = -1;
            repaint();
        }
    }

    void mouseDown (const juce::MouseEvent& e) override
    {
        const auto row = rowAt (e.position);

        if (row < 0)
            return;

        focusBrowser (*this);

        // A click on the button auditions that row without changing the selection.
        if (isOnButton (row, e.position))
        {
            // Clicking the lit button turns it off, and any other row's button moves the light
            // there. onAudition then reads auditionRow to know which happened.
            auditionRow = auditionRow == row ? -1 : row;
            repaint();

            if (onAudition)
                onAudition (row);

            return;
        }

        if (row != selected)
        {
            selected = row;
            repaint();

            if (onSelect)
                onSelect (row);
        }
    }

    void mouseDoubleClick (const juce::MouseEvent& e) override
    {
        const auto row = rowAt (e.position);

        // A double-click on a row outside its AUDITION button loads that row.
        if (row >= 0 && ! isOnButton (row, e.position) && onActivate)
            onActivate (row);
    }

    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override
    {
        // Reversed wheels are flipped back. A positive deltaY lowers the offset and moves the list
        // towards its start; a notch of 0.195 moves it by round(93.6) = 94 pixels.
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

    juce::MouseCursor getMouseCursor() override
    {
        return hoveredRow >= 0 ? juce::MouseCursor::PointingHandCursor : juce::MouseCursor::NormalCursor;
    }

    void resized() override
    {
        search.setBounds (24, 24, 508, 44);
        sortButton.setBounds (540, 24, 96, 44);
        // The offset is clamped again, because a taller view lowers maxScrollOffset.
        scrollOffset = juce::jlimit (0, maxScrollOffset(), scrollOffset);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (Palette::bg.ground);
        g.setColour (Palette::border.hair);
        g.fillRect (0, 68, getWidth(), 1);

        // The same text shows whether the search or an empty category left no rows.
        if (rows.empty())
        {
            drawRoleText (g, TypeRole::body, "No presets match the search.",
                          { 0, 112, getWidth(), juce::jmax (0, getHeight() - 112) }, juce::Justification::centredTop,
                          Palette::text.tertiary);
            return;
        }

        // The clip keeps rows that are partly scrolled away from painting over the search field
        // and the bottom strip; ScopedSaveState restores the clip on return.
        const juce::Graphics::ScopedSaveState saved (g);
        g.reduceClipRegion (0, rowTop, getWidth(), juce::jmax (0, getHeight() - rowTop - listBottomMargin));

        for (int r = 0; r < numRows(); ++r)
        {
            const auto* preset = rows[(size_t) r];
            const auto top = rowTopInView (r);

            // Rows that lie wholly outside the visible band are skipped.
            if (preset == nullptr || top + rowHeight <= rowTop || top >= getHeight() - listBottomMargin)
                continue;

            paintRow (g, *preset, r, top);
        }
    }

private:
    void updateHover (juce::Point<float> position)
    {
        const auto row = rowAt (position);
        // The row's index when the pointer is on that row's button, else -1.
        const auto button = isOnButton (row, position) ? row : -1;

        if (row != hoveredRow || button != hoveredButton)
        {
            hoveredRow = row;
            hoveredButton = button;
            repaint();
        }
    }

    void paintRow (juce::Graphics& g, const ManifestPreset& preset, int r, int top)
    {
        const juce::Rectangle<int> area (24, top, 612, rowHeight);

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

        // Numbers follow the row's position in the filtered list (01, 02, ...), not its place in
        // the catalogue.
        drawRoleText (g, TypeRole::label, juce::String::formatted ("%02d", r + 1), { 40, top + 33, 44, 22 },
                      juce::Justification::centredLeft, Palette::text.tertiary);
        // A flagship badge takes the right end of the text column: the texts end before it.
        const auto textWidth = preset.flagship ? flagshipBadgeLeft - 8 - 92 : 302;
        // A preset that is not available shows its name in secondary text; loadPreset and audition
        // refuse it.
        drawRoleText (g, TypeRole::body, preset.displayName, { 92, top + 18, textWidth, 22 }, juce::Justification::centredLeft,
                      preset.available ? Palette::text.primary : Palette::text.secondary);
        drawRoleText (g, TypeRole::small, preset.description, { 92, top + 40, textWidth, 22 }, juce::Justification::centredLeft,
                      Palette::text.tertiary);

        if (preset.flagship)
        {
            g.setColour (Palette::accent.primary);
            g.drawRoundedRectangle ({ (float) flagshipBadgeLeft + 0.5f, (float) top + 33.5f, 87.0f, 21.0f }, 2.0f, 1.0f);
            drawRoleText (g, TypeRole::label, "FLAGSHIP", { flagshipBadgeLeft, top + 33, 88, 22 }, juce::Justification::centred,
                          Palette::accent.primary);
        }

        auto fill = Palette::bg.surface2;
        auto outline = Palette::border.hair;
        auto text = Palette::text.secondary;

        // A lit audition button wins over the hover look.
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

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetList)
};

//==============================================================================
class DetailPanel : public juce::Component
{
public:
    DetailPanel()
    {
        loadButton.onClick = [this]
        {
            if (onLoad)
                onLoad();
        };
        favouriteButton.onClick = [this]
        {
            if (onFavourite)
                onFavourite();
        };
        addAndMakeVisible (loadButton);
        addAndMakeVisible (favouriteButton);
    }

    ~DetailPanel() override = default;

    std::function<void()> onLoad;
    std::function<void()> onFavourite;

    BrowserButton loadButton { 1, "LOAD" };
    BrowserButton favouriteButton { 2, "favourite" };

    const ManifestPreset* preset = nullptr;
    juce::String categoryName;
    juce::Image preview;

    void setPreset (const ManifestPreset* newPreset, const juce::String& newCategoryName)
    {
        // The old preview is cleared before the search, so a preset without an image never shows
        // the previous one, and LOAD is enabled only while a preset is shown.
        preset = newPreset;
        categoryName = newCategoryName;
        preview = {};
        loadButton.setEnabled (preset != nullptr);

        if (preset != nullptr)
            if (const auto file = findPreviewImage (preset->previewSrc); file != juce::File())
                preview = readPreviewImage (file);

        repaint();
    }

    void resized() override
    {
        loadButton.setBounds (24, buttonTop, 320, 44);
        favouriteButton.setBounds (352, buttonTop, 44, 44);
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (Palette::bg.ground);

        if (preset == nullptr)
        {
            // Centred above the buttons: the panel's middle lies under "LOAD".
            drawRoleText (g, TypeRole::label, "NO SELECTION", getLocalBounds().withHeight (buttonTop), juce::Justification::centred,
                          Palette::text.tertiary);
            return;
        }

        const auto categoryLine = preset->flagship ? juce::String::fromUTF8 ("FLAGSHIP \xc2\xb7 ") + categoryName : categoryName;
        drawRoleText (g, TypeRole::label, categoryLine.toUpperCase(), { 24, 24, 232, 22 }, juce::Justification::centredLeft,
                      preset->flagship ? Palette::accent.primary : Palette::text.secondary);

        g.setColour (Palette::text.primary);
        g.setFont (fontForRole (TypeRole::display));
        g.drawText (preset->displayName, juce::Rectangle<int> (24, 62, 232, 44), juce::Justification::centredLeft, true);

        g.setColour (Palette::text.secondary);
        g.setFont (fontForRole (TypeRole::body));
        // Wraps onto at most three lines and squeezes the text to fit.
        g.drawFittedText (preset->description, { 24, 122, 372, 66 }, juce::Justification::topLeft, 3);

        paintPreview (g);
        paintSignature (g);
    }

private:
    void paintPreview (juce::Graphics& g)
    {
        g.setColour (Palette::bg.panel);
        g.fillRoundedRectangle ({ 24.0f, 204.0f, 372.0f, 96.0f }, 2.0f);
        g.setColour (Palette::border.hair);
        g.drawRoundedRectangle ({ 24.5f, 204.5f, 371.0f, 95.0f }, 2.0f, 1.0f);
        drawRoleText (g, TypeRole::label, "SIGNAL PREVIEW", { 36, 212, 200, 22 }, juce::Justification::centredLeft,
                      Palette::text.tertiary);

        const juce::Rectangle<int> imageArea (36, 228, 348, 88);

        // Small images are drawn at their own size and centred; larger ones are scaled down to
        // fit.
        if (preview.isValid())
            g.drawImageWithin (preview, imageArea.getX(), imageArea.getY(), imageArea.getWidth(), imageArea.getHeight(),
                               juce::RectanglePlacement::centred | juce::RectanglePlacement::onlyReduceInSize);
        else
            drawRoleText (g, TypeRole::label, "NO PREVIEW", imageArea, juce::Justification::centred, Palette::text.tertiary);
    }

    void paintSignature (juce::Graphics& g)
    {
        const auto pairs = (int) preset->signature.size();

        if (pairs == 0)
            return;

        const auto gridRows = (pairs + 1) / 2;
        // Two columns, so 5 pairs take 3 rows. The height is 96 divided by the rows, but at least
        // 44: one row gets 96, and 3 rows first get 44, then close up to 120 / 3 = 40, because 316
        // + 132 passes 436.
        auto height = juce::jmax (44, 96 / gridRows);

        // Rows that would run under the buttons close up instead, so no value is hidden.
        if (signatureTop + height * gridRows > buttonTop)
            height = (buttonTop - signatureTop) / gridRows;

        for (int i = 0; i < pairs; ++i)
        {
            const auto& pair = preset->signature[(size_t) i];
            // Even pairs go in the left column at x 24, odd pairs at x 210.
            const auto x = 24 + 186 * (i % 2);
            const auto y = signatureTop + height * (i / 2);

            drawRoleText (g, TypeRole::label, pair.label.toUpperCase(), { x, y, 186, 22 }, juce::Justification::topLeft,
                          Palette::text.tertiary);
            // The value takes the rest of its grid row, below the 22-pixel label.
            drawRoleText (g, TypeRole::value, pair.value, { x, y + 22, 186, height - 22 }, juce::Justification::topLeft,
                          Palette::text.primary);
        }
    }

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetailPanel)
};
} // namespace

//==============================================================================
class BrowseView::Impl : public juce::Component
{
public:
    // Opens its own SettingsFile for favourites, apart from the editor's.
    Impl (BrowseView& owner, VorlansAudioProcessor& p, vorlans::presets::Catalogue& c)
        : view (owner), processor (p), catalogue (c), favouritesFile (openSettingsFile())
    {
        addAndMakeVisible (sidebar);
        addAndMakeVisible (list);
        addAndMakeVisible (detail);

        // The browser covers the header: this is the way back for the mouse, as Escape is
        // for the keyboard.
        closeButton.setButtonText (LookAndFeel::closeSymbol());
        closeButton.setTitle ("Close browser");
        closeButton.setTooltip ("Back to the synth page (Esc)");
        closeButton.setWantsKeyboardFocus (true);
        closeButton.setMouseCursor (juce::MouseCursor::PointingHandCursor);
        widgets::styleCloseButton (closeButton, Palette::text.secondary, Palette::text.primary);
        closeButton.onClick = [this]
        {
            leaveAudition();

            if (view.onClose)
                view.onClose();
        };
        addAndMakeVisible (closeButton);

        sidebar.entries = buildCategoryEntries (catalogue);
        sidebar.selected = 0;

        // Starts on the default category when the catalogue has it, else on ALL.
        for (int i = 0; i < (int) sidebar.entries.size(); ++i)
        {
            if (sidebar.entries[(size_t) i].id == defaultCategoryId)
            {
                sidebar.selected = i;
                break;
            }
        }

        // Picking a category rebuilds the list, which ends any audition and selects its first row.
        sidebar.onSelect = [this] (int) { refreshList(); };
        // Moving the selection ends an audition of another row, but keeps one on the newly
        // selected row.
        list.onSelect = [this] (int row)
        {
            leaveAuditionUnlessOn (row);
            updateDetail();
        };
        list.onActivate = [this] (int row) { activateRow (row); };
        list.onAudition = [this] (int row) { audition (row); };
        list.onSearch = [this] (juce::String text)
        {
            searchText = text;
            refreshList();
        };
        // Switching to RECENT leaves the category's presets in catalogue order, because
        // refreshList sorts only for A to Z.
        list.onSort = [this]
        {
            sortAToZ = ! sortAToZ;
            list.sortButton.setButtonText (sortAToZ ? sortTextAToZ() : sortTextRecent());
            refreshList();
        };
        detail.onLoad = [this]
        {
            // LOAD does nothing while no row is selected.
            if (list.selected >= 0)
                activateRow (list.selected);
        };
        detail.onFavourite = [this] { toggleFavourite(); };

        list.sortButton.setButtonText (sortTextAToZ());
        // The list is filled once here, so the browser opens with its first row selected and shown
        // in detail.
        refreshList();
    }

    ~Impl() override
    {
        // Closing the editor mid-audition must not leave the auditioned sound in place of the user's.
        leaveAudition();
    }

    void paint (juce::Graphics& g) override
    {
        g.fillAll (Palette::bg.ground);
    }

    void resized() override
    {
        const auto h = getHeight();
        sidebar.setBounds (0, 0, sidebarWidth, h);
        list.setBounds (sidebarWidth, 0, listWidth, h);
        detail.setBounds (sidebarWidth + listWidth, 0, detailWidth, h);
        // 44 pixels square, 24 in from the right edge of the detail panel: x 1216 to 1260.
        closeButton.setBounds (sidebarWidth + listWidth + detailWidth - 68, 24, 44, 44);
    }

    //==============================================================================
    void refreshList()
    {
        std::vector<const ManifestPreset*> kept;
        // A case-insensitive substring search over name and description; an empty search, or one
        // of only spaces, keeps every preset.
        const auto needle = searchText.trim().toLowerCase();

        if (juce::isPositiveAndBelow (sidebar.selected, (int) sidebar.entries.size()))
        {
            for (const auto* preset : sidebar.entries[(size_t) sidebar.selected].presets)
            {
                if (preset == nullptr)
                    continue;

                if (needle.isEmpty() || preset->displayName.toLowerCase().contains (needle)
                    || preset->description.toLowerCase().contains (needle))
                    kept.push_back (preset);
            }
        }

        // A natural order that ignores case: "Pad 2" comes before "Pad 10", and equal names keep
        // catalogue order.
        if (sortAToZ)
            std::stable_sort (kept.begin(), kept.end(), [] (const ManifestPreset* a, const ManifestPreset* b)
            {
                return a->displayName.compareNatural (b->displayName, false) < 0;
            });

        // The audition's marker goes with the old list, and so does the audition.
        leaveAudition();

        list.rows = std::move (kept);
        // Every rebuild selects the first row and scrolls to the top, even when the old selection
        // is still in the list.
        list.selected = list.rows.empty() ? -1 : 0;
        list.auditionRow = -1;
        list.scrollOffset = 0;
        list.repaint();
        updateDetail();
    }

    void updateDetail()
    {
        // Cleared first, so toggleFavourite does nothing while no preset is shown.
        current = nullptr;

        if (juce::isPositiveAndBelow (list.selected, list.numRows()) && list.rows[(size_t) list.selected] != nullptr)
        {
            current = list.rows[(size_t) list.selected];
            detail.setPreset (current, categoryNameOf (*current));
            // dontSendNotification keeps the star's onClick from running while its state is set
            // from the file.
            detail.favouriteButton.setToggleState (isFavourite (*current), juce::dontSendNotification);
        }
        else
        {
            detail.setPreset (nullptr, {});
        }
    }

    void moveSelection (int delta)
    {
        if (list.rows.empty())
            return;

        // Clamped to the list: from row 0, Up stays at 0, and from the last row, Down stays. Such
        // a key returns without repainting or touching the audition.
        const auto next = list.selected + delta < 0 ? 0 : juce::jmin (list.selected + delta, list.numRows() - 1);

        if (next == list.selected)
            return;

        list.selected = next;
        list.scrollToShow (next);
        list.repaint();
        // Moving onto the auditioned row keeps its audition.
        leaveAuditionUnlessOn (next);
        updateDetail();
    }

    void activateRow (int row)
    {
        // Return and LOAD come here with list.selected, which is -1 when the list is empty.
        if (! juce::isPositiveAndBelow (row, list.numRows()))
            return;

        const auto* preset = list.rows[(size_t) row];

        // A preset that does not load is not reported: the identity and the view stay.
        if (preset == nullptr || ! loadPreset (*preset))
            return;

        // Loaded for good: what was there before the audition is not coming back.
        processor.endAudition (false);
        list.auditionRow = -1;
        list.repaint();

        // Gives the owner the preset's xml name, then closes the browser.
        if (view.onPresetLoaded)
            view.onPresetLoaded (preset->xml);

        if (view.onClose)
            view.onClose();
    }

    /** The list has already moved its marker: on the row, or off when the row had it. */
    void audition (int row)
    {
        // A negative auditionRow means the click just turned the light off, so the audition ends.
        if (list.auditionRow < 0)
        {
            leaveAudition();
            return;
        }

        const auto* preset = juce::isPositiveAndBelow (row, list.numRows()) ? list.rows[(size_t) row] : nullptr;

        // A missing or unavailable preset clears the marker the list just lit and starts nothing
        // in the processor.
        if (preset == nullptr || ! preset->available)
        {
            leaveAudition();
            return;
        }

        // The processor keeps the user's sound, which every state save writes meanwhile.
        processor.beginAudition();

        // A failed load ends the audition again, so the sound from before it returns.
        if (! loadPreset (*preset))
            leaveAudition();
    }

    /** Ends an audition: the marker goes and the sound and identity from before it return. */
    void leaveAudition()
    {
        // The processor is told in every case, so an audition the list no longer marks is ended
        // too; only the repaint depends on the marker.
        if (list.auditionRow != -1)
        {
            list.auditionRow = -1;
            list.repaint();
        }

        // A state the host or the stand-alone loaded meanwhile has ended the audition in
        // the processor: that state is the user's now, and the old sound stays away.
        processor.endAudition (true);
    }

    void leaveAuditionUnlessOn (int row)
    {
        // Does nothing when there is no audition or when the audition is on this row.
        if (list.auditionRow >= 0 && row != list.auditionRow)
            leaveAudition();
    }

    bool loadPreset (const ManifestPreset& preset)
    {
        // An unavailable preset is refused before any XML is read.
        if (! preset.available)
            return false;

        const auto document = vorlans::presets::loadEmbeddedPresetXml (preset.xml);
        // False when loadEmbeddedPresetXml gives null or when the processor rejects the state.
        return document != nullptr && processor.applyPresetState (*document);
    }

    //==============================================================================
    bool isFavourite (const ManifestPreset& preset) const
    {
        // Reads "fav_" plus the xml name, default false; with no file every preset reads as not
        // marked.
        return favouritesFile != nullptr && favouritesFile->getBoolValue (favouriteKeyPrefix + preset.xml, false);
    }

    void toggleFavourite()
    {
        if (current == nullptr)
            return;

        // The flag is read from the file, not from the button, because a click has already flipped
        // the star's toggle state before onFavourite runs.
        const auto marked = ! isFavourite (*current);

        if (favouritesFile != nullptr)
            writeSetting (*favouritesFile, favouriteKeyPrefix + current->xml, marked);

        // The star is set from the file again, so when nothing could be written, it returns to not
        // marked.
        detail.favouriteButton.setToggleState (isFavourite (*current), juce::dontSendNotification);
    }

    /** Another editor may have marked favourites since this one last read the file. */
    void rereadFavourites()
    {
        if (favouritesFile != nullptr)
            favouritesFile->refresh();

        // The star is updated from the reread file without running its onClick.
        if (current != nullptr)
            detail.favouriteButton.setToggleState (isFavourite (*current), juce::dontSendNotification);
    }

    juce::String categoryNameOf (const ManifestPreset& preset) const
    {
        // Searches by address, so only a pointer into catalogue.categories finds its name; any
        // other pointer gives the empty string.
        for (const auto& category : catalogue.categories)
            for (const auto& entry : category.presets)
                if (&entry == &preset)
                    return category.name;

        return {};
    }

    BrowseView& view;
    VorlansAudioProcessor& processor;
    vorlans::presets::Catalogue& catalogue;
    // Null when the file could not be opened; favourites then all read as not marked, and toggles
    // are not stored.
    std::unique_ptr<SettingsFile> favouritesFile;
    Sidebar sidebar;
    PresetList list;
    DetailPanel detail;
    juce::TextButton closeButton;
    juce::String searchText;
    bool sortAToZ = true;
    // The preset the detail panel shows, or null; it is the target of toggleFavourite.
    const ManifestPreset* current = nullptr;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Impl)
};

//==============================================================================
BrowseView::BrowseView (VorlansAudioProcessor& p, vorlans::presets::Catalogue& c)
    : impl (std::make_unique<Impl> (*this, p, c))
{
    // The view takes the keyboard, so the list keys that SearchField passes up, and clicks on a
    // panel via focusBrowser, end up in keyPressed.
    setWantsKeyboardFocus (true);
    addAndMakeVisible (*impl);
}

BrowseView::~BrowseView() = default;

void BrowseView::paint (juce::Graphics& g)
{
    g.fillAll (Palette::bg.ground);
}

void BrowseView::resized()
{
    impl->setBounds (getLocalBounds());
}

void BrowseView::visibilityChanged()
{
    // Showing the browser rereads favourites; hiding it ends any audition, so the user's sound is
    // back on the synth page.
    if (isVisible())
        impl->rereadFavourites();
    else
        impl->leaveAudition();
}

bool BrowseView::keyPressed (const juce::KeyPress& key)
{
    // Keys with a modifier are left to other handlers, as in SearchField.
    if (key.getModifiers().isAnyModifierKeyDown())
        return false;

    if (key.isKeyCode (juce::KeyPress::escapeKey))
    {
        // Escape ends any audition first. Without onClose it counts as handled only when there was
        // an audition to end.
        const auto wasAuditioning = impl->processor.isAuditioning();
        impl->leaveAudition();

        if (onClose)
        {
            onClose();
            return true;
        }

        return wasAuditioning;
    }

    if (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey))
    {
        impl->moveSelection (key.isKeyCode (juce::KeyPress::upKey) ? -1 : 1);
        return true;
    }

    // Return loads the selected row, which closes the browser when the load succeeds; with nothing
    // selected the key goes unhandled.
    if (key.isKeyCode (juce::KeyPress::returnKey) && impl->list.selected >= 0)
    {
        impl->activateRow (impl->list.selected);
        return true;
    }

    return false;
}

//==============================================================================
juce::StringArray BrowseView::getCategoryNames() const
{
    juce::StringArray names;

    for (const auto& entry : impl->sidebar.entries)
        names.add (entry.name);

    return names;
}

int BrowseView::getSelectedCategory() const { return impl->sidebar.selected; }
// Returns a copy of the current row pointers, in display order.
std::vector<const ManifestPreset*> BrowseView::getRows() const { return impl->list.rows; }
int BrowseView::getSelectedRow() const { return impl->list.selected; }
int BrowseView::getAuditionRow() const { return impl->list.auditionRow; }
int BrowseView::getScrollOffset() const { return impl->list.scrollOffset; }
const ManifestPreset* BrowseView::getShownPreset() const { return impl->detail.preset; }
bool BrowseView::isShowingPreviewImage() const { return impl->detail.preview.isValid(); }
bool BrowseView::isFavourite (const ManifestPreset& preset) const { return impl->isFavourite (preset); }
} // namespace vorlans::ui::views
