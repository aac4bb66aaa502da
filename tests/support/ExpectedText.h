#pragma once

#include "ui/look/Typography.h"

#include <juce_gui_basics/juce_gui_basics.h>

/** One text as a widget should show it: these words, in the role's font with its letter
    spacing, in the colour, placed in the area with the justification. */
struct ExpectedText
{
    juce::String shown; // as it reads on screen, case included
    int role;
    juce::Colour colour;
    juce::Rectangle<int> area;
    juce::Justification justification;
};

/** The expected text alone, cut with an ellipsis where it does not fit, over the background
    on an image of the given design size at the scale: compare it with renderComponent's
    picture inside the text's area. */
inline juce::Image renderExpectedText (const ExpectedText& text, juce::Point<int> designSize, juce::Colour background,
                                       float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) designSize.x * scale),
                       juce::roundToInt ((float) designSize.y * scale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    g.setFont (vorlans::ui::fontForRole (text.role));
    g.setColour (text.colour);
    g.drawText (text.shown, text.area, text.justification, true);
    return image;
}
