/*
 * Checks SubOscillator against the wave functions and against itself. Each tick outputs at the
 * current phase: in mode 0 the sine, in mode 1 pdWave at ratio 16 scaled by waveGain. restart and
 * changeMode start 441-tick crossfades. The muted paths (tickMuted, renderBlockMuted) must advance
 * phase and fade state exactly as full ticks would. renderBlock, fed per-sample increments and
 * dcws, must give each tick's output bit for bit and leave the same state behind. Every instance
 * comes from makeSub; a block renderer runs on a copy of a ticked instance, so both start from
 * identical state.
 */
#include "dsp/SubOscillator.h"

#include "support/SameBits.h"
#include "support/SampleRates.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <random>
#include <vector>

using namespace vorlans;

namespace
{
// Sets fields directly after prepare. increment is cycles per tick, frequency times inverseRate,
// read after prepare has run. waveGain comes from the shared normalisation table for the chosen
// wave.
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

// Wave and dcw are assigned between ticks with no fade, and mode too, switching to the sine after
// tick 3000. The expected value uses the phase from before the tick, so output is taken before the
// phase advances.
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
        const float expected =
            sub.mode == 0 ? pdwave_detail::sinCycles (phase) : pdWave (sub.wave, phase, sub.dcw, 16.0f) * sub.waveGain;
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

    // One sine row and four wave rows, including the square (wave 8) and a high-dcw wave 1.
    const Row rows[] = { { 0, 0, 0.0f }, { 1, 0, 0.7f }, { 1, 5, 0.4f }, { 1, 8, 1.0f }, { 1, 1, 0.9f } };

    for (const auto& row : rows)
    {
        auto full = makeSub (row.mode, row.wave, row.dcw);
        auto muted = makeSub (row.mode, row.wave, row.dcw);
        // Seeded by wave, so each row gets its own reproducible pattern of muted stretches.
        std::mt19937 random ((unsigned) row.wave + 7);
        std::uniform_int_distribution<int> length (1, 60);
        int mutedFor = 0;

        for (int i = 0; i < 20000; ++i)
        {
            // One restart inside a muted stretch, one whose fade runs into muted stretches, and a
            // mode change there and back.
            if (i == 3000 || i == 9000)
            {
                full.restart();
                muted.restart();
                mutedFor = i == 3000 ? 200 : 0;
            }

            if (i == 5000 || i == 15000)
            {
                full.changeMode (1 - row.mode);
                muted.changeMode (1 - row.mode);
                mutedFor = i == 5000 ? 100 : 0;
            }

            if (i == 16000)
            {
                full.changeMode (row.mode);
                muted.changeMode (row.mode);
            }

            // Jumps both to 1234.5 Hz, changing the phase step mid-run.
            if (i == 12000)
                full.increment = muted.increment = 1234.5f * full.inverseRate;

            // When unmuted, length above 45 (15 chances in 60) starts a new stretch of 1 to 60
            // muted ticks.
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

            // All four fields must match after every tick, muted or not: phase and both fades
            // advance identically.
            ASSERT_EQ (muted.phase, full.phase);
            ASSERT_EQ (muted.restartFadePhase, full.restartFadePhase);
            ASSERT_EQ (muted.restartFadeCounter, full.restartFadeCounter);
            ASSERT_EQ (muted.modeFadeCounter, full.modeFadeCounter);
        }
    }
}

TEST (SubOscillator, RestartFadesTheOldCycleOutOverFiveMilliseconds)
{
    // At 100 Hz, 200 ticks leave the phase well away from 0, so the old and new cycles differ.
    auto sub = makeSub (0, 0, 0.0f, 100.0f);

    for (int i = 0; i < 200; ++i)
        sub.tick();

    const float before = sub.phase;
    sub.restart();
    EXPECT_EQ (sub.phase, 0.0f);
    EXPECT_EQ (sub.restartFadePhase, before);
    // 441 ticks over five milliseconds implies 88200 ticks per second.
    EXPECT_EQ (sub.restartFadeCounter, 441);

    // The first faded tick is all the old cycle; after the fade only the new one is left.
    const float first = sub.tick();
    // Exact equality: at the first faded tick the new cycle's weight is exactly 0.
    EXPECT_EQ (first, pdwave_detail::sinCycles (before));

    for (int i = 1; i < 441; ++i)
        sub.tick();

    // After the 441st faded tick the counter is spent and the next output is the plain sine.
    EXPECT_EQ (sub.restartFadeCounter, 0);
    const float phase = sub.phase;
    EXPECT_EQ (sub.tick(), pdwave_detail::sinCycles (phase));
}

