/*
 * Checks that getChoiceIndex reads an index only from choice parameters, and that setChoiceIndex
 * clamps the requested index into the choice range and sends it to the host as a begin, value, end
 * sequence. Each test gets a fresh processor for its parameter tree. HostLog listeners are
 * attached around each write to capture what the host would see. Float, bool and unknown IDs read
 * as -1, and a write to them changes nothing.
 */
#include "ui/wiring/ChoiceIndex.h"

#include "processor/VorlansAudioProcessor.h"

#include <gtest/gtest.h>

using namespace vorlans;
using vorlans::ui::getChoiceIndex;
using vorlans::ui::setChoiceIndex;

namespace
{
/** Records what a parameter tells the host: gesture starts and ends and value changes. */
struct HostLog : juce::AudioProcessorParameter::Listener
{
    // The value is logged rounded to two decimals, so the tests compare only the "value" prefix
    // and never the number.
    void parameterValueChanged (int, float newValue) override { events.add ("value " + juce::String (newValue, 2)); }
    void parameterGestureChanged (int, bool starting) override { events.add (starting ? "begin" : "end"); }

    juce::StringArray events;
};

struct ChoiceFixture : ::testing::Test
{
    VorlansAudioProcessor processor;
    // This is a reference into the fixture's own processor, so it is valid for exactly as long as
    // the fixture.
    juce::AudioProcessorValueTreeState& tree = processor.apvts;
};
} // namespace

TEST_F (ChoiceFixture, ReadsTheIndexOfChoiceParametersOnly)
{
    // A fresh processor starts octave at index 2. The clamping rows below show its last index is
    // 4.
    EXPECT_EQ (getChoiceIndex (tree, "octave"), 2);
    EXPECT_EQ (getChoiceIndex (tree, "glideTime"), -1) << "float parameter";
    EXPECT_EQ (getChoiceIndex (tree, "legato"), -1) << "bool parameter";
    EXPECT_EQ (getChoiceIndex (tree, "noSuchParameter"), -1);
    // An empty ID reads as -1, the same as an unknown one.
    EXPECT_EQ (getChoiceIndex (tree, {}), -1);
}

TEST_F (ChoiceFixture, WritesTheClampedIndexAsOneGesture)
{
    auto* octave = tree.getParameter ("octave");
    ASSERT_NE (octave, nullptr);

    struct Row
    {
        int requested, selected;
    };

    // Past the end selects the last item, below zero the first; the current index is
    // sent again like any other.
    const Row rows[] = { { 7, 4 }, { 4, 4 }, { -3, 0 }, { 1, 1 }, { 3, 3 } };

    for (const auto& row : rows)
    {
        HostLog log;
        // The listener is removed before the log leaves scope at the end of each pass, so the
        // parameter never keeps a pointer to a dead log.
        octave->addListener (&log);
        setChoiceIndex (tree, "octave", row.requested);
        octave->removeListener (&log);

        EXPECT_EQ (getChoiceIndex (tree, "octave"), row.selected) << row.requested;
        // Exactly three events are expected, even in the { 4, 4 } row where the index does not
        // change. A skipped write, or a second value inside the gesture, fails here.
        ASSERT_EQ (log.events.size(), 3) << row.requested << ": " << log.events.joinIntoString (", ");
        EXPECT_EQ (log.events[0], "begin");
        EXPECT_TRUE (log.events[1].startsWith ("value")) << log.events[1];
        EXPECT_EQ (log.events[2], "end");
    }
}

TEST_F (ChoiceFixture, LeavesOtherParametersAlone)
{
    for (const char* id : { "glideTime", "legato" })
    {
        auto* parameter = tree.getParameter (id);
        ASSERT_NE (parameter, nullptr) << id;
        const auto before = parameter->getValue();

        HostLog log;
        parameter->addListener (&log);
        setChoiceIndex (tree, id, 1);
        parameter->removeListener (&log);

        EXPECT_EQ (parameter->getValue(), before) << id;
        EXPECT_TRUE (log.events.isEmpty()) << id;
    }

    // An unknown ID must only return without crashing, so there is nothing to check afterwards.
    setChoiceIndex (tree, "noSuchParameter", 1);
}
