// Cost per sample of the voice's DSP blocks. Each benchmark runs a block of samples per
// iteration; the "per_sample" counter is the time of one sample.

#include "dsp/DcBlocker.h"
#include "dsp/DriveShaper.h"
#include "dsp/FilterModel.h"
#include "dsp/NoiseGenerator.h"
#include "dsp/PdOscillator.h"
#include "dsp/PdWave.h"
#include "dsp/SubOscillator.h"

#include <benchmark/benchmark.h>
#include <juce_audio_basics/juce_audio_basics.h>

#include <array>
#include <cmath>
#include <cstdint>
#include <memory>

using namespace vorlans;

namespace
{
constexpr int blockSize = 512;
constexpr double internalRate = 88200.0;

void countSamples (benchmark::State& state)
{
    state.counters["per_sample"] = benchmark::Counter ((double) blockSize, benchmark::Counter::kIsIterationInvariantRate
                                                                               | benchmark::Counter::kInvert);
}

/** Times blocks of perSample (i), summed so nothing is optimised away; startBlock runs before
    each block, e.g. to restart a crossfade. */
template <typename PerSample, typename StartBlock>
void timeBlocks (benchmark::State& state, PerSample&& perSample, StartBlock&& startBlock)
{
    for (auto _ : state)
    {
        startBlock();
        float sum = 0.0f;

        for (int i = 0; i < blockSize; ++i)
            sum += perSample (i);

        benchmark::DoNotOptimize (sum);
    }

    countSamples (state);
}

template <typename PerSample>
void timeBlocks (benchmark::State& state, PerSample&& perSample)
{
    timeBlocks (state, perSample, [] {});
}

// A band-limited test input: two detuned sines, so the curves and filters see moving values.
std::array<float, blockSize> makeInput()
{
    std::array<float, blockSize> input {};

    for (int i = 0; i < blockSize; ++i)
        input[(size_t) i] = 0.6f * std::sin (0.031f * (float) i) + 0.3f * std::sin (0.173f * (float) i);

    return input;
}

void pdWaveCost (benchmark::State& state)
{
    const int type = (int) state.range (0);
    float phase = 0.0f;
    const float increment = 110.0f / (float) internalRate;

    timeBlocks (state,
                [&] (int)
                {
                    const float y = pdWave (type, phase, 0.8f, 16.0f);
                    phase += increment;
                    phase -= std::floor (phase);
                    return y;
                });
}

// The same wave read through a shape built once, as the oscillators do while the dcw holds.
void pdWaveShapeCost (benchmark::State& state)
{
    const auto shape = pdWaveShape ((int) state.range (0), 0.8f, 16.0f);
    float phase = 0.0f;
    const float increment = 110.0f / (float) internalRate;

    timeBlocks (state,
                [&] (int)
                {
                    const float y = shape.at (phase);
                    phase += increment;
                    phase -= std::floor (phase);
                    return y;
                });
}

// The same shape rendering a block of phases in one vectorised loop.
void pdWaveShapeRenderCost (benchmark::State& state)
{
    const auto shape = pdWaveShape ((int) state.range (0), 0.8f, 16.0f);
    std::array<float, blockSize> phases {}, out {};

    for (int i = 0; i < blockSize; ++i)
        phases[(size_t) i] = (float) i * 110.0f / (float) internalRate;

    for (auto _ : state)
    {
        shape.render (phases.data(), out.data(), blockSize);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }

    countSamples (state);
}

// The same wave with a dcw that moves every sample, as under vibrato: a shape built per sample.
void pdWaveShapeVaryingRenderCost (benchmark::State& state)
{
    const int type = (int) state.range (0);
    std::array<float, blockSize> phases {}, dcws {}, out {};

    for (int i = 0; i < blockSize; ++i)
    {
        phases[(size_t) i] = (float) i * 110.0f / (float) internalRate;
        dcws[(size_t) i] = 0.8f + 0.01f * std::sin (0.01f * (float) i);
    }

    for (auto _ : state)
    {
        PdWaveShape::renderVarying (type, dcws.data(), 16.0f, phases.data(), out.data(), blockSize);
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }

    countSamples (state);
}

/** Per-sample inputs held still, as the engine writes them for a held note. */
struct BlockInputs
{
    std::array<float, blockSize> frequency {}, depth {}, width {};