// Switching between the sine and the wave fades from one to the other over 5 ms, both read at
// the same phase, instead of jumping (at dcw 0 the wave is a cosine, a quarter cycle away).
TEST (SubOscillator, AModeChangeFadesFromTheSineToTheWave)
{
    // Same setup as the restart test: sine mode, 100 Hz, 200 ticks.
    auto sub = makeSub (0, 0, 0.0f, 100.0f);

    for (int i = 0; i < 200; ++i)
        sub.tick();

    sub.changeMode (1);
    EXPECT_EQ (sub.prevMode, 0);
    EXPECT_EQ (sub.modeFadeCounter, 441);

    for (int n = 0; n < 441; ++n)
    {
        const float p = sub.phase;
        const double t = (double) n / 441.0;
        // Smoothstep weight 3t² − 2t³ on t = n/441. At n = 110, t ≈ 0.249 and w ≈ 0.155. The 2e-6
        // tolerance absorbs float versus double arithmetic.
        const double w = (3.0 - 2.0 * t) * t * t;
        const double expected = (1.0 - w) * pdwave_detail::sinCycles (p) + w * pdWave (0, p, 0.0f, 16.0f);
        ASSERT_NEAR (sub.tick(), expected, 2.0e-6) << "tick " << n;
    }

    const float p = sub.phase;
    EXPECT_EQ (sub.tick(), pdWave (0, p, 0.0f, 16.0f));

    // Asked for the mode it already plays, or told to start without a fade, it does not fade.
    sub.changeMode (1);
    EXPECT_EQ (sub.modeFadeCounter, 0);
    sub.startWithoutFade (0);
    EXPECT_EQ (sub.modeFadeCounter, 0);
    const float q = sub.phase;
    EXPECT_EQ (sub.tick(), pdwave_detail::sinCycles (q));
}

namespace
{
// Compares every field a block render can change. Floats are compared bitwise, so even ±0
// differences count.
void expectSameState (const SubOscillator& block, const SubOscillator& ticked)
{
    EXPECT_EQ (block.modeFadeCounter, ticked.modeFadeCounter) << "modeFadeCounter";
    EXPECT_TRUE (sameBits (block.phase, ticked.phase)) << "phase";
    EXPECT_TRUE (sameBits (block.increment, ticked.increment)) << "increment";
    EXPECT_TRUE (sameBits (block.dcw, ticked.dcw)) << "dcw";
    EXPECT_EQ (block.restartFadeCounter, ticked.restartFadeCounter) << "restartFadeCounter";
    EXPECT_TRUE (sameBits (block.restartFadePhase, ticked.restartFadePhase)) << "restartFadePhase";
}

// Increment for 55.3 Hz at 88200 ticks per second, about 0.000627 cycles per tick.
float subSteady (int)
{
    return 55.3f / 88200.0f;
}
float subGlide (int n)
{
    // Frequency rises 0.05 Hz per sample, so the increment changes on every sample.
    return (55.3f + 0.05f * (float) n) / 88200.0f;
}
float subHigh (int n)
{
    // At n = 700 the increment reaches 1.0, a whole cycle per tick.
    return 0.3f + 0.001f * (float) n;
} // wraps by more than a cycle at times
float dcwSteady (int)
{
    return 0.6f;
}
float dcwMoving (int n)
{
    return 0.5f + 0.5f * std::sin (0.01f * (float) n);
}
float dcwStepping (int n)
{
    // Steps through 0, 0.3, 0.6 and 0.9, holding each for 50 samples.
    return (float) ((n / 50) % 4) * 0.3f;
}
} // namespace

