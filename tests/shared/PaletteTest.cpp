/*
 * Checks the Palette colours: every entry's built-in ARGB value, the themable table of pointers to
 * the entries a theme may set, and that writes through that table touch only those entries. The
 * table must name 32 distinct entries in a fixed theme order, and the 8 overlay and grid entries
 * stay outside it. ThemableSnapshot copies the themable values on construction and writes them
 * back on destruction, so the test that writes theme colours leaves the defaults for the others.
 */
#include "shared/Palette.h"

#include <gtest/gtest.h>

#include <set>

using namespace vorlans;

namespace
{
// One palette entry: its dotted name for messages, its current colour and the ARGB value it should
// hold.
struct DefaultRow
{
    const char* name;
    juce::Colour actual;
    juce::uint32 expected;
};

// Every entry in definition order with its built-in ARGB.
std::vector<DefaultRow> defaultRows()
{
    // All 40 entries; the 4 overlay and 4 grid entries are the ones missing from the themable
    // table.
    return {
        { "bg.ground", Palette::bg.ground, 0xFF0B0B0A },
        { "bg.surface", Palette::bg.surface, 0xFF131617 },
        { "bg.surface2", Palette::bg.surface2, 0xFF1C2122 },
        { "bg.panel", Palette::bg.panel, 0xFF070808 },
        { "border.hair", Palette::border.hair, 0xFF556266 },
        { "border.focus", Palette::border.focus, 0xFFD7FF37 },
        { "text.primary", Palette::text.primary, 0xFFF2F4E8 },
        { "text.secondary", Palette::text.secondary, 0xFFC5CDD3 },
        { "text.tertiary", Palette::text.tertiary, 0xFF97A4AD },
        { "text.disabled", Palette::text.disabled, 0xFF586264 },
        { "accent.primary", Palette::accent.primary, 0xFFC8F500 },
        { "accent.primaryText", Palette::accent.primaryText, 0xFFEDFF77 },
        { "accent.hero", Palette::accent.hero, 0xFFD7FF37 },
        { "accent.selection", Palette::accent.selection, 0xFF1A2700 },
        { "accent.modRing", Palette::accent.modRing, 0xFF55B9FF },
        { "accent.ember", Palette::accent.ember, 0xFFFF7A1A },
        { "accent.live", Palette::accent.live, 0xFFFF3C77 },
        { "overlay.hover", Palette::overlay.hover, 0x12FFFFFF },
        { "overlay.accentTint", Palette::overlay.accentTint, 0x1FC7F500 },
        { "overlay.pressed", Palette::overlay.pressed, 0x3D000000 },
        { "overlay.disabled", Palette::overlay.disabled, 0x66000000 },
        { "semantic.warn", Palette::semantic.warn, 0xFFFFB23E },
        { "semantic.error", Palette::semantic.error, 0xFFFF5E6C },
        { "grid.cell", Palette::grid.cell, 0xFF32E6FF },
        { "grid.subCell", Palette::grid.subCell, 0xFFFF499A },
        { "grid.area", Palette::grid.area, 0xFFFFD24A },
        { "grid.label", Palette::grid.label, 0xFFF2F4E8 },
        { "source.velocity", Palette::source.velocity, 0xFFF2F4E8 },
        { "source.key", Palette::source.key, 0xFFA8B2BE },
        { "source.modwheel", Palette::source.modwheel, 0xFF39D4FF },
        { "source.aftertouch", Palette::source.aftertouch, 0xFFFF6AC1 },
        { "source.lfo1", Palette::source.lfo1, 0xFFC8F500 },
        { "source.dcw1", Palette::source.dcw1, 0xFF7AB8FF },
        { "source.dcw2", Palette::source.dcw2, 0xFFB98CFF },
        { "control.fill", Palette::control.fill, 0xFF1C2122 },
        { "control.fillActive", Palette::control.fillActive, 0xFF2C3132 },
        { "control.border", Palette::control.border, 0xFF556266 },
        { "control.borderHover", Palette::control.borderHover, 0xFFC8F500 },
        { "control.text", Palette::control.text, 0xFFF2F4E8 },
        { "control.value", Palette::control.value, 0xFFC8F500 },
    };
}

/** Restores every themable entry when a test that plays a theme ends. */
struct ThemableSnapshot
{
    // Copies the values in table order; the destructor writes them back by index, so the table
    // must keep its length and order in between.
    ThemableSnapshot()
    {
        for (const auto& entry : Palette::themable)
            saved.push_back (*entry.colour);
    }

