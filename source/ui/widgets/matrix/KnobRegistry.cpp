#include "ui/widgets/matrix/KnobRegistry.h"

#include "ui/widgets/controls/KnobWidget.h"
#include "ui/wiring/ChoiceIndex.h"
#include "ui/wiring/ModulationAssignment.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace vorlans::ui::matrix
{
namespace
{
constexpr int slotCount = 4;
// Sums are kept for every index a destination parameter could hold.
constexpr int maxDestination = 31;
constexpr float liveThreshold = 0.001f;
} // namespace

std::vector<KnobRegistryEntry>& knobRegistry()
{
    static std::vector<KnobRegistryEntry> registry;
    return registry;
}

void pruneKnobRegistry()
{
    auto& registry = knobRegistry();
    registry.erase (std::remove_if (registry.begin(), registry.end(),
                                    [] (const KnobRegistryEntry& entry)
                                    { return entry.knob.get() == nullptr || entry.destinationIndex < 1; }),
                    registry.end());
    registry.shrink_to_fit();
}

void refreshKnobModulation (VorlansAudioProcessor& processor)
{
    pruneKnobRegistry();

    auto& tree = processor.apvts;
    std::array<float, maxDestination + 1> sums {};

    for (int slot = 1; slot <= slotCount; ++slot)
    {
        const auto destination = getChoiceIndex (tree, "mod" + juce::String (slot) + "Dest");
        const auto source = getChoiceIndex (tree, "mod" + juce::String (slot) + "Source");

        if (destination >= 1 && destination <= maxDestination && source > 0)
            sums[(size_t) destination] += processor.engine.slotOutputs[(size_t) slot - 1].load (std::memory_order_relaxed);
    }

    for (const auto& entry : knobRegistry())
    {
        if (entry.processor != &processor)
            continue;

        auto* knob = dynamic_cast<widgets::KnobWidget*> (entry.knob.get());

        if (knob == nullptr)
            continue;

        const auto destination = entry.destinationIndex;
        const auto live = destination >= 1 && destination <= maxDestination ? sums[(size_t) destination] : 0.0f;
        const auto isModulated = std::abs (live) > liveThreshold || findModulationSlot (processor, destination) > 0;

        knob->setModulated (isModulated);
        knob->setLiveModulation (juce::jlimit (0.0, 1.0, (double) live * 0.5 + 0.5));

        if (knob->isMidiLearnActive() && ! processor.isMidiLearnArmed (entry.parameterID))
            knob->setMidiLearnActive (false);
    }
}
} // namespace vorlans::ui::matrix
