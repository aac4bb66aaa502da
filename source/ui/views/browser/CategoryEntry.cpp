/*
 * Turns the catalogue into sidebar rows: first "ALL" with the catalogue's total and every preset,
 * then one row per category in the catalogue's order, pointing at that category's presets in
 * place.
 */
#include "ui/views/browser/CategoryEntry.h"

namespace vorlans::ui::views::browser
{
std::vector<CategoryEntry> buildCategoryEntries (const vorlans::presets::Catalogue& catalogue)
{
    const juce::String allCategoryId ("__all__");

    std::vector<CategoryEntry> entries;
    entries.push_back ({ allCategoryId, "ALL", catalogue.totalPresetCount(), catalogue.allPresets() });

    for (const auto& category : catalogue.categories)
    {
        CategoryEntry entry { category.id, category.name, (int) category.presets.size(), {} };

        // The pointers stay valid only while the category's preset vector is left unchanged.
        for (const auto& preset : category.presets)
            entry.presets.push_back (&preset);

        entries.push_back (std::move (entry));
    }

    return entries;
}
} // namespace vorlans::ui::views::browser
