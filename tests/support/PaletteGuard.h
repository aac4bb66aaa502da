#pragma once

#include "shared/Palette.h"

#include <array>

/** Keeps the process-wide palette's themable colours for its lifetime and puts them back
    at the end, so a test that applies a theme leaves the next test the colours it found. */
struct PaletteGuard
{
    PaletteGuard()
    {
        for (size_t i = 0; i < saved.size(); ++i)
            saved[i] = *vorlans::Palette::themable[i].colour;
    }

    ~PaletteGuard()
    {
        for (size_t i = 0; i < saved.size(); ++i)
            *vorlans::Palette::themable[i].colour = saved[i];
    }

    static std::array<juce::Colour, vorlans::Palette::numThemable> current()
    {
        std::array<juce::Colour, vorlans::Palette::numThemable> colours;

        for (size_t i = 0; i < colours.size(); ++i)
            colours[i] = *vorlans::Palette::themable[i].colour;

        return colours;
    }

    std::array<juce::Colour, vorlans::Palette::numThemable> saved;
};
