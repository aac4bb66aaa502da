/*
 * Keeps one table for modulation sources 1 to 7, giving each a drag identifier, a display name and
 * a palette colour member, and one table of destination names. Every name, identifier and colour
 * lookup answers from these tables, either by index or by identifier. modulationSourceIndex turns
 * a drag description back into an index through sourceIdentifier, so identifiers are matched the
 * same way in both directions.
 */
#include "ui/wiring/ModulationSources.h"

#include "shared/Palette.h"

#include <array>

namespace vorlans::ui::matrix
{
namespace
{
struct SourceRow
{
    const char* identifier;
    const char* displayName;
    // A pointer to a member of Palette::Source; sourceColour reads it through Palette::source on
    // each call.
    juce::Colour Palette::Source::*colour;
};

// Sources 1 to 7 in index order.
const std::array<SourceRow, 7> sourceRows { {
    { "velocity", "Velocity", &Palette::Source::velocity },
    { "key", "Key", &Palette::Source::key },
    { "modwheel", "Mod wheel", &Palette::Source::modwheel },
    { "aftertouch", "Aftertouch", &Palette::Source::aftertouch },
    { "lfo1", "LFO 1", &Palette::Source::lfo1 },
    { "dcw1Env", "DCW env osc 1", &Palette::Source::dcw1 },
    { "dcw2Env", "DCW env osc 2", &Palette::Source::dcw2 },
} };

// Index 0 is off and has no row, so this table is one entry shorter than ModSource::count.
static_assert (sourceRows.size() == ModSource::count - 1);

// Destinations 0 to 22 in index order.
const std::array<const char*, ModDestination::count> destinationNames { {
    "Off",
    "Filter cutoff",
    "Drive",
    "Amp",
    "OSC 1 DCW",
    "OSC 2 DCW",
    "Sub level",
    "Pitch",
    "OSC 1 level",
    "OSC 2 level",
    "OSC 2 detune",
    "OSC 2 detune Hz",
    "OSC 2 phase",
    "Sub DCW",
    "Filter resonance",
    "Filter envelope",
    "Drift",
    "LFO 1 rate",
    "LFO 1 depth",
    "Output",
    "Noise level",
    "OSC 1 PW",
    "OSC 2 PW",
} };
} // namespace

juce::String sourceIdentifier (int sourceIndex)
{
    // Row i - 1 holds source i.
    if (sourceIndex < 1 || sourceIndex > (int) sourceRows.size())
        return {};

    return sourceRows[(size_t) sourceIndex - 1].identifier;
}

juce::StringArray modSourceDisplayNames()
{
    juce::StringArray names;

    for (const auto& row : sourceRows)
        names.add (row.displayName);

    return names;
}

juce::String modSourceName (int sourceIndex)
{
    // 0 is handled before the range check, which would otherwise return empty for it.
    if (sourceIndex == 0)
        return "Off";

    if (sourceIndex < 1 || sourceIndex > (int) sourceRows.size())
        return {};

    return sourceRows[(size_t) sourceIndex - 1].displayName;
}

juce::String modDestinationDisplayName (int destinationIndex)
{
    if (destinationIndex < 0 || destinationIndex >= (int) destinationNames.size())
        return {};

    return destinationNames[(size_t) destinationIndex];
}

juce::Colour sourceColour (const juce::String& identifier)
{
    // A linear scan over the seven rows, matching the identifier exactly.
    for (const auto& row : sourceRows)
        if (identifier == row.identifier)
            return Palette::source.*(row.colour);

    return Palette::accent.primary;
}
} // namespace vorlans::ui::matrix

namespace vorlans::ui::widgets
{
int modulationSourceIndex (const juce::var& description)
{
    // An int is passed through as given.
    if (description.isInt())
        return (int) description;

    if (! description.isString())
        return 0;

    const auto text = description.toString();

    // Tries sources 1 to count - 1 in order; text that matches none of them gives 0.
    for (int index = 1; index < ModSource::count; ++index)
        if (text == matrix::sourceIdentifier (index))
            return index;

    return 0;
}
} // namespace vorlans::ui::widgets
