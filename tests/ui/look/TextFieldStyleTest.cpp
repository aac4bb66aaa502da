/*
 * Checks the two text-field styling helpers by reading back the colour IDs they set on a fresh
 * juce::TextEditor. styleValueEntry must give the field the value font and the palette's control
 * colours. colourTextField must place five given colours on their parts, and in both cases the
 * selection highlight comes from the accent colour at 30% alpha.
 */
#include "ui/look/TextFieldStyle.h"

#include "shared/Palette.h"
#include "ui/look/Typography.h"

#include <gtest/gtest.h>

using namespace vorlans;
using namespace vorlans::ui;

namespace
{
// One expected colour: the JUCE colour ID to read, a label printed on mismatch, and the colour
// that ID must hold.
struct ColourRow
{
    int id;
    const char* name;
    juce::Colour expected;
};

// Checks every row on its own with findColour, so a failure names the part whose colour is wrong
// and the other rows still run.
void expectColours (const juce::TextEditor& field, std::initializer_list<ColourRow> rows)
{
    for (const auto& row : rows)
        EXPECT_EQ (field.findColour (row.id), row.expected) << row.name;
}
} // namespace

TEST (TextFieldStyle, AValueEntryShowsTheValueFontInTheControlColours)
{
    juce::TextEditor field;
    styleValueEntry (field);

    EXPECT_EQ (field.getFont(), fontForRole (TypeRole::value));
    expectColours (field,
                   { { juce::TextEditor::backgroundColourId, "background", Palette::control.fill },
                     { juce::TextEditor::textColourId, "text", Palette::control.text },
                     { juce::TextEditor::outlineColourId, "outline", Palette::control.borderHover },
                     { juce::TextEditor::focusedOutlineColourId, "focused outline", Palette::border.focus },
                     { juce::TextEditor::highlightColourId, "highlight", Palette::accent.primary.withAlpha (0.3f) },
                     { juce::TextEditor::highlightedTextColourId, "highlighted text", Palette::control.text },
                     { juce::CaretComponent::caretColourId, "caret", Palette::border.focus } });
}

TEST (TextFieldStyle, EachColourGoesToItsOwnPartOfTheField)
{
    // Five distinct opaque colours, so swapping any two parts would fail. No separate colour is
    // passed for selected text, so that row expects the text colour.
    const juce::Colour background (0xff010203), text (0xff040506), outline (0xff070809), focused (0xff0a0b0c),
        caret (0xff0d0e0f);
    juce::TextEditor field;
    colourTextField (field, background, text, outline, focused, caret);

    expectColours (field,
                   { { juce::TextEditor::backgroundColourId, "background", background },
                     { juce::TextEditor::textColourId, "text", text },
                     { juce::TextEditor::outlineColourId, "outline", outline },
                     { juce::TextEditor::focusedOutlineColourId, "focused outline", focused },
                     { juce::TextEditor::highlightColourId, "highlight", Palette::accent.primary.withAlpha (0.3f) },
                     { juce::TextEditor::highlightedTextColourId, "selected text keeps the text colour", text },
                     { juce::CaretComponent::caretColourId, "caret", caret } });
}
