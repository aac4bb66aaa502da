#pragma once

#include <juce_graphics/juce_graphics.h>

namespace vorlans::ui
{
/** The relative luminance of an opaque colour, 0 for black to 1 for white, from its
    linearised sRGB channels. */
float relativeLuminance (juce::Colour colour);

/** How far apart two opaque colours read, from 1 (the same) to 21 (black on white): the
    ratio of their relative luminances, each raised by 0.05. */
float contrastRatio (juce::Colour first, juce::Colour second);

/** The colour moved toward another in twentieths until it reads at the ratio against the
    background, or the other colour itself when no step does. */
juce::Colour towardContrast (juce::Colour colour, juce::Colour toward, juce::Colour background, float ratio);
} // namespace vorlans::ui
