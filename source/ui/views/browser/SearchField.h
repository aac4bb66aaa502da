#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui::views::browser
{
/** The search field. The arrows, Return and Escape are the list's keys: they go on to the
    browser rather than moving the caret. */
class SearchField : public juce::TextEditor
{
public:
    /** The field's colours from the palette; again at each change of look, which is how a
        theme change reaches it. */
    void takePaletteColours();

    void lookAndFeelChanged() override;
    bool keyPressed (const juce::KeyPress& key) override;
};
} // namespace vorlans::ui::views::browser
