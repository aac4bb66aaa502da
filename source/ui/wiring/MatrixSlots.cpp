/*
 * Looks up each slot's source, destination and amount parameters once and keeps them as pointers,
 * then builds each slot's state from those pointers and the engine's published outputs.
 * firstSlotOn and activeCount both loop over read, so they follow the same rules for empty slots.
 */
#include "ui/wiring/MatrixSlots.h"

#include "shared/ParameterIds.h"

namespace vorlans::ui::matrix
{
MatrixSlots::MatrixSlots (VorlansAudioProcessor& p)
    : processor (p)
{
    auto& tree = processor.apvts;

    for (int slot = 1; slot <= slotCount; ++slot)
    {
        const auto ids = ParameterIds::matrixSlot (slot);
        // Slots are numbered from 1 and the array from 0.
        auto& found = parameters[(size_t) slot - 1];
        // A failed cast leaves the pointer null, and read then returns an empty slot.
        found.source = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (ids.source));
        found.destination = dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (ids.destination));
        found.amount = tree.getParameter (ids.amount);
    }
}

MatrixSlots::Slot MatrixSlots::read (int slot) const
{
    if (slot < 1 || slot > slotCount)
        return {};

    const auto& found = parameters[(size_t) slot - 1];

    if (found.source == nullptr || found.destination == nullptr)
        return {};

    Slot result;
    result.source = found.source->getIndex();
    result.destination = found.destination->getIndex();
    // The amount is converted from its normalised value into the parameter's own range. A missing
    // amount parameter reads 0, but source and destination are still reported.
    result.amount = found.amount != nullptr ? found.amount->convertFrom0to1 (found.amount->getValue()) : 0.0f;
    // A relaxed load of what the audio thread last published; it is not ordered against the
    // parameter values read above.
    result.output = processor.engine.slotOutputs[(size_t) slot - 1].load (std::memory_order_relaxed);
    return result;
}

int MatrixSlots::firstSlotOn (int destination) const
{
    for (int slot = 1; slot <= slotCount; ++slot)
    {
        const auto now = read (slot);

        // Source 0 is off, so a slot that is aimed here but has no source is skipped.
        if (now.destination == destination && now.source > 0)
            return slot;
    }

    return 0;
}

int MatrixSlots::activeCount() const
{
    int active = 0;

    for (int slot = 1; slot <= slotCount; ++slot)
        if (read (slot).isActive())
            ++active;

    return active;
}

juce::RangedAudioParameter* MatrixSlots::amountParameter (int slot) const
{
    return slot >= 1 && slot <= slotCount ? parameters[(size_t) slot - 1].amount : nullptr;
}
} // namespace vorlans::ui::matrix
