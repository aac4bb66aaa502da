#include "ui/widgets/controls/ValueEntry.h"

#include "ui/look/TextFieldStyle.h"
#include "ui/look/Typography.h"
#include "ui/widgets/controls/OverlaySurface.h"

#include <cmath>

namespace vorlans::ui::widgets
{
namespace
{
// An entry is as tall as a text row at least, whatever its font and border.
constexpr int minimumHeight = 22;
} // namespace

ValueEntry::ValueEntry (juce::Component& ownerComponent, std::function<void (const juce::String&)> commitText)
    : owner (ownerComponent),
      commit (std::move (commitText))
{}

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
    styleValueEntry (e);
    e.setEscapeAndReturnKeysConsumed (true);

    // The editor calls these from its own handlers, where it must not be deleted. A copy
    // of a handler called after the entry is gone does nothing.
    e.onReturnKey = [handle = self]
    {
        if (*handle != nullptr)
            (*handle)->close (true);
    };
    e.onEscapeKey = [handle = self]
    {
        if (*handle != nullptr)
            (*handle)->close (false);
    };
    e.onFocusLost = [handle = self]
    {
        if (*handle != nullptr)
            (*handle)->close (true);
    };
    return e;
}

void ValueEntry::show (juce::Rectangle<int> valueArea, const juce::StringArray& widestTexts,
                       juce::Rectangle<int> confinedTo)
{
    if (editor == nullptr)
        return;

    shownText = editor->getText();
    confinement = confinedTo;

    if (! confinement.isEmpty())
    {
        // The text area of a confined entry: its width less the border, the indent and the
        // editor's own gap at the right.
        const auto room = confinement.getWidth() - editor->getBorder().getLeftAndRight() - editor->getLeftIndent() - 2;
        editor->applyFontToAllText (fontFittingWidth (editor->getFont(), widestTexts, room));
    }

    textWidth = widestTextWidth (editor->getFont(), widestTexts);

    overlaySurfaceFor (owner).addAndMakeVisible (*editor);
    editor->setAlwaysOnTop (true);
    place (valueArea);
    editor->selectAll();
    editor->grabKeyboardFocus();
    owner.repaint();
}

void ValueEntry::place (juce::Rectangle<int> valueArea)
{
    if (editor == nullptr)
        return;

    // Room for the text, the border and indents on both sides, the caret and one more
    // character than the widest text shown.
    const auto font = editor->getFont();
    const auto border = editor->getBorder();
    const auto width = textWidth + juce::roundToInt (std::ceil (font.getStringWidthFloat ("0")))
                       + border.getLeftAndRight() + 2 * editor->getLeftIndent() + 2;
    const auto height =
        juce::roundToInt (std::ceil (font.getHeight())) + border.getTopAndBottom() + 2 * editor->getTopIndent();

    auto& surface = overlaySurfaceFor (owner);
    const auto area = areaOnSurface (owner, valueArea);

    if (! confinement.isEmpty())
    {
        // Across the whole confining area, as tall as a text row, on the value's centre line.
        const auto within = areaOnSurface (owner, confinement);
        const auto box = within.withHeight (juce::jmin (within.getHeight(), juce::jmax (minimumHeight, height)))
                             .withCentre ({ within.getCentreX(), area.getCentreY() })
                             .constrainedWithin (within);
        editor->setBounds (box);
        return;
    }

    const auto box = juce::Rectangle<int> (juce::jmax (area.getWidth(), width), juce::jmax (minimumHeight, height))
                         .withCentre (area.getCentre());
    editor->setBounds (&surface == &owner ? box : box.constrainedWithin (surface.getLocalBounds()));
}

void ValueEntry::close (bool shouldCommit)
{
    if (editor == nullptr || closing)
        return;

    closing = true;
    triggerAsyncUpdate();
    owner.repaint();

    // The text as it was shown stands for the value already there, rounded for display:
    // committing it would move the value.
    if (shouldCommit && commit != nullptr && editor->getText() != shownText)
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
