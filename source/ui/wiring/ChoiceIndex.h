#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

namespace vorlans::ui
{
/** The current item index of a choice parameter; -1 when the tree has no parameter of
    that ID or it is not a choice parameter. */
int getChoiceIndex (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId);

/** Selects an item of a choice parameter as one change gesture, the index clamped to the
    list. Parameters that are missing, not choices or have fewer than two items are left
    alone. */
void setChoiceIndex (juce::AudioProcessorValueTreeState& tree, const juce::String& parameterId, int index);
} // namespace vorlans::ui
