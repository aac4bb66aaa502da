#pragma once

#include "presets/PresetCatalogue.h"

#include <vector>

namespace vorlans::ui::views::browser
{
/** One sidebar row: a category, or every preset under "ALL". */
struct CategoryEntry
{
    juce::String id;
    juce::String name;
    int count = 0;
    std::vector<const vorlans::presets::ManifestPreset*> presets;
};

/** "ALL" with every preset first, then the catalogue's categories in its order. */
std::vector<CategoryEntry> buildCategoryEntries (const vorlans::presets::Catalogue& catalogue);
} // namespace vorlans::ui::views::browser
