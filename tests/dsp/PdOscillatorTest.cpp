/*
 * Tests a phase-distortion oscillator: its preparation, a DCW limit that falls with frequency,
 * hard sync with a restart correction, a pulse-width square with its own edge correction,
 * crossfaded phase restarts and block rendering. The single-sample tests drive tick() directly.
 * The block tests build every oscillator twice, render one copy through renderBlock or
 * renderMutualPair and the other tick by tick in the voice's order, then require identical bits in
 * each sample and each state member. A slave reads its master's wrapped flag and wrapFraction, so
 * the order in which the two tick decides which wrap the slave sees, and the block interfaces take
 * that wrap as input arrays.
 */
#include "dsp/PdOscillator.h"

#include "support/AllocationCounter.h"
#include "support/SameBits.h"
#include "support/SampleRates.h"
#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <iterator>
#include <random>
#include <vector>

using namespace vorlans;

namespace
{
// An oscillator whose DCW envelope sits at 1 from the first tick.
PdOscillator makeOscillator (int type, float frequency, float depth = 1.0f, double rate = internalRate)
{
    PdOscillator osc;
    // prepare comes first because it zeroes phase and increment. The fields set after it would
    // otherwise be left as they are.
    osc.prepare (rate);
    osc.waveType = type;
    // Each type's normalising gain comes from the shared table, the same one the other tests read.
    osc.waveGain = waveNormalisationGains()[type];
    osc.frequency = frequency;
    osc.dcwDepth = depth;
    // Zero attack and decay with sustain 1 means the DCW is capped only by depth and by the
    // frequency limit.
    osc.dcwEnvelope.setParameters ({ 0.0f, 0.0f, 1.0f, 0.1f });
    osc.dcwEnvelope.noteOn();
    return osc;
}

std::vector<float> render (PdOscillator& osc, size_t count = 1 << 16)
{
    std::vector<float> out (count);

    for (auto& y : out)
        y = osc.tick();

    return out;
}
} // namespace

TEST (PdOscillator, PrepareSetsRateAndFadeLength)
{
    struct Row
    {
        double rate;
        int fadeSteps;
        float inverseRate;
    };

    // Fade steps match the rate divided by 200, rounded, with at least one: 88200 gives 441, and
    // 44100 gives 220.5, rounded to 221. Rates of zero or below get an inverse rate of 0 rather
    // than a division by zero.
    const Row rows[] = { { 88200.0, 441, 1.0f / 88200.0f },
                         { 96000.0, 480, 1.0f / 96000.0f },
                         { 44100.0, 221, 1.0f / 44100.0f },
                         { 100.0, 1, 0.01f },
                         { 0.0, 1, 0.0f },
                         { -48000.0, 1, 0.0f } };

    for (const auto& row : rows)
    {
        PdOscillator master;
        PdOscillator osc;
        osc.phase = 0.6f;
        osc.increment = 0.1f;
        osc.syncMaster = &master;
        // Phase, increment, fade counter and sync link are all set before prepare. prepare must
        // reset the first three and keep the link.
        osc.restartFadeCounter = 7;
        osc.prepare (row.rate);

        EXPECT_EQ (osc.restartFadeSteps, row.fadeSteps) << "rate " << row.rate;
        EXPECT_FLOAT_EQ (osc.inverseRate, row.inverseRate) << "rate " << row.rate;
        EXPECT_EQ (osc.phase, 0.0f);
        EXPECT_EQ (osc.increment, 0.0f);
        EXPECT_EQ (osc.restartFadeCounter, 0);
        EXPECT_EQ (osc.syncMaster, &master);
    }
}

// The gain table is built by preparing, never on the audio thread. Checked in a fresh process
// of this test program, where nothing has asked for the table yet.
TEST (PdOscillatorFreshProcess, DISABLED_PrepareBuildsTheGainTable)
{
    // This only holds in a process where nothing has read waveNormalisationGains yet, which is why
    // the test runs in a child process.
    ASSERT_FALSE (pdwave_detail::waveNormalisationGainsBuilt());
    PdOscillator osc;
    osc.prepare (internalRate);
    EXPECT_TRUE (pdwave_detail::waveNormalisationGainsBuilt());
}

TEST (PdOscillator, PrepareBuildsTheGainTableBeforeAudioRuns)
{
    // Runs this same executable again, with disabled tests enabled and a filter that selects only
    // the test above, so the gain table starts out unbuilt.
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (
        juce::StringArray { self.getFullPathName(), "--gtest_also_run_disabled_tests",
                            "--gtest_filter=PdOscillatorFreshProcess.DISABLED_PrepareBuildsTheGainTable" }));
    const auto output = child.readAllProcessOutput();
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    // The child must report one passed test. A filter that matched nothing would exit cleanly
    // without this line, so the exit code alone is not enough.
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
}

TEST (PdOscillator, DcwLimitFallsWithFrequencyAlikeAtEveryRate)
{
    struct Row
    {
        float frequency, depth, expectedDcw;
    };

    // 1 - |frequency| / 1600 Hz, capped by envelope x depth, whatever the tick rate.
    const Row rows[] = {
        { 0.0f, 1.0f, 1.0f },    { 100.0f, 1.0f, 1.0f - 100.0f / 1600.0f },
        { 800.0f, 1.0f, 0.5f },  { 1600.0f, 1.0f, 0.0f },
        { 5000.0f, 1.0f, 0.0f }, { 100.0f, 0.3f, 0.3f },
        { 800.0f, 0.7f, 0.5f },  { -800.0f, 1.0f, 0.5f },
        { 2000.0f, 0.2f, 0.0f },
    };

    // Four tick rates: the limit must depend on Hz, not on the increment per tick.
    for (const double rate : { 88200.0, 96000.0, 192000.0, 384000.0 })
    {
        for (const auto& row : rows)
        {
            auto osc = makeOscillator (0, row.frequency, row.depth, rate);
            // One tick is enough to compute effectiveDcw.
            osc.tick();
            EXPECT_NEAR (osc.effectiveDcw, row.expectedDcw, 1.0e-5f)
                << row.frequency << " Hz, depth " << row.depth << " at " << rate;
        }
    }

    auto idle = makeOscillator (0, 100.0f);
    idle.dcwEnvelope.reset();
    idle.tick();
    // With the envelope reset to idle the DCW is 0, whatever the frequency.
    EXPECT_EQ (idle.effectiveDcw, 0.0f);
}

TEST (PdOscillator, DcwLimitDarkensHighNotesAndCutsAliasing)
{
    auto low = makeOscillator (0, 110.3f);
    auto high = makeOscillator (0, 1210.7f);
    const double lowBrightness = signal_analysis::upperHarmonicEnergyDb (render (low), 110.3, internalRate);
    const double highBrightness = signal_analysis::upperHarmonicEnergyDb (render (high), 1210.7, internalRate);
    EXPECT_GT (lowBrightness, -12.0);
    // A note near 1.2 kHz must carry at least 20 dB less upper-harmonic energy than one near 110
    // Hz.
    EXPECT_LT (highBrightness, lowBrightness - 20.0);

    // The same note read at full DCW without the limit.
    for (const int type : { 0, 1, 2 })
    {
        // At 1011.3 Hz the limit is about 0.37, well below the full DCW of the naive version.
        const double frequency = 1011.3;
        auto osc = makeOscillator (type, (float) frequency);
        std::vector<float> naive (1 << 16);
        float phase = 0.0f;

        for (auto& y : naive)
        {
            // The bare wave at full DCW, with the phase advanced by frequency / internalRate and
            // wrapped, as the oscillator would run without its cap.
            y = pdWave (type, phase, 1.0f, 16.0f);
            phase = PdOscillator::wrap (phase + (float) (frequency / internalRate));
        }

        const double limited = signal_analysis::aliasedEnergyDb (render (osc), frequency, internalRate);
        const double unlimited = signal_analysis::aliasedEnergyDb (naive, frequency, internalRate);
        // The cap must cut aliased energy by more than 20 dB for each of the first three types.
        EXPECT_LT (limited, unlimited - 20.0) << "type " << type;
    }
}

