#pragma once

#include "ui/views/browser/CategoryEntry.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>
#include <vector>

namespace vorlans::ui::views::browser
{
/** The browser's left column: its categories with their preset counts, one selected. */
class Sidebar : public juce::Component
{
public:
    Sidebar() = default;
    ~Sidebar() override = default;

    std::function<void (int)> onSelect;

    std::vector<CategoryEntry> entries;
    int selected = 0;
    int hovered = -1;

    // The name takes the row up to the count at its right end, so the longest category
    // name shows whole.
    static juce::Rectangle<int> nameBox (int top) { return { 36, top, 108, entryHeight }; }
    static juce::Rectangle<int> countBox (int top) { return { 144, top, 28, entryHeight }; }

    int rowAt (juce::Point<int> point) const;

    void mouseMove (const juce::MouseEvent& e) override;
    void mouseExit (const juce::MouseEvent&) override;
    void mouseDown (const juce::MouseEvent& e) override;
    juce::MouseCursor getMouseCursor() override;
    void paint (juce::Graphics& g) override;

private:
    static constexpr int entryTop = 84;
    static constexpr int entryHeight = 44;

    void setHovered (int i);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Sidebar)
};
} // namespace vorlans::ui::views::browser
