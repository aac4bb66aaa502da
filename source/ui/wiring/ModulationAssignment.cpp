/*
 * Reads and writes the matrix routing through the value tree by parameter ID, slot by slot from 1
 * to 4; getChoiceIndex returns -1 for a missing parameter. assignmentSlot chooses where a source
 * goes and assignModulation writes it there. assignModulationOrSayWhy asks assignmentSlot again,
 * so it can tell a full matrix apart from input that was refused. removeModulation and
 * modulationTooltip scan the same slots for one destination. Every amount write goes through
 * setAmount, so each one is a change gesture of its own.
 */
#include "ui/wiring/ModulationAssignment.h"

#include "shared/ParameterIds.h"
#include "ui/wiring/ChoiceIndex.h"
#include "ui/wiring/ModulationSources.h"

#include <cmath>

namespace vorlans::ui::matrix
{
namespace
{
// Every loop below numbers slots from 1 to this count.
constexpr int slotCount = 4;
// The starting amount for a newly placed modulation, in the parameter's own range rather than
// normalised.
constexpr float newSlotAmount = 0.35f;

void setAmount (juce::RangedAudioParameter& amount, float value)
{
    amount.beginChangeGesture();
    // The host is given the normalised form of the plain value.
    amount.setValueNotifyingHost (amount.convertTo0to1 (value));
    amount.endChangeGesture();
}
} // namespace

int findModulationSlot (VorlansAudioProcessor& processor, int destinationIndex)
{
    return findModulationSlot (processor.apvts, destinationIndex);
}

int findModulationSlot (juce::AudioProcessorValueTreeState& tree, int destinationIndex)
{
    for (int slot = 1; slot <= slotCount; ++slot)
    {
        const auto destination = getChoiceIndex (tree, ParameterIds::matrixSlot (slot).destination);
        const auto source = getChoiceIndex (tree, ParameterIds::matrixSlot (slot).source);

        // The >= 0 checks stop a missing parameter's -1 from matching a destinationIndex of -1.
        if (destination >= 0 && source >= 0 && destination == destinationIndex && source > 0)
            return slot;
    }

    return 0;
}

int modulationSourceFor (juce::AudioProcessorValueTreeState& tree, int destinationIndex)
{
    const auto slot = findModulationSlot (tree, destinationIndex);
    // Slot 0 means nothing modulates the destination, so the source is 0 (off).
    return slot > 0 ? getChoiceIndex (tree, ParameterIds::matrixSlot (slot).source) : 0;
}

void listenToMatrixRouting (ParameterRefresh& refresh, juce::AudioProcessorValueTreeState& tree)
{
    for (int slot = 1; slot <= slotCount; ++slot)
    {
        refresh.listenTo (tree, ParameterIds::matrixSlot (slot).source);
        refresh.listenTo (tree, ParameterIds::matrixSlot (slot).destination);
    }
}

int assignmentSlot (juce::AudioProcessorValueTreeState& tree, int destination)
{
    // Destination 0 is off and negative numbers name no destination, so neither gets a slot.
    if (destination <= 0)
        return 0;

    // A slot already aimed at the destination takes the new source, even a cleared one.
    for (int slot = 1; slot <= slotCount; ++slot)
        if (getChoiceIndex (tree, ParameterIds::matrixSlot (slot).destination) == destination)
            return slot;

    // Otherwise the first slot whose source is off is used. A missing source parameter reads -1
    // and is never picked. For example, if slots 1 and 2 carry sources for other destinations and
    // slot 3's source is off, destination 7 gets slot 3.
    for (int slot = 1; slot <= slotCount; ++slot)
        if (getChoiceIndex (tree, ParameterIds::matrixSlot (slot).source) == 0)
            return slot;

    return 0;
}

bool assignModulation (juce::AudioProcessorValueTreeState& tree, int source, int destination)
{
    // A source of 0 or less never gets a slot, so this path cannot clear one.
    const auto slot = source > 0 ? assignmentSlot (tree, destination) : 0;

    if (slot == 0)
        return false;

    auto* amount = tree.getParameter (ParameterIds::matrixSlot (slot).amount);

    // Reading the destination again tells apart the two cases assignmentSlot covers: a slot
    // already aimed here, or a free slot.
    if (getChoiceIndex (tree, ParameterIds::matrixSlot (slot).destination) == destination)
    {
        setChoiceIndex (tree, ParameterIds::matrixSlot (slot).source, source);

        // An amount within 0.001 of zero would leave the new route silent, so it is set to 0.35.
        // Any other amount stays as it is; for example, -0.5 stays -0.5.
        if (amount != nullptr && std::abs (amount->convertFrom0to1 (amount->getValue())) < 0.001f)
            setAmount (*amount, newSlotAmount);

        return true;
    }

    // For a free slot the source is written before the destination, each as its own gesture, and
    // the slot's earlier amount is overwritten.
    setChoiceIndex (tree, ParameterIds::matrixSlot (slot).source, source);
    setChoiceIndex (tree, ParameterIds::matrixSlot (slot).destination, destination);

    if (amount != nullptr)
        setAmount (*amount, newSlotAmount);

    return true;
}

bool assignModulationOrSayWhy (juce::AudioProcessorValueTreeState& tree, int source, int destination,
                               const std::function<void (const juce::String&)>& say)
{
    if (assignModulation (tree, source, destination))
        return true;

    // The message is given only when both inputs were valid and no slot was free, never for a
    // source or destination of 0.
    if (source > 0 && destination > 0 && assignmentSlot (tree, destination) == 0 && say != nullptr)
        say ("All four matrix slots are in use. Clear one in the matrix to add this modulation.");

    return false;
}

void removeModulation (VorlansAudioProcessor& processor, int destination)
{
    auto& tree = processor.apvts;

    for (int slot = 1; slot <= slotCount; ++slot)
    {
        const auto slotDestination = getChoiceIndex (tree, ParameterIds::matrixSlot (slot).destination);

        // A missing destination parameter reads -1 and is skipped.
        if (slotDestination < 0 || slotDestination != destination)
            continue;

        // The destination is kept, so assignmentSlot finds this slot again for the same
        // destination.
        setChoiceIndex (tree, ParameterIds::matrixSlot (slot).source, 0);

        if (auto* amount = tree.getParameter (ParameterIds::matrixSlot (slot).amount))
            setAmount (*amount, 0.0f);
    }
}

juce::String modulationTooltip (VorlansAudioProcessor& processor, int destination)
{
    auto& tree = processor.apvts;

    for (int slot = 1; slot <= slotCount; ++slot)
    {
        const auto slotDestination = getChoiceIndex (tree, ParameterIds::matrixSlot (slot).destination);
        const auto source = getChoiceIndex (tree, ParameterIds::matrixSlot (slot).source);

        if (slotDestination < 0 || source < 0 || slotDestination != destination || source < 1
            || source >= ModSource::count)
            continue;

        // The raw value is the plain amount; it is multiplied by 100 and rounded. For example,
        // 0.35 shows as +35 % and -0.2 as -20 %, since a negative number carries its own sign.
        const auto* raw = tree.getRawParameterValue (ParameterIds::matrixSlot (slot).amount);
        const auto percent = juce::roundToInt ((raw != nullptr ? raw->load() : 0.0f) * 100.0f);

        // Display names start at source 1, hence source - 1; the range check above keeps the index
        // inside the list.
        return "Modulating: " + modSourceDisplayNames()[source - 1]
               + juce::String (juce::CharPointer_UTF8 (" \xc2\xb7 ")) + (percent >= 0 ? "+" : "")
               + juce::String (percent) + " %";
    }

    return {};
}

juce::RangedAudioParameter* modAmountParameter (VorlansAudioProcessor& processor, int slot)
{
    // Only the lower bound is checked here; for a higher slot number the tree returns its
    // parameter for that ID, or null when there is none.
    if (slot < 1)
        return nullptr;

    return processor.apvts.getParameter (ParameterIds::matrixSlot (slot).amount);
}
} // namespace vorlans::ui::matrix
