#pragma once

#include "processor/VorlansAudioProcessor.h"

namespace vorlans::ui::matrix
{
/** The footer's routing summary: "No modulations active", "1 modulation active" or
    "<n> modulations active", counting the slots with both a source and a destination. */
juce::String modulationCountText (VorlansAudioProcessor& processor);
/** The same for a count of active slots. */
juce::String modulationCountText (int activeSlots);
} // namespace vorlans::ui::matrix
