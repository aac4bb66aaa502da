/*
 * Measures contrast between colours as a ratio of relative luminances, and moves a colour toward
 * another until it reaches a given ratio.
 */
#include "ui/look/Contrast.h"

#include <cmath>

namespace vorlans::ui
{
namespace
{
float linear (juce::uint8 channel)
{
    const auto value = (float) channel / 255.0f;
    // Converts an 8-bit sRGB channel to linear light: a straight segment near black and a 2.4
    // power curve above it.
    return value <= 0.04045f ? value / 12.92f : std::pow ((value + 0.055f) / 1.055f, 2.4f);
}
} // namespace

float relativeLuminance (juce::Colour colour)
{
    return 0.2126f * linear (colour.getRed()) + 0.7152f * linear (colour.getGreen())
           + 0.0722f * linear (colour.getBlue());
}

float contrastRatio (juce::Colour first, juce::Colour second)
{
    const auto a = relativeLuminance (first) + 0.05f;
    const auto b = relativeLuminance (second) + 0.05f;
    // Divides the larger by the smaller, so argument order does not matter and the result is at
    // least 1.
    return a > b ? a / b : b / a;
}

juce::Colour towardContrast (juce::Colour colour, juce::Colour toward, juce::Colour background, float ratio)
{
    // Tries 20 blends in 5% steps, starting with colour unchanged. If none reaches ratio, toward
    // is returned without a check.
    for (int step = 0; step < 20; ++step)
    {
        const auto candidate = colour.interpolatedWith (toward, (float) step / 20.0f);

        if (contrastRatio (candidate, background) >= ratio)
            return candidate;
    }

    return toward;
}
} // namespace vorlans::ui
