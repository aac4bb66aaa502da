#include "dsp/SynthEngine.h"

SynthEngine::SynthEngine (juce::AudioProcessorValueTreeState& parameters)
    : apvts (parameters)
{
}

void SynthEngine::prepare (double sampleRate, int)
{
    hostSampleRate = sampleRate;
}

int SynthEngine::getLatencySamples() const
{
    return 0;
}

void SynthEngine::noteOn (int note, float, bool)
{
    currentNote = note;
}

void SynthEngine::releaseAll()
{
    currentNote = -1;
}

void SynthEngine::render (juce::AudioBuffer<float>&, int, int)
{
}
