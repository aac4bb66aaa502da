/*
 * Draws the editor's buttons and combo boxes as chips through drawChip, and takes every text font
 * from the type roles, on top of LookAndFeel_V4. The constructor calls applyPalette, which loads
 * the Palette into the colour scheme and into per-component colour ids. The drawing methods read
 * the Palette directly while painting. A combo box opts into the compact variant through a
 * property that isCompact reads at each paint and layout.
 */
#include "ui/look/LookAndFeel.h"

#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/FocusRing.h"
#include "ui/look/Typography.h"

namespace vorlans::ui
{
// The key a caller sets to true in a combo box's properties.
const juce::Identifier LookAndFeel::compactChoiceProperty { "vorlans.compactChoice" };

namespace
{
bool isCompact (juce::ComboBox& box)
{
    // A missing property reads as false, so an ordinary combo box needs no setup.
    return (bool) box.getProperties().getWithDefault (LookAndFeel::compactChoiceProperty, false);
}

// A popup list's rows: as tall as a compact control, whatever the height of its box.
constexpr int popupItemHeight = 24;
// Above this many items a combo box's list takes a second column instead of scrolling.
constexpr int itemsPerPopupColumn = 12;
} // namespace

LookAndFeel::LookAndFeel()
{
    applyPalette();
}

juce::String LookAndFeel::closeSymbol()
{
    // The string only marks a close button: drawButtonText compares a button's text with it and
    // strokes a cross instead of drawing any glyph.
    return juce::String::fromUTF8 ("\xe2\x9c\x95");
}

void LookAndFeel::applyPalette()
{
    setColourScheme ({ Palette::bg.ground,        // window background
                       Palette::bg.surface,       // widget background
                       Palette::bg.panel,         // menu background
                       Palette::border.hair,      // outline
                       Palette::text.primary,     // default text
                       Palette::accent.primary,   // default fill
                       Palette::text.primary,     // highlighted text
                       Palette::accent.selection, // highlighted fill
                       Palette::text.primary });  // menu text

    // These per-component ids are set after setColourScheme, which writes its own defaults for
    // many ids; in the other order the scheme would overwrite this table.
    const std::pair<int, juce::Colour> themed[] = {
        { juce::ComboBox::backgroundColourId, Palette::control.fill },
        { juce::ComboBox::buttonColourId, Palette::control.fill },
        { juce::ComboBox::outlineColourId, Palette::control.border },
        { juce::ComboBox::focusedOutlineColourId, Palette::border.focus },
        { juce::ComboBox::textColourId, Palette::control.text },
        { juce::ComboBox::arrowColourId, Palette::control.text },
        { juce::TextButton::buttonColourId, Palette::control.fill },
        { juce::TextButton::buttonOnColourId, Palette::control.fillActive },
        { juce::TextButton::textColourOffId, Palette::control.text },
        { juce::TextButton::textColourOnId, Palette::control.text },
        { juce::TextEditor::highlightColourId, Palette::accent.primary.withAlpha (0.3f) },
        { juce::TextEditor::focusedOutlineColourId, Palette::accent.primary },
        { juce::CaretComponent::caretColourId, Palette::accent.primary },
        { juce::PopupMenu::headerTextColourId, Palette::text.secondary },
        { juce::AlertWindow::backgroundColourId, Palette::bg.panel },
        { juce::TooltipWindow::backgroundColourId, Palette::bg.surface2 },
        { juce::TooltipWindow::textColourId, Palette::text.primary },
        { juce::TooltipWindow::outlineColourId, Palette::border.hair },
        { juce::ScrollBar::thumbColourId, Palette::text.tertiary },
        { juce::ToggleButton::tickColourId, Palette::accent.primary },
        { juce::DirectoryContentsDisplayComponent::highlightColourId, Palette::accent.selection },
    };

    for (const auto& [id, colour] : themed)
        setColour (id, colour);
}

void LookAndFeel::drawButtonBackground (juce::Graphics& g, juce::Button& button, const juce::Colour&,
                                        bool shouldDrawButtonAsHighlighted, bool shouldDrawButtonAsDown)
{
    // The colour JUCE passes is ignored. The chip's look comes from hover, press, toggle value,
    // focus ring and enabled state.
    drawChip (g, button.getLocalBounds().toFloat(), shouldDrawButtonAsHighlighted, shouldDrawButtonAsDown,
              (bool) button.getToggleStateValue().getValue(), showsFocusRing (button), button.isEnabled());
}

juce::Font LookAndFeel::getTextButtonFont (juce::TextButton& button, int buttonHeight)
{
    const auto text = button.getButtonText();
    const auto length = text.length();
    // A text counts as a code when it has at most five characters and upper-casing leaves it
    // unchanged, so "LFO" or "120" qualify and "Mix" does not.
    const bool isShortCode = length <= 5 && text == text.toUpperCase();

    // Short codes and small buttons take the caption face; longer titles read as body text.
    const auto role = (buttonHeight <= 24 || isShortCode || length <= 2) ? TypeRole::label : TypeRole::body;
    auto font = fontForRole (role);

    // Below 20 pixels the text height leaves 4 pixels above and below: an 18-pixel button gets
    // 10-pixel text, but never less than minimumTextHeight.
    if (buttonHeight < 20)
        font.setHeight (juce::jmax ((float) buttonHeight - 8.0f, minimumTextHeight));

    return font;
}

void LookAndFeel::drawButtonText (juce::Graphics& g, juce::TextButton& button, bool shouldDrawButtonAsHighlighted, bool)
{
    // Idle text is secondary. Toggled or hovered text brightens to the control text, and a
    // disabled button overrides both.
    auto colour = Palette::text.secondary;

    if (button.getToggleState() || shouldDrawButtonAsHighlighted)
        colour = Palette::control.text;

    if (! button.isEnabled())
        colour = disabledInk();

    g.setColour (colour);

    if (button.getButtonText() == closeSymbol())
    {
        // A cross of a third of the button's shorter side, at least 8 pixels.
        const auto centre = button.getLocalBounds().toFloat().getCentre();
        const auto arm = juce::jmax (4.0f, (float) juce::jmin (button.getWidth(), button.getHeight()) / 6.0f);
        juce::Path cross;
        cross.startNewSubPath (centre.x - arm, centre.y - arm);
        cross.lineTo (centre.x + arm, centre.y + arm);
        cross.startNewSubPath (centre.x + arm, centre.y - arm);
        cross.lineTo (centre.x - arm, centre.y + arm);
        g.strokePath (cross, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        return;
    }

    g.setFont (getTextButtonFont (button, button.getHeight()));
    // The text has an 8-pixel margin on each side, and the width never goes below 0 on very narrow
    // buttons. drawFittedText keeps the text on one line.
    g.drawFittedText (button.getButtonText(), 8, 0, juce::jmax (0, button.getWidth() - 16), button.getHeight(),
                      juce::Justification::centred, 1);
}

void LookAndFeel::drawAlertBox (juce::Graphics& g, juce::AlertWindow& alert, const juce::Rectangle<int>&,
                                juce::TextLayout& textLayout)
{
    const auto bounds = alert.getLocalBounds().toFloat();
    g.setColour (alert.findColour (juce::AlertWindow::backgroundColourId));
    g.fillRoundedRectangle (bounds, 4.0f);
    g.setColour (alert.findColour (juce::AlertWindow::outlineColourId));
    g.drawRoundedRectangle (bounds.reduced (0.5f), 4.0f, 1.0f);

    // The window keeps an 80-pixel column at the left for the icon: the whole icon is drawn
    // inside it, where JUCE's own lets it run off the corner.
    auto iconSpace = 0;
    const auto type = alert.getAlertType();

    if (type != juce::MessageBoxIconType::NoIcon)
    {
        iconSpace = 80;
        // The icon is a fixed 44-pixel square inside the 80-pixel column, so it does not scale
        // with the window.
        const juce::Rectangle<float> icon (20.0f, 28.0f, 44.0f, 44.0f);
        const auto warning = type == juce::MessageBoxIconType::WarningIcon;
        const auto colour = warning ? Palette::semantic.warn : Palette::accent.primary;

        juce::Path shape;

        if (warning)
            shape.addTriangle (icon.getCentreX(), icon.getY(), icon.getRight(), icon.getBottom(), icon.getX(),
                               icon.getBottom());
        else
            shape.addEllipse (icon.reduced (0.75f));

        g.setColour (colour);
        g.strokePath (shape, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved));
        g.setFont (fontForRole (TypeRole::heading));
        // A warning shows '!', info shows 'i', and any other type shows '?'. The warning letter is
        // moved 10 pixels down, into the wider lower part of the triangle.
        g.drawText (warning                                      ? "!"
                    : type == juce::MessageBoxIconType::InfoIcon ? "i"
                                                                 : "?",
                    icon.toNearestInt().withTrimmedTop (warning ? 10 : 0), juce::Justification::centred, false);
    }

    g.setColour (alert.findColour (juce::AlertWindow::textColourId));
    // The message starts to the right of the icon column, or at the left edge when there is no
    // icon, and stops above the button row.
    textLayout.draw (g, juce::Rectangle<int> (iconSpace + 1, 30, alert.getWidth() - 2,
                                              alert.getHeight() - getAlertWindowButtonHeight() - 20)
                            .toFloat());
}

juce::Font LookAndFeel::getAlertWindowTitleFont()
{
    return fontForRole (TypeRole::heading);
}
juce::Font LookAndFeel::getAlertWindowMessageFont()
{
    return fontForRole (TypeRole::body);
}
juce::Font LookAndFeel::getAlertWindowFont()
{
    return fontForRole (TypeRole::body);
}
juce::Font LookAndFeel::getPopupMenuFont()
{
    return fontForRole (TypeRole::body);
}

void LookAndFeel::drawComboBox (juce::Graphics& g, int width, int height, bool isButtonDown, int, int, int, int,
                                juce::ComboBox& box)
{
    // The chip covers the whole box, arrow area included, and a combo box never shows as toggled.
    drawChip (g, { 0.0f, 0.0f, (float) width, (float) height }, box.isMouseOver (false), isButtonDown, false,
              showsFocusRing (box), box.isEnabled());

    // Example: in a 100-pixel box the chevron spans x 88 to 96 when compact and x 82 to 90
    // otherwise, 4 pixels either side of its centre.
    const auto x = (float) width - (isCompact (box) ? 8.0f : 14.0f);
    const auto y = (float) height * 0.5f;

    juce::Path chevron;
    chevron.startNewSubPath (x - 4.0f, y - 2.0f);
    chevron.lineTo (x, y + 2.0f);
    chevron.lineTo (x + 4.0f, y - 2.0f);

    g.setColour (box.isEnabled() ? Palette::control.text : disabledInk());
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
        // In a compact box the label has a 4-pixel left inset and leaves 10 pixels at the right:
        // in a 100-pixel box it spans x 4 to 90.
        label.setBounds (4, 1, box.getWidth() - 14, box.getHeight() - 2);
        label.setFont (fontForRole (TypeRole::micro));
    }
    else
    {
        // Otherwise it is 8 pixels in and leaves 22 at the right, so a 100-pixel box gives x 8 to
        // 78.
        label.setBounds (8, 1, box.getWidth() - 30, box.getHeight() - 2);
        label.setFont (getComboBoxFont (box));
    }

