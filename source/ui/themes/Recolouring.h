#pragma once

#include "shared/Palette.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>

namespace vorlans::ui
{
/** The themable palette entries' colours as they are now. */
using PaletteColours = std::array<juce::Colour, Palette::numThemable>;
PaletteColours paletteSnapshot();

/** Puts a snapshot's colours back into the palette. */
void restorePalette (const PaletteColours& colours);

/** Gives the colours that labels and section frames keep to themselves the palette's
    values again, depth first; everything else reads the palette as it paints. */
void recolourChildren (juce::Component& component);

/** Gives the colours that labels and section frames keep to themselves the values their
    palette entries have now, where they hold an entry's value from before. Unlike
    recolourChildren it keeps each widget's own choice of entry. */
void carryStoredColours (juce::Component& component, const PaletteColours& before);
} // namespace vorlans::ui
