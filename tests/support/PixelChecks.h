#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <gtest/gtest.h>

/** The colour a stack of veils gives over an opaque base, as JUCE composes them. */
inline juce::Colour composed (juce::Colour base, std::initializer_list<juce::Colour> veils)
{
    for (auto veil : veils)
        base = base.overlaidWith (veil);
    return base;
}

/** Pixel equality with room for the renderer's integer rounding. */
inline ::testing::AssertionResult pixelNear (juce::Colour actual, juce::Colour expected, int tolerance = 2)
{
    auto close = [tolerance] (int a, int b) { return std::abs (a - b) <= tolerance; };

    if (close (actual.getRed(), expected.getRed()) && close (actual.getGreen(), expected.getGreen())
        && close (actual.getBlue(), expected.getBlue()) && close (actual.getAlpha(), expected.getAlpha()))
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << "pixel " << actual.toDisplayString (true) << ", expected "
                                         << expected.toDisplayString (true);
}

/** How many pixels of the area lie within the tolerance of the colour: text or lines drawn in it. */
inline int pixelsNear (const juce::Image& image, juce::Rectangle<int> area, juce::Colour colour, int tolerance = 2)
{
    int count = 0;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (pixelNear (image.getPixelAt (x, y), colour, tolerance))
                ++count;

    return count;
}

/** Whether the two images hold the same pixels throughout the area; the failure names the
    first pixel that differs and how many do. */
inline ::testing::AssertionResult samePixels (const juce::Image& actual, const juce::Image& expected,
                                              juce::Rectangle<int> area)
{
    int differing = 0;
    juce::Point<int> first;

    for (int y = area.getY(); y < area.getBottom(); ++y)
        for (int x = area.getX(); x < area.getRight(); ++x)
            if (actual.getPixelAt (x, y) != expected.getPixelAt (x, y) && differing++ == 0)
                first = { x, y };

    if (differing == 0)
        return ::testing::AssertionSuccess();

    return ::testing::AssertionFailure() << differing << " pixels differ in " << area.toString() << ", first at "
                                         << first.toString() << ": "
                                         << actual.getPixelAt (first.x, first.y).toDisplayString (true) << ", expected "
                                         << expected.getPixelAt (first.x, first.y).toDisplayString (true);
}

/** The component and its children painted over an opaque background, as they would show
    on screen, with no window needed. A scale above 1 enlarges small text until its strokes
    reach their full colour. */
inline juce::Image renderComponent (juce::Component& component, juce::Colour background, float scale = 1.0f)
{
    juce::Image image (juce::Image::ARGB, juce::roundToInt ((float) component.getWidth() * scale),
                       juce::roundToInt ((float) component.getHeight() * scale), true);
    juce::Graphics g (image);
    g.fillAll (background);
    g.addTransform (juce::AffineTransform::scale (scale));
    component.paintEntireComponent (g, false);
    return image;
}

/** Writes a picture for people to look at under the build's artefact folder. */
inline juce::File writeArtefactPng (const juce::Image& image, const juce::String& fileName)
{
    const juce::File folder (VORLANS_TEST_ARTEFACT_DIR);
    folder.createDirectory();
    const auto file = folder.getChildFile (fileName);
    file.deleteFile();

    juce::FileOutputStream stream (file);
    if (stream.openedOk())
        juce::PNGImageFormat().writeImageToStream (image, stream);

    return file;
}
