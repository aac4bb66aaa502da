#include "ui/look/LookAndFeel.h"

#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/Typography.h"

namespace vorlans::ui
{
const juce::Identifier LookAndFeel::compactChoiceProperty { "vorlans.compactChoice" };

namespace
{
bool isCompact (juce::ComboBox& box)
{
    return (bool) box.getProperties().getWithDefault (LookAndFeel::compactChoiceProperty, false);
}
} // namespace

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    drawChip (g, button.getLocalBounds().toFloat(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown,
              (bool) button.getToggleStateValue().getValue(), button.hasKeyboardFocus (false), button.isEnabled());
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    const auto text = button.getButtonText();
    const auto length = text.length();
    const bool isShortCode = length <= 5 && text == text.toUpperCase();

    // Short codes and small buttons take the caption face; longer titles read as body text.
    const auto role = (buttonHeight <= 24 || isShortCode || length <= 2) ? TypeRole::label : TypeRole::body;
    auto font = fontForRole (role);

    if (buttonHeight < 20)
        font.setHeight ((float) juce::jmax (buttonHeight - 8, 8));

    return font;
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button,
                                  bool shouldDrawButtonAsHighlighted, bool)
{
    auto colour = Palette::text.secondary;

    if (button.getToggleState() || shouldDrawButtonAsHighlighted)
        colour = Palette::control.text;

    if (! button.isEnabled())
        colour = Palette::text.disabled;

    g.setColour (colour);
    g.setFont (getTextButtonFont (button, button.getHeight()));
    g.drawFittedText (button.getButtonText(), 8, 0, juce::jmax (0, button.getWidth() - 16), button.getHeight(),
                      juce::Justification::centred, 1);
}

juce::Font LookAndFeel::getAlertWindowTitleFont()   { return fontForRole (TypeRole::heading); }
juce::Font LookAndFeel::getAlertWindowMessageFont() { return fontForRole (TypeRole::body); }
juce::Font LookAndFeel::getAlertWindowFont()        { return fontForRole (TypeRole::body); }
juce::Font LookAndFeel::getPopupMenuFont()          { return fontForRole (TypeRole::body); }

void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown,
                                int, int, int, int, juce::ComboBox& box)
{
    drawChip (g, { 0.0f, 0.0f, (float) width, (float) height }, box.isMouseOver (false), isButtonDown,
              false, box.hasKeyboardFocus (false), box.isEnabled());

    const auto x = (float) width - (isCompact (box) ? 8.0f : 14.0f);
    const auto y = (float) height * 0.5f;

    juce::Path chevron;
    chevron.startNewSubPath (x - 4.0f, y - 2.0f);
    chevron.lineTo (x, y + 2.0f);
    chevron.lineTo (x + 4.0f, y - 2.0f);

    g.setColour (box.isEnabled() ? Palette::control.text : Palette::text.disabled);
    g.strokePath (chevron, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

juce::Font LookAndFeel::getComboBoxFont (juce::ComboBox&)
{
    return fontForRole (TypeRole::value);
}

void LookAndFeel::positionComboBoxText (juce::ComboBox& box, juce::Label& label)
{
    if (isCompact (box))
    {
        label.setBounds (4, 1, box.getWidth() - 14, box.getHeight() - 2);
        auto font = fontForRole (TypeRole::micro);
        font.setExtraKerningFactor (0.12f);
        label.setFont (font);
    }
    else
    {
        label.setBounds (8, 1, box.getWidth() - 30, box.getHeight() - 2);
        label.setFont (getComboBoxFont (box));
    }

    label.setJustificationType (box.getJustificationType());
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    return label.getFont();
}

juce::Font LookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return fontForRole (TypeRole::value);
}
} // namespace vorlans::ui
