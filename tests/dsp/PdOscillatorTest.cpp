#include "dsp/PdOscillator.h"

#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <random>
#include <vector>

namespace
{
constexpr double internalRate = 88200.0;

// An oscillator whose DCW envelope sits at 1 from the first tick.
PdOscillator makeOscillator (int type, float frequency, float depth = 1.0f, double rate = internalRate)
{
    PdOscillator osc;
    osc.prepare (rate);
    osc.waveType = type;
    osc.waveGain = waveNormalisationGains()[type];
    osc.frequency = frequency;
    osc.dcwDepth = depth;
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

    const Row rows[] = { { 88200.0, 441, 1.0f / 88200.0f }, { 96000.0, 480, 1.0f / 96000.0f }, { 44100.0, 221, 1.0f / 44100.0f },
                         { 100.0, 1, 0.01f }, { 0.0, 1, 0.0f }, { -48000.0, 1, 0.0f } };

    for (const auto& row : rows)
    {
        PdOscillator master;
        PdOscillator osc;
        osc.phase = 0.6f;
        osc.increment = 0.1f;
        osc.syncMaster = &master;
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
    ASSERT_FALSE (pdwave_detail::waveNormalisationGainsBuilt());
    PdOscillator osc;
    osc.prepare (internalRate);
    EXPECT_TRUE (pdwave_detail::waveNormalisationGainsBuilt());
}

TEST (PdOscillator, PrepareBuildsTheGainTableBeforeAudioRuns)
{
    const auto self = juce::File::getSpecialLocation (juce::File::currentExecutableFile);
    juce::ChildProcess child;
    ASSERT_TRUE (child.start (juce::StringArray { self.getFullPathName(), "--gtest_also_run_disabled_tests",
                                                  "--gtest_filter=PdOscillatorFreshProcess.DISABLED_PrepareBuildsTheGainTable" }));
    const auto output = child.readAllProcessOutput();
    EXPECT_EQ (child.getExitCode(), 0u) << output;
    EXPECT_TRUE (output.contains ("[  PASSED  ] 1 test")) << output;
}

TEST (PdOscillator, DcwLimitFallsWithFrequency)
{
    struct Row
    {
        float frequency, depth, expectedDcw;
    };

    // 1 - 60 * increment at 88200 Hz, capped by envelope x depth.
    const Row rows[] = {
        { 0.0f, 1.0f, 1.0f },    { 100.0f, 1.0f, 1.0f - 6000.0f / 88200.0f }, { 735.0f, 1.0f, 0.5f },
        { 1470.0f, 1.0f, 0.0f }, { 5000.0f, 1.0f, 0.0f },                     { 100.0f, 0.3f, 0.3f },
        { 735.0f, 0.7f, 0.5f },  { -735.0f, 1.0f, 0.5f },                     { 2000.0f, 0.2f, 0.0f },
    };

    for (const auto& row : rows)
    {
        auto osc = makeOscillator (0, row.frequency, row.depth);
        osc.tick();
        EXPECT_NEAR (osc.effectiveDcw, row.expectedDcw, 1.0e-5f) << row.frequency << " Hz, depth " << row.depth;
    }

    auto idle = makeOscillator (0, 100.0f);
    idle.dcwEnvelope.reset();
    idle.tick();
    EXPECT_EQ (idle.effectiveDcw, 0.0f);
}

TEST (PdOscillator, DcwLimitDarkensHighNotesAndCutsAliasing)
{
    auto low = makeOscillator (0, 110.3f);
    auto high = makeOscillator (0, 1210.7f);
    const double lowBrightness = signal_analysis::upperHarmonicEnergyDb (render (low), 110.3, internalRate);
    const double highBrightness = signal_analysis::upperHarmonicEnergyDb (render (high), 1210.7, internalRate);
    EXPECT_GT (lowBrightness, -12.0);
    EXPECT_LT (highBrightness, lowBrightness - 20.0);

    // The same note read at full DCW without the limit.
    for (const int type : { 0, 1, 2 })
    {
        const double frequency = 1011.3;
        auto osc = makeOscillator (type, (float) frequency);
        std::vector<float> naive (1 << 16);
        float phase = 0.0f;

        for (auto& y : naive)
        {
            y = pdWave (type, phase, 1.0f, 16.0f);
            phase = PdOscillator::wrap (phase + (float) (frequency / internalRate));
        }

        const double limited = signal_analysis::aliasedEnergyDb (render (osc), frequency, internalRate);
        const double unlimited = signal_analysis::aliasedEnergyDb (naive, frequency, internalRate);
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

        for (int i = 0; i < 10 * 88200; ++i)
        {
            const float y = osc.tick();
            ASSERT_TRUE (std::isfinite (y)) << "type " << type;
            ASSERT_GE (osc.phase, 0.0f) << "type " << type;
            ASSERT_LT (osc.phase, 1.0f) << "type " << type;
            peak = std::max (peak, std::abs (y));
            wraps += osc.wrapped ? 1 : 0;
        }

        EXPECT_LE (peak, 2.0f * waveNormalisationGains()[type] + 1.0e-3f) << "type " << type;
        EXPECT_NEAR (wraps, 318, 1) << "type " << type; // 31.8 cycles per second, backwards
    }
}

TEST (PdOscillator, HardSyncRestartsAtTheMastersWrapFraction)
{
    PdOscillator master;
    auto slave = makeOscillator (0, 1000.0f);
    slave.syncMaster = &master;
    slave.syncEnabled = true;
    slave.phase = 0.4f;

    master.wrapped = true;
    master.wrapFraction = 0.3f;
    slave.tick();

    const float increment = 1000.0f / 88200.0f;
    EXPECT_NEAR (slave.phase, 0.7f * increment + increment, 1.0e-6f);

    // Without the link, or with sync off, the master's wrap is ignored.
    slave.syncEnabled = false;
    slave.phase = 0.4f;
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
        slave.phase = 0.81f;

        const float masterIncrement = row.masterHz / (float) internalRate;
        const float slaveIncrement = row.slaveHz / (float) internalRate;
        bool locked = false;
        int restarts = 0;
        double worst = 0.0;

        for (int i = 0; i < 20000; ++i)
        {
            // Ticks since the master's cycle began, at the instant both are about to output.
            const double since = masterIncrement > 0.0f ? master.phase / masterIncrement
                                                        : (1.0 - master.phase) / -masterIncrement;

            if (master.wrapped)
            {
                locked = true;
                ++restarts;
            }

            slave.tick();
            master.tick();

            if (! locked)
                continue;

            const double expected = since * slaveIncrement - std::floor (since * slaveIncrement);
            const double used = PdOscillator::wrap (slave.phase - slave.increment);
            const double distance = std::abs (used - expected);
            worst = std::max (worst, std::min (distance, 1.0 - distance) / slaveIncrement);
        }

        // In ticks: float phases drift by a small fraction of one, a misplaced restart by a whole one.
        EXPECT_NEAR (restarts, 20000.0 * std::abs (masterIncrement), 1.5);
        EXPECT_LT (worst, 0.02);
    }

    // Unlinked, the same slave runs on its own increment whatever the master does.
    auto master = makeOscillator (0, 441.7f, 0.0f);
    auto slave = makeOscillator (0, 1200.3f, 0.0f);
    slave.syncEnabled = true;
    double phase = 0.0;

    for (int i = 0; i < 2000; ++i)
    {
        master.tick();
        slave.tick();
        phase += 1200.3 / internalRate;
    }

    const double drift = std::abs (slave.phase - (phase - std::floor (phase)));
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
            auto slave = makeOscillator (row.type, masterFrequency * 2.71f, row.depth);
            slave.syncMaster = &master;
            slave.syncEnabled = true;

            std::vector<float> corrected (1 << 16), naive (1 << 16);

            for (size_t i = 0; i < corrected.size(); ++i)
            {
                master.tick();
                corrected[i] = slave.tick();
                // The same tick without any correction: the bare wave at the phase it used.
                naive[i] = slave.rawWave (PdOscillator::wrap (slave.phase - slave.increment), slave.effectiveDcw) * slave.waveGain;
            }

            const double withBlep = signal_analysis::aliasedEnergyDb (corrected, masterFrequency, internalRate);
            const double without = signal_analysis::aliasedEnergyDb (naive, masterFrequency, internalRate);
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
        auto osc = makeOscillator (8, 100.0f);
        osc.waveGain = 1.0f;
        osc.pulseWidth = row.width;

        for (int i = 0; i < 2000; ++i)
        {
            const float phase = osc.phase;
            const float y = osc.tick();
            const bool nearEdge = phase < 0.01f || phase > 0.99f || std::abs (phase - row.width) < 0.01f;

            if (! nearEdge)
                ASSERT_FLOAT_EQ (y, phase < row.width ? row.high : row.low) << "width " << row.width << " phase " << phase;
        }
    }
}

