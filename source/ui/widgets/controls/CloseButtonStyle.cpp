/*
 * Gives a text button a transparent background when off and on, no outline, and the two given text
 * colours.
 */
#include "ui/widgets/controls/CloseButtonStyle.h"

namespace vorlans::ui::widgets
{
void styleCloseButton (juce::TextButton& button, juce::Colour textOff, juce::Colour textOn)
{
    button.setColour (juce::TextButton::buttonColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::buttonOnColourId, juce::Colours::transparentBlack);
    button.setColour (juce::TextButton::textColourOffId, textOff);
    button.setColour (juce::TextButton::textColourOnId, textOn);
    button.setColour (juce::ComboBox::outlineColourId, juce::Colours::transparentBlack);
}
} // namespace vorlans::ui::widgets
