#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include "shared/ParameterIds.h"

namespace vorlans
{
/** A range whose geometric mean sits at the middle of the normalised travel; skew 0.4
    when either bound is zero or negative. */
juce::NormalisableRange<float> makeSkewedRange (float start, float end);

/** Appends the envelope's attack, decay, sustain and release (seconds, seconds, level, seconds). */
void addEnvelopeParameters (std::vector<std::unique_ptr<juce::RangedAudioParameter>>& layout,
                            const ParameterIds::Envelope& ids, const juce::String& namePrefix, float attack,
                            float decay, float sustain, float release);
} // namespace vorlans