    BlockInputs (float hz, float dcwDepth, float pulseWidth)
    {
        frequency.fill (hz);
        depth.fill (dcwDepth);
        width.fill (pulseWidth);
    }
};

PdOscillator makeBenchOscillator (int type)
{
    PdOscillator osc;
    osc.prepare (internalRate);
    osc.waveType = type;
    osc.waveGain = waveNormalisationGains()[osc.waveType];
    osc.frequency = 110.0f;
    osc.dcwDepth = 0.8f;
    osc.pulseWidth = 0.3f;
    osc.dcwEnvelope.setParameters ({ 0.01f, 0.3f, 0.7f, 0.2f });
    osc.dcwEnvelope.noteOn();
    return osc;
}

void oscillatorTickCost (benchmark::State& state)
{
    auto osc = makeBenchOscillator ((int) state.range (0));
    timeBlocks (state, [&] (int) { return osc.tick(); });
}

// The same oscillator rendering whole blocks.
void oscillatorBlockCost (benchmark::State& state)
{
    auto osc = makeBenchOscillator ((int) state.range (0));
    const BlockInputs in (osc.frequency, osc.dcwDepth, osc.pulseWidth);
    std::array<float, blockSize> out {};

    for (auto _ : state)
    {
        osc.renderBlock (in.frequency.data(), in.depth.data(), in.width.data(), blockSize, out.data());
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }

    countSamples (state);
}

/** A held note under a slow vibrato at full dcw depth, where the dcw limit of the moving
    frequency sets the dcw, so it changes every sample. */
struct VibratoInputs : BlockInputs
{
    VibratoInputs()
        : BlockInputs (110.0f, 1.0f, 0.3f)
    {
        // 5 Hz, +-1 %; a block is a fortieth of its cycle, so the blocks differ little.
        for (int i = 0; i < blockSize; ++i)
            frequency[(size_t) i] =
                110.0f * (1.0f + 0.01f * std::sin (6.2831855f * 5.0f * (float) i / (float) internalRate));
    }
};

PdOscillator makeVibratoOscillator (int type)
{
    auto osc = makeBenchOscillator (type);
    osc.dcwDepth = 1.0f;
    osc.dcwEnvelope.setParameters ({ 0.0f, 0.0f, 1.0f, 0.2f });
    osc.dcwEnvelope.noteOn();
    return osc;
}

void oscillatorVibratoTickCost (benchmark::State& state)
{
    auto osc = makeVibratoOscillator ((int) state.range (0));
    const VibratoInputs in;

    timeBlocks (state,
                [&] (int i)
                {
                    osc.frequency = in.frequency[(size_t) i];
                    return osc.tick();
                });
}

void oscillatorVibratoBlockCost (benchmark::State& state)
{
    auto osc = makeVibratoOscillator ((int) state.range (0));
    const VibratoInputs in;
    std::array<float, blockSize> out {};

    for (auto _ : state)
    {
        osc.renderBlock (in.frequency.data(), in.depth.data(), in.width.data(), blockSize, out.data());
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }

    countSamples (state);
}

void makeSyncedPair (PdOscillator& master, PdOscillator& slave, int type)
{
    for (auto* osc : { &master, &slave })
    {
        osc->prepare (internalRate);
        osc->waveType = type;
        osc->waveGain = waveNormalisationGains()[osc->waveType];
        osc->dcwEnvelope.setParameters ({ 0.01f, 0.3f, 0.7f, 0.2f });
        osc->dcwEnvelope.noteOn();
    }

    master.frequency = 110.0f;
    slave.frequency = 297.0f;
    slave.syncMaster = &master;
    slave.syncEnabled = true;
}

// Oscillator 2 hard-synced to oscillator 1, ticked in the engine's order: cost of the pair.
void syncedPairTickCost (benchmark::State& state)
{
    PdOscillator master, slave;
    makeSyncedPair (master, slave, (int) state.range (0));

    timeBlocks (state,
                [&] (int)
                {
                    const float m = master.tick();
                    return m + slave.tick();
                });
}

// The same pair in blocks: the master records its wraps, the slave reads them.
void syncedPairBlockCost (benchmark::State& state)
{
    PdOscillator master, slave;
    makeSyncedPair (master, slave, (int) state.range (0));
    const BlockInputs masterIn (master.frequency, master.dcwDepth, master.pulseWidth);
    const BlockInputs slaveIn (slave.frequency, slave.dcwDepth, slave.pulseWidth);
    std::array<float, blockSize> masterOut {}, slaveOut {}, wrapFractions {};
    std::array<std::uint8_t, blockSize> wrapped {};

    for (auto _ : state)
    {
        master.renderBlock (masterIn.frequency.data(), masterIn.depth.data(), masterIn.width.data(), blockSize,
                            masterOut.data(), nullptr, nullptr, wrapped.data(), wrapFractions.data());
        slave.renderBlock (slaveIn.frequency.data(), slaveIn.depth.data(), slaveIn.width.data(), blockSize,
                           slaveOut.data(), wrapped.data(), wrapFractions.data());
        benchmark::DoNotOptimize (masterOut.data());
        benchmark::DoNotOptimize (slaveOut.data());
        benchmark::ClobberMemory();
    }

    countSamples (state);
}

// The sub on a shaped wave whose dcw moves every sample, in blocks.
void subVaryingBlockCost (benchmark::State& state)
{
    SubOscillator sub;
    sub.prepare (internalRate);
    sub.mode = 1;
    sub.wave = (int) state.range (0);
    std::array<float, blockSize> increments {}, dcws {}, out {};
    increments.fill (55.0f * sub.inverseRate);

    for (int i = 0; i < blockSize; ++i)
        dcws[(size_t) i] = 0.6f + 0.2f * std::sin (0.005f * (float) i);

    for (auto _ : state)
    {
        sub.renderBlock (increments.data(), dcws.data(), blockSize, out.data());
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }

    countSamples (state);
}

// The sub in sine mode (0) and on the "saw" wave (1), as the engine ticks it.
void subTickCost (benchmark::State& state)
{
    SubOscillator sub;
    sub.prepare (internalRate);
    sub.mode = (int) state.range (0);
    sub.wave = 0;
    sub.dcw = 0.6f;
    sub.increment = 55.0f * sub.inverseRate;

    timeBlocks (state, [&] (int) { return sub.tick(); });
}

// The same sub rendering whole blocks.
void subBlockCost (benchmark::State& state)
{
    SubOscillator sub;
    sub.prepare (internalRate);
    sub.mode = (int) state.range (0);
    sub.wave = 0;
    std::array<float, blockSize> increments {}, dcws {}, out {};
    increments.fill (55.0f * sub.inverseRate);
    dcws.fill (0.6f);

    for (auto _ : state)
    {
        sub.renderBlock (increments.data(), dcws.data(), blockSize, out.data());
        benchmark::DoNotOptimize (out.data());
        benchmark::ClobberMemory();
    }

    countSamples (state);
}

void driveCurveCost (benchmark::State& state)
{
    DriveShaper shaper;
    shaper.prepare (internalRate);
    shaper.mode = shaper.prevMode = (int) state.range (0);
    shaper.amount = std::pow (10.0f, 12.0f / 20.0f);
    const auto input = makeInput();

    timeBlocks (state, [&] (int i) { return shaper.process (input[(size_t) i]); });
}

// The fold at the top of the drive range (24 dB), where its arguments reach ~90 times the input.
void driveFoldFullCost (benchmark::State& state)
{
    DriveShaper shaper;
    shaper.prepare (internalRate);
    shaper.mode = shaper.prevMode = DriveCurve::fold;
    shaper.amount = std::pow (10.0f, 24.0f / 20.0f);
    const auto input = makeInput();

    timeBlocks (state, [&] (int i) { return shaper.process (input[(size_t) i]); });
}

// The fold at 24 dB a block at a time, as the voice drives it while no drive-position fade runs.
void driveFoldBlockCost (benchmark::State& state)
{
    DriveShaper shaper;
    shaper.prepare (internalRate);
    shaper.mode = shaper.prevMode = DriveCurve::fold;
    const auto input = makeInput();
    std::array<float, blockSize> amounts {}, wet {}, dry {};
    const auto room = std::make_unique<DriveShaper::FoldStretch>();
    amounts.fill (std::pow (10.0f, 24.0f / 20.0f));

    for (auto _ : state)
    {
        shaper.processBlock (input.data(), amounts.data(), wet.data(), dry.data(), blockSize, *room);
        benchmark::DoNotOptimize (wet.data());
        benchmark::ClobberMemory();
    }

    countSamples (state);
}

// The same with the amount moving every second sample, as an LFO on the drive moves it once
// per host sample: the samples where it moves are worked out one by one.
void driveFoldBlockMovingCost (benchmark::State& state)
{
    DriveShaper shaper;
    shaper.prepare (internalRate);
    shaper.mode = shaper.prevMode = DriveCurve::fold;
    const auto input = makeInput();
    std::array<float, blockSize> amounts {}, wet {}, dry {};
    const auto room = std::make_unique<DriveShaper::FoldStretch>();

    for (int i = 0; i < blockSize; ++i)
        amounts[(size_t) i] = std::pow (10.0f, (18.0f + 6.0f * std::sin (0.01f * (float) (i / 2))) / 20.0f);

    for (auto _ : state)
    {
        shaper.processBlock (input.data(), amounts.data(), wet.data(), dry.data(), blockSize, *room);
        benchmark::DoNotOptimize (wet.data());
        benchmark::ClobberMemory();
    }

    countSamples (state);
}

// The per-sample form of the same, for comparison.
void driveFoldMovingCost (benchmark::State& state)
{
    DriveShaper shaper;
    shaper.prepare (internalRate);
    shaper.mode = shaper.prevMode = DriveCurve::fold;
    const auto input = makeInput();
    std::array<float, blockSize> amounts {};

    for (int i = 0; i < blockSize; ++i)
        amounts[(size_t) i] = std::pow (10.0f, (18.0f + 6.0f * std::sin (0.01f * (float) (i / 2))) / 20.0f);

    timeBlocks (state,
                [&] (int i)
                {
                    shaper.amount = amounts[(size_t) i];
                    return shaper.process (input[(size_t) i]);
                });
}

// Both sides' fold at 12 dB through processPair, as a voice with a stereo path drives them: cost
// of the pair (two sides' samples).
void drivePairFoldCost (benchmark::State& state)
{
    DriveShaper left, right;

    for (auto* shaper : { &left, &right })
    {
        shaper->prepare (internalRate);
        shaper->mode = shaper->prevMode = DriveCurve::fold;
        shaper->amount = std::pow (10.0f, 12.0f / 20.0f);
    }

    const auto input = makeInput();

    timeBlocks (state,
                [&] (int i)
                {
                    const float x = input[(size_t) i];
                    const StereoLanes y = DriveShaper::processPair (left, right, stereoLanes (x, -0.5f * x));
                    return y[0] + y[1];
                });
}

void driveCrossfadeCost (benchmark::State& state)
{
    DriveShaper shaper;
    shaper.prepare (internalRate);
    shaper.amount = std::pow (10.0f, 12.0f / 20.0f);
    const auto input = makeInput();

    timeBlocks (
        state, [&] (int i) { return shaper.process (input[(size_t) i]); },
        [&]
        {
            shaper.fadeCounter = shaper.fadeSteps;
            shaper.prevMode = 1;
            shaper.mode = 2;
        });
}

FilterModel makeFilter (int model)
{
    FilterModel filter;
    filter.prepare (internalRate);
    filter.model = filter.prevModel = model;
    filter.ladder.k = 3.95f * 0.6f;
    filter.diode.k = 4.2f * 0.6f;
    filter.state.k = 0.95f * 0.6f;
    filter.phase.k = 0.95f * 0.6f;
    filter.updateCoefficients (1200.0f);
    return filter;
}

void filterProcessCost (benchmark::State& state)
{
    auto filter = makeFilter ((int) state.range (0));
    const auto input = makeInput();

    timeBlocks (state, [&] (int i) { return filter.process (input[(size_t) i]); });
}

void filterCoefficientCost (benchmark::State& state)
{
    auto filter = makeFilter (0);
    float cutoff = 100.0f;

    for (auto _ : state)
    {
        for (int i = 0; i < blockSize; ++i)
        {
            filter.updateCoefficients (cutoff);
            cutoff = cutoff > 18000.0f ? 100.0f : cutoff * 1.01f;
            benchmark::DoNotOptimize (filter.ladder.g);
        }

        // The phase model's corners follow on its next sample; this derives the last ones.
        filter.updateAllpasses();
        benchmark::DoNotOptimize (filter.phase.a[5]);
    }

    countSamples (state);
}

// What the engine does per host sample: one coefficient update, then two internal samples,
// at a resonance of 0 or near self-oscillation (0.85, the feedback saturating).
void timeHostSamples (benchmark::State& state, float resonance)
{
    auto filter = makeFilter ((int) state.range (0));
    filter.ladder.k = 3.95f * resonance;
    filter.diode.k = 4.2f * resonance;
    filter.state.k = 2.5f * resonance;
    filter.phase.k = 0.95f * resonance;
    const auto input = makeInput();
    float cutoff = 100.0f;

    for (auto _ : state)
    {
        float sum = 0.0f;

        for (int i = 0; i < blockSize; i += 2)
        {
            filter.updateCoefficients (cutoff);
            cutoff = cutoff > 18000.0f ? 100.0f : cutoff * 1.01f;
            sum += filter.process (input[(size_t) i]);
            sum += filter.process (input[(size_t) i + 1]);
        }

        benchmark::DoNotOptimize (sum);
    }

    state.counters["per_host_sample"] = benchmark::Counter (
        (double) blockSize / 2.0, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void filterHostSampleCost (benchmark::State& state)
{
    timeHostSamples (state, 0.0f);
}
void filterResonantHostSampleCost (benchmark::State& state)
{
    timeHostSamples (state, 0.85f);
}

void filterCrossfadeCost (benchmark::State& state)
{
    auto filter = makeFilter (3);
    const auto input = makeInput();

    timeBlocks (
        state, [&] (int i) { return filter.process (input[(size_t) i]); },
        [&]
        {
            filter.prevModel = 0;
            filter.fadeCounter = filter.fadeSteps;
        });
}

void noiseCost (benchmark::State& state)
{
    NoiseGenerator noise;
    noise.prepare (44100.0, NoiseGenerator::leftSeed);
    noise.colour = (int) state.range (0);

    timeBlocks (state, [&] (int) { return noise.next(); });
}

void dcBlockerCost (benchmark::State& state)
{
    DcBlocker blocker;
    blocker.prepare (internalRate, 15.0f);
    const auto input = makeInput();

    timeBlocks (state, [&] (int i) { return blocker.process (input[(size_t) i]); });
}

void waveNames (benchmark::internal::Benchmark* b)
{
    b->ArgName ("wave");
    b->DenseRange (0, pdWaveCount - 1);
}
} // namespace

BENCHMARK (pdWaveCost)->Apply (waveNames);
BENCHMARK (pdWaveShapeCost)->Apply (waveNames);
BENCHMARK (pdWaveShapeRenderCost)->Apply (waveNames);
BENCHMARK (pdWaveShapeVaryingRenderCost)->Apply (waveNames);
BENCHMARK (oscillatorTickCost)->Apply (waveNames);
BENCHMARK (oscillatorBlockCost)->Apply (waveNames);
BENCHMARK (oscillatorVibratoTickCost)->Apply (waveNames);
BENCHMARK (oscillatorVibratoBlockCost)->Apply (waveNames);
BENCHMARK (syncedPairTickCost)->ArgName ("wave")->Arg (0)->Arg (8);
BENCHMARK (syncedPairBlockCost)->ArgName ("wave")->Arg (0)->Arg (8);
BENCHMARK (subTickCost)->ArgName ("mode")->DenseRange (0, 1);
BENCHMARK (subBlockCost)->ArgName ("mode")->DenseRange (0, 1);
BENCHMARK (subVaryingBlockCost)->ArgName ("wave")->Arg (0)->Arg (5);
BENCHMARK (driveCurveCost)->ArgName ("mode")->DenseRange (0, 2);
BENCHMARK (driveFoldFullCost);
BENCHMARK (drivePairFoldCost);
BENCHMARK (driveFoldBlockCost);
BENCHMARK (driveFoldBlockMovingCost);
BENCHMARK (driveFoldMovingCost);
BENCHMARK (driveCrossfadeCost);
BENCHMARK (filterProcessCost)->ArgName ("model")->DenseRange (0, 3);
BENCHMARK (filterCoefficientCost);
BENCHMARK (filterHostSampleCost)->ArgName ("model")->DenseRange (0, 3);
BENCHMARK (filterResonantHostSampleCost)->ArgName ("model")->DenseRange (0, 3);
BENCHMARK (filterCrossfadeCost);
BENCHMARK (noiseCost)->ArgName ("colour")->DenseRange (0, 2);
BENCHMARK (dcBlockerCost);

int main (int argc, char** argv)
{
    // Denormals are flushed on the audio thread; the figures should match that.
    juce::ScopedNoDenormals noDenormals;
    benchmark::Initialize (&argc, argv);

    if (benchmark::ReportUnrecognizedArguments (argc, argv))
        return 1;

    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
