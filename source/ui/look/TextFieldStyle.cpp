/*
 * Sets a text editor's colours one by one. styleValueEntry applies the value font and the control
 * colours through colourTextField, so every value entry shares one scheme.
 */
#include "ui/look/TextFieldStyle.h"

#include "shared/Palette.h"
#include "ui/look/Typography.h"

namespace vorlans::ui
{
void colourTextField (juce::TextEditor& field, juce::Colour background, juce::Colour text, juce::Colour outline,
                      juce::Colour focusedOutline, juce::Colour caret)
{
    field.setColour (juce::TextEditor::backgroundColourId, background);
    field.setColour (juce::TextEditor::textColourId, text);
    field.setColour (juce::TextEditor::outlineColourId, outline);
    field.setColour (juce::TextEditor::focusedOutlineColourId, focusedOutline);
    field.setColour (juce::TextEditor::highlightColourId, Palette::accent.primary.withAlpha (0.3f));
    // Selected text keeps the ordinary text colour, drawn over the translucent accent highlight.
    field.setColour (juce::TextEditor::highlightedTextColourId, text);
    field.setColour (juce::CaretComponent::caretColourId, caret);
}

void styleValueEntry (juce::TextEditor& field)
{
    field.setFont (fontForRole (TypeRole::value));
    // The focused outline and the caret both use border.focus.
    colourTextField (field, Palette::control.fill, Palette::control.text, Palette::control.borderHover,
                     Palette::border.focus, Palette::border.focus);
}
} // namespace vorlans::ui
