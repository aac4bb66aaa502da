#pragma once

#include "ui/look/MainButton.h"

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui::views::browser
{
/** The browser's buttons: 0 the sort chip, 1 "LOAD", 2 the favourite star. */
// juce::Button is already a SettableTooltipClient.
class BrowserButton : public MainButtonOnly<juce::Button>
{
public:
    BrowserButton (int buttonStyle, const juce::String& buttonText);
    ~BrowserButton() override = default;

    void paintButton (juce::Graphics& g, bool highlighted, bool down) override;

private:
    int style;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowserButton)
};
} // namespace vorlans::ui::views::browser
