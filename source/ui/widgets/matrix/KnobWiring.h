#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "ui/widgets/controls/KnobWidget.h"
#include "ui/wiring/ParameterBinding.h"

#include <memory>

namespace vorlans::ui::matrix
{
/** Makes a knob the matrix's way in to a modulation destination: registers it for the
    editor's refresh (a knob wired again only changes its entry), lets it accept dropped
    sources, marks it modulated when a slot targets the destination, and fills its actions:
    source drop and "Modulate from", the summary and "Remove modulation", the ring's amount
    edit on the first active slot, MIDI learn of the parameter and "Reveal in matrix".
    The processor outlives the knob. Called by the cards on the message thread. */
void wireKnob (widgets::KnobWidget& knob, VorlansAudioProcessor& processor, const juce::String& parameterID,
               int destination);

/** Binds the knob to its parameter in the state and wires it as above; an unknown ID leaves
    the knob unbound rather than attaching to a null parameter. */
std::unique_ptr<SliderBinding> attachAndWire (juce::AudioProcessorValueTreeState& state,
                                              VorlansAudioProcessor& processor, widgets::KnobWidget& knob,
                                              const juce::String& parameterID, int destination);
} // namespace vorlans::ui::matrix
