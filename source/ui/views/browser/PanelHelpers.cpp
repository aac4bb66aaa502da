/*
 * Two helpers shared by the browser panels: drawing text in a type role's font after roleText has
 * adjusted it, clipped to the area, and handing keyboard focus to the BrowseView that holds a
 * panel.
 */
#include "ui/views/browser/PanelHelpers.h"

#include "ui/look/Typography.h"
#include "ui/views/browser/BrowseView.h"

namespace vorlans::ui::views::browser
{
void drawRoleText (juce::Graphics& g, int role, const juce::String& text, juce::Rectangle<int> area,
                   juce::Justification justification, juce::Colour colour)
{
    g.setColour (colour);
    g.setFont (fontForRole (role));
    g.drawText (roleText (role, text), area, justification, true);
}

void focusBrowser (juce::Component& panel)
{
    // A panel outside any BrowseView leaves the focus where it was.
    if (auto* view = panel.findParentComponentOfClass<BrowseView>())
        view->grabKeyboardFocus();
}
} // namespace vorlans::ui::views::browser
