/*
 * Captures, restores and reapplies the themable palette colours around a theme change.
 * paletteSnapshot and restorePalette copy colours in Palette::themable order, so a snapshot taken
 * before a change lines up entry for entry with the palette afterwards. carryStoredColours uses
 * such a snapshot to map each colour a label or section frame stored to the new value of the entry
 * it equalled. recolourChildren ignores stored colours and assigns fixed entries by rule.
 */
#include "ui/themes/Recolouring.h"

#include "ui/widgets/frames/SectionFrame.h"

namespace vorlans::ui
{
PaletteColours paletteSnapshot()
{
    PaletteColours colours;

    for (size_t i = 0; i < colours.size(); ++i)
        colours[i] = *Palette::themable[i].colour;

    return colours;
}

void restorePalette (const PaletteColours& colours)
{
    for (size_t i = 0; i < colours.size(); ++i)
        *Palette::themable[i].colour = colours[i];
}

void carryStoredColours (juce::Component& component, const PaletteColours& before)
{
    // Matches by colour value, not by entry: when two entries held the same colour before, the
    // first in themable order wins. A colour that matches none is returned unchanged.
    auto carried = [&before] (juce::Colour colour)
    {
        for (size_t i = 0; i < before.size(); ++i)
            if (before[i] == colour)
                return *Palette::themable[i].colour;

        return colour;
    };

    // Only labels that set their own text colour are touched; the rest already follow the
    // look-and-feel.
    if (auto* label = dynamic_cast<juce::Label*> (&component))
        if (label->isColourSpecified (juce::Label::textColourId))
            label->setColour (juce::Label::textColourId, carried (label->findColour (juce::Label::textColourId)));

    if (auto* frame = dynamic_cast<widgets::SectionFrame*> (&component))
    {
        frame->setFillColour (carried (frame->getFillColour()));
        frame->setBorderColour (carried (frame->getBorderColour()));
    }

    for (auto* child : component.getChildren())
        carryStoredColours (*child, before);
}

void recolourChildren (juce::Component& component)
{
    if (auto* label = dynamic_cast<juce::Label*> (&component))
    {
        // Text equal to its own upper case, such as a heading or empty text, gets the secondary
        // colour; any other text gets tertiary.
        const auto text = label->getText (false).trim();
        label->setColour (juce::Label::textColourId,
                          text == text.toUpperCase() ? Palette::text.secondary : Palette::text.tertiary);
    }

    if (auto* frame = dynamic_cast<widgets::SectionFrame*> (&component))
    {
        frame->setFillColour (Palette::bg.surface);
        frame->setBorderColour (Palette::border.hair);
    }

    for (auto* child : component.getChildren())
        recolourChildren (*child);
}
} // namespace vorlans::ui
