// Hosts save and restore state on threads of their own while the editor's and the parameter
// tree's timers run on the message thread and the audio thread plays. Run under
// ThreadSanitizer or AddressSanitizer, a race here shows as a report or a crash.

#include "support/LogCapture.h"
#include "support/ProcessorHarness.h"
#include "support/StateBlobs.h"
#include "support/TemporaryHome.h"

#include <gtest/gtest.h>

#include <atomic>
#include <cmath>
#include <thread>

using namespace vorlans;

namespace
{
/** States a host might hand over: saved ones with learned controllers and identities, one
    whose view state carries a parameter's id, one the reader refuses. */
std::vector<juce::MemoryBlock> hostStates()
{
    std::vector<juce::MemoryBlock> states;
    juce::Random random (99);

    for (int variant = 0; variant < 3; ++variant)
    {
        VorlansAudioProcessor source;

        for (auto* parameter : source.parameterList)
            parameter->setValueNotifyingHost (random.nextFloat());

        source.ccToParam[(size_t) (10 + variant)] = variant;
        source.setPresetInfo ("state " + juce::String (variant), "user:/state.xml");
        source.activeView = variant;
        states.push_back (save (source));
    }

    states.push_back (blobOfText (
        R"(<PARAMS><PARAM id="outputGain" value="-3.0"/><UISTATE id="outputGain" presetName="capture"/></PARAMS>)"));
    states.push_back (blobOfText ("<PARAMS><?x?>z</PARAMS>"));
    return states;
}
} // namespace

TEST (StateThreads, HostThreadRestoresAndSavesWhileTheEditorAndAudioRun)
{
    TemporaryHome home;
    LogCapture log;
    ProcessorHarness harness (48000.0, 256);
    auto& processor = harness.processor;
    std::unique_ptr<juce::AudioProcessorEditor> editor (processor.createEditor());
    ASSERT_NE (editor, nullptr);
    editor->setVisible (true);

    const auto states = hostStates();
    const auto preset = juce::XmlDocument::parse (
        R"(<PARAMS><PARAM id="drive" value="7.0"/><PARAM id="filterCutoff" value="600.0"/></PARAMS>)");

    constexpr int totalRounds = 400;
    std::atomic<bool> stop { false }, hostDone { false };
    std::atomic<int> nonFiniteBlocks { 0 }, badSaves { 0 }, rounds { 0 };

    std::thread audio (
        [&]
        {
            juce::AudioBuffer<float> buffer (2, 256);
            juce::MidiBuffer midi;
            juce::Random random (5);

            while (! stop.load())
            {
                midi.clear();

                if (random.nextInt (3) == 0)
                    midi.addEvent (juce::MidiMessage::noteOn (1, 30 + random.nextInt (40), (juce::uint8) 100),
                                   random.nextInt (256));

                if (random.nextInt (5) == 0)
                    midi.addEvent (juce::MidiMessage::noteOff (1, 30 + random.nextInt (40)), random.nextInt (256));

                if (random.nextInt (4) == 0)
                    midi.addEvent (
                        juce::MidiMessage::controllerEvent (1, 10 + random.nextInt (3), random.nextInt (128)),
                        random.nextInt (256));

                processor.processBlock (buffer, midi);

                for (int channel = 0; channel < 2; ++channel)
                    for (int i = 0; i < buffer.getNumSamples(); ++i)
                        if (! std::isfinite (buffer.getSample (channel, i)))
                        {
                            ++nonFiniteBlocks;
                            channel = 2;
                            break;
                        }
            }
        });

    std::thread host (
        [&]
        {
            for (int i = 0; i < totalRounds; ++i)
            {
                const auto& state = states[(size_t) i % states.size()];
                processor.setStateInformation (state.getData(), (int) state.getSize());

                const auto saved = save (processor);
                const auto xml = juce::AudioProcessor::getXmlFromBinary (saved.getData(), (int) saved.getSize());
                int params = 0;

                if (xml != nullptr)
                    for (auto* child : xml->getChildWithTagNameIterator ("PARAM"))
                        params += child != nullptr ? 1 : 0;

                if (params != (int) processor.parameterList.size())
                    ++badSaves;

                ++rounds;
            }

            hostDone = true;
        });

    // The message thread meanwhile: user edits that leave undo steps for the tree's timer to
    // flush (the undo manager is the tree's, used under its lock only), preset loads, and
    // every timer of the processor, the tree and the editor.
    juce::Random random (11);

    while (! hostDone.load())
    {
        auto* parameter = processor.parameterList[(size_t) random.nextInt ((int) processor.parameterList.size())];
        parameter->beginChangeGesture();
        parameter->setValueNotifyingHost (random.nextFloat());
        parameter->endChangeGesture();

        if (random.nextInt (10) == 0)
            processor.applyPresetState (*preset);

        ProcessorHarness::pumpMessages (2);
    }

    stop = true;
    audio.join();
    host.join();
    ProcessorHarness::pumpMessages (50);
    editor.reset();

    EXPECT_EQ (rounds.load(), totalRounds);

    // The refused state was logged once each time it came.
    EXPECT_EQ (log.messages.size(), totalRounds / (int) states.size());
    EXPECT_EQ (nonFiniteBlocks.load(), 0);
    EXPECT_EQ (badSaves.load(), 0);

    // What is left saves, restores elsewhere and saves the same again.
    const auto last = save (processor);
    VorlansAudioProcessor other;
    other.setStateInformation (last.getData(), (int) last.getSize());
    EXPECT_EQ (save (other), last);
}
