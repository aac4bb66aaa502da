/*
 * Drives VorlansAudioProcessor through ProcessorHarness blocks and checks how MIDI is read: a
 * held-note stack with last-note priority, pitch wheel, mod wheel and channel pressure, malformed
 * or out-of-range messages, zero-length blocks and late events. It also covers the choice between
 * host and parameter tempo and the smoothing of the CPU load figure. The first two tests cover the
 * plugin's identity, buses and factory function.
 */
#include "support/ProcessorHarness.h"
#include "support/TestPlayHead.h"

#include <gtest/gtest.h>

using namespace vorlans;

namespace
{
// Velocity 100 on channel 1 unless given; velocity 0 gives a message the processor must treat as a
// note-off.
juce::MidiMessage on (int note, int velocity = 100, int channel = 1)
{
    return juce::MidiMessage::noteOn (channel, note, (juce::uint8) velocity);
}

juce::MidiMessage off (int note, int channel = 1)
{
    return juce::MidiMessage::noteOff (channel, note);
}

// Takes a real-unit value and converts it to the normalised form setValueNotifyingHost expects.
void setParameter (VorlansAudioProcessor& processor, const char* id, float realValue)
{
    auto* p = processor.apvts.getParameter (id);
    p->setValueNotifyingHost (p->convertTo0to1 (realValue));
}

// Copies the first heldCount entries bottom first, so the last element is the most recent note.
std::vector<int> heldNotes (const VorlansAudioProcessor& processor)
{
    std::vector<int> notes;
    for (int i = 0; i < processor.heldCount; ++i)
        notes.push_back (processor.heldNotes[(size_t) i].note);
    return notes;
}
} // namespace

TEST (ProcessorBasics, IdentityAndBusLayout)
{
    VorlansAudioProcessor processor;
    EXPECT_EQ (processor.getName(), "Vorlans");
    EXPECT_TRUE (processor.acceptsMidi());
    EXPECT_FALSE (processor.producesMidi());
    EXPECT_TRUE (processor.hasEditor());
    EXPECT_EQ (processor.getTailLengthSeconds(), 0.0);
    EXPECT_EQ (processor.getNumPrograms(), 1);
    EXPECT_EQ (processor.getCurrentProgram(), 0);
    EXPECT_EQ (processor.getProgramName (0), "init clean");
    EXPECT_FALSE (processor.supportsDoublePrecisionProcessing());

    // No input buses and one stereo output named Out; mono and stereo outputs are accepted, 5.1
    // refused.
    EXPECT_EQ (processor.getBusCount (true), 0);
    ASSERT_EQ (processor.getBusCount (false), 1);
    EXPECT_EQ (processor.getBus (false, 0)->getName(), "Out");
    EXPECT_EQ (processor.getBus (false, 0)->getCurrentLayout(), juce::AudioChannelSet::stereo());

    juce::AudioProcessor::BusesLayout layout;
    for (const auto& set : { juce::AudioChannelSet::mono(), juce::AudioChannelSet::stereo() })
    {
        layout.outputBuses = { set };
        EXPECT_TRUE (processor.checkBusesLayoutSupported (layout)) << set.getDescription();
    }
    layout.outputBuses = { juce::AudioChannelSet::create5point1() };
    EXPECT_FALSE (processor.checkBusesLayoutSupported (layout));
}

TEST (ProcessorBasics, CreatePluginFilterMakesAProcessor)
{
    std::unique_ptr<juce::AudioProcessor> processor (createPluginFilter());
    ASSERT_NE (dynamic_cast<VorlansAudioProcessor*> (processor.get()), nullptr);
}

