#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

namespace vorlans::ui::widgets
{
/** Fills the bounds as a rounded panel and, when borderWidth is above 0 and the border
    colour is visible, strokes its outline on whole pixels. Empty bounds draw nothing. */
void drawSectionPanel (juce::Graphics& g, juce::Rectangle<int> bounds, juce::Colour fill, juce::Colour border,
                       float cornerRadius, float borderWidth);

/** The rounded panel behind a card. The frame never takes the mouse itself (its children
    do) and places no children: each subclass lays out its own. */
class SectionFrame : public juce::Component
{
public:
    SectionFrame();
    ~SectionFrame() override;

    /** Stores the colour and repaints, only when it changes. Themes call these. */
    void setFillColour (juce::Colour colour);
    void setBorderColour (juce::Colour colour);

    juce::Colour getFillColour() const { return fillColour; }
    juce::Colour getBorderColour() const { return borderColour; }

    void paint (juce::Graphics& g) override;
    void resized() override;

protected:
    juce::Colour fillColour, borderColour;
    float cornerRadius = 4.0f;
    float borderWidth = 0.0f;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SectionFrame)
};
} // namespace vorlans::ui::widgets
