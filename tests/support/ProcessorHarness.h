#pragma once

#include "processor/VorlansAudioProcessor.h"

namespace juce
{
// JUCE's Linux message queue; plug-in builds leave modal loops (runDispatchLoopUntil) out.
bool dispatchNextMessageOnSystemQueue (bool returnIfNoPendingMessages);
} // namespace juce

/** Drives a real processor through its juce::AudioProcessor interface. */
struct ProcessorHarness
{
    explicit ProcessorHarness (double sampleRate = 48000.0, int blockSize = 512, int channels = 2)
        : buffer (channels, blockSize)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    /** Processes one block of the prepared size with the given MIDI. */
    juce::AudioBuffer<float>& process (const juce::MidiBuffer& midi = {})
    {
        juce::MidiBuffer copy (midi);
        processor.processBlock (buffer, copy);
        return buffer;
    }

    /** Processes a block holding a single message at sample 0. */
    juce::AudioBuffer<float>& send (const juce::MidiMessage& message)
    {
        juce::MidiBuffer midi;
        midi.addEvent (message, 0);
        return process (midi);
    }

    /** Lets the message thread run its timers for a while. */
    static void pumpMessages (int milliseconds)
    {
        const auto end = juce::Time::getMillisecondCounter() + (juce::uint32) milliseconds;

        while (juce::Time::getMillisecondCounter() < end)
            if (! juce::dispatchNextMessageOnSystemQueue (true))
                juce::Thread::sleep (1);
    }

    /** Runs the message loop until the condition holds or the time is up, and says whether it
        holds. Timers come late on a loaded machine: wait for what they do, not for a time. */
    template <typename Condition>
    static bool pumpUntil (Condition condition, int timeoutMilliseconds = 5000)
    {
        const auto deadline = juce::Time::getMillisecondCounter() + (juce::uint32) timeoutMilliseconds;

        while (! condition())
        {
            if (juce::Time::getMillisecondCounter() >= deadline)
                return false;

            pumpMessages (5);
        }

        return true;
    }

    /** Runs the messages already waiting on the message thread (posted calls, deferred
        deletions), then returns. */
    static void drainMessages()
    {
        while (juce::dispatchNextMessageOnSystemQueue (true))
        {}
    }

    vorlans::VorlansAudioProcessor processor;
    juce::AudioBuffer<float> buffer;
};

/** A controller message, channel 1 unless given. */
inline juce::MidiMessage cc (int controller, int value, int channel = 1)
{
    return juce::MidiMessage::controllerEvent (channel, controller, value);
}
