// The whole voice through the processor: one minute (or VORLANS_BENCH_SECONDS) of a held note at 48 kHz in 512-sample
// blocks per iteration. The "realtime_x" counter is how many times faster than real time
// that minute renders on one core.

#include "processor/VorlansAudioProcessor.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdlib>
#include <ctime>
#include <utility>
#include <vector>

using namespace vorlans;

namespace
{
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr double defaultSecondsPerIteration = 60.0;

// VORLANS_BENCH_SECONDS shortens the iteration, for runs under an instruction counter.
double secondsPerIteration()
{
    const auto* text = std::getenv ("VORLANS_BENCH_SECONDS");
    const double seconds = text != nullptr ? std::atof (text) : 0.0;
    return seconds > 0.0 ? seconds : defaultSecondsPerIteration;
}

using Patch = std::vector<std::pair<const char*, float>>;

/** Resonant waves at full DCW, hard sync, drift, full width, sub at 0 dB, pink noise half
    after the filter, fold drive at 24 dB with auto make-up, a resonant diode filter, a synced
    sample-and-hold LFO and all four matrix slots busy. */
const Patch heavyPatch = {
    { "osc1Wave", 5.0f },        { "osc1DcwDepth", 1.0f },     { "osc2Wave", 9.0f },     { "osc2DcwDepth", 1.0f },
    { "osc2Level", 0.0f },       { "osc2Detune", 7.0f },       { "syncOsc2", 1.0f },     { "oscDrift", 0.6f },
    { "stereoWidth", 1.0f },     { "subLevel", 0.0f },         { "subMode", 1.0f },      { "subDcwDepth", 0.5f },
    { "noiseLevel", -18.0f },    { "noiseColour", 1.0f },      { "noiseRouting", 0.5f }, { "drive", 24.0f },
    { "driveMode", 2.0f },       { "driveAutoMakeup", 1.0f },  { "filterModel", 1.0f },  { "filterReso", 0.85f },
    { "filterCutoff", 1200.0f }, { "filterEnvAmount", 24.0f }, { "lfo1Sync", 1.0f },     { "lfo1Shape", 3.0f },
    { "lfo1Depth", 1.0f },       { "lfo1Rate", 5.0f },         { "mod1Source", 1.0f },   { "mod1Dest", 3.0f },
    { "mod1Amount", 0.5f },      { "mod2Source", 5.0f },       { "mod2Dest", 1.0f },     { "mod2Amount", 0.3f },
    { "mod3Source", 3.0f },      { "mod3Dest", 4.0f },         { "mod3Amount", -0.2f },  { "mod4Source", 7.0f },
    { "mod4Dest", 17.0f },       { "mod4Amount", 0.2f },       { "matrix4Curve", 1.0f },
};

/** The heavy patch with both oscillators synced to each other and the filter near self-oscillation:
    a pair that restarts each other runs its serial part sample by sample. */
Patch doublySyncedPatch()
{
    Patch patch = heavyPatch;
    patch.push_back ({ "syncOsc1", 1.0f });
    patch.push_back ({ "filterReso", 0.9f });
    return patch;
}

void renderHeldNote (benchmark::State& state, const Patch& patch, bool playNote)
{
    juce::ScopedJuceInitialiser_GUI juce;
    VorlansAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    for (const auto& [id, value] : patch)
    {
        auto* parameter = processor.apvts.getParameter (id);
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
    }

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer none;
    juce::MidiBuffer start;

    if (playNote)
    {
        start.addEvent (juce::MidiMessage::noteOn (1, 36, (juce::uint8) 100), 0);
        start.addEvent (juce::MidiMessage::controllerEvent (1, 1, 80), 0);
    }

    processor.processBlock (buffer, start);

    const double seconds = secondsPerIteration();
    const int blocks = (int) (seconds * sampleRate / blockSize);
    double cpuSeconds = 0.0;

    for (auto _ : state)
    {
        const auto begin = std::clock();

        for (int b = 0; b < blocks; ++b)
            processor.processBlock (buffer, none);

        cpuSeconds += (double) (std::clock() - begin) / CLOCKS_PER_SEC;
        benchmark::DoNotOptimize (buffer.getReadPointer (0)[blockSize - 1]);
    }

    state.counters["realtime_x"] = seconds * (double) state.iterations() / std::max (cpuSeconds, 1.0e-9);
}

void defaultPresetValues (benchmark::State& state)
{
    renderHeldNote (state, {}, true);
}
void heavyPatchHeldNote (benchmark::State& state)
{
    renderHeldNote (state, heavyPatch, true);
}
void doublySyncedHeldNote (benchmark::State& state)
{
    renderHeldNote (state, doublySyncedPatch(), true);
}
void noNote (benchmark::State& state)
{
    renderHeldNote (state, {}, false);
}
} // namespace

BENCHMARK (defaultPresetValues)->Unit (benchmark::kMillisecond);
BENCHMARK (heavyPatchHeldNote)->Unit (benchmark::kMillisecond);
BENCHMARK (doublySyncedHeldNote)->Unit (benchmark::kMillisecond);
BENCHMARK (noNote)->Unit (benchmark::kMillisecond);
