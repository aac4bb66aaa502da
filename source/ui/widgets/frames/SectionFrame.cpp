/*
 * Draws the rounded card background the panel classes share. drawSectionPanel fills a rectangle
 * and can outline it. SectionFrame holds the fill and border colours, repaints when a setter
 * changes them, and hands them to drawSectionPanel in paint together with its corner radius and
 * border width.
 */
#include "ui/widgets/frames/SectionFrame.h"

#include "shared/Palette.h"
#include "ui/look/RepaintOnChange.h"

namespace vorlans::ui::widgets
{
void drawSectionPanel (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Colour fill, juce::Colour border,
                       float cornerRadius, float borderWidth)
{
    if (bounds.getWidth() <= 0 || bounds.getHeight() <= 0)
        return;

    const auto area = bounds.toFloat();
    g.setColour (fill);
    g.fillRoundedRectangle (area, cornerRadius);

    // borderWidth starts at 0, so a plain frame draws only its fill until a subclass sets a width.
    if (borderWidth > 0.0f && ! border.isTransparent())
    {
        // Half-pixel inset puts a 1-pixel line on whole pixels.
        const juce::Rectangle<float> outline (area.getX() + 0.5f, area.getY() + 0.5f,
                                              juce::jmax (0.0f, area.getWidth() - 1.0f),
                                              juce::jmax (0.0f, area.getHeight() - 1.0f));
        g.setColour (border);
        g.drawRoundedRectangle (outline, cornerRadius, borderWidth);
    }
}

SectionFrame::SectionFrame()
    : fillColour (Palette::bg.surface),
      borderColour (Palette::border.hair)
{
    // Children still receive clicks, so the frame stays out of hit-testing while the controls on
    // it keep working.
    setInterceptsMouseClicks (false, true);
}

SectionFrame::~SectionFrame() = default;

void SectionFrame::setFillColour (juce::Colour colour)
{
    assignAndRepaint (*this, fillColour, colour);
}

void SectionFrame::setBorderColour (juce::Colour colour)
{
    assignAndRepaint (*this, borderColour, colour);
}

void SectionFrame::paint (juce::Graphics& g)
{
    drawSectionPanel (g, getLocalBounds(), fillColour, borderColour, cornerRadius, borderWidth);
}

void SectionFrame::resized() {}
} // namespace vorlans::ui::widgets
