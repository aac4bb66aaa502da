#pragma once

#include "presets/PresetCatalogue.h"
#include "ui/views/browser/BrowserButton.h"
#include "ui/views/browser/SearchField.h"

#include <functional>
#include <vector>

namespace vorlans::ui::views::browser
{
/** The sort chip's texts. */
juce::String sortTextAToZ();
juce::String sortTextRecent();

/** The browser's middle column: the search field, the sort chip and the scrolling list of
    presets, each row with its "AUDITION" button. */
class PresetList : public juce::Component
{
public:
    PresetList();
    ~PresetList() override = default;

    std::function<void (int)> onSelect;
    std::function<void (int)> onActivate;
    std::function<void (int)> onAudition;
    std::function<void (juce::String)> onSearch;
    std::function<void()> onSort;

    std::vector<const vorlans::presets::ManifestPreset*> rows;
    int selected = -1;
    int auditionRow = -1;
    int hoveredRow = -1;
    int hoveredButton = -1;
    int scrollOffset = 0;

    SearchField search;
    BrowserButton sortButton { 0, sortTextAToZ() };

    int numRows() const { return (int) rows.size(); }

    int rowTopInView (int row) const { return rowTop + rowHeight * row - scrollOffset; }

    /** The row under the point, only where rows are shown: the search field and the strip
        below the list hide the rows that scrolled under them. */
    int rowAt (juce::Point<float> point) const;
    bool isOnButton (int row, juce::Point<float> point) const;
    int maxScrollOffset() const;
    /** Moves the scroll offset so that the row lies inside the visible band. */
    void scrollToShow (int row);

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent& e) override;
    void mouseDoubleClick (const juce::MouseEvent& e) override;
    void mouseWheelMove (const juce::MouseEvent& e, const juce::MouseWheelDetails& wheel) override;
    juce::MouseCursor getMouseCursor() override;
    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    static constexpr int rowTop = 84;
    static constexpr int rowHeight = 96;
    static constexpr int flagshipBadgeLeft = 378;
    static constexpr int listBottomMargin = 44;
    // One wheel notch of a mouse (0.195 in JUCE's units) moves the list by about one row.
    static constexpr float wheelPixelsPerUnit = 480.0f;

    void updateHover (juce::Point<float> position);
    void paintRow (juce::Graphics& g, const vorlans::presets::ManifestPreset& preset, int r, int top);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetList)
};
} // namespace vorlans::ui::views::browser
