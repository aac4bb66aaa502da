#include "dsp/SubOscillator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>

namespace
{
constexpr double internalRate = 88200.0;

SubOscillator makeSub (int mode, int wave, float dcw, float frequency = 55.3f)
{
    SubOscillator sub;
    sub.prepare (internalRate);
    sub.mode = mode;
    sub.wave = wave;
    sub.dcw = dcw;
    sub.waveGain = waveNormalisationGains()[wave];
    sub.increment = frequency * sub.inverseRate;
    return sub;
}
} // namespace

TEST (SubOscillator, ReadsTheWaveOfItsCurrentSettings)
{
    // The engine changes wave and dcw between ticks; each tick must read what it is set to.
    auto sub = makeSub (1, 0, 0.5f);
    const int waves[] = { 0, 0, 3, 5, 1, 9, 2, 8, 6, 4, 7 };
    const float dcws[] = { 0.5f, 0.8f, 0.0f, 1.0f, 0.3f, 0.3f };

    for (int i = 0; i < 4000; ++i)
    {
        if (i % 5 == 0)
        {
            sub.wave = waves[(size_t) (i / 5) % std::size (waves)];
            sub.waveGain = waveNormalisationGains()[sub.wave];
        }

        if (i % 3 == 0)
            sub.dcw = dcws[(size_t) (i / 3) % std::size (dcws)];

        sub.mode = i < 3000 ? 1 : 0;
        const float phase = sub.phase;
        const float expected = sub.mode == 0 ? pdwave_detail::sinCycles (phase)
                                             : pdWave (sub.wave, phase, sub.dcw, 16.0f) * sub.waveGain;
        ASSERT_EQ (sub.tick(), expected) << "tick " << i << " wave " << sub.wave << " dcw " << sub.dcw;
    }
}

TEST (SubOscillator, MutedTicksLeaveItWhereFullTicksWould)
{
    struct Row
    {
        int mode, wave;
        float dcw;
    };

    const Row rows[] = { { 0, 0, 0.0f }, { 1, 0, 0.7f }, { 1, 5, 0.4f }, { 1, 8, 1.0f }, { 1, 1, 0.9f } };

    for (const auto& row : rows)
    {
        auto full = makeSub (row.mode, row.wave, row.dcw);
        auto muted = makeSub (row.mode, row.wave, row.dcw);
        std::mt19937 random ((unsigned) row.wave + 7);
        std::uniform_int_distribution<int> length (1, 60);
        int mutedFor = 0;

        for (int i = 0; i < 20000; ++i)
        {
            // One restart inside a muted stretch, one whose fade runs into muted stretches.
            if (i == 3000 || i == 9000)
            {
                full.restart();
                muted.restart();
                mutedFor = i == 3000 ? 200 : 0;
            }

            if (i == 12000)
                full.increment = muted.increment = 1234.5f * full.inverseRate;

            if (mutedFor == 0 && length (random) > 45)
                mutedFor = length (random);

            const float y = full.tick();

            if (mutedFor > 0)
            {
                muted.tickMuted();
                --mutedFor;
            }
            else
            {
                ASSERT_EQ (muted.tick(), y) << "wave " << row.wave << " tick " << i;
            }

            ASSERT_EQ (muted.phase, full.phase);
            ASSERT_EQ (muted.restartFadePhase, full.restartFadePhase);
            ASSERT_EQ (muted.restartFadeCounter, full.restartFadeCounter);
        }
    }
}

TEST (SubOscillator, RestartFadesTheOldCycleOutOverFiveMilliseconds)
{
    auto sub = makeSub (0, 0, 0.0f, 100.0f);

    for (int i = 0; i < 200; ++i)
        sub.tick();

    const float before = sub.phase;
    sub.restart();
    EXPECT_EQ (sub.phase, 0.0f);
    EXPECT_EQ (sub.restartFadePhase, before);
    EXPECT_EQ (sub.restartFadeCounter, 441);

    // The first faded tick is all the old cycle; after the fade only the new one is left.
    const float first = sub.tick();
    EXPECT_EQ (first, pdwave_detail::sinCycles (before));

    for (int i = 1; i < 441; ++i)
        sub.tick();

    EXPECT_EQ (sub.restartFadeCounter, 0);
    const float phase = sub.phase;
    EXPECT_EQ (sub.tick(), pdwave_detail::sinCycles (phase));
}
