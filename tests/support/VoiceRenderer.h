#pragma once

#include "presets/EmbeddedPresets.h"
#include "processor/VorlansAudioProcessor.h"
#include "support/AudioAnalysis.h"

#include <algorithm>
#include <functional>
#include <map>
#include <vector>

/** Plays a real processor like a host does: parameters by ID in real units, MIDI at absolute
    sample times, audio rendered in blocks of a chosen size and collected per channel. */
struct VoiceRenderer
{
    explicit VoiceRenderer (double rate = 48000.0, int preparedBlock = 512, int outputChannels = 2)
        : sampleRate (rate),
          blockSize (preparedBlock),
          channels (outputChannels)
    {
        processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
        processor.prepareToPlay (sampleRate, blockSize);
    }

    /** Loads a factory preset by its file name, as the browser would; false when there is none. */
    bool loadFactoryPreset (const char* file)
    {
        const auto document = vorlans::presets::loadEmbeddedPresetXml (file);

        if (document == nullptr)
            return false;

        processor.applyPresetState (*document);
        return true;
    }

    /** Sets a parameter to a value in its own units, as the host would. */
    void set (const juce::String& id, float realValue)
    {
        auto* parameter = processor.apvts.getParameter (id);
        jassert (parameter != nullptr);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (realValue));
    }

    /** Routes matrix slot 1..4 from a source to a destination (ModSource and ModDestination indices). */
    void route (int slot, int source, int destination, float amount, int curve = 0)
    {
        const juce::String n (slot);
        set ("mod" + n + "Source", (float) source);
        set ("mod" + n + "Dest", (float) destination);
        set ("mod" + n + "Amount", amount);
        set ("matrix" + n + "Curve", (float) curve);
    }

    void setNormalised (const juce::String& id, float normalised)
    {
        processor.apvts.getParameter (id)->setValueNotifyingHost (normalised);
    }

    /** Queues a MIDI message at an absolute sample time from the start of rendering. */
    void at (long long sampleTime, const juce::MidiMessage& message) { events.emplace (sampleTime, message); }

    void noteOn (long long sampleTime, int note, int velocity = 127)
    {
        at (sampleTime, juce::MidiMessage::noteOn (1, note, (juce::uint8) velocity));
    }

    void noteOff (long long sampleTime, int note) { at (sampleTime, juce::MidiMessage::noteOff (1, note)); }

    /** Renders the next samples in blocks of `block` (the prepared size by default). */
    void render (long long numSamples, int block = 0)
    {
        block = block > 0 ? block : blockSize;
        juce::AudioBuffer<float> buffer (channels, block);
        // Grown geometrically: many short calls must not copy everything rendered so far each time.
        const auto needed = left.size() + (size_t) numSamples;

        if (left.capacity() < needed)
        {
            left.reserve (std::max (needed, 2 * left.capacity()));
            right.reserve (std::max (needed, 2 * right.capacity()));
        }

        for (long long done = 0; done < numSamples;)
        {
            const int n = (int) std::min<long long> (block, numSamples - done);
            buffer.setSize (channels, n, false, false, true);

            juce::MidiBuffer midi;
            const long long blockStart = position;
            auto it = events.lower_bound (blockStart);

            while (it != events.end() && it->first < blockStart + n)
            {
                midi.addEvent (it->second, (int) (it->first - blockStart));
                it = events.erase (it);
            }

            processor.processBlock (buffer, midi);

            for (int i = 0; i < n; ++i)
            {
                left.push_back (buffer.getSample (0, i));
                right.push_back (buffer.getSample (channels > 1 ? 1 : 0, i));
            }

            position += n;
            done += n;

            if (afterBlock)
                afterBlock();
        }
    }

    /** Sum of both channels. */
    std::vector<float> mono() const
    {
        std::vector<float> m (left.size());
        for (size_t i = 0; i < m.size(); ++i)
            m[i] = left[i] + right[i];
        return m;
    }

    long long milliseconds (double ms) const { return (long long) (ms * sampleRate / 1000.0); }

    vorlans::VorlansAudioProcessor processor;
    double sampleRate;
    int blockSize;
    int channels;
    std::multimap<long long, juce::MidiMessage> events;
    long long position = 0;
    std::vector<float> left, right;
    /** Called after every rendered block, e.g. to sample what the engine publishes. */
    std::function<void()> afterBlock;
};

/** The level (left RMS, 100 to 300 ms in) of one note played from silence at 48 kHz after setup,
    which may also queue MIDI at sample 0 ahead of the note. */
inline double heldNoteLevel (const std::function<void (VoiceRenderer&)>& setup, int note = 69, int velocity = 127)
{
    VoiceRenderer r (48000.0, 512);
    setup (r);
    r.noteOn (0, note, velocity);
    r.render (r.milliseconds (300));
    return analysis::rms (analysis::slice (r.left, (size_t) r.milliseconds (100), (size_t) r.milliseconds (200)));
}