TEST (HeldNoteStack, LastNotePriorityAndReturnToTheNoteBelow)
{
    struct Step
    {
        juce::MidiMessage message;
        std::vector<int> stack;
        int currentNote;
    };

    // Each step is one message, then the stack expected from bottom to top and the engine's note,
    // which is -1 once nothing is held.
    const std::vector<std::vector<Step>> scenarios = {
        // Releasing the top note plays the one below again; releasing that stops the voice.
        { { on (60), { 60 }, 60 }, { on (64), { 60, 64 }, 64 }, { off (64), { 60 }, 60 }, { off (60), {}, -1 } },
        // Releasing a note below the top changes nothing audible.
        { { on (60), { 60 }, 60 }, { on (64), { 60, 64 }, 64 }, { off (60), { 64 }, 64 } },
        // A repeated note moves to the top without duplicating.
        { { on (60), { 60 }, 60 }, { on (64), { 60, 64 }, 64 }, { on (60), { 64, 60 }, 60 } },
        // Velocity 0 is a note-off.
        { { on (60), { 60 }, 60 }, { on (60, 0), {}, -1 } },
        // Channels are not examined.
        { { on (60, 100, 3), { 60 }, 60 }, { off (60, 9), {}, -1 } },
        // All notes off and all sound off empty the stack.
        { { on (60), { 60 }, 60 }, { on (62), { 60, 62 }, 62 }, { juce::MidiMessage::allNotesOff (1), {}, -1 } },
        { { on (60), { 60 }, 60 }, { juce::MidiMessage::allSoundOff (5), {}, -1 } },
    };

    for (size_t s = 0; s < scenarios.size(); ++s)
    {
        // A fresh harness per scenario, so no stack or note carries over.
        ProcessorHarness h;
        for (size_t i = 0; i < scenarios[s].size(); ++i)
        {
            const auto& step = scenarios[s][i];
            h.send (step.message);
            EXPECT_EQ (heldNotes (h.processor), step.stack) << "scenario " << s << " step " << i;
            EXPECT_EQ (h.processor.engine.currentNote, step.currentNote) << "scenario " << s << " step " << i;
        }
    }
}

TEST (HeldNoteStack, AFullStackDropsNewNotes)
{
    ProcessorHarness h;
    juce::MidiBuffer midi;
    // Each note-on sits at its own sample position in one block, filling all 128 slots.
    for (int n = 0; n < 128; ++n)
        midi.addEvent (on (n), n);
    h.process (midi);
    ASSERT_EQ (h.processor.heldCount, 128);
    EXPECT_EQ (h.processor.engine.currentNote, 127);

    // Re-pressing a held note is still possible: it is removed before it is pushed again.
    h.send (on (5));
    EXPECT_EQ (h.processor.heldCount, 128);
    EXPECT_EQ (h.processor.heldNotes[127].note, 5);
    EXPECT_EQ (h.processor.engine.currentNote, 5);
}

TEST (HeldNoteStack, PrepareAndResetRequestEmptyIt)
{
    ProcessorHarness h;
    h.send (on (60));
    // prepareToPlay alone empties the stack.
    h.processor.prepareToPlay (48000.0, 512);
    EXPECT_EQ (h.processor.heldCount, 0);

    h.send (on (60));
    // The flag is consumed by the next block, which empties the stack, stops the note and clears
    // the flag.
    h.processor.resetRequested = true;
    h.process();
    EXPECT_EQ (h.processor.heldCount, 0);
    EXPECT_EQ (h.processor.engine.currentNote, -1);
    EXPECT_FALSE (h.processor.resetRequested);
}

TEST (PerformanceControllers, PitchWheelModWheelAndAftertouch)
{
    struct Row
    {
        int wheel;
        float semitones;
    };
    // The 14-bit wheel centres on 8192 and spans ±2 semitones: (16383 - 8192) / 8192 * 2 = 1.99976
    // and (4096 - 8192) / 8192 * 2 = -1. Channel 2 shows channels are not examined.
    for (const auto& row : { Row { 0, -2.0f }, Row { 8192, 0.0f }, Row { 16383, 1.99976f }, Row { 4096, -1.0f } })
    {
        ProcessorHarness h;
        h.send (juce::MidiMessage::pitchWheel (2, row.wheel));
        EXPECT_NEAR (h.processor.engine.pitchBend, row.semitones, 1e-5f) << row.wheel;
    }

    ProcessorHarness h;
    // Controller 1 on channel 7 at 127 gives a mod wheel of 1.0, whatever the channel.
    h.send (juce::MidiMessage::controllerEvent (7, 1, 127));
    EXPECT_FLOAT_EQ (h.processor.engine.modWheel.load(), 1.0f);
    h.send (juce::MidiMessage::controllerEvent (1, 1, 0));
    EXPECT_FLOAT_EQ (h.processor.engine.modWheel.load(), 0.0f);
    h.send (juce::MidiMessage::channelPressureChange (1, 64));
    // Pressure is divided by 127, so 64 gives about 0.504.
    EXPECT_NEAR (h.processor.engine.aftertouch.load(), 64.0f / 127.0f, 1e-6f);

    // Other messages are ignored.
    h.send (juce::MidiMessage::programChange (1, 3));
    h.send (juce::MidiMessage::aftertouchChange (1, 60, 100));
    h.send (juce::MidiMessage::midiClock());
    h.send (juce::MidiMessage::createSysExMessage ("\x01\x02", 2));
    // Only heldCount is checked, showing none of these messages started a note.
    EXPECT_EQ (h.processor.heldCount, 0);
}

