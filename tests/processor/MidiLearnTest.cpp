/*
 * Tests MIDI learn. Arming takes a parameter id, and the next learnable controller is mapped in
 * ccToParam to that parameter's index. The learned value reaches the engine's raw parameter value
 * inside the same block. The host's listeners, the tree's listeners and the saved state follow
 * only on a later timer tick, which is why these tests pump messages. The helpers read the saved
 * state back as XML and record what the listeners hear so that this two-step delivery can be
 * checked.
 */
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace vorlans;

namespace
{
// Serialises through getStateInformation and parses the binary form back; the result is null if
// the block does not hold XML in that form.
std::unique_ptr<juce::XmlElement> savedState (VorlansAudioProcessor& processor)
{
    juce::MemoryBlock block;
    processor.getStateInformation (block);
    return juce::AudioProcessor::getXmlFromBinary (block.getData(), (int) block.getSize());
}

// Returns the value text of the first PARAM whose id matches exactly, or an empty string if none
// does; an empty string reads back as 0 through getFloatValue.
juce::String savedValue (VorlansAudioProcessor& processor, const juce::String& id)
{
    auto xml = savedState (processor);
    for (auto* param : xml->getChildWithTagNameIterator ("PARAM"))
        if (param->getStringAttribute ("id") == id)
            return param->getStringAttribute ("value");
    return {};
}

/** What a host hears: parameter changes reported through the processor's listeners. */
struct HostListener : juce::AudioProcessorListener
{
    // Records each host-facing change in order as the parameter index and its normalised value in
    // 0..1, so tests can count the notifications and inspect them.
    void audioProcessorParameterChanged (juce::AudioProcessor*, int index, float newValue) override
    {
        changes.emplace_back (index, newValue);
    }
    void audioProcessorChanged (juce::AudioProcessor*, const ChangeDetails&) override {}

    std::vector<std::pair<int, float>> changes;
};

struct CountingListener : juce::AudioProcessorValueTreeState::Listener
{
    // Tree listeners receive real units, not normalised values: after a full-scale controller on
    // filterCutoff, last holds 20000 rather than 1.
    void parameterChanged (const juce::String&, float newValue) override
    {
        ++calls;
        last = newValue;
    }
    int calls = 0;
    float last = 0.0f;
};
} // namespace

TEST (MidiLearn, ArmingFollowsTheParameterId)
{
    VorlansAudioProcessor processor;
    // Indices are positions in the parameter list. The lookup is exact and case-sensitive, so a
    // different capitalisation gives -1, the same as an unknown id.
    EXPECT_EQ (processor.findParameterIndex ("filterCutoff"), 47);
    EXPECT_EQ (processor.findParameterIndex ("matrix4Curve"), 89);
    EXPECT_EQ (processor.findParameterIndex ("noSuchParameter"), -1);
    EXPECT_EQ (processor.findParameterIndex ("FILTERCUTOFF"), -1);

    processor.armMidiLearn ("filterCutoff");
    EXPECT_TRUE (processor.isMidiLearnArmed ("filterCutoff"));
    EXPECT_FALSE (processor.isMidiLearnArmed ("drive"));

    // Arming an unknown id clears any earlier target instead of keeping it, which leaves
    // learnTarget at -1.
    processor.armMidiLearn ("noSuchParameter");
    EXPECT_FALSE (processor.isMidiLearnArmed ("filterCutoff"));
    EXPECT_FALSE (processor.isMidiLearnArmed ("noSuchParameter"));
    EXPECT_EQ (processor.learnTarget.load(), -1);

    processor.armMidiLearn ("drive");
    processor.cancelMidiLearn();
    EXPECT_FALSE (processor.isMidiLearnArmed ("drive"));
}

