/*
 * Draws one cell of a segmented choice as a toggle button, sized to fit its upper-cased label. If
 * a non-empty icon path with a box of positive size is set, the path is scaled into the cell and
 * stroked in place of the label. Otherwise the label uses the section font, or the smaller label
 * font when the section font would come within labelMargin of the border.
 */
#include "ui/widgets/controls/SegCell.h"

#include "shared/Palette.h"
#include "ui/look/ChipPainter.h"
#include "ui/look/Typography.h"

#include <cmath>

namespace vorlans::ui::widgets
{
namespace
{
constexpr int cellHeight = 44;
constexpr int minimumCellWidth = 44;
constexpr int textPadding = 32;
// The least room between a label and the cell's border.
constexpr int labelMargin = 4;
} // namespace

SegCell::SegCell (const juce::String& text)
    : MainButtonOnly<juce::Button> (text)
{
    // The width is measured once, here; changing the button text later does not resize the cell.
    setSize (getIdealWidth(), cellHeight);
}

SegCell::~SegCell() = default;

void SegCell::setIcon (const juce::Path& newIcon, juce::Rectangle<float> designBox)
{
    icon = newIcon;
    iconBox = designBox;
    repaint();
}

bool SegCell::hasIcon() const
{
    // An empty path or a box with no area falls back to drawing the label.
    return ! icon.isEmpty() && iconBox.getWidth() > 0.0f && iconBox.getHeight() > 0.0f;
}

int SegCell::getIdealWidth() const
{
    juce::GlyphArrangement glyphs;
    glyphs.addLineOfText (fontForRole (TypeRole::section), getButtonText().toUpperCase(), 0.0f, 0.0f);
    // Whitespace is included in the measurement. Text 30 pixels wide gives 62; text 8 pixels wide
    // gives the 44-pixel minimum.
    const auto width = (int) std::ceil (glyphs.getBoundingBox (0, -1, true).getWidth());
    return juce::jmax (width + textPadding, minimumCellWidth);
}

juce::AffineTransform SegCell::iconTransform() const
{
    if (! hasIcon())
        return {};

    const auto bounds = getLocalBounds().toFloat();
    const auto availableWidth = juce::jmax (0.0f, bounds.getWidth() - 4.0f);
    const auto availableHeight = juce::jmax (0.0f, bounds.getHeight() - 4.0f);
    // Fits the design box inside the bounds less 2 pixels on each side, keeping its aspect ratio.
    // Worked example: a 44×44 cell and a 20×10 box give a 40×40 space, a scale of min(4, 2) = 2,
    // dx = 2 and dy = 12, centring a 40×20 icon.
    const auto scale = juce::jmin (availableHeight / iconBox.getHeight(), availableWidth / iconBox.getWidth());
    const auto dx = availableWidth * 0.5f + bounds.getX() + 2.0f - scale * iconBox.getWidth() * 0.5f;
    const auto dy = availableHeight * 0.5f + bounds.getY() + 2.0f - scale * iconBox.getHeight() * 0.5f;
    return juce::AffineTransform::scale (scale).translated (dx, dy);
}

void SegCell::paintButton (juce::Graphics& g, bool over, bool down)
{
    const auto bounds = getLocalBounds().toFloat();
    const auto on = getToggleState();

    drawChip (g, bounds, over, down, on, showsFocus(), isEnabled());

    auto ink = Palette::text.secondary;

    // Disabled ink wins over the hover and on states; otherwise hover or on raises the ink to the
    // control text colour.
    if (! isEnabled())
        ink = disabledInk();
    else if (over || on)
        ink = Palette::control.text;

    g.setColour (ink);

    if (hasIcon())
    {
        juce::Path fitted (icon);
        fitted.applyTransform (iconTransform());
        g.strokePath (fitted, juce::PathStrokeType (1.0f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
        // Icon cells draw no label.
        return;
    }

    // A label that would touch the cell's border takes the smaller caption role instead.
    const auto text = getButtonText().toUpperCase();
    // In a 44-pixel cell the section-font text must be at most 36 pixels wide, or the label font
    // is used.
    const auto role = textWidthForRole (TypeRole::section, text) <= getWidth() - 2 * labelMargin
                          ? (int) TypeRole::section
                          : (int) TypeRole::label;
    g.setFont (fontForRole (role));
    g.drawText (text, getLocalBounds(), juce::Justification::centred, true);
}
} // namespace vorlans::ui::widgets
