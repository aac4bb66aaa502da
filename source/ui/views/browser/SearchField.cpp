/*
 * Gives the search field its palette colours and placeholder text, renews them on every
 * look-and-feel change, and passes plain arrow, Return and Escape keys on to its parents instead
 * of editing with them.
 */
#include "ui/views/browser/SearchField.h"

#include "shared/Palette.h"
#include "ui/look/TextFieldStyle.h"

namespace vorlans::ui::views::browser
{
void SearchField::takePaletteColours()
{
    setTextToShowWhenEmpty (juce::String::fromUTF8 ("search presets\xe2\x80\xa6"), Palette::text.tertiary);
    colourTextField (*this, Palette::bg.surface, Palette::text.primary, Palette::border.hair, Palette::accent.primary,
                     Palette::accent.primary);
}

void SearchField::lookAndFeelChanged()
{
    takePaletteColours();
    juce::TextEditor::lookAndFeelChanged();
}

bool SearchField::keyPressed (const juce::KeyPress& key)
{
    // Returning false leaves these keys unused, so they travel up to the browser; with any
    // modifier held they still reach the editor.
    if (! key.getModifiers().isAnyModifierKeyDown()
        && (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey)
            || key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::escapeKey)))
        return false;

    return juce::TextEditor::keyPressed (key);
}
} // namespace vorlans::ui::views::browser