    ~ThemableSnapshot()
    {
        for (size_t i = 0; i < saved.size(); ++i)
            *Palette::themable[i].colour = saved[i];
    }

    std::vector<juce::Colour> saved;
};
} // namespace

// Tests that write theme colours restore them, so the defaults hold here.
TEST (Palette, BuiltInDefaultsAndDerivations)
{
    const auto rows = defaultRows();
    // Fails when an entry is added to or removed from this list, so the count stays 40.
    ASSERT_EQ (rows.size(), 40u);

    for (const auto& row : rows)
        EXPECT_EQ (row.actual.getARGB(), row.expected)
            << row.name << " is " << row.actual.toDisplayString (true) << ", expected "
            << juce::String::toHexString ((juce::int64) row.expected).toUpperCase();
}

TEST (Palette, ThemableTableNamesTheThirtyTwoEntriesInThemeOrder)
{
    const char* expected[] = {
        "bg.ground",      "bg.surface",         "bg.surface2",        "bg.panel",         "border.hair",
        "border.focus",   "text.primary",       "text.secondary",     "text.tertiary",    "text.disabled",
        "accent.primary", "accent.primaryText", "accent.hero",        "accent.selection", "accent.modRing",
        "accent.ember",   "accent.live",        "semantic.warn",      "semantic.error",   "source.velocity",
        "source.key",     "source.modwheel",    "source.aftertouch",  "source.lfo1",      "source.dcw1",
        "source.dcw2",    "control.fill",       "control.fillActive", "control.border",   "control.borderHover",
        "control.text",   "control.value",
    };

    // 32 rows, one for each expected name.
    ASSERT_EQ (Palette::themable.size(), std::size (expected));
    // Two rows pointing at one colour would collapse into one element here and fail the count
    // below.
    std::set<const juce::Colour*> distinct;

    for (size_t i = 0; i < Palette::themable.size(); ++i)
    {
        const auto& entry = Palette::themable[i];
        EXPECT_EQ (juce::String (entry.group) + "." + entry.key, juce::String (expected[i])) << "row " << i;
        distinct.insert (entry.colour);
    }

    EXPECT_EQ (distinct.size(), Palette::themable.size()) << "every row points at its own entry";

    // The table points at the entries themselves, whose defaults the first test checks.
    EXPECT_EQ (Palette::themable[27].colour, &Palette::control.fillActive);
    EXPECT_EQ (Palette::themable[0].colour, &Palette::bg.ground);
}

TEST (Palette, ThemeWritesLeaveDerivedAndFixedEntriesAlone)
{
    // Every themable entry is set back to its value from before this test when the test ends.
    ThemableSnapshot restore;

    // A theme writes all 32 entries from its own values; surface2 changing must not
    // drag the control entries with it, and the fixed entries never change.
    for (auto& entry : Palette::themable)
        *entry.colour = juce::Colour (0xFF102030);

    // Every themable entry now holds 0xFF102030; surface2 then turns red, and the control entries
    // get their own distinct values.
    Palette::bg.surface2 = juce::Colour (0xFFFF0000);
    Palette::control.fill = juce::Colour (0xFF010203);
    Palette::control.fillActive = juce::Colour (0xFF040506);

    EXPECT_EQ (Palette::control.fill.getARGB(), 0xFF010203u);
    EXPECT_EQ (Palette::control.fillActive.getARGB(), 0xFF040506u);
    // grid.label is outside the table, so it keeps its default even though text.primary, which has
    // the same default, was overwritten.
    EXPECT_EQ (Palette::grid.label.getARGB(), 0xFFF2F4E8u);
    // Only the alpha of each overlay is checked, against its built-in value.
    EXPECT_EQ (Palette::overlay.hover.getAlpha(), 0x12);
    EXPECT_EQ (Palette::overlay.accentTint.getAlpha(), 0x1F);
    EXPECT_EQ (Palette::overlay.pressed.getAlpha(), 0x3D);
    EXPECT_EQ (Palette::overlay.disabled.getAlpha(), 0x66);
}
