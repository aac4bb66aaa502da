#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** A play head that reports a tempo, or none when bpm is empty, and nothing else. */
struct TestPlayHead : juce::AudioPlayHead
{
    juce::Optional<double> bpm;

    juce::Optional<PositionInfo> getPosition() const override
    {
        PositionInfo info;
        info.setBpm (bpm);
        return info;
    }
};