TEST (PdOscillator, NegativeFrequencyKeepsPhaseWrappedAndOutputBounded)
{
    // Note 0 (8.18 Hz) with oscillator 2's Hz detune at -20 and the matrix adding another -20.
    const float frequency = 8.1757989f - 40.0f;

    for (int type = 0; type < pdWaveCount; ++type)
    {
        auto osc = makeOscillator (type, frequency);
        int wraps = 0;
        float peak = 0.0f;

        // 10 * 88200 ticks, ten seconds at the internal rate.
        for (int i = 0; i < 10 * 88200; ++i)
        {
            const float y = osc.tick();
            ASSERT_TRUE (std::isfinite (y)) << "type " << type;
            // Even running backwards, phase must stay within [0, 1) after every tick.
            ASSERT_GE (osc.phase, 0.0f) << "type " << type;
            ASSERT_LT (osc.phase, 1.0f) << "type " << type;
            peak = std::max (peak, std::abs (y));
            // wrapped counts crossings below zero as well, so a backward run still reports its
            // cycles.
            wraps += osc.wrapped ? 1 : 0;
        }

        // No wave may peak above twice its own normalising gain.
        EXPECT_LE (peak, 2.0f * waveNormalisationGains()[type] + 1.0e-3f) << "type " << type;
        EXPECT_NEAR (wraps, 318, 1) << "type " << type; // 31.8 cycles per second, backwards
    }
}

TEST (PdOscillator, HardSyncRestartsAtTheMastersWrapFraction)
{
    // This master is never ticked. Only its wrapped and wrapFraction fields are set by hand.
    PdOscillator master;
    auto slave = makeOscillator (0, 1000.0f);
    slave.syncMaster = &master;
    slave.syncEnabled = true;
    slave.phase = 0.4f;

    master.wrapped = true;
    master.wrapFraction = 0.3f;
    slave.tick();

    const float increment = 1000.0f / 88200.0f;
    // The restart starts the slave at the part of the tick after the master's wrap, (1 - 0.3) *
    // increment, and the tick then adds one increment. At 1000 Hz that is about 0.0193.
    EXPECT_NEAR (slave.phase, 0.7f * increment + increment, 1.0e-6f);

    // Without the link, or with sync off, the master's wrap is ignored.
    slave.syncEnabled = false;
    slave.phase = 0.4f;
    // master.wrapped is still true here, so this shows that syncEnabled alone blocks the restart.
    slave.tick();
    EXPECT_NEAR (slave.phase, 0.4f + increment, 1.0e-6f);
}

// Driven by a real master and ticking just before it, as oscillator 1 does in the voice, a synced
// slave's phase at every tick is the time since the master's cycle began times its own increment:
// each restart lands exactly where the master wraps, whichever way the master runs and whether
// the slave is faster or slower than it.
TEST (PdOscillator, HardSyncKeepsTheSlaveOnTheMastersCycle)
{
    struct Row
    {
        float masterHz, slaveHz;
    };

    // The rows include a slave slower than its master, a master running backwards and two close
    // frequencies.
    const Row rows[] = { { 220.3f, 597.1f }, { 441.7f, 1200.3f }, { 1000.0f, 1500.0f }, { 97.9f, 3011.0f },
                         { 220.3f, 150.2f }, { -317.0f, 905.0f }, { 2500.0f, 2600.0f } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "master " << row.masterHz << " Hz, slave " << row.slaveHz << " Hz");
        auto master = makeOscillator (0, row.masterHz, 0.0f);
        auto slave = makeOscillator (0, row.slaveHz, 0.0f);
        slave.syncMaster = &master;
        slave.syncEnabled = true;
        master.phase = 0.37f;
        // Unrelated starting phases, so the slave begins off the master's cycle and is checked
        // only once it locks.
        slave.phase = 0.81f;

        const float masterIncrement = row.masterHz / (float) internalRate;
        const float slaveIncrement = row.slaveHz / (float) internalRate;
        bool locked = false;
        int restarts = 0;
        double worst = 0.0;

        for (int i = 0; i < 20000; ++i)
        {
            // Ticks since the master's cycle began, at the instant both are about to output.
            const double since =
                masterIncrement > 0.0f ? master.phase / masterIncrement : (1.0 - master.phase) / -masterIncrement;

            // Checking starts at the master's first wrap. Before it, the slave runs free.
            if (master.wrapped)
            {
                locked = true;
                ++restarts;
            }

            // The slave ticks first, so it reads the flag from the master's previous tick, which
            // is the flag counted above.
            slave.tick();
            master.tick();

            if (! locked)
                continue;

            // The expected phase is the fractional part of since * slaveIncrement.
            const double expected = since * slaveIncrement - std::floor (since * slaveIncrement);
            // tick advances the phase after using it, so subtracting the increment recovers the
            // phase the output was computed from.
            const double used = PdOscillator::wrap (slave.phase - slave.increment);
            const double distance = std::abs (used - expected);
            // The distance is measured around the circle and expressed in slave ticks.
            worst = std::max (worst, std::min (distance, 1.0 - distance) / slaveIncrement);
        }

        // In ticks: float phases drift by a small fraction of one, a misplaced restart by a whole one.
        EXPECT_NEAR (restarts, 20000.0 * std::abs (masterIncrement), 1.5);
        EXPECT_LT (worst, 0.02);
    }

    // Unlinked, the same slave runs on its own increment whatever the master does.
    auto master = makeOscillator (0, 441.7f, 0.0f);
    auto slave = makeOscillator (0, 1200.3f, 0.0f);
    // syncEnabled is on, but no syncMaster is assigned to this slave.
    slave.syncEnabled = true;
    double phase = 0.0;

    for (int i = 0; i < 2000; ++i)
    {
        master.tick();
        slave.tick();
        phase += 1200.3 / internalRate;
    }

    const double drift = std::abs (slave.phase - (phase - std::floor (phase)));
    // After 2000 ticks the phase must still match the plain sum of increments to within 0.001 of a
    // cycle, measured around the circle.
    EXPECT_LT (std::min (drift, 1.0 - drift), 1.0e-3);
}

TEST (PdOscillator, HardSyncBlepLowersAliasing)
{
    struct Row
    {
        int type;
        float depth;
    };

    // A cosine slave (depth 0) and the pulse-width square, each synced at a ratio of 2.71.
    const Row rows[] = { { 0, 0.0f }, { 8, 1.0f }, { 4, 0.0f } };

    for (const auto& row : rows)
    {
        for (const float masterFrequency : { 220.3f, 441.7f })
        {
            auto master = makeOscillator (0, masterFrequency, 0.0f);
            // A ratio of 2.71 makes each restart cut the slave partway through its cycle.
            auto slave = makeOscillator (row.type, masterFrequency * 2.71f, row.depth);
            slave.syncMaster = &master;
            slave.syncEnabled = true;

            std::vector<float> corrected (1 << 16), naive (1 << 16);

            for (size_t i = 0; i < corrected.size(); ++i)
            {
                master.tick();
                corrected[i] = slave.tick();
                // The same tick without any correction: the bare wave at the phase it used.
                naive[i] = slave.rawWave (PdOscillator::wrap (slave.phase - slave.increment), slave.effectiveDcw)
                           * slave.waveGain;
            }

            const double withBlep = signal_analysis::aliasedEnergyDb (corrected, masterFrequency, internalRate);
            const double without = signal_analysis::aliasedEnergyDb (naive, masterFrequency, internalRate);
            // Aliasing is measured against the master's frequency, because the synced output
            // repeats at the master's period.
            EXPECT_LT (withBlep, without - 10.0) << "type " << row.type << " master " << masterFrequency << " Hz";
        }
    }
}

