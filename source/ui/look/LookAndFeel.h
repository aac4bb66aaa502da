#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui
{
/** The editor's look-and-feel: text buttons and combo boxes are drawn as the program's
    chips in Palette colours, and buttons, combo boxes, popup menus, alert windows and the
    slider pop-up take their fonts from the text roles. Labels keep their own fonts.
    Everything else, sliders included, is LookAndFeel_V4's, in a colour scheme made from
    the Palette, so popup menus, alert windows, text fields, tooltips and file dialogs
    take the theme's colours too.

    A combo box whose properties hold compactChoiceProperty = true gets the compact
    variant: narrower text margins and the micro role font. */
class LookAndFeel : public juce::LookAndFeel_V4
{
public:
    static const juce::Identifier compactChoiceProperty;

    LookAndFeel();

    /** Takes the Palette's current colours into the colour scheme and the colours of the
        JUCE components the editor uses. Components built before then pick the new colours
        up at their next look-and-feel change (juce::Component::sendLookAndFeelChange). */
    void applyPalette();

    /** The text of the close buttons: drawn as two crossed strokes, as the faces have no
        glyph for it. */
    static juce::String closeSymbol();

    void drawButtonBackground (juce::Graphics&, juce::Button&, const juce::Colour& backgroundColour,
                               bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown) override;
    juce::Font getTextButtonFont (juce::TextButton&, int buttonHeight) override;
    void drawButtonText (juce::Graphics&, juce::TextButton&, bool shouldDrawButtonAsHighlighted,
                         bool shouldDrawButtonAsDown) override;

    void drawAlertBox (juce::Graphics&, juce::AlertWindow&, const juce::Rectangle<int>& textArea,
                       juce::TextLayout&) override;
    juce::Font getAlertWindowTitleFont() override;
    juce::Font getAlertWindowMessageFont() override;
    juce::Font getAlertWindowFont() override;

    juce::Font getPopupMenuFont() override;

    void drawComboBox (juce::Graphics&, int width, int height, bool isButtonDown, int buttonX, int buttonY, int buttonW,
                       int buttonH, juce::ComboBox&) override;
    juce::Font getComboBoxFont (juce::ComboBox&) override;
    void positionComboBoxText (juce::ComboBox&, juce::Label&) override;
    juce::PopupMenu::Options getOptionsForComboBoxPopupMenu (juce::ComboBox&, juce::Label&) override;

    juce::Font getLabelFont (juce::Label&) override;

    juce::Font getSliderPopupFont (juce::Slider&) override;
};
} // namespace vorlans::ui
