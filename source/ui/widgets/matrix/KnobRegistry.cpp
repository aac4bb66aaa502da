/*
 * Keeps one list of wired knobs for the whole process and pushes the modulation matrix state onto
 * those knobs at each editor refresh. The refresh prunes the list first. It then reads every slot
 * once, building per-destination sums of live output and the amount of the first active slot.
 * Finally it walks the list and updates only the knobs of this processor that sit inside the given
 * editor. The knob-wiring and slide-out code read and append to the same vector that knobRegistry
 * returns.
 */
#include "ui/widgets/matrix/KnobRegistry.h"

#include "ui/widgets/controls/KnobWidget.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace vorlans::ui::matrix
{
namespace
{
// Sums are kept for every index a destination parameter could hold.
constexpr int maxDestination = 31;
// A summed output whose magnitude is at or below this counts as no live modulation, so the knob is
// not marked modulated on account of it.
constexpr float liveThreshold = 0.001f;
} // namespace

std::vector<KnobRegistryEntry>& knobRegistry()
{
    // A function-local static, built on the first call and then shared by every caller in the
    // process.
    static std::vector<KnobRegistryEntry> registry;
    return registry;
}

void pruneKnobRegistry()
{
    auto& registry = knobRegistry();
    // Entries whose knob has been deleted read back null through the weak reference; remove_if
    // slides the survivors forward in their original order.
    const auto kept = std::remove_if (registry.begin(), registry.end(),
                                      [] (const KnobRegistryEntry& entry)
                                      { return entry.knob.get() == nullptr || entry.destinationIndex < 1; });

    // Only a prune that removed something gives memory back: the timer prunes 20 times a second.
    if (kept != registry.end())
    {
        registry.erase (kept, registry.end());
        // Shrinking returns the capacity that the removed entries left behind.
        registry.shrink_to_fit();
    }
}

void refreshKnobModulation (VorlansAudioProcessor& processor, const juce::Component& editor)
{
    refreshKnobModulation (MatrixSlots (processor), editor);
}

void refreshKnobModulation (const MatrixSlots& slots, const juce::Component& editor)
{
    pruneKnobRegistry();

    auto& processor = slots.getProcessor();
    // Index 0 stays unused so a destination number indexes the array directly; 1 to maxDestination
    // are filled.
    std::array<float, maxDestination + 1> sums {};
    // The amount of the first slot on each destination, the one a knob's ring shows.
    std::array<std::optional<float>, maxDestination + 1> firstAmounts {};

    for (int slot = 1; slot <= MatrixSlots::slotCount; ++slot)
    {
        const auto now = slots.read (slot);

        // A slot with source 0 or with a destination outside 1 to maxDestination contributes
        // nothing.
        if (now.destination >= 1 && now.destination <= maxDestination && now.source > 0)
        {
            // For example, two slots on destination 3 with outputs 0.4 and -0.1 give a sum of 0.3.
            sums[(size_t) now.destination] += now.output;

            // Slots are read from 1 upward, so the lowest-numbered active slot on a destination
            // sets its amount.
            if (! firstAmounts[(size_t) now.destination].has_value())
                firstAmounts[(size_t) now.destination] = now.amount;
        }
    }

    for (const auto& entry : knobRegistry())
    {
        if (entry.processor != &processor)
            continue;

        auto* knob = dynamic_cast<widgets::KnobWidget*> (entry.knob.get());

        // Another editor on the same processor refreshes its own knobs.
        if (knob == nullptr || ! editor.isParentOf (knob))
            continue;

        const auto destination = entry.destinationIndex;
        const auto inRange = destination >= 1 && destination <= maxDestination;
        const auto live = inRange ? sums[(size_t) destination] : 0.0f;
        // The arrays cover only 1 to maxDestination, so a larger destination asks the slots
        // directly whether any slot targets it.
        const auto targeted =
            inRange ? firstAmounts[(size_t) destination].has_value() : slots.firstSlotOn (destination) > 0;

        knob->setModulated (std::abs (live) > liveThreshold || targeted);
        // Maps a sum of -1 to 1 onto 0 to 1: a sum of 0.3 becomes 0.65, no modulation becomes 0.5,
        // and sums past ±1 are clamped to the ends.
        knob->setLiveModulation (juce::jlimit (0.0, 1.0, (double) live * 0.5 + 0.5));
        knob->refreshModulationAmount (inRange ? firstAmounts[(size_t) destination].value_or (0.0f) : 0.0f);

        // Clears the learn display once the processor stops being armed for this knob's parameter.
        if (knob->isMidiLearnActive() && ! processor.isMidiLearnArmed (entry.parameterID))
            knob->setMidiLearnActive (false);
    }
}
} // namespace vorlans::ui::matrix
