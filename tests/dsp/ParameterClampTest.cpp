#include "support/VoiceRenderer.h"

#include <gtest/gtest.h>

#include <limits>

namespace
{
struct StereoTake
{
    std::vector<float> left, right;
};

/** A patch in which every source, envelope and modulation the rows touch is audible. */
StereoTake playWithRawValue (const char* id, float raw)
{
    VoiceRenderer r (48000.0, 512);
    r.set ("osc2Level", -6.0f);
    r.set ("osc2DcwDepth", 0.5f);
    r.set ("subLevel", -6.0f);
    r.set ("subMode", 1.0f);
    r.set ("noiseLevel", -30.0f);
    r.set ("filterCutoff", 3000.0f);
    r.set ("filterEnvAmount", 12.0f);
    r.set ("ampSustain", 0.7f);
    r.set ("ampRelease", 0.1f);
    r.route (2, 5, 1, 0.3f); // lfo 1 -> cutoff
    r.set ("lfo1Depth", 0.5f);

    // Straight into the tree's raw value, as a careless writer could: no range on the way.
    r.processor.apvts.getRawParameterValue (id)->store (raw);
    r.noteOn (0, 40, 110);
    r.noteOff (r.milliseconds (250), 40);
    r.render (r.milliseconds (400));
    return { r.left, r.right };
}
} // namespace

// Every raw value the engine reads is clamped to its parameter's range: a write far outside it
// plays exactly like the nearest end of the range (a non-finite one like the reading's fallback).
TEST (EngineParameterReading, ARawValueOutsideItsRangePlaysAsTheNearestEndOfTheRange)
{
    struct Row
    {
        const char* id;
        float written, playsAs;
    };

    const float nan = std::numeric_limits<float>::quiet_NaN();

    const Row rows[] = {
        { "osc1Level", 1000.0f, 6.0f },       { "osc2Level", 400.0f, 6.0f },     { "subLevel", 300.0f, 0.0f },
        { "noiseLevel", 120.0f, 0.0f },       { "outputGain", 90.0f, 6.0f },     { "driveGain", 500.0f, 24.0f },
        { "drive", 1.0e6f, 24.0f },           { "subSemitone", 1.0e6f, 12.0f },  { "subSemitone", -1.0e6f, -12.0f },
        { "subFine", 1.0e9f, 50.0f },         { "subOctave", 4000.0f, 4.0f },    { "osc1Semitone", 900.0f, 12.0f },
        { "osc2Fine", -1.0e7f, -50.0f },      { "osc2Detune", 1.0e8f, 100.0f },  { "osc2DetuneHz", 3.0e4f, 20.0f },
        { "filterEnvAmount", 1.0e5f, 48.0f }, { "ampSustain", 50.0f, 1.0f },     { "ampSustain", -4.0f, 0.0f },
        { "ampAttack", -3.0f, 0.001f },       { "ampRelease", 1.0e9f, 4.0f },    { "filterSustain", 9.0f, 1.0f },
        { "filterDecay", -2.0f, 0.001f },     { "osc1DcwSustain", 40.0f, 1.0f }, { "osc2DcwAttack", 1.0e4f, 4.0f },
        { "mod2Amount", 60.0f, 1.0f },        { "lfo1Rate", 1.0e6f, 20.0f },     { "glideTime", -5.0f, 0.0f },
        { "osc1Level", nan, 0.0f },           { "subSemitone", nan, 0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.id << " written as " << row.written);
        const auto wild = playWithRawValue (row.id, row.written);
        const auto edge = playWithRawValue (row.id, row.playsAs);

        ASSERT_TRUE (analysis::allFinite (wild.left) && analysis::allFinite (wild.right));
        EXPECT_TRUE (wild.left == edge.left && wild.right == edge.right);
    }
}
