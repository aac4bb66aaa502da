/*
 * Places up to eight borrowed components in equal slots across the row. setKnobs replaces the
 * children and lays them out again, and setGap changes the spacing. resized centres each knob in
 * its slot, no larger than the size variant's cell.
 */
#include "ui/widgets/frames/KnobRow.h"

namespace vorlans::ui::widgets
{
KnobRow::KnobRow (int variant)
    : sizeVariant (variant)
{}

KnobRow::~KnobRow() = default;

juce::Point<int> KnobRow::cellSizeFor (int variant)
{
    switch (variant)
    {
        case 0: return { 52, 96 };
        case 2: return { 64, 108 };
        case 3: return { 96, 132 };
        default: return { 56, 100 };
    }
}

void KnobRow::setKnobs (std::initializer_list<juce::Component*> components)
{
    // Old knobs are only detached as children; the row never deletes them.
    for (int i = 0; i < knobCount; ++i)
        if (knobs[(size_t) i] != nullptr)
            removeChildComponent (knobs[(size_t) i]);

    knobs.fill (nullptr);
    knobCount = 0;

    for (auto* component : components)
    {
        if (knobCount == maxKnobs)
            break;

        knobs[(size_t) knobCount++] = component;

        if (component != nullptr)
            addAndMakeVisible (component);
    }

    resized();
}

void KnobRow::setGap (int pixels)
{
    gap = juce::jmax (0, pixels);
    resized();
}

void KnobRow::resized()
{
    if (knobCount == 0)
        return;

    const auto bounds = getLocalBounds();
    const auto cell = cellSizeFor (sizeVariant);
    // Example: width 300, gap 12 and 4 knobs give slots of (300 - 36) / 4 = 66 pixels. The last
    // slot takes all the remaining width, so the integer remainder lands there.
    const auto slotWidth = (bounds.getWidth() - gap * (knobCount - 1)) / knobCount;

    auto left = bounds.getX();

    for (int i = 0; i < knobCount; ++i)
    {
        const auto remaining = bounds.getRight() - left;
        const auto width = juce::jmax (0, i == knobCount - 1 ? remaining : juce::jmin (slotWidth, remaining));

        if (auto* knob = knobs[(size_t) i])
        {
            const auto knobWidth = juce::jmin (cell.x, width);
            const auto knobHeight = juce::jmin (cell.y, bounds.getHeight());
            knob->setBounds (left + (width - knobWidth) / 2, bounds.getY() + (bounds.getHeight() - knobHeight) / 2,
                             knobWidth, knobHeight);
        }

        left += width;

        // The gap is clamped to the space left, so left never passes the right edge on a row too
        // narrow for its knobs.
        if (i < knobCount - 1)
            left += juce::jmin (gap, bounds.getRight() - left);
    }
}
} // namespace vorlans::ui::widgets