TEST (SubOscillatorBlock, RendersExactlyWhatItsTicksWould)
{
    struct Row
    {
        const char* name;
        int mode, wave, count;
        float (*increment) (int n);
        float (*dcw) (int n);
        int warmUp; // ticks before the block; a restart then, when restartAfterWarmUp
        bool restartAfterWarmUp;
        int switchTo = -1; // a mode change after the warm-up, when not -1
    };

    std::vector<Row> rows;

    for (int wave = 0; wave < pdWaveCount; ++wave)
    {
        // Three rows per wave: steady, a gliding increment with moving dcw, and a restart fade
        // after 300 warm-up ticks.
        rows.push_back ({ "steady", 1, wave, 1000, subSteady, dcwSteady, 10, false });
        rows.push_back ({ "dcw moving every sample", 1, wave, 1000, subGlide, dcwMoving, 10, false });
        rows.push_back (
            { "dcw moving every sample with a restart fade", 1, wave, 700, subSteady, dcwMoving, 300, true });
    }

    const Row more[] = {
        { "sine", 0, 0, 1000, subSteady, dcwSteady, 10, false },
        { "sine gliding", 0, 3, 1000, subGlide, dcwMoving, 10, false },
        { "sine wrapping by whole cycles", 0, 0, 700, subHigh, dcwSteady, 0, false },
        { "dcw moving every sample", 1, 5, 900, subGlide, dcwMoving, 0, false },
        { "dcw in steps", 1, 9, 900, subSteady, dcwStepping, 0, false },
        { "wave wrapping by whole cycles", 1, 7, 700, subHigh, dcwMoving, 0, false },
        { "restart fade over part of the block", 0, 0, 1000, subSteady, dcwSteady, 300, true },
        { "restart fade over part of the block", 1, 0, 1000, subGlide, dcwStepping, 300, true },
        { "restart fade over part of the block", 1, 8, 1000, subSteady, dcwMoving, 300, true },
        { "restart fade longer than the block", 1, 3, 120, subGlide, dcwMoving, 300, true },
        { "restart fade longer than the block", 0, 0, 120, subGlide, dcwMoving, 300, true },
        { "no samples", 1, 0, 0, subSteady, dcwMoving, 30, true },
        { "one sample", 1, 6, 1, subSteady, dcwMoving, 30, true },
        { "one sample", 0, 6, 1, subSteady, dcwMoving, 30, false },
        { "one scratch piece", 1, 2, 256, subGlide, dcwSteady, 0, false },
        { "one more than a piece", 1, 4, 257, subGlide, dcwStepping, 0, true },
        { "mode fade over part of the block", 0, 5, 1000, subSteady, dcwMoving, 300, false, 1 },
        { "mode fade and restart fade together", 1, 3, 700, subGlide, dcwMoving, 300, true, 0 },
        { "mode fade longer than the block", 1, 0, 120, subGlide, dcwStepping, 300, false, 0 },
    };

    // The hand-picked rows target sine mode and increments that wrap. Others target fades that end
    // inside or outside the block, and counts of 0 and 1. Counts 256 and 257 straddle the piece
    // size the row names refer to.
    rows.insert (rows.end(), std::begin (more), std::end (more));

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.name << ", mode " << row.mode << " wave " << row.wave << ", "
                                         << row.count << " samples");
        // Built with the first dcw and increment so the warm-up and the block start from the
        // values the arrays begin with.
        auto ticked = makeSub (row.mode, row.wave, row.dcw (0));
        ticked.increment = row.increment (0);

        for (int i = 0; i < row.warmUp; ++i)
            ticked.tick();

        if (row.restartAfterWarmUp)
            ticked.restart();

        if (row.switchTo >= 0)
            ticked.changeMode (row.switchTo);

        // Copied after the warm-up, restart and mode change, so both instances start from
        // identical state, fades included.
        auto block = ticked;
        std::vector<float> increments ((size_t) row.count), dcws ((size_t) row.count),
            out ((size_t) row.count + 1, 99.0f);

        for (int n = 0; n < row.count; ++n)
        {
            increments[(size_t) n] = row.increment (n);
            dcws[(size_t) n] = row.dcw (n);
        }

        // One call over the whole block. The ticked copy then replays the same per-sample
        // increments and dcws one tick at a time.
        block.renderBlock (increments.data(), dcws.data(), row.count, out.data());

        for (size_t n = 0; n < increments.size(); ++n)
        {
            ticked.increment = increments[n];
            ticked.dcw = dcws[n];
            ASSERT_TRUE (sameBits (out[n], ticked.tick())) << "sample " << n;
        }

        // One slot past count was filled with 99 and must stay untouched.
        EXPECT_EQ (out.back(), 99.0f) << "written past the block";
        expectSameState (block, ticked);

        // 500 further ticks on both must agree, so the block left nothing behind that only shows
        // up later.
        for (int n = 0; n < 500; ++n)
            ASSERT_TRUE (sameBits (block.tick(), ticked.tick())) << "tick " << n << " after";
    }
}