TEST (PdOscillator, PulseWidthSquareSitsAtItsOffsetLevels)
{
    struct Row
    {
        float width, high, low;
    };

    // naive + (1 - 2 * width): the pulse's own mean is taken away, so no width carries DC.
    const Row rows[] = { { 0.25f, 1.5f, -0.5f }, { 0.5f, 1.0f, -1.0f }, { 0.75f, 0.5f, -1.5f } };

    for (const auto& row : rows)
    {
        auto osc = makeOscillator (WaveKind::pwm, 100.0f);
        // A gain of 1 so the levels can be read directly.
        osc.waveGain = 1.0f;
        osc.pulseWidth = row.width;

        for (int i = 0; i < 2000; ++i)
        {
            const float phase = osc.phase;
            const float y = osc.tick();
            // Samples within 0.01 of a cycle of either edge, the rise at 0 and the fall at the
            // width, are reshaped by the edge correction and skipped.
            const bool nearEdge = phase < 0.01f || phase > 0.99f || std::abs (phase - row.width) < 0.01f;

            if (! nearEdge)
                ASSERT_FLOAT_EQ (y, phase < row.width ? row.high : row.low)
                    << "width " << row.width << " phase " << phase;
        }
    }
}

TEST (PdOscillator, PulseWidthBlepLowersAliasing)
{
    for (const float width : { 0.5f, 0.25f, 0.83f })
        for (const double frequency : { 523.3, 1234.5, 3321.7 })
        {
            auto osc = makeOscillator (WaveKind::pwm, (float) frequency);
            osc.pulseWidth = width;
            std::vector<float> blep (1 << 16), naive (1 << 16);

            for (size_t i = 0; i < blep.size(); ++i)
            {
                // The same DC-free square without its polyBLEP.
                naive[i] = (osc.phase < width ? 1.0f : -1.0f) + (1.0f - 2.0f * width);
                // naive uses the phase before tick advances it, so both vectors describe the same
                // sample.
                blep[i] = osc.tick();
            }

            const double withBlep = signal_analysis::aliasedEnergyDb (blep, frequency, internalRate);
            const double without = signal_analysis::aliasedEnergyDb (naive, frequency, internalRate);
            EXPECT_LT (withBlep, without - 12.0) << "width " << width << " at " << frequency << " Hz";
        }
}

TEST (PdOscillator, PhaseRestartCrossfadesWithoutAStep)
{
    struct Row
    {
        int type;
        float newPhase;
    };

    // Restarts a quarter cycle in, to a phase whose value lies far from the abandoned one.
    const Row rows[] = { { 0, 0.5f }, { 5, 0.55f }, { 8, 0.7f }, { 2, 0.8f } };

    for (const auto& row : rows)
    {
        auto osc = makeOscillator (row.type, 100.0f, 0.5f);
        auto untouched = makeOscillator (row.type, 100.0f, 0.5f);

        // 221 ticks is a quarter cycle of 100 Hz at the internal rate: 88200 / 100 / 4 = 220.5.
        for (int i = 0; i < 221; ++i)
        {
            osc.tick();
            untouched.tick();
        }

        float previous = osc.tick();
        float previousUntouched = untouched.tick();
        osc.restartPhase (row.newPhase);

        // A fresh oscillator started at the new phase: after the fade the two must agree.
        auto fresh = makeOscillator (row.type, 100.0f, 0.5f);
        fresh.phase = row.newPhase;
        auto follower = osc;
        // A copy with its fade counter cleared jumps straight to the new phase. Its first step
        // measures the discontinuity the fade has to hide.
        follower.restartFadeCounter = 0;
        const float abruptJump = std::abs (follower.tick() - previous);

        float largestStep = 0.0f, naturalStep = 0.0f, previousFresh = 0.0f;

        // The whole fade, restartFadeSteps ticks long.
        for (int i = 0; i < osc.restartFadeSteps; ++i)
        {
            const float y = osc.tick();
            const float u = untouched.tick();
            const float f = fresh.tick();
            largestStep = std::max (largestStep, std::abs (y - previous));
            naturalStep = std::max (naturalStep, std::abs (u - previousUntouched));

            // The fresh oscillator's first step is skipped because previousFresh starts at 0, not
            // at a real sample.
            if (i > 0)
                naturalStep = std::max (naturalStep, std::abs (f - previousFresh));

            previous = y;
            previousUntouched = u;
            previousFresh = f;
        }

        // A jump above 0.4 makes sure the crossfade check below has a real step to hide.
        EXPECT_GT (abruptJump, 0.4f) << "type " << row.type;
        EXPECT_EQ (osc.restartFadeCounter, 0);
        // No step during the fade may exceed the natural steps of either wave by more than 0.01.
        EXPECT_LT (largestStep, naturalStep + 0.01f) << "type " << row.type;

        for (int i = 0; i < 100; ++i)
            ASSERT_FLOAT_EQ (osc.tick(), fresh.tick()) << "type " << row.type;
    }
}

TEST (PdOscillator, StaysFiniteForAnyFiniteSettings)
{
    std::mt19937 random (1234);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const double rates[] = { -1.0, 0.0, 1.0, 8000.0, 44100.0, 88200.0, 192000.0, 768000.0 };

    for (int trial = 0; trial < 400; ++trial)
    {
        PdOscillator master, osc;
        // All eight rates are visited in turn, including negative and zero ones.
        const double rate = rates[trial % 8];
        master.prepare (rate);
        osc.prepare (rate);
        // Frequencies fall within plus or minus 100 kHz, depth within [-1, 3) and width within
        // [-1, 2), all beyond their usual ranges.
        master.frequency = (unit (random) - 0.5f) * 2.0e5f;
        osc.frequency = (unit (random) - 0.5f) * 2.0e5f;
        osc.waveType = trial % pdWaveCount;
        osc.waveGain = waveNormalisationGains()[osc.waveType];
        osc.dcwDepth = unit (random) * 4.0f - 1.0f;
        osc.pulseWidth = unit (random) * 3.0f - 1.0f;
        osc.syncMaster = &master;
        osc.syncEnabled = unit (random) < 0.7f;
        osc.dcwEnvelope.setParameters (
            { unit (random) * 0.01f, unit (random) * 0.01f, unit (random), unit (random) * 0.01f });
        osc.dcwEnvelope.noteOn();

        for (int i = 0; i < 4000; ++i)
        {
            if (i == 1000)
                osc.restartPhase (unit (random) * 10.0f - 5.0f);

            master.tick();
            const float y = osc.tick();
            ASSERT_TRUE (std::isfinite (y)) << "trial " << trial;
            // Besides being finite, the output must stay within 20 in every trial.
            ASSERT_LE (std::abs (y), 20.0f) << "trial " << trial;
            ASSERT_TRUE (osc.phase >= 0.0f && osc.phase < 1.0f) << "trial " << trial;
        }
    }
}

