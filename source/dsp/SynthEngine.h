#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

#include <array>
#include <atomic>

/** The monophonic phase-distortion voice. Reads its parameters from the tree's raw
    values and adds its output into the processor's buffer. */
class SynthEngine
{
public:
    explicit SynthEngine (juce::AudioProcessorValueTreeState& parameters);

    void prepare (double sampleRate, int maximumBlockSize);
    int getLatencySamples() const;

    void noteOn (int note, float velocity, bool legato);
    void releaseAll();

    /** Adds the voice into [start, start + count) of the buffer's first one or two channels. */
    void render (juce::AudioBuffer<float>& buffer, int start, int count);

    std::atomic<float> hostBpm { 0.0f };
    float pitchBend = 0.0f;
    std::atomic<float> modWheel { 0.0f };
    std::atomic<float> aftertouch { 0.0f };
    int currentNote = -1;
    std::array<std::atomic<float>, 4> slotOutputs {};

private:
    juce::AudioProcessorValueTreeState& apvts;
    double hostSampleRate = 44100.0;

    JUCE_DECLARE_NON_COPYABLE (SynthEngine)
};
