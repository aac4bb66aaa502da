#pragma once

#include "ui/widgets/controls/KnobWidget.h"

/** A knob whose menu, value entry and painting tests can reach: the menu is built and
    answered without showing it, the focus ring can be painted without a window, and the
    clipboard is a string of its own (the system clipboard needs an X display). */
class TestKnob : public vorlans::ui::widgets::KnobWidget
{
public:
    using KnobWidget::contextMenuResultHandler;
    using KnobWidget::createContextMenu;
    using KnobWidget::enterEditMode;
    using KnobWidget::handleMenuResult;
    using KnobWidget::KnobWidget;

    void paint (juce::Graphics& g) override { paintKnob (g, showFocus || hasKeyboardFocus (false)); }
    juce::String readClipboard() const override { return clipboard; }
    void writeClipboard (const juce::String& text) override { clipboard = text; }

    bool showFocus = false;
    juce::String clipboard;
};

/** The menu as one line per item: "3 Reset to default", "---" for a separator, "# text" for
    a section header and "text {101 Velocity, ...}" for a submenu. */
inline juce::StringArray describeMenu (const juce::PopupMenu& menu)
{
    juce::StringArray lines;

    for (juce::PopupMenu::MenuItemIterator it (menu); it.next();)
    {
        const auto& item = it.getItem();

        if (item.isSeparator)
            lines.add ("---");
        else if (item.isSectionHeader)
            lines.add ("# " + item.text);
        else if (item.subMenu != nullptr)
            lines.add (item.text + " {" + describeMenu (*item.subMenu).joinIntoString (", ") + "}");
        else
            lines.add (juce::String (item.itemID) + " " + item.text + (item.isEnabled ? "" : " (disabled)")
                       + (item.isTicked ? " (ticked)" : ""));
    }

    return lines;
}