TEST (PdOscillator, WaveFollowsEveryChangeOfTypeAndDcw)
{
    // Between ticks the engine may change the wave and the depth; each tick must read the wave
    // of the settings it runs with, also in a restart fade, whose old cycle keeps its own dcw.
    auto osc = makeOscillator (0, 97.3f, 0.4f);
    // Short attack and decay to 0.6, so the envelope is still moving while the type and depth
    // change.
    osc.dcwEnvelope.setParameters ({ 0.002f, 0.004f, 0.6f, 0.1f });
    osc.dcwEnvelope.noteOn();
    // The type changes every 7 ticks and the depth every 11. Because these intervals are out of
    // step, the changes combine in many ways.
    const int types[] = { 0, 3, 5, 1, 9, 2, 6, 4, 7 };
    const float depths[] = { 0.4f, 0.9f, 0.0f, 1.0f, 0.55f };

    for (int i = 0; i < 6000; ++i)
    {
        if (i % 7 == 0)
        {
            osc.waveType = types[(size_t) (i / 7) % std::size (types)];
            osc.waveGain = waveNormalisationGains()[osc.waveType];
        }

        if (i % 11 == 0)
            osc.dcwDepth = depths[(size_t) (i / 11) % std::size (depths)];

        // Restarts at ticks 700, 2200, 3700 and 5200, each starting a fade that then runs while
        // the type and depth keep changing.
        if (i % 1500 == 700)
            osc.restartPhase (0.3f);

        const float phase = osc.phase;
        const float fadePhase = osc.restartFadePhase;
        // All three are read before tick, because tick advances the phase and counts the fade
        // down.
        const int fadeCounter = osc.restartFadeCounter;
        const float y = osc.tick();
        // Uses the effectiveDcw that this same tick computed.
        float expected = pdWave (osc.waveType, phase, osc.effectiveDcw, 16.0f) * osc.waveGain;

        if (fadeCounter > 0)
        {
            // During a fade, the old cycle uses its own phase and saved dcw and is blended in with
            // the smoothstep weight taken from the counter before the tick.
            const float old = pdWave (osc.waveType, fadePhase, osc.restartFadeDcw, 16.0f) * osc.waveGain;
            const float w = smoothstepWeight (fadeCounter, osc.restartFadeSteps);
            expected = (1.0f - w) * old + w * expected;
        }

        // ASSERT_EQ, not a tolerance: the tick must compute the wave exactly this way.
        ASSERT_EQ (y, expected) << "tick " << i << " type " << osc.waveType;
    }
}

