#include "dsp/LfoState.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>
#include <vector>

using namespace vorlans;

namespace
{
LfoState makeLfo (int shape, float hz, double rate = 1024.0)
{
    LfoState lfo;
    lfo.freeRate = hz;
    lfo.prepare (rate);
    lfo.setShape (shape);
    return lfo;
}
} // namespace

// Each shape at its reference points, read at a quarter-cycle step from phase 0.
TEST (LfoState, EveryShapeHitsItsReferencePoints)
{
    struct Row
    {
        int shape;
        float expected[4]; // at phase 0, 0.25, 0.5, 0.75
    };

    const Row rows[] = {
        { LfoShape::sine, { 0.0f, 1.0f, 0.0f, -1.0f } },
        { LfoShape::triangle, { -1.0f, 0.0f, 1.0f, 0.0f } },
        { LfoShape::square, { 1.0f, 1.0f, -1.0f, -1.0f } },
    };

    for (const auto& row : rows)
    {
        auto lfo = makeLfo (row.shape, 256.0f); // exactly a quarter cycle per sample

        for (int i = 0; i < 8; ++i)
            EXPECT_NEAR (lfo.tick(), row.expected[i % 4], 1.0e-6f) << "shape " << row.shape << " step " << i;
    }

    // The phase offset moves the reading point: a quarter cycle turns the sine into a cosine.
    auto shifted = makeLfo (LfoShape::sine, 256.0f);
    shifted.phaseOffset = 0.25f;
    EXPECT_NEAR (shifted.tick(), 1.0f, 1.0e-6f);
    EXPECT_NEAR (shifted.tick(), 0.0f, 1.0e-6f);
}

// Sample-and-hold holds one value for a whole cycle, draws a new one at every wrap, draws at
// once when chosen or restarted, and repeats its sequence after prepare.
TEST (LfoState, SampleAndHoldHoldsItsValueBetweenWraps)
{
    auto lfo = makeLfo (LfoShape::sampleAndHold, 8.0f); // exactly 128 samples per cycle
    std::vector<float> heldPerCycle;
    float current = lfo.tick();
    ASSERT_NE (current, 0.0f) << "choosing sample-and-hold draws a value at once";

    for (int cycle = 0; cycle < 20; ++cycle)
    {
        heldPerCycle.push_back (current);

        for (int i = 1; i < 128; ++i)
            ASSERT_EQ (lfo.tick(), current) << "cycle " << cycle << " sample " << i;

        current = lfo.tick();
    }

    const std::set<float> distinct (heldPerCycle.begin(), heldPerCycle.end());
    EXPECT_EQ (distinct.size(), heldPerCycle.size());

    for (const float v : heldPerCycle)
    {
        EXPECT_GE (v, -1.0f);
        EXPECT_LT (v, 1.0f);
    }

    const float beforeRestart = lfo.tick();
    lfo.restart();
    EXPECT_EQ (lfo.phase, 0.0f);
    EXPECT_NE (lfo.tick(), beforeRestart);

    auto again = makeLfo (LfoShape::sampleAndHold, 8.0f);
    EXPECT_EQ (again.tick(), heldPerCycle.front());
}

TEST (LfoState, SyncedRateFollowsTempoAndDivision)
{
    struct Row
    {
        float tempo, beats, cyclesPerSecond;
    };

    const Row rows[] = { { 120.0f, 4.0f, 0.5f }, { 120.0f, 0.125f, 16.0f }, { 90.0f, 1.0f, 1.5f } };

    for (const auto& row : rows)
    {
        auto lfo = makeLfo (LfoShape::sine, 3.0f, 48000.0);
        lfo.tempoSync = true;
        lfo.tempo = row.tempo;
        lfo.divisionBeats = row.beats;
        lfo.updateIncrement();
        EXPECT_FLOAT_EQ (lfo.increment * 48000.0f, row.cyclesPerSecond);

        lfo.tempoSync = false;
        lfo.updateIncrement();
        EXPECT_FLOAT_EQ (lfo.increment * 48000.0f, 3.0f);
    }
}

// The edged value follows the value, but spreads each step of the square and sample-and-hold
// over 1.5 ms along a smoothstep; the smooth shapes have no steps and are followed as they are.
TEST (LfoState, EdgedValueSpreadsTheStepsOfTheSteppedShapes)
{
    constexpr double rate = 48000.0;
    const int edge = 72; // 1.5 ms

    for (const int shape : { LfoShape::sine, LfoShape::triangle, LfoShape::square, LfoShape::sampleAndHold })
    {
        SCOPED_TRACE (testing::Message() << "shape " << shape);
        auto lfo = makeLfo (shape, 5.0f, rate);
        const bool stepped = shape == LfoShape::square || shape == LfoShape::sampleAndHold;
        // It starts from nothing (0), so a first value away from 0 is a step too.
        float edged = lfo.edgedValue(), largestStep = 0.0f;
        int steps = 0, samplesSinceStep = 1000;
        float previous = 0.0f;

        for (int n = 0; n < 48000; ++n)
        {
            const float value = lfo.tick();

            if (value != previous && stepped)
            {
                ++steps;
                samplesSinceStep = 0;
            }

            ++samplesSinceStep;
            previous = value;
            largestStep = std::max (largestStep, std::abs (lfo.edgedValue() - edged));
            edged = lfo.edgedValue();

            if (! stepped || samplesSinceStep > edge)
                ASSERT_EQ (edged, value) << "sample " << n;
        }

        if (stepped)
        {
            EXPECT_GE (steps, 5); // a draw at every wrap, two flips a cycle
            // A full swing of 2 over 72 samples along a smoothstep moves at most 1.5 * 2 / 72 a sample.
            EXPECT_LT (largestStep, 1.5f * 2.0f / (float) edge + 1.0e-4f);
        }
    }
}
