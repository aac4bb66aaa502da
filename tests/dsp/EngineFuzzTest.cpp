/*
 * Drives a VorlansAudioProcessor through 48 seeded sessions. Each session draws a sample rate, a
 * prepared block size and a fully random patch, then plays half a second of audio in random block
 * sizes. Along the way it adds sparse parameter changes, occasional NaN or infinite raw values,
 * rare re-preparation and random MIDI. FuzzSession owns the one juce::Random that every draw goes
 * through, so a seed reproduces its whole session. After every block, each output sample and each
 * engine slot output must be finite, and each session must produce at least one non-zero sample.
 */
#include "processor/VorlansAudioProcessor.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vorlans;

namespace
{
/** One randomly drawn session: rate, prepared size, patch, automation, MIDI and block sizes. */
struct FuzzSession
{
    // The seed is multiplied by a large constant so neighbouring seeds start juce::Random from
    // far-apart states.
    explicit FuzzSession (juce::int64 seed)
        : random (seed * 0x9E3779B97F4A7Cll)
    {
        // Small seeds start juce::Random with small values; let it run in first.
        for (int i = 0; i < 8; ++i)
            random.nextInt();
    }

    // 2 raised to a uniform 0..12 gives sizes spread evenly per octave from 1 to 4096, plus 0..2
    // so non-powers of two occur. For example, a draw of 0.5 gives 64, then 64..66, and the result
    // is clamped to 1..4096.
    int blockSize()
    {
        // Mostly host-like sizes, often tiny or above the prepared maximum.
        return juce::jlimit (1, 4096, (int) std::pow (2.0, random.nextDouble() * 12.0) + random.nextInt (3));
    }

    // share is the chance that each parameter is touched: 1.0 sets every parameter and 0.1 about a
    // tenth of them. Values are normalised 0..1, so any draw is in range.
    void randomiseParameters (VorlansAudioProcessor& processor, float share)
    {
        for (auto* parameter : processor.getParameters())
            if (random.nextFloat() < share)
                parameter->setValueNotifyingHost (random.nextFloat());
    }

    /** A raw value the host could only reach by misbehaving: NaN or infinite. */
    void poisonRawValue (VorlansAudioProcessor& processor)
    {
        // Picks one entry of parameterList uniformly.
        const auto& list = processor.parameterList;
        auto* parameter = list[(size_t) random.nextInt ((int) list.size())];
        const float values[] = { std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                                 -std::numeric_limits<float>::infinity() };
        // The bad value is stored straight into the apvts raw-value atomic, not set through the
        // parameter object.
        processor.apvts.getRawParameterValue (parameter->getParameterID())->store (values[random.nextInt (3)]);
    }

    // Builds 0..4 events at offsets inside the block on channels 1..16. Kinds 0..3 are note-ons
    // (40%), 4..6 note-offs (30%), and 7, 8 and 9 are pitch wheel, controller and channel pressure
    // (10% each).
    juce::MidiBuffer midiFor (int numSamples)
    {
        juce::MidiBuffer midi;
        const int events = random.nextInt (5);

        for (int e = 0; e < events; ++e)
        {
            const int at = random.nextInt (numSamples);
            const int kind = random.nextInt (10);
            const int channel = 1 + random.nextInt (16);

            if (kind < 4)
                midi.addEvent (
                    juce::MidiMessage::noteOn (channel, random.nextInt (128), (juce::uint8) random.nextInt (128)), at);
            else if (kind < 7)
                midi.addEvent (juce::MidiMessage::noteOff (channel, random.nextInt (128)), at);
            else if (kind == 7)
                midi.addEvent (juce::MidiMessage::pitchWheel (channel, random.nextInt (16384)), at);
            else if (kind == 8)
                midi.addEvent (juce::MidiMessage::controllerEvent (channel, random.nextInt (128), random.nextInt (128)),
                               at);
            else
                midi.addEvent (juce::MidiMessage::channelPressureChange (channel, random.nextInt (128)), at);
        }

        return midi;
    }

    juce::Random random;
};
} // namespace

TEST (EngineFuzz, RandomPatchesAutomationAndMidiAlwaysGiveFiniteOutput)
{
    const double rates[] = { 22050.0, 32000.0, 44100.0, 48000.0, 88200.0, 96000.0, 176400.0, 192000.0 };

    for (juce::int64 seed = 1; seed <= 48; ++seed)
    {
        FuzzSession session (seed);
        auto& random = session.random;
        // Every third seed draws a continuous rate anywhere from 22050 to 192000 Hz; the others
        // use the standard rates in the table.
        const double sampleRate = seed % 3 == 0 ? 22050.0 + random.nextDouble() * (192000.0 - 22050.0)
                                                : rates[random.nextInt ((int) std::size (rates))];
        const int prepared = session.blockSize();

        VorlansAudioProcessor processor;
        // The rate and block size are recorded before prepareToPlay so the processor's reported
        // details match what it is prepared with.
        processor.setRateAndBufferSizeDetails (sampleRate, prepared);
        processor.prepareToPlay (sampleRate, prepared);
        session.randomiseParameters (processor, 1.0f);

        // Even seeds also play with MIDI learn armed for "filterCutoff".
        if (seed % 2 == 0)
            processor.armMidiLearn ("filterCutoff");

        // Allocated at 4096 samples, the largest blockSize, so setSize with avoidReallocating
        // keeps using this memory.
        juce::AudioBuffer<float> buffer (2, 4096);
        // Half a second per session; for example, 48000 Hz gives 24000 samples.
        const auto total = (long long) (sampleRate * 0.5);
        bool sounded = false;

        for (long long done = 0; done < total;)
        {
            // Blocks can be larger than the prepared size, which the processor must accept.
            const int n = session.blockSize();
            buffer.setSize (1 + random.nextInt (2), n, false, false, true);

            if (random.nextFloat() < 0.3f)
                session.randomiseParameters (processor, 0.1f);

            if (random.nextFloat() < 0.02f)
                session.poisonRawValue (processor);

            // Hosts may prepare again between blocks, even while a note sounds.
            if (random.nextFloat() < 0.005f)
                processor.prepareToPlay (rates[random.nextInt ((int) std::size (rates))], session.blockSize());

            auto midi = session.midiFor (n);

            // Keep a note sounding most of the time so the random patch is actually heard.
            if (processor.heldCount == 0 && random.nextFloat() < 0.5f)
                midi.addEvent (
                    juce::MidiMessage::noteOn (1, 24 + random.nextInt (90), (juce::uint8) (1 + random.nextInt (127))),
                    0);

            // Output comes back in place in buffer, with 1 or 2 channels.
            processor.processBlock (buffer, midi);

            // The failure message carries seed, rate, prepared size, block size and absolute
            // sample index, so a failing case can be replayed.
            for (int c = 0; c < buffer.getNumChannels(); ++c)
                for (int i = 0; i < n; ++i)
                {
                    const float v = buffer.getSample (c, i);
                    ASSERT_TRUE (std::isfinite (v)) << "seed " << seed << " rate " << sampleRate << " prepared "
                                                    << prepared << " block " << n << " at " << done + i;
                    sounded = sounded || v != 0.0f;
                }

            for (const auto& slot : processor.engine.slotOutputs)
                ASSERT_TRUE (std::isfinite (slot.load())) << "seed " << seed;

            done += n;
        }

        // A session that stayed silent fails, so finite output is not passed by silence alone.
        EXPECT_TRUE (sounded) << "seed " << seed;
    }
}