namespace
{
// Every member that a block must leave as the ticks would; the envelope shows in later ticks.
void expectSameState (const PdOscillator& block, const PdOscillator& ticked)
{
    // sameBits is used for each float, so the block path must reach exactly the same values, not
    // merely close ones.
    EXPECT_TRUE (sameBits (block.phase, ticked.phase)) << "phase";
    EXPECT_TRUE (sameBits (block.increment, ticked.increment)) << "increment";
    EXPECT_TRUE (sameBits (block.frequency, ticked.frequency)) << "frequency";
    EXPECT_TRUE (sameBits (block.dcwDepth, ticked.dcwDepth)) << "dcwDepth";
    EXPECT_TRUE (sameBits (block.pulseWidth, ticked.pulseWidth)) << "pulseWidth";
    EXPECT_EQ (block.wrapped, ticked.wrapped) << "wrapped";
    EXPECT_TRUE (sameBits (block.wrapFraction, ticked.wrapFraction)) << "wrapFraction";
    EXPECT_TRUE (sameBits (block.blepCarry, ticked.blepCarry)) << "blepCarry";
    EXPECT_TRUE (sameBits (block.pulseCarry, ticked.pulseCarry)) << "pulseCarry";
    EXPECT_TRUE (sameBits (block.lastPhase, ticked.lastPhase)) << "lastPhase";
    EXPECT_TRUE (sameBits (block.lastIncrement, ticked.lastIncrement)) << "lastIncrement";
    EXPECT_TRUE (sameBits (block.effectiveDcw, ticked.effectiveDcw)) << "effectiveDcw";
    EXPECT_EQ (block.restartFadeCounter, ticked.restartFadeCounter) << "restartFadeCounter";
    EXPECT_TRUE (sameBits (block.restartFadePhase, ticked.restartFadePhase)) << "restartFadePhase";
    EXPECT_TRUE (sameBits (block.restartFadeDcw, ticked.restartFadeDcw)) << "restartFadeDcw";
}

// How a block's oscillator meets its sync master: none; the master ticked earlier in the same
// internal sample (oscillator 2 on oscillator 1 in the voice); or the master ticked after it,
// so each tick reads the master's wrap of the sample before (oscillator 1 on oscillator 2).
enum class Sync
{
    none,
    masterFirst,
    masterAfter
};

struct BlockCase
{
    const char* name;
    int type;
    int count;
    // Per-sample inputs as functions of the index within the block, starting at n = 0.
    float (*frequency) (int n);
    float (*depth) (int n);
    float (*width) (int n);
    AdsrEnvelope::Parameters envelope;
    int warmUp;        // ticks before the block, for the envelope's stage and a carried blep
    bool releaseFirst; // the envelope's release starts before the block
    float restartTo;   // restartPhase before the block; negative for none
    Sync sync = Sync::none;
    // With Sync::none the master still exists and ticks, at whatever this holds.
    float masterHz = 0.0f;
    // When true, the test requires effectiveDcw to change on more than 90% of the block's samples.
    bool dcwMoves = false; // the dcw changes on (nearly) every sample of the block
};

const AdsrEnvelope::Parameters sustained { 0.0f, 0.0f, 1.0f, 0.1f };
const AdsrEnvelope::Parameters swelling { 0.004f, 0.006f, 0.35f, 0.003f };     // 353 samples of attack, 529 of decay
const AdsrEnvelope::Parameters swellingHigh { 0.004f, 0.006f, 0.95f, 0.003f }; // sustains above the drift's dcw limit

float steady110 (int)
{
    return 110.0f;
}
float steadyDepth (int)
{
    return 0.8f;
}
float steadyWidth (int)
{
    return 0.3f;
}
float fullDepth (int)
{
    return 1.0f;
}
float movingDepth (int n)
{
    return 0.5f + 0.45f * std::sin (0.013f * (float) n);
}
float vibrato (int n)
{
    return 220.0f * (1.0f + 0.02f * std::sin (0.002f * (float) n));
}
float throughZero (int n)
{
    // Crosses zero at n = 750 and reaches -500 Hz at n = 2000.
    return 300.0f - 0.4f * (float) n;
} // +300 Hz to below -300 Hz
float veryHigh (int n)
{
    // Reaches 120900 Hz at n = 3000, past the 88.2 kHz rate.
    return 900.0f + 40.0f * (float) n;
} // past the dcw limit and past the rate
float sweepingWidth (int n)
{
    // Ramps from 0.1 up to just below 0.9 over 700 samples, then starts again.
    return 0.1f + 0.8f * (float) (n % 700) / 700.0f;
}
float wildWidth (int n)
{
    // (n * 37) % 101 scatters over 0 to 100, giving widths from -0.5 to 1.5 in no steady order.
    return -0.5f + 2.0f * (float) ((n * 37) % 101) / 100.0f;
}
float fastSlave (int)
{
    return 597.1f;
}
// A slow wander like the voice's drift, on notes whose dcw limit sits below a full envelope,
// so the dcw moves every sample.
float drift (int n)
{
    // Stays within 0.5% of 110 Hz: a slow term plus a faster, smaller one.
    return 110.0f * (1.0f + 0.004f * std::sin (0.0007f * (float) n) + 0.001f * std::sin (0.0131f * (float) n));
}
float driftingSlave (int n)
{
    return 597.1f * (1.0f + 0.003f * std::sin (0.0011f * (float) n));
}
float sweptSlave (int n)
{
    // Starts at 500 Hz and rises 0.5 Hz per sample, reaching 2000 Hz after 3000 samples.
    return 500.0f + 0.5f * (float) n;
}

std::vector<BlockCase> blockCases()
{
    std::vector<BlockCase> cases;

    // Every waveform on a held note, in pieces longer than the oscillator's scratch.
    for (int type = 0; type < pdWaveCount; ++type)
        cases.push_back ({ "steady", type, 1000, steady110, steadyDepth, steadyWidth, sustained, 10, false, -1.0f });

    // Every waveform with a dcw that moves every sample: by the frequency through the dcw
    // limit, by the envelope's attack and decay, by both, and so on through a hard sync and a
    // restart fade; the envelope reaches its sustain inside the block.
    for (int type = 0; type < pdWaveCount; ++type)
    {
        // Every case here sets dcwMoves, so the test also checks that the DCW changes almost every
        // sample.
        const BlockCase moving[] = {
            { "drift under the dcw limit", type, 1000, drift, fullDepth, sweepingWidth, sustained, 10, false, -1.0f,
              Sync::none, 0.0f, true },
            { "vibrato under the dcw limit", type, 1000, vibrato, fullDepth, steadyWidth, sustained, 0, false, -1.0f,
              Sync::none, 0.0f, true },
            { "dcw envelope attack and decay", type, 900, steady110, steadyDepth, steadyWidth, swelling, 0, false,
              -1.0f, Sync::none, 0.0f, true },
            { "drift during the dcw envelope", type, 1200, drift, movingDepth, sweepingWidth, swellingHigh, 0, false,
              -1.0f, Sync::none, 0.0f, true },
            { "drift during the release", type, 280, drift, fullDepth, steadyWidth, swelling, 1000, true, -1.0f,
              Sync::none, 0.0f, true },
            { "drift during the dcw envelope with a restart fade", type, 1200, drift, fullDepth, steadyWidth,
              swellingHigh, 200, false, 0.3f, Sync::none, 0.0f, true },
            { "drift during the dcw envelope with hard sync", type, 1500, driftingSlave, fullDepth, sweepingWidth,
              swellingHigh, 0, false, -1.0f, Sync::masterFirst, 220.3f, true },
            { "drift during the dcw envelope with hard sync to a later master", type, 1500, driftingSlave, fullDepth,
              steadyWidth, swellingHigh, 0, false, -1.0f, Sync::masterAfter, 441.7f, true },
            { "drift during the dcw envelope with hard sync and a restart fade", type, 1500, driftingSlave, movingDepth,
              steadyWidth, swellingHigh, 300, false, 0.8f, Sync::masterFirst, 1900.0f, true },
        };

        cases.insert (cases.end(), std::begin (moving), std::end (moving));
    }

    // Edge cases: zero and one sample; 256 and 257 samples around one piece; frequency through
    // zero and above the rate; widths outside 0..1; sync in both orders, backwards and on every
    // sample; and fades during sync. At 90000 Hz the master is faster than the internal rate and
    // wraps on every tick.
    const BlockCase more[] = {
        { "attack and decay under way", 0, 1200, steady110, steadyDepth, steadyWidth, swelling, 100, false, -1.0f },
        { "attack and decay under way", 5, 1200, steady110, steadyDepth, steadyWidth, swelling, 100, false, -1.0f },
        { "attack and decay under way", WaveKind::pwm, 1200, steady110, steadyDepth, sweepingWidth, swelling, 100,
          false, -1.0f },
        { "release under way", 9, 800, steady110, fullDepth, steadyWidth, swelling, 1000, true, -1.0f },
        { "depth moving every sample", 3, 900, steady110, movingDepth, steadyWidth, sustained, 0, false, -1.0f },
        { "depth moving every sample", 6, 900, vibrato, movingDepth, steadyWidth, swelling, 0, false, -1.0f },
        { "vibrato under the dcw limit", 0, 2000, vibrato, fullDepth, steadyWidth, sustained, 0, false, -1.0f },
        { "vibrato under the dcw limit", 7, 2000, vibrato, fullDepth, steadyWidth, sustained, 0, false, -1.0f },
        { "frequency through zero", 0, 2000, throughZero, steadyDepth, steadyWidth, sustained, 0, false, -1.0f },
        { "frequency through zero", WaveKind::pwm, 2000, throughZero, steadyDepth, sweepingWidth, sustained, 0, false,
          -1.0f },
        { "frequency through zero", 1, 2000, throughZero, steadyDepth, steadyWidth, sustained, 0, false, -1.0f },
        { "very high frequency", 9, 3000, veryHigh, fullDepth, steadyWidth, sustained, 0, false, -1.0f },
        { "very high frequency", 4, 3000, veryHigh, fullDepth, steadyWidth, sustained, 0, false, -1.0f },
        { "very high frequency", WaveKind::pwm, 3000, veryHigh, fullDepth, wildWidth, sustained, 0, false, -1.0f },
        { "pulse width moving", WaveKind::pwm, 1500, steady110, steadyDepth, sweepingWidth, sustained, 0, false,
          -1.0f },
        { "pulse width outside 0..1", WaveKind::pwm, 1500, vibrato, steadyDepth, wildWidth, sustained, 0, false,
          -1.0f },
        { "restart fade over part of the block", 0, 1000, steady110, steadyDepth, steadyWidth, sustained, 300, false,
          0.0f },
        { "restart fade over part of the block", 5, 1000, vibrato, movingDepth, steadyWidth, swelling, 300, false,
          0.7f },
        { "restart fade over part of the block", WaveKind::pwm, 1000, steady110, steadyDepth, sweepingWidth, sustained,
          300, false, 0.2f },
        { "restart fade longer than the block", 2, 100, steady110, steadyDepth, steadyWidth, sustained, 300, false,
          0.4f },
        { "restart fade after the note ended", 6, 500, throughZero, steadyDepth, steadyWidth, swelling, 900, true,
          0.9f },
        { "no samples", 0, 0, steady110, steadyDepth, steadyWidth, swelling, 50, false, 0.3f },
        { "one sample", 3, 1, steady110, movingDepth, steadyWidth, swelling, 50, false, 0.3f },
        { "one sample", WaveKind::pwm, 1, steady110, steadyDepth, sweepingWidth, swelling, 50, false, -1.0f },
        { "one scratch piece", 5, 256, vibrato, steadyDepth, steadyWidth, sustained, 0, false, -1.0f },
        { "one more than a piece", 7, 257, vibrato, steadyDepth, steadyWidth, sustained, 0, false, 0.5f },
        { "hard sync", 0, 3000, fastSlave, steadyDepth, steadyWidth, sustained, 0, false, -1.0f, Sync::masterFirst,
          220.3f },
        { "hard sync", 5, 3000, sweptSlave, steadyDepth, steadyWidth, swelling, 0, false, -1.0f, Sync::masterFirst,
          220.3f },
        { "hard sync", WaveKind::pwm, 3000, fastSlave, steadyDepth, sweepingWidth, sustained, 0, false, -1.0f,
          Sync::masterFirst, 220.3f },
        { "hard sync", 6, 3000, sweptSlave, movingDepth, steadyWidth, sustained, 0, false, -1.0f, Sync::masterFirst,
          1900.0f },
        { "hard sync to a master running backwards", 9, 3000, fastSlave, steadyDepth, steadyWidth, sustained, 0, false,
          -1.0f, Sync::masterFirst, -317.0f },
        { "hard sync to a later master", 0, 3000, fastSlave, steadyDepth, steadyWidth, sustained, 0, false, -1.0f,
          Sync::masterAfter, 220.3f },
        { "hard sync to a later master", WaveKind::pwm, 3000, sweptSlave, steadyDepth, sweepingWidth, swelling, 0,
          false, -1.0f, Sync::masterAfter, 441.7f },
        { "hard sync with a slave running backwards", 3, 3000, throughZero, steadyDepth, steadyWidth, sustained, 0,
          false, -1.0f, Sync::masterFirst, 220.3f },
        { "hard sync every sample", 1, 600, fastSlave, steadyDepth, steadyWidth, sustained, 0, false, -1.0f,
          Sync::masterFirst, 90000.0f },
        { "hard sync during a restart fade", 0, 1200, fastSlave, steadyDepth, steadyWidth, sustained, 400, false, 0.6f,
          Sync::masterFirst, 441.7f },
        { "hard sync during a restart fade", WaveKind::pwm, 1200, sweptSlave, steadyDepth, sweepingWidth, sustained,
          400, false, 0.6f, Sync::masterAfter, 441.7f },
        { "hard sync during a restart fade", 7, 1200, fastSlave, movingDepth, steadyWidth, swelling, 400, false, 0.1f,
          Sync::masterFirst, 1900.0f },
    };

    cases.insert (cases.end(), std::begin (more), std::end (more));
    return cases;
}

PdOscillator makeBlockOscillator (const BlockCase& c)
{
    // Frequency, depth and width come from sample 0 of the case.
    auto osc = makeOscillator (c.type, c.frequency (0), c.depth (0));
    osc.pulseWidth = c.width (0);
    osc.dcwEnvelope.setParameters (c.envelope);
    osc.dcwEnvelope.reset(); // so that an attack starts from silence, not from makeOscillator's full level
    osc.dcwEnvelope.noteOn();
    return osc;
}

/** A slave (and its master, when synced) driven either by ticks or by blocks. */
struct SyncedPair
{
    PdOscillator master, slave;

