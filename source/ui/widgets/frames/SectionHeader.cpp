/*
 * Draws a title row with an optional status text at its right. getStatusArea measures the status
 * text and reserves up to half the row for it. getTitleArea takes what is left, minus a 4-pixel
 * gap, and paint draws both texts in their text roles. The base header resets the cursor and
 * tooltip on hover and swallows clicks, while SectionTitle fixes the heading role and lets all
 * mouse events pass through.
 */
#include "ui/widgets/frames/SectionHeader.h"

#include "shared/Palette.h"
#include "ui/look/Typography.h"
#include "ui/look/RepaintOnChange.h"

namespace vorlans::ui::widgets
{
namespace
{
constexpr int rowHeight = 44;
constexpr int statusPadding = 4;
} // namespace

SectionHeader::SectionHeader()
{
    setSize (420, rowHeight);
}

SectionHeader::~SectionHeader() = default;

void SectionHeader::setTitle (const juce::String& text)
{
    // setTitle and setStatusText repaint even when the text is unchanged, unlike setVariant.
    title = text;
    repaint();
}

void SectionHeader::setStatusText (const juce::String& text)
{
    statusText = text;
    repaint();
}

void SectionHeader::setVariant (int typeRole)
{
    assignAndRepaint (*this, variant, typeRole);
}

void SectionHeader::mouseMove (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    setTooltip ({});
}

void SectionHeader::mouseExit (const juce::MouseEvent&)
{
    setMouseCursor (juce::MouseCursor::NormalCursor);
    setTooltip ({});
}

void SectionHeader::mouseDown (const juce::MouseEvent&) {}

juce::Rectangle<int> SectionHeader::getStatusArea() const
{
    // The row is capped at 44 pixels high, so a taller component keeps its extra height below the
    // text.
    const auto row = getLocalBounds().withHeight (juce::jmin (getHeight(), rowHeight));

    if (statusText.isEmpty())
        return row.withLeft (row.getRight());

    const auto measured = textWidthForRole (TypeRole::label, statusText);
    // Example: on a 200-pixel row, a status 24 pixels wide takes 28 pixels, while a 150-pixel
    // status is cut to 100 and drawn with an ellipsis.
    const auto statusWidth = juce::jmin (measured + statusPadding, row.getWidth() / 2, row.getWidth());
    return row.withLeft (row.getRight() - statusWidth);
}

juce::Rectangle<int> SectionHeader::getTitleArea() const
{
    const auto row = getLocalBounds().withHeight (juce::jmin (getHeight(), rowHeight));

    if (statusText.isEmpty())
        return row;

    // jmax keeps the title's right edge from falling left of its own start when the status area
    // fills the row.
    return row.withRight (juce::jmax (row.getX(), getStatusArea().getX() - statusPadding));
}

void SectionHeader::paint (juce::Graphics& g)
{
    if (statusText.isNotEmpty())
    {
        g.setFont (fontForRole (TypeRole::label));
        g.setColour (Palette::text.secondary);
        g.drawText (roleText (TypeRole::label, statusText), getStatusArea(), juce::Justification::centredRight, true);
    }

    g.setFont (fontForRole (variant));
    g.setColour (variant == TypeRole::heading ? Palette::text.primary : Palette::text.secondary);
    g.drawText (roleText (variant, title), getTitleArea(), juce::Justification::centredLeft, true);
}

SectionTitle::SectionTitle (const juce::String& text)
{
    setVariant (TypeRole::heading);
    setTitle (text);
    setInterceptsMouseClicks (false, false);
}

SectionTitle::~SectionTitle() = default;

void SectionTitle::setStatusText (const juce::String& text)
{
    SectionHeader::setStatusText (text);
}
} // namespace vorlans::ui::widgets
