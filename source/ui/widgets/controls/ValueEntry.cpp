#include "ui/widgets/controls/ValueEntry.h"

#include "shared/Palette.h"
#include "ui/look/Typography.h"

namespace vorlans::ui::widgets
{
ValueEntry::ValueEntry (juce::Component& ownerComponent, std::function<void (const juce::String&)> commitText)
    : owner (ownerComponent), commit (std::move (commitText))
{
}

ValueEntry::~ValueEntry()
{
    *self = nullptr;
    remove();
}

juce::TextEditor& ValueEntry::open()
{
    remove();

    editor = std::make_unique<juce::TextEditor> (juce::String(), (juce::juce_wchar) 0);
    auto& e = *editor;
    e.setFont (fontForRole (TypeRole::value));
    e.setColour (juce::TextEditor::backgroundColourId, Palette::control.fill);
    e.setColour (juce::TextEditor::textColourId, Palette::control.text);
    e.setColour (juce::TextEditor::outlineColourId, Palette::control.borderHover);
    e.setColour (juce::TextEditor::focusedOutlineColourId, Palette::border.focus);
    e.setColour (juce::TextEditor::highlightColourId, Palette::accent.primary.withAlpha (0.3f));
    e.setColour (juce::TextEditor::highlightedTextColourId, Palette::control.text);
    e.setColour (juce::CaretComponent::caretColourId, Palette::border.focus);
    e.setEscapeAndReturnKeysConsumed (true);

    // The editor calls these from its own handlers, where it must not be deleted. A copy
    // of a handler called after the entry is gone does nothing.
    e.onReturnKey = [handle = self] { if (*handle != nullptr) (*handle)->close (true); };
    e.onEscapeKey = [handle = self] { if (*handle != nullptr) (*handle)->close (false); };
    e.onFocusLost = [handle = self] { if (*handle != nullptr) (*handle)->close (true); };
    return e;
}

void ValueEntry::show()
{
    if (editor == nullptr)
        return;

    editor->selectAll();
    owner.addAndMakeVisible (*editor);
    editor->toFront (false);
    owner.resized();
    editor->grabKeyboardFocus();
    owner.repaint();
}

void ValueEntry::close (bool shouldCommit)
{
    if (editor == nullptr || closing)
        return;

    closing = true;
    triggerAsyncUpdate();
    owner.repaint();

    if (shouldCommit && commit != nullptr)
        commit (editor->getText());
}

void ValueEntry::remove()
{
    cancelPendingUpdate();
    closing = false;
    // Reset clears the pointer before the editor goes, so a focus loss it reports on the
    // way finds no entry open.
    editor.reset();
}

void ValueEntry::handleAsyncUpdate()
{
    remove();
    owner.repaint();
}
} // namespace vorlans::ui::widgets
