#pragma once

// Shared by the fuzz targets: JUCE's environment, a silent log, and the checks whose failure
// must end the run as a crash.

#include "processor/VorlansAudioProcessor.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <unistd.h>

namespace fuzz
{
/** Refused documents are logged; a fuzz run would drown in those lines. */
struct SilentLogger : juce::Logger
{
    void logMessage (const juce::String&) override {}
};

/** JUCE's environment for the whole run. It is never destroyed: libFuzzer leaves through exit(),
    and JUCE's own statics would be gone before a static initialiser's destructor ran. */
inline void initialise()
{
    static auto* juce = new juce::ScopedJuceInitialiser_GUI();
    static auto* logger = new SilentLogger();
    juce::ignoreUnused (juce);
    juce::Logger::setCurrentLogger (logger);
}

[[noreturn]] inline void fail (const char* what)
{
    std::fprintf (stderr, "fuzz check failed: %s\n", what);
    std::abort();
}

/** A file that holds the input, for the targets whose path starts at a file the user gives:
    in a folder of this process, removed at exit. */
inline juce::File inputFile (const juce::String& name)
{
    static const std::string folder = []
    {
        const auto f = juce::File::getSpecialLocation (juce::File::tempDirectory)
                           .getChildFile ("vorlans-fuzz-" + juce::String ((int) ::getpid()));
        f.createDirectory();
        return f.getFullPathName().toStdString();
    }();

    // Plain library calls at exit: JUCE's own statics may be gone by then.
    static const bool removedAtExit = std::atexit (
                                          []
                                          {
                                              std::error_code ignored;
                                              std::filesystem::remove_all (folder, ignored);
                                          })
                                      == 0;
    juce::ignoreUnused (removedAtExit);

    return juce::File (folder).getChildFile (name);
}

inline juce::File writeInput (const juce::String& name, const std::uint8_t* data, std::size_t size)
{
    auto file = inputFile (name);

    if (! file.replaceWithData (data, size))
        fail ("the input could not be written to a file");

    return file;
}

inline std::unique_ptr<vorlans::VorlansAudioProcessor> preparedProcessor (double sampleRate = 48000.0,
                                                                          int blockSize = 256)
{
    auto processor = std::make_unique<vorlans::VorlansAudioProcessor>();
    processor->setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor->prepareToPlay (sampleRate, blockSize);
    return processor;
}

/** Plays a loud low note for a few blocks; every sample must be finite and of sane size. */
inline void expectFiniteOutput (vorlans::VorlansAudioProcessor& processor, int blockSize = 256)
{
    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;
    midi.addEvent (juce::MidiMessage::noteOn (1, 33, (juce::uint8) 127), 0);

    for (int block = 0; block < 4; ++block)
    {
        processor.processBlock (buffer, midi);
        midi.clear();

        for (int channel = 0; channel < buffer.getNumChannels(); ++channel)
            for (int i = 0; i < buffer.getNumSamples(); ++i)
                if (const float s = buffer.getSample (channel, i); ! std::isfinite (s) || std::abs (s) > 1.0e6f)
                    fail ("output sample not finite or out of all proportion");
    }
}

inline juce::MemoryBlock save (vorlans::VorlansAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return block;
}

/** The save holds one PARAM per parameter with the value that plays and nothing unknown, and
    restoring a save and saving again changes nothing. */
inline void expectSavedIsPlayed (vorlans::VorlansAudioProcessor& processor)
{
    const auto blob = save (processor);
    const auto xml = juce::AudioProcessor::getXmlFromBinary (blob.getData(), (int) blob.getSize());

    if (xml == nullptr || xml->getNumAttributes() != 0)
        fail ("saved state does not read back");

    size_t params = 0;

    for (const auto* child : xml->getChildIterator())
    {
        if (child->hasTagName ("UISTATE") || child->hasTagName ("MIDILEARN"))
            continue;

        if (! child->hasTagName ("PARAM") || child->getNumAttributes() != 2)
            fail ("saved state carries an unknown element or attribute");

        auto* raw = processor.apvts.getRawParameterValue (child->getStringAttribute ("id"));
        const float saved = child->getStringAttribute ("value").getFloatValue();

        if (raw == nullptr || ! std::isfinite (saved) || saved != raw->load())
            fail ("saved value differs from the value that plays");

        ++params;
    }

    if (params != processor.parameterList.size())
        fail ("saved state does not hold every parameter once");

    // One instance for the whole run (never destroyed, as JUCE's environment): a restore
    // replaces all of its state, and building one per input would take most of the time.
    // A parameter set through its normalised value may move by a rounding step on the way in,
    // so the instance that restored the blob saves it again, and that must then hold.
    static auto* other = new vorlans::VorlansAudioProcessor();
    other->setStateInformation (blob.getData(), (int) blob.getSize());
    const auto again = save (*other);
    other->setStateInformation (again.getData(), (int) again.getSize());

    if (save (*other) != again)
        fail ("restoring a saved state does not save it again unchanged");
}
} // namespace fuzz