// Muted blocks, blocks and ticks in any mix, a restart between any two of them: the sub
// stays where ticks and muted ticks alone would leave it.
TEST (SubOscillatorBlock, MutedBlocksLeaveItWhereMutedTicksWould)
{
    for (const int mode : { 0, 1 })
    {
        SCOPED_TRACE (testing::Message() << "mode " << mode);
        // Wave 5 at dcw 0.4, with a copy so both start from the same state.
        auto ticked = makeSub (mode, 5, 0.4f);
        auto block = ticked;
        std::mt19937 random (17u + (unsigned) mode);
        std::uniform_int_distribution<int> length (0, 600), kind (0, 5);
        std::vector<float> increments (600), dcws (600), out (600);
        int muted = 0;

        // Blocks of 0 to 600 samples. A kind of 0 restarts both first. Kinds 0 to 2 render muted,
        // about half the blocks, and the rest render normally.
        for (int done = 0; done < 50000;)
        {
            const int count = length (random);
            const int what = kind (random);

            if (what == 0)
            {
                ticked.restart();
                block.restart();
            }

            for (int n = 0; n < count; ++n)
            {
                // Increment and dcw drift slowly with the running sample count, so they differ
                // within and across blocks.
                increments[(size_t) n] = (55.3f + 30.0f * std::sin (0.0001f * (float) (done + n))) * ticked.inverseRate;
                dcws[(size_t) n] = 0.5f + 0.4f * std::sin (0.0002f * (float) (done + n));
            }

            if (what < 3)
            {
                block.renderBlockMuted (increments.data(), count);
                ++muted;

                for (int n = 0; n < count; ++n)
                {
                    ticked.increment = increments[(size_t) n];
                    ticked.tickMuted();
                }
            }
            else
            {
                block.renderBlock (increments.data(), dcws.data(), count, out.data());

                for (int n = 0; n < count; ++n)
                {
                    ticked.increment = increments[(size_t) n];
                    ticked.dcw = dcws[(size_t) n];
                    ASSERT_TRUE (sameBits (out[(size_t) n], ticked.tick())) << "sample " << done + n;
                }
            }

            // Checked after every block, muted or not, so a muted block may skip output but must
            // advance phase and restart fade like the ticks.
            ASSERT_TRUE (sameBits (block.phase, ticked.phase)) << "after " << done + count;
            ASSERT_TRUE (sameBits (block.increment, ticked.increment)) << "after " << done + count;
            ASSERT_EQ (block.restartFadeCounter, ticked.restartFadeCounter) << "after " << done + count;
            ASSERT_TRUE (sameBits (block.restartFadePhase, ticked.restartFadePhase)) << "after " << done + count;
            done += count;
        }

        // Confirms the muted path actually ran more than a handful of times over the 50000
        // samples.
        EXPECT_GT (muted, 10);
    }
}