    // The link is set even for Sync::none, where syncEnabled is false and the link goes unused.
    explicit SyncedPair (const BlockCase& c)
        : master (makeOscillator (0, c.masterHz, 0.7f)),
          slave (makeBlockOscillator (c))
    {
        slave.syncEnabled = c.sync != Sync::none;
        slave.syncMaster = &master;
        master.phase = 0.37f;
    }

    // Copying is deleted because the slave holds a pointer to this pair's own master, and a copy
    // would still point at the original.
    SyncedPair (const SyncedPair&) = delete;

    // One internal sample in the voice's order; an unsynced master ticks too, after the slave.
    float tick (Sync sync, float* masterOut = nullptr)
    {
        // masterFirst ticks the master before the slave, so the slave reads this sample's wrap.
        // Otherwise the master ticks after the slave, which then sees the previous sample's wrap.
        // masterOut receives the master's output in both cases.
        const float m = sync == Sync::masterFirst ? master.tick() : 0.0f;
        const float y = slave.tick();
        const float result = sync == Sync::masterFirst ? m : master.tick();

        if (masterOut != nullptr)
            *masterOut = result;

        return y;
    }
};

struct BlockInputs
{
    std::vector<float> frequencies, depths, widths;

    // Every per-sample input is evaluated once up front, so the block and the ticked copy read
    // identical values.
    BlockInputs (const BlockCase& c)
        : frequencies ((size_t) c.count),
          depths ((size_t) c.count),
          widths ((size_t) c.count)
    {
        for (size_t n = 0; n < frequencies.size(); ++n)
        {
            frequencies[n] = c.frequency ((int) n);
            depths[n] = c.depth ((int) n);
            widths[n] = c.width ((int) n);
        }
    }
};
} // namespace

TEST (PdOscillatorBlock, RendersExactlyWhatItsTicksWould)
{
    for (const auto& c : blockCases())
    {
        SCOPED_TRACE (testing::Message() << c.name << ", type " << c.type << ", " << c.count << " samples");
        // Two identical pairs: ticked gives the reference, block goes through renderBlock.
        SyncedPair ticked (c), block (c);

        // The same warm-up, release and restart are applied to both, so they enter the block in
        // identical states.
        for (auto* pair : { &ticked, &block })
        {
            for (int i = 0; i < c.warmUp; ++i)
                pair->tick (c.sync);

            if (c.releaseFirst)
                pair->slave.dcwEnvelope.noteOff();

            if (c.restartTo >= 0.0f)
                pair->slave.restartPhase (c.restartTo);
        }

        const size_t count = (size_t) c.count;
        const BlockInputs in (c);
        const std::vector<float> masterFrequencies (count, c.masterHz), masterDepths (count, 0.7f),
            masterWidths (count, 0.5f);

        // The master first, recording its wraps as the slave reads them: one sample late when
        // it ticks after the slave, the first one then being what it held before the block.
        const size_t late = c.sync == Sync::masterAfter ? 1 : 0;
        // Filled with 7 and -1, so a slot the master never wrote would show up as a mismatch.
        std::vector<std::uint8_t> masterWrapped (count + 1, 7);
        std::vector<float> masterWrapFractions (count + 1, -1.0f), masterOut (count + 1, 99.0f);
        // Slot 0 holds the wrap the master carried in, which the slave's first sample reads in the
        // masterAfter case.
        masterWrapped[0] = block.master.wrapped ? 1 : 0;
        masterWrapFractions[0] = block.master.wrapFraction;
        // The master's block writes its wraps starting at offset late, one slot on when it ticks
        // after the slave.
        block.master.renderBlock (masterFrequencies.data(), masterDepths.data(), masterWidths.data(), c.count,
                                  masterOut.data(), nullptr, nullptr, masterWrapped.data() + late,
                                  masterWrapFractions.data() + late);

        const bool synced = c.sync != Sync::none;
        std::vector<float> out (count + 1, 99.0f);
        // With no sync, the slave receives null wrap arrays.
        block.slave.renderBlock (in.frequencies.data(), in.depths.data(), in.widths.data(), c.count, out.data(),
                                 synced ? masterWrapped.data() : nullptr,
                                 synced ? masterWrapFractions.data() : nullptr);

        int dcwChanges = 0;

        for (size_t n = 0; n < count; ++n)
        {
            const float dcwBefore = ticked.slave.effectiveDcw;
            // The ticked slave gets this sample's inputs just before its tick, the same values
            // renderBlock read from the arrays.
            ticked.slave.frequency = in.frequencies[n];
            ticked.slave.dcwDepth = in.depths[n];
            ticked.slave.pulseWidth = in.widths[n];
            float master = 0.0f;
            ASSERT_TRUE (sameBits (out[n], ticked.tick (c.sync, &master))) << "sample " << n;
            ASSERT_TRUE (sameBits (masterOut[n], master)) << "master, sample " << n;
            // The master's wraps are compared at n + late, where the block master recorded them.
            ASSERT_EQ ((int) masterWrapped[n + late], ticked.master.wrapped ? 1 : 0) << "master, sample " << n;
            ASSERT_TRUE (sameBits (masterWrapFractions[n + late], ticked.master.wrapFraction))
                << "master, sample " << n;
            // Counts samples whose tick changed effectiveDcw, in support of the dcwMoves check.
            dcwChanges += sameBits (ticked.slave.effectiveDcw, dcwBefore) ? 0 : 1;
        }

        if (c.dcwMoves)
            EXPECT_GT (dcwChanges, c.count * 9 / 10) << "the dcw held too often";

        // out has one slot more than the block, holding 99, so any write past the end is caught.
        EXPECT_EQ (out[count], 99.0f) << "written past the block";
        EXPECT_EQ (masterOut[count], 99.0f) << "written past the master's block";

        expectSameState (block.slave, ticked.slave);
        expectSameState (block.master, ticked.master);

        // Ticks after the block go on alike: the envelope, the shape and a carried blep included.
        for (int n = 0; n < 600; ++n)
        {
            // After the block both pairs tick for 600 more samples, so state that is compared only
            // indirectly, such as the envelope, is checked too.
            float masterTicked = 0.0f, masterBlock = 0.0f;
            ASSERT_TRUE (sameBits (block.tick (c.sync, &masterBlock), ticked.tick (c.sync, &masterTicked)))
                << "tick " << n << " after";
            ASSERT_TRUE (sameBits (masterBlock, masterTicked)) << "master, tick " << n << " after";
        }
    }
}

