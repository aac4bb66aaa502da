/*
 * Turns a knob into the matrix's entry point for one destination. It records the knob in the
 * shared registry, creating a new entry or updating the existing one in place, and then installs
 * callbacks on the knob: source drops, the source menu, the summary and removal actions, ring
 * amount editing, MIDI learn and reveal in matrix. The callbacks capture the processor by
 * reference and the knob by raw address. The four amount callbacks share one MatrixSlots object
 * and look up the first active slot again on every call. attachAndWire binds the knob to its
 * parameter before wiring it, and does neither for an unknown ID.
 */
#include "ui/widgets/matrix/KnobWiring.h"

#include "ui/widgets/matrix/KnobRegistry.h"
#include "ui/wiring/MatrixHooks.h"
#include "ui/wiring/MatrixSlots.h"
#include "ui/wiring/ModulationAssignment.h"
#include "ui/wiring/ModulationSources.h"

#include <algorithm>
#include <memory>

namespace vorlans::ui::matrix
{
namespace
{
void registerKnob (widgets::KnobWidget& knob, VorlansAudioProcessor& processor, const juce::String& parameterID,
                   int destination)
{
    // Dropping dead entries before the search keeps knobs that were created and destroyed between
    // refreshes from piling up in the list.
    pruneKnobRegistry();

    auto& registry = knobRegistry();
    const auto existing = std::find_if (registry.begin(), registry.end(),
                                        [&knob] (const KnobRegistryEntry& entry) { return entry.knob.get() == &knob; });

    // Wiring the same knob again keeps its position in the list and only rewrites its fields, so
    // each knob has one entry.
    if (existing != registry.end())
    {
        existing->destinationIndex = destination;
        existing->processor = &processor;
        existing->parameterID = parameterID;
        return;
    }

    // The weak reference is built from the knob's address, so the entry reads null once the knob
    // is deleted.
    registry.push_back ({ &knob, destination, &processor, parameterID });
}

/** The amount parameter of the first active slot on the destination, found afresh at
    every call so an edit always reaches the slot that is first now. */
juce::RangedAudioParameter* activeAmount (const MatrixSlots& slots, int destination)
{
    // When no slot targets the destination, the result depends on what amountParameter returns for
    // that slot number, so every caller checks it for null.
    return slots.amountParameter (slots.firstSlotOn (destination));
}
} // namespace

void wireKnob (widgets::KnobWidget& knob, VorlansAudioProcessor& processor, const juce::String& parameterID,
               int destination)
{
    registerKnob (knob, processor, parameterID, destination);

    knob.setModulatable (true);
    // Sets the initial marking; after this, the editor's periodic refresh keeps it up to date.
    knob.setModulated (findModulationSlot (processor, destination) > 0);

    auto& tree = processor.apvts;
    auto* knobPointer = &knob;

    // A source that finds every slot taken leaves the knob saying so.
    const auto assign = [&tree, knobPointer, destination] (int source)
    {
        return assignModulationOrSayWhy (tree, source, destination,
                                         [knobPointer] (const juce::String& why) { knobPointer->showNotice (why); });
    };

    knob.setOnSourceDropped (assign);
    knob.setModulationSources (modSourceDisplayNames(), assign);

    knob.setModulationSummary ([&processor, destination] { return modulationTooltip (processor, destination); },
                               [&processor, destination] { removeModulation (processor, destination); });

    // The ring reads the amount at every paint, many times a second while it moves.
    const auto slots = std::make_shared<const MatrixSlots> (processor);

    knob.setModulationAmountCallbacks (
        [slots, destination]
        {
            auto* amount = activeAmount (*slots, destination);
            // Returns the amount in the parameter's own units, or 0 when no slot is active on the
            // destination.
            return amount != nullptr ? amount->convertFrom0to1 (amount->getValue()) : 0.0f;
        },
        [slots, destination]
        {
            if (auto* amount = activeAmount (*slots, destination))
                amount->beginChangeGesture();
        },
        [slots, destination] (float value)
        {
            if (auto* amount = activeAmount (*slots, destination))
                amount->setValueNotifyingHost (amount->convertTo0to1 (juce::jlimit (-1.0f, 1.0f, value)));
        },
        [slots, destination]
        {
            if (auto* amount = activeAmount (*slots, destination))
                amount->endChangeGesture();
        });

    knob.setOnMidiLearn (
        [&processor, knobPointer, parameterID]
        {
            // Works as a toggle: a click on a knob already armed cancels learning, and any other
            // click arms this parameter.
            if (processor.isMidiLearnArmed (parameterID))
            {
                processor.cancelMidiLearn();
                knobPointer->setMidiLearnActive (false);
            }
            else
            {
                processor.armMidiLearn (parameterID);
                knobPointer->setMidiLearnActive (true);
            }
        });

    // The editor that holds the knob opens its own matrix.
    knob.setOnRevealInMatrix (
        [knobPointer, destination]
        {
            // Does nothing when no matrix hooks are found for the knob.
            if (auto* hooks = MatrixHooks::findFor (*knobPointer))
                hooks->revealInMatrix (destination);
        });
}

std::unique_ptr<SliderBinding> attachAndWire (juce::AudioProcessorValueTreeState& state,
                                              VorlansAudioProcessor& processor, widgets::KnobWidget& knob,
                                              const juce::String& parameterID, int destination)
{
    // An unknown ID returns an empty pointer and leaves the knob neither bound nor wired.
    if (state.getParameter (parameterID) == nullptr)
        return {};

    // The binding is created before wiring, and the caller owns it through the returned pointer.
    auto attachment = std::make_unique<SliderBinding> (state, parameterID, knob);
    wireKnob (knob, processor, parameterID, destination);
    return attachment;
}
} // namespace vorlans::ui::matrix
