#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui
{
/** Whether a mouse event comes from a button other than the main one: the right button,
    which opens a menu where a control offers one and otherwise does nothing, or the middle
    one, which does nothing. Only the main button clicks, drags and toggles. */
inline bool isOtherThanMainButton (const juce::MouseEvent& event) noexcept
{
    return event.mods.isPopupMenu() || event.mods.isMiddleButtonDown();
}

/** A button that only the main mouse button clicks: JUCE's buttons answer every button, so
    a right-click meant for a menu nearby would click them. Keys still click it. */
template <typename ButtonType>
class MainButtonOnly : public ButtonType
{
public:
    using ButtonType::ButtonType;

    void mouseDown (const juce::MouseEvent& event) override
    {
        if (! isOtherThanMainButton (event))
            ButtonType::mouseDown (event);
    }

    void mouseDrag (const juce::MouseEvent& event) override
    {
        if (! isOtherThanMainButton (event))
            ButtonType::mouseDrag (event);
    }

    void mouseUp (const juce::MouseEvent& event) override
    {
        if (! isOtherThanMainButton (event))
        {
            ButtonType::mouseUp (event);
            return;
        }

        // The focus that the press gave may have drawn the button as held: it goes back to
        // hovered or idle, and nothing clicks.
        if (ButtonType::isMouseOver())
            ButtonType::mouseEnter (event);
        else
            ButtonType::mouseExit (event);
    }
};
} // namespace vorlans::ui