TEST (MidiLearn, TheNextControllerMapsAndItsValueReachesEngineHostListenersAndState)
{
    ProcessorHarness h;
    auto& p = h.processor;
    auto* cutoff = p.apvts.getParameter ("filterCutoff");
    // The cutoff is moved away from its maximum first so that the learned value of 127 is a
    // visible change. The pump settles this change before the listeners are attached, so it is not
    // counted.
    cutoff->setValueNotifyingHost (cutoff->convertTo0to1 (500.0f));
    h.pumpMessages (50);

    CountingListener listener;
    p.apvts.addParameterListener ("filterCutoff", &listener);
    HostListener host;
    p.addListener (&host);

    p.armMidiLearn ("filterCutoff");
    // Controller value 127 maps to normalised 1.0, which is the top of the range at 20000 Hz.
    // Nothing reaches the host during the block itself.
    h.send (cc (74, 127));
    EXPECT_TRUE (host.changes.empty()) << "the host is told on the message thread, not in the block";
    EXPECT_EQ (p.ccToParam[74].load(), 47);
    EXPECT_FALSE (p.isMidiLearnArmed ("filterCutoff"));

    // The engine hears the learned value at once, on the audio thread.
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("filterCutoff")->load(), 20000.0f);

    // With the next timer tick the host, the tree's listeners and the saved state follow.
    ASSERT_TRUE (h.pumpUntil ([&host] { return ! host.changes.empty(); }));
    EXPECT_FLOAT_EQ (cutoff->getValue(), 1.0f);
    ASSERT_EQ (host.changes.size(), 1u);
    EXPECT_EQ (host.changes[0].first, 47);
    EXPECT_FLOAT_EQ (host.changes[0].second, 1.0f);
    EXPECT_GE (listener.calls, 1);
    EXPECT_FLOAT_EQ (listener.last, 20000.0f);
    EXPECT_FLOAT_EQ (savedValue (p, "filterCutoff").getFloatValue(), 20000.0f);
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("filterCutoff")->load(), 20000.0f);

    // A second value on the same controller travels the same way.
    h.send (cc (74, 0));
    ASSERT_TRUE (h.pumpUntil ([&host] { return host.changes.size() >= 2; }));
    EXPECT_FLOAT_EQ (cutoff->getValue(), 0.0f);
    EXPECT_FLOAT_EQ (listener.last, 20.0f);
    EXPECT_FLOAT_EQ (savedValue (p, "filterCutoff").getFloatValue(), 20.0f);
    ASSERT_EQ (host.changes.size(), 2u);
    EXPECT_FLOAT_EQ (host.changes[1].second, 0.0f);

    // Both listeners are detached before they go out of scope, while the processor is still alive.
    p.removeListener (&host);
    p.apvts.removeParameterListener ("filterCutoff", &listener);
}

TEST (MidiLearn, LearnedControllerMarksThePresetDirty)
{
    ProcessorHarness h;
    // The dirty flag is cleared first, so only the learned controller's change on the message
    // thread can set it again.
    h.processor.presetDirty = false;
    h.processor.armMidiLearn ("drive");
    h.send (cc (20, 64));
    EXPECT_TRUE (h.pumpUntil ([&h] { return h.processor.presetDirty.load(); }));
}

TEST (MidiLearn, MappingRulesAndControllersThatNeverLearn)
{
    ProcessorHarness h;
    auto& p = h.processor;

    // All-notes-off and all-sound-off leave learning armed.
    p.armMidiLearn ("drive");
    // Controllers 123 and 120 are neither mapped nor do they consume the armed target, so learning
    // stays pending for the next controller.
    h.send (cc (123, 0));
    h.send (cc (120, 0));
    EXPECT_TRUE (p.isMidiLearnArmed ("drive"));
    EXPECT_EQ (p.ccToParam[123].load(), -1);
    EXPECT_EQ (p.ccToParam[120].load(), -1);

    // The mod wheel can be learned and still drives its source.
    h.send (cc (1, 127));
    EXPECT_EQ (p.ccToParam[1].load(), p.findParameterIndex ("drive"));
    EXPECT_FLOAT_EQ (p.engine.modWheel.load(), 1.0f);
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("drive")->load(), 24.0f);

    // Two controllers may map to one parameter; learning again replaces a controller's mapping.
    p.armMidiLearn ("drive");
    // Controller 21 now also maps to drive while controller 1 keeps its mapping. The same
    // controller then learned for filterReso overwrites its entry, and the value 127 sets
    // filterReso to 1.0.
    h.send (cc (21, 0));
    EXPECT_EQ (p.ccToParam[21].load(), p.findParameterIndex ("drive"));
    EXPECT_EQ (p.ccToParam[1].load(), p.findParameterIndex ("drive"));
    p.armMidiLearn ("filterReso");
    h.send (cc (21, 127));
    EXPECT_EQ (p.ccToParam[21].load(), p.findParameterIndex ("filterReso"));
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("filterReso")->load(), 1.0f);

    // An unmapped controller does nothing; a mapping outside the list is ignored.
    const float before = p.apvts.getRawParameterValue ("drive")->load();
    h.send (cc (30, 5));
    p.ccToParam[31] = 500;
    h.send (cc (31, 5));
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("drive")->load(), before);

    // A learn target outside the list is ignored.
    p.learnTarget = 1000;
    h.send (cc (40, 5));
    EXPECT_EQ (p.ccToParam[40].load(), -1);
}

TEST (MidiLearn, ChoiceAndSteppedParametersTakeLegalValues)
{
    ProcessorHarness h;
    auto& p = h.processor;
    // For a choice parameter the full-scale value lands on index 3. The semitone value only has to
    // come out whole, not equal to a particular step.
    p.armMidiLearn ("filterModel");
    h.send (cc (16, 127));
    EXPECT_FLOAT_EQ (p.apvts.getRawParameterValue ("filterModel")->load(), 3.0f);
    p.armMidiLearn ("osc1Semitone");
    h.send (cc (17, 70));
    const float semis = p.apvts.getRawParameterValue ("osc1Semitone")->load();
    EXPECT_FLOAT_EQ (semis, std::round (semis));
}