// The engine's blocks end wherever its events fall: right after a sync, whose blep carries
// into the next block, and inside a restart fade. Rendering a long stretch in blocks of any
// length must still give the ticks' output, without allocating.
TEST (PdOscillatorBlock, BlocksMayEndAnywhere)
{
    struct Row
    {
        int type;
        float slaveHz, masterHz;
    };

    const Row rows[] = {
        { 0, 597.1f, 3011.0f }, { 8, 1234.5f, 2205.0f }, { 5, 800.0f, 3000.0f }, { 3, 6597.1f, -2317.0f }
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "type " << row.type << ", master " << row.masterHz << " Hz");
        std::mt19937 random (99);
        std::uniform_int_distribution<int> shortBlock (1, 40), anyBlock (1, 700);
        std::vector<PdOscillator> oscillators;

        for (int i = 0; i < 4; ++i)
        {
            // Even indexes are type-2 masters and odd ones slaves of the row's type. The
            // references below are taken only after all four are pushed, so no later growth of the
            // vector can invalidate them.
            auto osc = makeOscillator (i % 2 == 0 ? 2 : row.type, i % 2 == 0 ? row.masterHz : row.slaveHz, 0.6f);
            osc.dcwEnvelope.setParameters (swelling);
            osc.dcwEnvelope.noteOn();
            oscillators.push_back (osc);
        }

        auto& tickedMaster = oscillators[0];
        auto& tickedSlave = oscillators[1];
        auto& blockMaster = oscillators[2];
        auto& blockSlave = oscillators[3];
        tickedSlave.syncMaster = &tickedMaster;
        // Only the ticked slave gets a syncMaster. The block slave is fed the block master's wrap
        // arrays instead.
        tickedSlave.syncEnabled = blockSlave.syncEnabled = true;

        std::vector<float> frequencies (700), depths (700), widths (700), masterFrequencies (700, row.masterHz),
            masterDepths (700, 0.6f);
        std::vector<float> out (700), masterOut (700), wrapFractions (700);
        std::vector<std::uint8_t> wrapped (700);
        int carriedInto = 0, fadesAcross = 0, blocks = 0;
        size_t allocations = 0;

        for (int done = 0; done < 60000; ++blocks)
        {
            // Mostly 1 to 40 samples, with every fifth block 1 to 700, so blocks end at many
            // points in the waves and fades.
            const int count = blocks % 5 == 4 ? anyBlock (random) : shortBlock (random);

            // Every 40th block both slaves restart, so fades keep starting across block edges.
            if (blocks % 40 == 0)
            {
                tickedSlave.restartPhase (0.25f);
                blockSlave.restartPhase (0.25f);
            }

            // Counts blocks that begin with a correction still pending or partway through a fade,
            // to show those cases actually occur.
            carriedInto += blockSlave.blepCarry != 0.0f || blockSlave.pulseCarry != 0.0f ? 1 : 0;
            fadesAcross +=
                blockSlave.restartFadeCounter > 0 && blockSlave.restartFadeCounter < blockSlave.restartFadeSteps ? 1
                                                                                                                 : 0;

            for (int n = 0; n < count; ++n)
            {
                const float t = (float) (done + n);
                frequencies[(size_t) n] = row.slaveHz * (1.0f + 0.01f * std::sin (0.001f * t));
                depths[(size_t) n] = 0.6f + 0.3f * std::sin (0.0003f * t);
                widths[(size_t) n] = 0.5f + 0.4f * std::sin (0.0007f * t);
            }

            {
                // Counts allocations made by the two renderBlock calls alone.
                ScopedAllocationCounter counter;
                // The master reuses the slave's width array, and the ticked master is given the
                // same widths below.
                blockMaster.renderBlock (masterFrequencies.data(), masterDepths.data(), widths.data(), count,
                                         masterOut.data(), nullptr, nullptr, wrapped.data(), wrapFractions.data());
                blockSlave.renderBlock (frequencies.data(), depths.data(), widths.data(), count, out.data(),
                                        wrapped.data(), wrapFractions.data());
                allocations += counter.count();
            }

            for (int n = 0; n < count; ++n)
            {
                tickedMaster.pulseWidth = tickedSlave.pulseWidth = widths[(size_t) n];
                tickedSlave.frequency = frequencies[(size_t) n];
                tickedSlave.dcwDepth = depths[(size_t) n];
                // Master before slave, matching the block run, where the slave reads the wrap the
                // master wrote for this same sample.
                ASSERT_TRUE (sameBits (masterOut[(size_t) n], tickedMaster.tick()))
                    << "block " << blocks << " sample " << n;
                ASSERT_TRUE (sameBits (out[(size_t) n], tickedSlave.tick())) << "block " << blocks << " sample " << n;
            }

            done += count;
        }

        expectSameState (blockSlave, tickedSlave);
        EXPECT_EQ (allocations, 0u);
        EXPECT_GT (carriedInto, 5) << "no block began with a carried sync correction";
        EXPECT_GT (fadesAcross, 5) << "no block began inside a restart fade";
    }
}

// Whatever finite settings reach it, at any rate, a block keeps to its ticks.
TEST (PdOscillatorBlock, MatchesItsTicksForAnySettings)
{
    std::mt19937 random (4321);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    const double rates[] = { -1.0, 0.0, 1.0, 8000.0, 44100.0, 88200.0, 192000.0 };

    for (int trial = 0; trial < 140; ++trial)
    {
        SCOPED_TRACE (testing::Message() << "trial " << trial);
        // All seven rates are visited in turn, including non-positive ones.
        const double rate = rates[trial % 7];
        PdOscillator master, slave;
        master.prepare (rate);
        slave.prepare (rate);
        slave.waveType = trial % pdWaveCount;
        slave.waveGain = waveNormalisationGains()[slave.waveType];
        // The block slave receives the wrap arrays either way. Whether they act depends on this
        // flag.
        slave.syncEnabled = unit (random) < 0.7f;
        slave.dcwEnvelope.setParameters (
            { unit (random) * 0.01f, unit (random) * 0.01f, unit (random), unit (random) * 0.01f });
        slave.dcwEnvelope.noteOn();

        // Between 1 and 1500 samples.
        const int count = 1 + (int) (unit (random) * 1500.0f);
        std::vector<float> frequencies ((size_t) count), depths ((size_t) count), widths ((size_t) count);
        std::vector<float> masterFrequencies ((size_t) count), masterOut ((size_t) count),
            wrapFractions ((size_t) count);
        std::vector<std::uint8_t> wrapped ((size_t) count);

        for (size_t n = 0; n < frequencies.size(); ++n)
        {
            // Held for a while, then jumping, so runs of one shape and changes both occur.
            const bool jump = n == 0 || unit (random) < 0.05f;
            // About one sample in 20 jumps to a new frequency within plus or minus 100 kHz, depth
            // within [-1, 3) and width within [-1, 2). The master's frequency stays within plus or
            // minus 20 kHz.
            frequencies[n] = jump ? (unit (random) - 0.5f) * 2.0e5f : frequencies[n - 1];
            depths[n] = jump ? unit (random) * 4.0f - 1.0f : depths[n - 1];
            widths[n] = jump ? unit (random) * 3.0f - 1.0f : widths[n - 1];
            masterFrequencies[n] = n == 0 || jump ? (unit (random) - 0.5f) * 4.0e4f : masterFrequencies[n - 1];
        }

        // The restart comes before the copies are made, so both begin inside the same fade.
        slave.restartPhase (unit (random) * 10.0f - 5.0f);
        // The copies are taken after all setup, and only the ticked slave is linked to its master.
        PdOscillator tickedMaster = master, tickedSlave = slave;
        tickedSlave.syncMaster = &tickedMaster;

        const std::vector<float> masterDepths ((size_t) count, 0.5f);
        master.renderBlock (masterFrequencies.data(), masterDepths.data(), widths.data(), count, masterOut.data(),
                            nullptr, nullptr, wrapped.data(), wrapFractions.data());
        std::vector<float> out ((size_t) count);
        slave.renderBlock (frequencies.data(), depths.data(), widths.data(), count, out.data(), wrapped.data(),
                           wrapFractions.data());

        for (size_t n = 0; n < out.size(); ++n)
        {
            tickedMaster.frequency = masterFrequencies[n];
            tickedMaster.dcwDepth = 0.5f;
            tickedMaster.pulseWidth = widths[n];
            tickedSlave.frequency = frequencies[n];
            tickedSlave.dcwDepth = depths[n];
            tickedSlave.pulseWidth = widths[n];
            ASSERT_TRUE (sameBits (masterOut[n], tickedMaster.tick())) << "sample " << n;
            ASSERT_TRUE (sameBits (out[n], tickedSlave.tick())) << "sample " << n;
        }

        expectSameState (slave, tickedSlave);
        expectSameState (master, tickedMaster);
    }
}

