#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "ui/wiring/ParameterRefresh.h"

#include <functional>

namespace vorlans::ui::matrix
{
/** The first matrix slot 1 to 4 whose destination is this one and whose source is not off;
    0 when none. A slot with a missing or non-choice parameter counts as empty. */
int findModulationSlot (VorlansAudioProcessor& processor, int destinationIndex);
int findModulationSlot (juce::AudioProcessorValueTreeState& tree, int destinationIndex);

/** The source index of that first slot on the destination; 0 when none modulates it. */
int modulationSourceFor (juce::AudioProcessorValueTreeState& tree, int destinationIndex);

/** Makes the refresh follow every slot's source and destination: what routes where. */
void listenToMatrixRouting (ParameterRefresh& refresh, juce::AudioProcessorValueTreeState& tree);

/** Places a source on a destination: the first slot already aimed at the destination takes
    the source (and 0.35 when its amount is about zero); else the first slot without a source
    takes source, destination and 0.35. True when a slot was written; nothing is written when
    source or destination is 0 or no slot is found. Each write is one change gesture. */
bool assignModulation (juce::AudioProcessorValueTreeState& tree, int source, int destination);

/** The slot assignModulation would write for the destination, 0 when every slot carries a
    source for another destination (or the destination is 0). */
int assignmentSlot (juce::AudioProcessorValueTreeState& tree, int destination);

/** assignModulation; when a source finds every slot taken by other destinations, it also
    hands the reason, for the user, to say. */
bool assignModulationOrSayWhy (juce::AudioProcessorValueTreeState& tree, int source, int destination,
                               const std::function<void (const juce::String&)>& say);

/** Every slot aimed at the destination loses its source and its amount; destination and
    curve stay. */
void removeModulation (VorlansAudioProcessor& processor, int destination);

/** "Modulating: <source> · +35 %" for the first active slot on the destination, else empty. */
juce::String modulationTooltip (VorlansAudioProcessor& processor, int destination);

/** The slot's "mod<N>Amount" parameter; null for a slot below 1 or a missing parameter. */
juce::RangedAudioParameter* modAmountParameter (VorlansAudioProcessor& processor, int slot);
} // namespace vorlans::ui::matrix