    label.setJustificationType (box.getJustificationType());
    // A text too long for its box ends with an ellipsis instead of being squeezed.
    label.setMinimumHorizontalScale (1.0f);
}

juce::PopupMenu::Options LookAndFeel::getOptionsForComboBoxPopupMenu (juce::ComboBox& box, juce::Label& label)
{
    // Ceiling division: 12 items give 1 column, 13 give 2 and 25 give 3. An empty box gives 0,
    // which is raised to 1 below.
    const auto columns = (box.getNumItems() + itemsPerPopupColumn - 1) / itemsPerPopupColumn;

    // The minimum and maximum are both set to the count, so the menu uses exactly that many
    // columns rather than scrolling.
    return juce::LookAndFeel_V4::getOptionsForComboBoxPopupMenu (box, label)
        .withStandardItemHeight (popupItemHeight)
        .withMinimumNumColumns (juce::jmax (1, columns))
        .withMaximumNumColumns (juce::jmax (1, columns));
}

juce::Font LookAndFeel::getLabelFont (juce::Label& label)
{
    // Returns the label's own font, so the role fonts set by positionComboBoxText and by other
    // callers are not replaced by a look-and-feel default.
    return label.getFont();
}

juce::Font LookAndFeel::getSliderPopupFont (juce::Slider&)
{
    return fontForRole (TypeRole::value);
}
} // namespace vorlans::ui