// Two oscillators that restart each other (both synced, as the voice's oscillator 1 and 2 with
// both sync switches on) render in blocks: their serial parts interleaved sample by sample, the
// waves and the sync corrections afterwards. Against the ticks in the voice's order, in blocks
// that end anywhere, through the envelopes' stages, restart fades and drifting pitches.
TEST (PdOscillatorBlock, APairThatRestartsEachOtherRendersExactlyWhatItsTicksWould)
{
    struct Row
    {
        int typeOne, typeTwo;
        float hzOne, hzTwo;
        AdsrEnvelope::Parameters envelopeOne, envelopeTwo;
        float drift; // relative pitch wander of each
    };

    const Row rows[] = {
        { WaveKind::resSaw, WaveKind::resPulse, 65.4f, 98.7f, sustained, sustained, 0.004f },
        { WaveKind::resPulse, WaveKind::resPulse, 130.8f, 131.2f, swelling, sustained, 0.003f },
        { WaveKind::saw, WaveKind::sinePulse, 110.0f, 311.3f, swellingHigh, swelling, 0.0f },
        { WaveKind::square, WaveKind::halfSine, 1900.0f, 2417.0f, sustained, swelling, 0.01f },
        { WaveKind::resTrapezoid, WaveKind::resTriangle, 55.0f, -71.0f, swelling, swellingHigh, 0.002f },
        { WaveKind::pulse, WaveKind::pwm, 220.0f, 347.0f, sustained, sustained, 0.004f },
        { WaveKind::pwm, WaveKind::resSaw, 220.0f, 147.0f, swelling, sustained, 0.0f },
        { WaveKind::saw, WaveKind::resPulse, 40000.0f, 30000.0f, sustained, sustained, 0.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "types " << row.typeOne << " and " << row.typeTwo);
        std::mt19937 random (17);
        std::uniform_int_distribution<int> shortBlock (1, 40), anyBlock (1, 900);

        // Indexes 0 and 1 are the ticked pair and 2 and 3 the block pair, each pair set up alike.
        PdOscillator oscillators[4] = { makeOscillator (row.typeOne, row.hzOne, 0.9f),
                                        makeOscillator (row.typeTwo, row.hzTwo, 0.8f),
                                        makeOscillator (row.typeOne, row.hzOne, 0.9f),
                                        makeOscillator (row.typeTwo, row.hzTwo, 0.8f) };

        for (int i = 0; i < 4; ++i)
        {
            oscillators[i].dcwEnvelope.setParameters (i % 2 == 0 ? row.envelopeOne : row.envelopeTwo);
            // reset before noteOn, so an attack starts from zero rather than from makeOscillator's
            // full level.
            oscillators[i].dcwEnvelope.reset();
            oscillators[i].dcwEnvelope.noteOn();
            oscillators[i].syncEnabled = true;
        }

        auto& tickedOne = oscillators[0];
        auto& tickedTwo = oscillators[1];
        auto& blockOne = oscillators[2];
        auto& blockTwo = oscillators[3];
        tickedOne.syncMaster = &tickedTwo;
        // Each ticked oscillator restarts the other.
        tickedTwo.syncMaster = &tickedOne;
        tickedTwo.phase = blockTwo.phase = 0.37f;

        std::vector<float> frequencies[2], depths[2], widths[2], out[2];

        for (int o = 0; o < 2; ++o)
            for (auto* v : { &frequencies[o], &depths[o], &widths[o], &out[o] })
                v->assign (900, 0.0f);

        std::vector<float> wrapFractions (900);
        // Shared output for oscillator one's wraps, which renderMutualPair writes and which are
        // checked against tickedOne below.
        std::vector<std::uint8_t> wrapped (900);
        int restartsOne = 0, restartsTwo = 0, blocks = 0;
        size_t allocations = 0;

        for (int done = 0; done < 40000; ++blocks)
        {
            const int count = blocks % 5 == 4 ? anyBlock (random) : shortBlock (random);

            // The faster of the two keeps restarting the slower, which then never wraps itself:
            // restarts that put the slower one just ahead of its wrap let it restart the other.
            if (blocks % 30 == 7)
            {
                // blocks % 30 == 7 fires at blocks 7, 37, 67 and so on. The % 60 == 37 test picks
                // every other one, so the ahead placement (one at 0.97, two at 0.2) alternates
                // with one at 0 and two at 0.98.
                const bool ahead = blocks % 60 == 37;
                tickedOne.restartPhase (ahead ? 0.97f : 0.0f);
                blockOne.restartPhase (ahead ? 0.97f : 0.0f);
                tickedTwo.restartPhase (ahead ? 0.2f : 0.98f);
                blockTwo.restartPhase (ahead ? 0.2f : 0.98f);
            }

            // The note ends at block 50 and starts again at block 70 of every 90, so releases and
            // new attacks occur mid-run.
            if (blocks % 90 == 50)
                for (auto& osc : oscillators)
                    osc.dcwEnvelope.noteOff();

            if (blocks % 90 == 70)
                for (auto& osc : oscillators)
                    osc.dcwEnvelope.noteOn();

            for (int n = 0; n < count; ++n)
            {
                const float t = (float) (done + n);
                const auto k = (size_t) n;
                frequencies[0][k] = row.hzOne * (1.0f + row.drift * std::sin (0.0007f * t));
                frequencies[1][k] = row.hzTwo * (1.0f + row.drift * std::sin (0.0011f * t + 1.0f));
                depths[0][k] = 0.9f;
                depths[1][k] = 0.6f + 0.3f * std::sin (0.0003f * t);
                widths[0][k] = 0.3f;
                widths[1][k] = 0.5f + 0.4f * std::sin (0.0007f * t);
            }

            {
                ScopedAllocationCounter counter;
                PdOscillator::renderMutualPair (blockOne, blockTwo, { frequencies[0].data(), frequencies[1].data() },
                                                { depths[0].data(), depths[1].data() },
                                                { widths[0].data(), widths[1].data() }, count,
                                                { out[0].data(), out[1].data() }, wrapped.data(), wrapFractions.data());
                allocations += counter.count();
            }

            for (int n = 0; n < count; ++n)
            {
                const auto k = (size_t) n;
                tickedOne.frequency = frequencies[0][k];
                tickedOne.dcwDepth = depths[0][k];
                tickedOne.pulseWidth = widths[0][k];
                tickedTwo.frequency = frequencies[1][k];
                tickedTwo.dcwDepth = depths[1][k];
                tickedTwo.pulseWidth = widths[1][k];
                // Each restart is read from the other oscillator's flag just before the tick that
                // consumes it. Oscillator one sees two's wrap from the previous sample; two then
                // sees one's wrap from this sample.
                restartsOne += tickedTwo.wrapped ? 1 : 0;
                ASSERT_TRUE (sameBits (out[0][k], tickedOne.tick())) << "one, block " << blocks << " sample " << n;
                restartsTwo += tickedOne.wrapped ? 1 : 0;
                ASSERT_TRUE (sameBits (out[1][k], tickedTwo.tick())) << "two, block " << blocks << " sample " << n;
                ASSERT_EQ ((int) wrapped[k], tickedOne.wrapped ? 1 : 0) << "block " << blocks << " sample " << n;
                ASSERT_TRUE (sameBits (wrapFractions[k], tickedOne.wrapFraction))
                    << "block " << blocks << " sample " << n;
            }

            done += count;
        }

        expectSameState (blockOne, tickedOne);
        expectSameState (blockTwo, tickedTwo);
        EXPECT_EQ (allocations, 0u);
        // Both directions of restart must actually happen, or the mutual path would go untested.
        EXPECT_GT (restartsOne, 5) << "oscillator two's wraps seldom restarted one";
        EXPECT_GT (restartsTwo, 5) << "oscillator one's wraps seldom restarted two";
    }
}
