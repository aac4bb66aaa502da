/*
 * Runs the processor through a test harness and checks that, once warmed up, processBlock leaves
 * the allocation counter at zero. The first test learns two controllers, then alternates a dense
 * MIDI buffer with empty ones. The dense buffer includes a long system-exclusive event. The second
 * test sets a patch touching many parameters and holds a note. It then flips discrete raw
 * parameter values between the counted blocks. In both tests the warm-up blocks run before the
 * counter is created, so any first-use setup stays outside the measured span.
 */
#include "support/AllocationCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

TEST (RealtimeSafety, ProcessBlockAllocatesNothingAfterWarmUp)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;
    // Each armMidiLearn call is followed by a message on controller 74 or 1. These are the same
    // controllers the dense buffer sends below, so those later events exercise whatever the learn
    // step set up before counting starts.
    p.armMidiLearn ("filterCutoff");
    h.send (juce::MidiMessage::controllerEvent (1, 74, 10));
    p.armMidiLearn ("drive");
    h.send (juce::MidiMessage::controllerEvent (1, 1, 10));

    juce::MidiBuffer midi;
    // The buffer ends up holding 98 events: 16 rounds of six, plus all-notes-off and the sysex.
    // Reserving space up front keeps the buffer from regrowing while they are added.
    midi.ensureSize (4096);
    for (int i = 0; i < 16; ++i)
    {
        // Each round takes 30 samples: a note on, then pitch wheel, two controllers and pressure
        // on the next four samples, and the note off 20 samples later. Round 15 starts at 450 and
        // ends at 470, inside the 512-sample block, and the pitch value peaks at 15000.
        midi.addEvent (juce::MidiMessage::noteOn (1, 40 + i, (juce::uint8) 100), i * 30);
        midi.addEvent (juce::MidiMessage::pitchWheel (1, 1000 * i), i * 30 + 1);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 74, i * 8), i * 30 + 2);
        midi.addEvent (juce::MidiMessage::controllerEvent (1, 1, i * 8), i * 30 + 3);
        midi.addEvent (juce::MidiMessage::channelPressureChange (1, i * 8), i * 30 + 4);
        midi.addEvent (juce::MidiMessage::noteOff (1, 40 + i), i * 30 + 20);
    }
    // All-notes-off at 500 and the sysex at 505 come after the last note off and still fall inside
    // the block.
    midi.addEvent (juce::MidiMessage::allNotesOff (1), 500);

    // A long system-exclusive message, which a MIDI message object would copy to the heap.
    const juce::uint8 sysex[32] = { 0x7e, 0x7f, 0x06, 0x01 };
    midi.addEvent (juce::MidiMessage::createSysExMessage (sysex, (int) sizeof (sysex)), 505);

    // The same buffer is reused for every block and never cleared, so each block processes the
    // previous block's output.
    juce::AudioBuffer<float> buffer (2, 512);

    for (int warmUp = 0; warmUp < 4; ++warmUp)
        p.processBlock (buffer, midi);

    // An empty MidiBuffer is constructed inside this counted span, so its construction must
    // allocate nothing too.
    ScopedAllocationCounter counter;
    for (int block = 0; block < 50; ++block)
    {
        p.processBlock (buffer, midi);
        juce::MidiBuffer none;
        p.processBlock (buffer, none);
    }
    EXPECT_EQ (counter.count(), 0u);
}

TEST (RealtimeSafety, TheFullVoiceAllocatesNothing)
{
    ProcessorHarness h (48000.0, 512);
    auto& p = h.processor;

    // Each value is in the parameter's own units, and convertTo0to1 maps it to the normalised
    // range before setValueNotifyingHost.
    const std::pair<const char*, float> patch[] = {
        { "osc1Wave", 5.0f },     { "osc1DcwDepth", 1.0f }, { "osc2Wave", 9.0f },       { "osc2DcwDepth", 1.0f },
        { "osc2Level", 0.0f },    { "syncOsc2", 1.0f },     { "oscDrift", 1.0f },       { "stereoWidth", 1.0f },
        { "subLevel", 0.0f },     { "subMode", 1.0f },      { "noiseLevel", -12.0f },   { "noiseColour", 1.0f },
        { "noiseRouting", 0.5f }, { "drive", 24.0f },       { "driveMode", 2.0f },      { "driveAutoMakeup", 1.0f },
        { "filterModel", 1.0f },  { "filterReso", 0.85f },  { "filterCutoff", 900.0f }, { "filterEnvAmount", 24.0f },
        { "lfo1Sync", 1.0f },     { "lfo1Shape", 3.0f },    { "lfo1Depth", 1.0f },      { "glideTime", 0.1f },
        { "mod1Source", 5.0f },   { "mod1Dest", 1.0f },     { "mod1Amount", 0.3f },     { "mod2Source", 3.0f },
        { "mod2Dest", 2.0f },     { "mod2Amount", 0.5f },   { "mod3Source", 6.0f },     { "mod3Dest", 17.0f },
        { "mod3Amount", 0.4f },   { "matrix3Curve", 1.0f }, { "mod4Source", 4.0f },     { "mod4Dest", 7.0f },
        { "mod4Amount", -0.1f },
    };

    for (const auto& [id, value] : patch)
    {
        // The result is used without a null check, so every id in the patch must exist in the
        // tree.
        auto* parameter = p.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    juce::MidiBuffer start;
    // Note 36 is never released by the later buffers, so a voice keeps sounding through every
    // counted block.
    start.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 110), 0);
    start.addEvent (juce::MidiMessage::controllerEvent (1, 1, 100), 1);
    // The block is 2048 samples long so that the note off at 1500 in the next buffer falls inside
    // it.
    juce::AudioBuffer<float> buffer (2, 2048);
    p.processBlock (buffer, start);

    // Discrete settings flip on the raw values, as automation would, so their crossfades run.
    const char* switched[] = { "drivePosition", "subRouting", "filterModel", "driveMode", "osc1Wave", "noiseColour" };
    juce::MidiBuffer notes;
    notes.ensureSize (1024);
    notes.addEvent (juce::MidiMessage::noteOn (1, 43, (juce::uint8) 90), 100);
    notes.addEvent (juce::MidiMessage::pitchWheel (1, 3000), 200);
    notes.addEvent (juce::MidiMessage::channelPressureChange (1, 70), 300);
    notes.addEvent (juce::MidiMessage::noteOff (1, 43), 1500);

    for (int warmUp = 0; warmUp < 4; ++warmUp)
        p.processBlock (buffer, notes);

    ScopedAllocationCounter counter;

    // The loop cycles through the six ids with block % 6. Over 40 blocks the first four ids are
    // toggled 7 times and the last two 6 times.
    for (int block = 0; block < 40; ++block)
    {
        auto* raw = p.apvts.getRawParameterValue (switched[block % 6]);
        // Writing the raw atomic skips the parameter object, as automation would. A value above
        // 0.5 goes to 0, anything else to 1, so driveMode set to 2 goes 0, 1, 0 and so on.
        raw->store (raw->load() > 0.5f ? 0.0f : 1.0f);
        p.processBlock (buffer, notes);
    }

    EXPECT_EQ (counter.count(), 0u);
    // This checks that the voice actually produced sound, so a zero count cannot come from a
    // silent path.
    EXPECT_GT (buffer.getMagnitude (0, buffer.getNumSamples()), 0.0f);
}
