/*
 * Checks the single table of modulation sources from every side. Each index maps to an identifier,
 * a display name and a palette colour, and identifiers or ints map back to an index. Sources run
 * from 1 to 7. Index 0, and anything past 7, gives an empty result, no source or the accent
 * colour. Drag descriptions arrive at widgets::modulationSourceIndex as juce::var, so the tests
 * also fix which var kinds it accepts.
 */
#include "ui/wiring/ModulationSources.h"

#include "shared/Palette.h"

#include <gtest/gtest.h>

using namespace vorlans;
using namespace vorlans::ui;

TEST (ModulationSources, EachSourceHasItsIdentifierLabelNameAndColour)
{
    struct Row
    {
        int index;
        const char* identifier;
        const char* displayName;
        juce::Colour colour;
    };

    const Row rows[] = {
        { 1, "velocity", "Velocity", Palette::source.velocity },
        { 2, "key", "Key", Palette::source.key },
        { 3, "modwheel", "Mod wheel", Palette::source.modwheel },
        { 4, "aftertouch", "Aftertouch", Palette::source.aftertouch },
        { 5, "lfo1", "LFO 1", Palette::source.lfo1 },
        { 6, "dcw1Env", "DCW env osc 1", Palette::source.dcw1 },
        { 7, "dcw2Env", "DCW env osc 2", Palette::source.dcw2 },
    };

    const auto names = matrix::modSourceDisplayNames();
    // The display-name list leaves out Off, so entry index - 1 names source index.
    ASSERT_EQ (names.size(), 7);
    // The routing rows name them the same way, with "Off" for no source.
    EXPECT_EQ (matrix::modSourceName (0), "Off");
    // One past the last source gives an empty name, not "Off".
    EXPECT_EQ (matrix::modSourceName (8), "");

    for (const auto& row : rows)
    {
        EXPECT_EQ (matrix::sourceIdentifier (row.index), row.identifier) << row.index;
        EXPECT_EQ (matrix::modSourceName (row.index), row.displayName) << row.index;
        EXPECT_EQ (names[row.index - 1], row.displayName) << row.index;
        EXPECT_EQ (matrix::sourceColour (row.identifier), row.colour) << row.identifier;
        EXPECT_EQ (widgets::modulationSourceIndex (juce::var (row.identifier)), row.index) << row.identifier;
    }
}

TEST (ModulationSources, UnknownIdentifiersGiveNoSourceAndTheAccentColour)
{
    // Matching is exact: a different letter case, a leading space, an empty string or an unlisted
    // source all fail.
    for (auto* text : { "LFO1", "Velocity", "", "lfo2", " key" })
    {
        EXPECT_EQ (widgets::modulationSourceIndex (juce::var (text)), 0) << "'" << text << "'";
        EXPECT_EQ (matrix::sourceColour (text), Palette::accent.primary) << "'" << text << "'";
    }

    EXPECT_EQ (matrix::sourceIdentifier (0), "");
    EXPECT_EQ (matrix::sourceIdentifier (8), "");
}

TEST (ModulationSources, AnIntDescriptionIsTakenAsItIsAndOtherKindsAsNone)
{
    EXPECT_EQ (widgets::modulationSourceIndex (juce::var (5)), 5);
    EXPECT_EQ (widgets::modulationSourceIndex (juce::var (42)), 42) << "range checks belong to the drop target";
    // Only an int var is accepted. A double, even 5.0, a void var and a bool all give 0.
    EXPECT_EQ (widgets::modulationSourceIndex (juce::var (5.0)), 0);
    EXPECT_EQ (widgets::modulationSourceIndex (juce::var()), 0);
    EXPECT_EQ (widgets::modulationSourceIndex (juce::var (true)), 0);
}

TEST (ModulationSources, ColoursFollowAThemeChangeAtTheNextCall)
{
    // Palette::source is shared by all tests, so the colour is restored afterwards. The lookup
    // below shows that sourceColour reads the palette at each call.
    const auto saved = Palette::source.lfo1;
    Palette::source.lfo1 = juce::Colour (0xff123456);
    EXPECT_EQ (matrix::sourceColour ("lfo1"), juce::Colour (0xff123456));
    Palette::source.lfo1 = saved;
}
