/*
 * Turns a choice parameter into a popup submenu in which each item sets its index on the tree
 * through setChoiceIndex and then runs the optional follow-up.
 */
#include "ui/widgets/cards/ChoiceSubmenu.h"

#include "ui/wiring/ChoiceIndex.h"

namespace vorlans::ui::widgets
{
void addChoiceSubmenu (juce::PopupMenu& menu, juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId,
                       const juce::String& title, juce::Component& owner, std::function<void()> afterChoice)
{
    // The cast fails on a missing or non-choice parameter, and then nothing is added.
    auto* choice = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (parameterId));

    if (choice == nullptr)
        return;

    const auto current = choice->getIndex();
    juce::PopupMenu submenu;

    for (int i = 0; i < choice->choices.size(); ++i)
    {
        juce::PopupMenu::Item item (choice->choices[i]);
        // IDs count up from 1001: the third choice returns 1003.
        item.itemID = firstChoiceSubmenuItem + i;
        item.isTicked = i == current;
        // The menu runs the action after it has closed: by then the owner, and with it
        // possibly the whole editor, may be gone.
        item.action =
            [safeOwner = juce::Component::SafePointer<juce::Component> (&owner), &tree, parameterId, i, afterChoice]
        {
            if (safeOwner == nullptr)
                return;

            setChoiceIndex (tree, parameterId, i);

            if (afterChoice != nullptr)
                afterChoice();
        };
        submenu.addItem (std::move (item));
    }

    const juce::String separator (juce::CharPointer_UTF8 ("  \xc2\xb7  "));
    // The submenu's own label carries the current choice, so the menu shows the present value
    // without being opened.
    menu.addSubMenu (title + separator + choice->choices[current], submenu, true);
}
} // namespace vorlans::ui::widgets