TEST (PerformanceControllers, NumbersAboveOneHundredTwentySevenAreIgnored)
{
    ProcessorHarness h;
    auto& p = h.processor;
    h.send (on (60));
    // Armed learning would bind the next controller, so an ignored controller leaves it armed.
    p.armMidiLearn ("drive");

    // MIDI data bytes must be below 128, so neither message may be read as note or controller 200.
    h.send (juce::MidiMessage (0x90, 200, 100)); // note-on, note 200
    h.send (juce::MidiMessage (0xb0, 200, 64));  // controller 200
    EXPECT_EQ (heldNotes (p), std::vector<int> { 60 });
    EXPECT_EQ (p.engine.currentNote, 60);
    EXPECT_TRUE (p.isMidiLearnArmed ("drive"));

    // Every controller slot still holds -1, the unbound value.
    for (const auto& entry : p.ccToParam)
        EXPECT_EQ (entry.load(), -1);
}

TEST (BlockProcessing, MessagesShorterThanTheirStatusSaysAreIgnored)
{
    // A buffer keeps each event's sample position right after the bytes of the one before,
    // so a short message is followed by bytes that would read as its missing ones: here a
    // position of 60 + 100 * 256 gives note 60 at velocity 100, or controller 60 at 100.
    struct Row
    {
        const char* name;
        std::vector<juce::uint8> bytes;
        // By default the trailing position bytes would read as note 60 at velocity 100; the
        // note-off row uses 48 so they would release the held note.
        int followingPosition = 60 + 100 * 256;
    };
    const Row rows[] = {
        { "a note-on of one byte", { 0x90 } },
        { "a note-on of two bytes", { 0x91, 62 } },
        { "a note-off of one byte", { 0x80 }, 48 + 100 * 256 },
        { "a controller of two bytes", { 0xb0, 74 } },
        { "a controller of one byte", { 0xb0 } },
        { "a pitch wheel of two bytes", { 0xe0, 0 } },
        { "channel pressure of one byte", { 0xd0 } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        ProcessorHarness h;
        h.send (on (48));
        h.processor.armMidiLearn ("drive");
        // Values from before the block, compared afterwards to show the short message changed
        // nothing.
        const float bend = h.processor.engine.pitchBend;
        const float pressure = h.processor.engine.aftertouch.load();

        juce::MidiBuffer midi;
        midi.addEvent (row.bytes.data(), (int) row.bytes.size(), 0);
        // A program change is ignored, so only a misread short event could change state.
        midi.addEvent (juce::MidiMessage::programChange (1, 0), row.followingPosition);
        h.process (midi);

        EXPECT_EQ (heldNotes (h.processor), std::vector<int> { 48 });
        EXPECT_EQ (h.processor.engine.currentNote, 48);
        EXPECT_TRUE (h.processor.isMidiLearnArmed ("drive")) << "no controller reached the learning";
        EXPECT_EQ (h.processor.engine.pitchBend, bend);
        EXPECT_EQ (h.processor.engine.aftertouch.load(), pressure);
    }

    // Whole messages after them still count.
    ProcessorHarness h;
    juce::MidiBuffer midi;
    // Copies only the status byte of a note-on, followed by whole messages at the next two sample
    // positions.
    midi.addEvent (juce::MidiMessage (0x90, 0, 0, 0.0).getRawData(), 1, 0);
    midi.addEvent (on (50), 1);
    midi.addEvent (juce::MidiMessage::channelPressureChange (1, 127), 2);
    h.process (midi);
    EXPECT_EQ (heldNotes (h.processor), std::vector<int> { 50 });
    EXPECT_FLOAT_EQ (h.processor.engine.aftertouch.load(), 1.0f);
}

TEST (BlockProcessing, ClearsTheBufferAndToleratesOddBlocks)
{
    ProcessorHarness h;
    h.buffer.applyGain (0.0f);
    for (int ch = 0; ch < 2; ++ch)
        for (int i = 0; i < 512; ++i)
            h.buffer.setSample (ch, i, 1.0f);
    h.process();
    // With no note held, the block must be silent, so the ones written above are overwritten, not
    // added to.
    EXPECT_EQ (h.buffer.getMagnitude (0, 512), 0.0f);

    // A zero-sample block and events outside the block do not crash.
    juce::AudioBuffer<float> empty (2, 0);
    juce::MidiBuffer midi;
    midi.addEvent (on (60), 0);
    // A zero-sample block still handles its event, so note 60 starts.
    h.processor.processBlock (empty, midi);
    EXPECT_EQ (h.processor.engine.currentNote, 60);

    juce::MidiBuffer late;
    // The position lies far past the 512-sample block, yet the note-on still applies.
    late.addEvent (on (61), 100000);
    h.process (late);
    EXPECT_EQ (h.processor.engine.currentNote, 61);
}

// A finite host tempo is used as is, even 300 against the parameter's 240 top; an absent, NaN or
// infinite host tempo, or one overflowing a float, falls back to the parameter.
TEST (Tempo, HostTempoWinsUnclampedWhileTheParameterIsClamped)
{
    ProcessorHarness h;
    TestPlayHead playHead;
    h.processor.setPlayHead (&playHead);

    struct Row
    {
        juce::Optional<double> host;
        float parameter;
        float expected;
    };
    const Row rows[] = {
        { 300.0, 120.0f, 300.0f },
        { {}, 90.0f, 90.0f },
        { {}, 240.0f, 240.0f },
        { std::numeric_limits<double>::quiet_NaN(), 100.0f, 100.0f },
        { std::numeric_limits<double>::infinity(), 100.0f, 100.0f },
        { 1.0e300, 100.0f, 100.0f }, // finite as a double, infinite as a float
    };

    for (const auto& row : rows)
    {
        // The play head reports this tempo, or none when the optional is empty.
        playHead.bpm = row.host;
        setParameter (h.processor, "lfoSyncBpm", row.parameter);
        h.process();
        EXPECT_FLOAT_EQ (h.processor.engine.hostBpm.load(), row.expected);
    }

    // Without a play head the parameter is the only tempo source.
    h.processor.setPlayHead (nullptr);
    setParameter (h.processor, "lfoSyncBpm", 77.0f);
    h.process();
    EXPECT_FLOAT_EQ (h.processor.engine.hostBpm.load(), 77.0f);

    // The parameter's own value is clamped even where its raw value was written directly.
    auto* raw = h.processor.apvts.getRawParameterValue ("lfoSyncBpm");
    // Storing into the raw value skips the parameter's range, so the processor must clamp it to
    // 40..240 itself.
    for (const auto& [written, expected] : { std::pair { 10.0f, 40.0f }, std::pair { 1000.0f, 240.0f } })
    {
        raw->store (written);
        h.process();
        EXPECT_FLOAT_EQ (h.processor.engine.hostBpm.load(), expected) << written;
    }
}

TEST (CpuLoad, ConvergesWithTheBlockLengthAsFactor)
{
    // Starting far above any real load, one block moves the average by the factor k of the
    // way to the (comparatively tiny) instant load: the result sits just above start * (1 - k).
    struct Row
    {
        int blockSize;
        double k;
    };
    // k is the block length in seconds at 48 kHz, clamped between 0.005 and 0.5.
    const Row rows[] = {
        { 480, 0.01 },  // 10 ms
        { 48, 0.005 },  // 1 ms, clamped up to 0.005
        { 48000, 0.5 }, // 1 s, clamped down to 0.5
    };

    for (const auto& row : rows)
    {
        ProcessorHarness h (48000.0, row.blockSize);
        constexpr float start = 10000.0f;
        // Starting at 10000 makes the real instant load negligible beside it.
        h.processor.cpuLoadPercent = start;
        h.process();
        // For 480 samples: 10000 * (1 - 0.01) = 9900.
        const double expected = start * (1.0 - row.k);
        EXPECT_GE (h.processor.cpuLoadPercent.load(), expected - 0.01) << row.blockSize;
        // The upper bound lets the instant load add up to 5 percent of the step: 9900 + 10000 *
        // 0.01 * 0.05 = 9905.
        EXPECT_LT (h.processor.cpuLoadPercent.load(), expected + start * row.k * 0.05) << row.blockSize;
    }
}
