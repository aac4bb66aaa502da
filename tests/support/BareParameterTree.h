/*
 * A do-nothing audio processor whose only job is to own a parameter tree, so widgets can be built
 * against a tree that lacks the parameters they look for. The default constructor fills the tree
 * with one float parameter, "unrelated", ranging 0 to 1 with default 0.5; the other constructor
 * takes the caller's layout instead. Each AudioProcessor override is a fixed stub: no MIDI, no
 * editor, one program, nothing saved or restored.
 */
#pragma once

#include <juce_audio_processors/juce_audio_processors.h>

/** A processor whose parameter tree holds one unrelated parameter, or only the few given:
    for widgets that must stand without the parameters they look for. */
struct BareParameterTree : juce::AudioProcessor
{
    /* Builds the tree against this processor, with no undo manager and the state type name "BARE". */
    BareParameterTree()
        : apvts (*this, nullptr, "BARE",
                 { std::make_unique<juce::AudioParameterFloat> (juce::ParameterID { "unrelated", 1 }, "unrelated", 0.0f,
                                                                1.0f, 0.5f) })
    {}

    explicit BareParameterTree (juce::AudioProcessorValueTreeState::ParameterLayout layout)
        : apvts (*this, nullptr, "BARE", std::move (layout))
    {}

    const juce::String getName() const override { return "bare"; }
    void prepareToPlay (double, int) override {}
    void releaseResources() override {}
    void processBlock (juce::AudioBuffer<float>&, juce::MidiBuffer&) override {}
    double getTailLengthSeconds() const override { return 0.0; }
    bool acceptsMidi() const override { return false; }
    bool producesMidi() const override { return false; }
    juce::AudioProcessorEditor* createEditor() override { return nullptr; }
    bool hasEditor() const override { return false; }
    int getNumPrograms() override { return 1; }
    int getCurrentProgram() override { return 0; }
    void setCurrentProgram (int) override {}
    const juce::String getProgramName (int) override { return {}; }
    void changeProgramName (int, const juce::String&) override {}
    void getStateInformation (juce::MemoryBlock&) override {}
    void setStateInformation (const void*, int) override {}

    /* The only member, public so tests can reach its parameters directly. */
    juce::AudioProcessorValueTreeState apvts;
};
