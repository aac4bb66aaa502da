#pragma once

#include <juce_graphics/juce_graphics.h>

#include <array>

namespace vorlans
{
/** The colours every painting widget reads, shared by all editors in the process.

    Entries are named by theme group and key (bg.ground is key "ground" of group "bg").
    32 of them are themable: a colour theme overwrites them all at once. The overlay and
    grid groups are fixed. Nothing announces a change: painting code reads an entry each
    time it paints, so a theme applied in one editor shows in every editor at its next
    repaint. Message thread only. */
struct Palette
{
    struct Bg
    {
        juce::Colour ground, surface, surface2, panel;
    };
    struct Border
    {
        juce::Colour hair, focus;
    };
    struct Text
    {
        juce::Colour primary, secondary, tertiary, disabled;
    };
    struct Accent
    {
        juce::Colour primary, primaryText, hero, selection, modRing, ember, live;
    };
    struct Overlay
    {
        juce::Colour hover, accentTint, pressed, disabled;
    };
    struct Semantic
    {
        juce::Colour warn, error;
    };
    struct Grid
    {
        juce::Colour cell, subCell, area, label;
    };
    struct Source
    {
        juce::Colour velocity, key, modwheel, aftertouch, lfo1, dcw1, dcw2;
    };
    struct Control
    {
        juce::Colour fill, fillActive, border, borderHover, text, value;
    };

    static Bg bg;
    static Border border;
    static Text text;
    static Accent accent;
    static const Overlay overlay;
    static Semantic semantic;
    static const Grid grid;
    static Source source;
    static Control control;

    /** A themable entry with the group and key names that themes use for it. */
    struct ThemableEntry
    {
        const char* group;
        const char* key;
        juce::Colour* colour;
    };

    static constexpr int numThemable = 32;

    /** The themable entries in the order a theme writes them: bg, border, text, accent,
        semantic, source, control, each in its own key order. */
    static const std::array<ThemableEntry, numThemable> themable;
};
} // namespace vorlans
