#pragma once

#include "processor/VorlansAudioProcessor.h"

namespace vorlans::ui::matrix
{
/** The first matrix slot 1 to 4 whose destination is this one and whose source is not off;
    0 when none. A slot with a missing or non-choice parameter counts as empty. */
int findModulationSlot (VorlansAudioProcessor& processor, int destinationIndex);

/** Places a source on a destination: the first slot already aimed at the destination takes
    the source (and 0.35 when its amount is about zero); else the first slot without a source
    takes source, destination and 0.35. True when a slot was written; nothing is written when
    source or destination is 0 or no slot is found. Each write is one change gesture. */
bool assignModulation (juce::AudioProcessorValueTreeState& tree, int source, int destination);

/** Every slot aimed at the destination loses its source and its amount; destination and
    curve stay. */
void removeModulation (VorlansAudioProcessor& processor, int destination);

/** "Modulating: <source> · +35 %" for the first active slot on the destination, else empty. */
juce::String modulationTooltip (VorlansAudioProcessor& processor, int destination);

/** The slot's "mod<N>Amount" parameter; null for a slot below 1 or a missing parameter. */
juce::RangedAudioParameter* modAmountParameter (VorlansAudioProcessor& processor, int slot);
} // namespace vorlans::ui::matrix
