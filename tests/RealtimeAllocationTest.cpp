/*
 * Checks that processBlock makes no heap allocations once warmed up. It runs a dense MIDI block of
 * notes, pitch bend, learned controllers and channel pressure, and alternates it with an empty
 * block.
 */
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

TEST (RealtimeSafety, processBlockAllocatesNothingAfterWarmUp)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;
    // Arming learn and then sending a controller maps CC 74 to cutoff and CC 1 to drive, so the
    // block's controller events take the learned path.
    p.armMidiLearn ("filterCutoff");
    h.send (juce::MidiMessage::controllerEvent (1, 74, 10));
    p.armMidiLearn ("drive");
    h.send (juce::MidiMessage::controllerEvent (1, 1, 10));

    juce::MidiBuffer midi;
    midi.ensureSize (4096);
    for (int i = 0; i < 16; ++i)
    {
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + i, (juce::uint8) 100), i * 30);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 1000 * i), i * 30 + 1);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, i * 8), i * 30 + 2);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, i * 8), i * 30 + 3);
        midi.addEvent (juce::MidiMessage::channelPressureChange (1, i * 8), i * 30 + 4);
        midi.addEvent (juce::MidiMessage::noteOff (1, 40 + i), i * 30 + 20);
    }
    midi.addEvent (juce::MidiMessage::allNotesOff (1), 500);

    juce::AudioBuffer<float> buffer (2, 512);

    // Only blocks after these four are counted, so the check covers steady running rather than
    // first calls.
    for (int warmUp = 0; warmUp < 4; ++warmUp)
        p.processBlock (buffer, midi);

    ScopedAllocationCounter counter;
    for (int block = 0; block < 50; ++block)
    {
        p.processBlock (buffer, midi);
        juce::MidiBuffer none;
        p.processBlock (buffer, none);
    }
    EXPECT_EQ (counter.count(), 0u);
}
