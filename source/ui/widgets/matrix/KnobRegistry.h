#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "ui/wiring/MatrixSlots.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <vector>

namespace vorlans::ui::matrix
{
/** One wired knob: a weak reference to it (empty once the knob is deleted), the modulation
    destination it controls, and the processor and parameter it was wired to. */
struct KnobRegistryEntry
{
    juce::WeakReference<juce::Component> knob;
    int destinationIndex = 0;
    /** The processor whose matrix the knob shows; several instances share one registry. */
    VorlansAudioProcessor* processor = nullptr;
    /** The knob's parameter, which its MIDI-learn action arms. */
    juce::String parameterID;
};

/** Every wired knob of every editor in the process, in the order they were first wired;
    one entry per knob. Message thread only.

    It is one list for the process, not one per editor: a knob is wired before its card
    joins an editor. Each user of it keeps to the knobs inside its own editor (a refresh,
    a hovered routing row's pulse, the marks over the open matrix), so two editors open on
    one processor each answer only for their own knobs. */
std::vector<KnobRegistryEntry>& knobRegistry();

/** Removes the entries whose knob is gone or whose destination is below 1, keeping the
    order of the rest. */
void pruneKnobRegistry();

/** The editor's 20 Hz refresh of the knobs inside it wired to this processor: each is marked
    modulated while a slot targets it or its live modulation is above 0.001, gets its live
    position (the sum of the slot outputs on its destination, 0.5 for none) and the amount
    of the first slot on it, and loses its MIDI-learn display once the processor is no
    longer armed for its parameter (it has learned a controller, was cancelled, or another
    knob was armed). A knob repaints only where what it shows moved. */
void refreshKnobModulation (const MatrixSlots& slots, const juce::Component& editor);
/** The same, finding the processor's matrix slots first. */
void refreshKnobModulation (VorlansAudioProcessor& processor, const juce::Component& editor);
} // namespace vorlans::ui::matrix
