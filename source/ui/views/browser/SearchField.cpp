#include "ui/views/browser/SearchField.h"

#include "shared/Palette.h"

namespace vorlans::ui::views::browser
{
void SearchField::takePaletteColours()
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

void SearchField::lookAndFeelChanged()
{
    takePaletteColours();
    juce::TextEditor::lookAndFeelChanged();
}

bool SearchField::keyPressed (const juce::KeyPress& key)
{
    if (! key.getModifiers().isAnyModifierKeyDown()
        && (key.isKeyCode (juce::KeyPress::upKey) || key.isKeyCode (juce::KeyPress::downKey)
            || key.isKeyCode (juce::KeyPress::returnKey) || key.isKeyCode (juce::KeyPress::escapeKey)))
        return false;

    return juce::TextEditor::keyPressed (key);
}
} // namespace vorlans::ui::views::browser
