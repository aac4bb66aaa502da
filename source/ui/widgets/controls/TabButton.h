#pragma once

#include "ui/look/MainButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui::widgets
{
/** A toggle button drawn as a chip, lit while on: the header's "LEGATO" and the settings
    panel's choices. Its toggle state is the button's own. */
class TabButton : public MainButtonOnly<juce::Button>
{
public:
    explicit TabButton (const juce::String& buttonText);

    void paintButton (juce::Graphics& g, bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (TabButton)
};
} // namespace vorlans::ui::widgets