TEST (PdOscillator, PulseWidthBlepLowersAliasing)
{
    for (const float width : { 0.5f, 0.25f, 0.83f })
        for (const double frequency : { 523.3, 1234.5, 3321.7 })
        {
            auto osc = makeOscillator (8, (float) frequency);
            osc.pulseWidth = width;
            std::vector<float> blep (1 << 16), naive (1 << 16);

            for (size_t i = 0; i < blep.size(); ++i)
            {
                // The same DC-free square without its polyBLEP.
                naive[i] = (osc.phase < width ? 1.0f : -1.0f) + (1.0f - 2.0f * width);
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
        follower.restartFadeCounter = 0;
        const float abruptJump = std::abs (follower.tick() - previous);

        float largestStep = 0.0f, naturalStep = 0.0f, previousFresh = 0.0f;

        for (int i = 0; i < osc.restartFadeSteps; ++i)
        {
            const float y = osc.tick();
            const float u = untouched.tick();
            const float f = fresh.tick();
            largestStep = std::max (largestStep, std::abs (y - previous));
            naturalStep = std::max (naturalStep, std::abs (u - previousUntouched));

            if (i > 0)
                naturalStep = std::max (naturalStep, std::abs (f - previousFresh));

            previous = y;
            previousUntouched = u;
            previousFresh = f;
        }

        EXPECT_GT (abruptJump, 0.4f) << "type " << row.type;
        EXPECT_EQ (osc.restartFadeCounter, 0);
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
        const double rate = rates[trial % 8];
        master.prepare (rate);
        osc.prepare (rate);
        master.frequency = (unit (random) - 0.5f) * 2.0e5f;
        osc.frequency = (unit (random) - 0.5f) * 2.0e5f;
        osc.waveType = trial % pdWaveCount;
        osc.waveGain = waveNormalisationGains()[osc.waveType];
        osc.dcwDepth = unit (random) * 4.0f - 1.0f;
        osc.pulseWidth = unit (random) * 3.0f - 1.0f;
        osc.syncMaster = &master;
        osc.syncEnabled = unit (random) < 0.7f;
        osc.dcwEnvelope.setParameters ({ unit (random) * 0.01f, unit (random) * 0.01f, unit (random), unit (random) * 0.01f });
        osc.dcwEnvelope.noteOn();

        for (int i = 0; i < 4000; ++i)
        {
            if (i == 1000)
                osc.restartPhase (unit (random) * 10.0f - 5.0f);

            master.tick();
            const float y = osc.tick();
            ASSERT_TRUE (std::isfinite (y)) << "trial " << trial;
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
    osc.dcwEnvelope.setParameters ({ 0.002f, 0.004f, 0.6f, 0.1f });
    osc.dcwEnvelope.noteOn();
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

        if (i % 1500 == 700)
            osc.restartPhase (0.3f);

        const float phase = osc.phase;
        const float fadePhase = osc.restartFadePhase;
        const int fadeCounter = osc.restartFadeCounter;
        const float y = osc.tick();
        float expected = pdWave (osc.waveType, phase, osc.effectiveDcw, 16.0f) * osc.waveGain;

        if (fadeCounter > 0)
        {
            const float old = pdWave (osc.waveType, fadePhase, osc.restartFadeDcw, 16.0f) * osc.waveGain;
            const float w = smoothstepWeight (fadeCounter, osc.restartFadeSteps);
            expected = (1.0f - w) * old + w * expected;
        }

        ASSERT_EQ (y, expected) << "tick " << i << " type " << osc.waveType;
    }
}

