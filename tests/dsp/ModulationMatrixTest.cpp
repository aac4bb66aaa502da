/*
 * Checks the modulation matrix in two ways. The first way plays notes through a VoiceRenderer with
 * routings set by parameter name and measures either the rendered left channel or a slot's
 * published output. The second way drives a bare ModulationMatrix, built by matrixOf, with fixed
 * source values and reads its sums, slot outputs and amp factor directly. The end-to-end tests
 * compare each modulated run with an otherwise identical run at amount 0, so they check ratios or
 * decibel changes rather than absolute levels. The later tests pin down exact formulas: curve,
 * sign and velocity-to-amp rules, tempo-synced LFO divisions, and decibel offsets on levels.
 */
#include "support/AudioAnalysis.h"
#include "support/SampleRates.h"
#include "support/VoiceRenderer.h"

#include "dsp/ModulationMatrix.h"
#include "shared/ModulationIndices.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vorlans;

namespace
{
// Blocks of 64 samples; slot 3 is read once per block, so its trace runs at rate / 64 readings per
// second (750 at 48 kHz).
constexpr int block = 64;
// The first 250 ms are dropped from both the audio and the slot trace, leaving 1250 ms of each to
// measure.
constexpr double lengthMs = 1500.0;
constexpr double measureFromMs = 250.0;

/** What a run leaves to measure: the left channel from 250 ms in, and slot 3's published
    output sampled once per block. */
struct Take
{
    // Left channel only, from measureFromMs to the end of the render.
    std::vector<float> audio;
    // One reading of slotOutputs[2] per block, with the same 250 ms dropped from its start.
    std::vector<float> slot3;
    // Readings per second of slot3, needed to turn its zero crossings into hertz.
    double slotRate;
};

using PatchSetup = std::function<void (VoiceRenderer&)>;
using Metric = std::function<double (const Take&)>;

/** Plays one note, the first after loading, with the mod wheel at full travel routed by slot 2
    to a destination with the given amount. A note before it would hide a destination that reads
    the last note's modulation instead of its own. */
Take play (int destination, float amount, const PatchSetup& setup, int note)
{
    // A fresh renderer on each call, so the note is always the first after loading.
    VoiceRenderer r (rate, block);
    // Slot 1's source is cleared to 0 before the routing under test goes into slot 2.
    r.set ("mod1Source", 0.0f);
    r.set ("mod2Source", (float) ModSource::modWheel);
    r.set ("mod2Dest", (float) destination);
    r.set ("mod2Amount", amount);
    setup (r);

    Take take;
    // For example, 48000 / 64 = 750 readings a second.
    take.slotRate = rate / block;
    // The lambda captures take by reference; this is safe only because render runs before play
    // returns.
    r.afterBlock = [&] { take.slot3.push_back (r.processor.engine.slotOutputs[2].load()); };
    // Controller 1 at 127 on channel 1, at time 0 and ahead of the note, so the wheel already
    // reads full travel when the voice starts.
    r.at (0, juce::MidiMessage::controllerEvent (1, 1, 127));
    r.noteOn (0, note);
    r.render (r.milliseconds (lengthMs));

    // Convert milliseconds to samples with the renderer's own rate so the cut matches what was
    // rendered.
    take.audio = analysis::slice (r.left, (size_t) r.milliseconds (measureFromMs), r.left.size());
    // Drops measureFromMs / 1000 * slotRate readings, truncated; at 750 per second that is 187 of
    // them.
    take.slot3.erase (take.slot3.begin(), take.slot3.begin() + (long) (measureFromMs / 1000.0 * take.slotRate));
    return take;
}

double level (const Take& t)
{
    return analysis::rms (t.audio);
}
double pitch (const Take& t)
{
    return analysis::zeroCrossingFrequency (t.audio, rate);
}
double brightness (const Take& t)
{
    return analysis::brightness (t.audio);
}
double secondHarmonic (const Take& t)
{
    // Energy at 880 Hz over energy at 440 Hz, the second partial against the fundamental of note
    // 69, which is A4 under MIDI numbering.
    return analysis::goertzel (t.audio, 880.0, rate) / analysis::goertzel (t.audio, 440.0, rate);
}
double lfoRate (const Take& t)
{
    return analysis::zeroCrossingFrequency (t.slot3, t.slotRate);
}
double lfoSwing (const Take& t)
{
    // The 1e-4 keeps the unmodulated swing above zero, so the test's ASSERT_GT holds and the ratio
    // stays finite.
    return analysis::peak (t.slot3) + 1.0e-4;
}

/** Largest pitch deviation from A4 over 50 ms windows, in cents, plus one cent. */
double pitchWander (const Take& t)
{
    // 50 ms windows; the loop stops before any partial window at the end.
    const size_t step = (size_t) (0.05 * rate);
    double worst = 0.0;

    for (size_t from = 0; from + step <= t.audio.size(); from += step)
    {
        const double f = analysis::zeroCrossingFrequency (analysis::slice (t.audio, from, step), rate);
        // Cents from A4; for example, 446 Hz gives 1200 * log2 (446 / 440), about 23.4 cents.
        worst = std::max (worst, std::abs (1200.0 * std::log2 (f / 440.0)));
    }

    // The added cent keeps a perfectly steady note from giving zero, which would fail the
    // positivity check before the ratio.
    return worst + 1.0;
}

// Drops oscillator 1 to -60 dB so another source dominates what is measured.
void quietOscillatorOne (VoiceRenderer& r)
{
    r.set ("osc1Level", -60.0f);
}

void oscillatorTwoAlone (VoiceRenderer& r)
{
    r.set ("osc1Level", -60.0f);
    r.set ("osc2Level", 0.0f);
}

// Puts LFO 1 into slot 3, whose published output the metrics lfoRate and lfoSwing read.
void lfoInSlotThree (VoiceRenderer& r)
{
    r.set ("mod3Source", (float) ModSource::lfo1);
    r.set ("mod3Dest", (float) ModDestination::output);
    // A small amount, so the LFO's trace can be read in slot 3 while it barely touches the audio.
    r.set ("mod3Amount", 0.01f);
}
} // namespace

TEST (ModulationMatrix, EveryDestinationMovesWhatItNames)
{
    struct Row
    {
        int destination;
        float amount;
        PatchSetup setup;
        Metric metric;
        double low, high; // range of metric(modulated) / metric(unmodulated)
        // Brightness rows use note 45, leaving room above the note's partials for brightness to
        // grow.
        int note = 69;    // a low note where brightness is measured, for room above its partials
    };

    using D = ModDestination;
    // Frequency ratio of one equal-tempered semitone, about 1.0595, expected when osc2Detune is
    // fully applied.
    const double semitone = std::pow (2.0, 1.0 / 12.0);
    // Some rows are worked values. Pitch at 0.25 must double the frequency. osc2DetuneHz at 1
    // moves 440 Hz to 460 Hz. Output at -0.5 must give 0.2512, which is -12 dB. lfo1Rate at 0.5
    // must take a 2 Hz LFO to 6 Hz, within 3 %.
    const std::vector<Row> rows = {
        { D::cutoff, 1.0f,
          [] (VoiceRenderer& r)
          {
              r.set ("osc1DcwDepth", 1.0f);
              r.set ("filterCutoff", 150.0f);
          },
          brightness, 1.5, 100.0, 45 },
        { D::drive, 1.0f, [] (VoiceRenderer&) {}, level, 0.0, 0.5 },
        { D::amp, -1.0f, [] (VoiceRenderer&) {}, level, 0.0, 0.01 },
        { D::osc1Dcw, 1.0f, [] (VoiceRenderer&) {}, brightness, 1.5, 100.0, 45 },
        { D::osc2Dcw, 1.0f, oscillatorTwoAlone, brightness, 1.5, 100.0, 45 },
        { D::subLevel, 1.0f,
          [] (VoiceRenderer& r)
          {
              quietOscillatorOne (r);
              r.set ("subLevel", -60.0f);
          },
          level, 10.0, 1.0e4 },
        { D::pitch, 0.25f, [] (VoiceRenderer&) {}, pitch, 1.999, 2.001 },
        { D::osc1Level, -1.0f, [] (VoiceRenderer&) {}, level, 0.0, 0.01 },
        { D::osc2Level, 1.0f, quietOscillatorOne, level, 10.0, 1.0e4 },
        { D::osc2Detune, 1.0f, oscillatorTwoAlone, pitch, semitone - 0.001, semitone + 0.001 },
        { D::osc2DetuneHz, 1.0f,
          [] (VoiceRenderer& r)
          {
              oscillatorTwoAlone (r);
              r.set ("detuneMode", 1.0f);
          },
          pitch, 459.9 / 440.0, 460.1 / 440.0 },
        { D::osc2Phase, 1.0f, [] (VoiceRenderer& r) { r.set ("osc2Level", 0.0f); }, level, 0.0, 0.01 },
        { D::subDcw, 1.0f,
          [] (VoiceRenderer& r)
          {
              quietOscillatorOne (r);
              r.set ("subLevel", 0.0f);
              r.set ("subMode", 1.0f);
          },
          brightness, 1.5, 100.0, 45 },
        { D::resonance, 1.0f,
          [] (VoiceRenderer& r)
          {
              r.set ("osc1DcwDepth", 1.0f);
              r.set ("filterCutoff", 880.0f);
          },
          secondHarmonic, 1.5, 1.0e3 },
        { D::filterEnv, 1.0f,
          [] (VoiceRenderer& r)
          {
              r.set ("osc1DcwDepth", 1.0f);
              r.set ("filterCutoff", 150.0f);
              r.set ("filterSustain", 1.0f);
          },
          brightness, 1.5, 100.0, 45 },
        { D::drift, 1.0f, [] (VoiceRenderer&) {}, pitchWander, 3.0, 100.0 },
        { D::lfo1Rate, 0.5f,
          [] (VoiceRenderer& r)
          {
              lfoInSlotThree (r);
              r.set ("lfo1Depth", 1.0f);
              r.set ("lfo1Rate", 2.0f);
          },
          lfoRate, 6.0 * 0.97, 6.0 * 1.03 },
        { D::lfo1Depth, 1.0f, lfoInSlotThree, lfoSwing, 50.0, 1.0e3 },
        { D::output, -0.5f, [] (VoiceRenderer&) {}, level, 0.2512 - 0.003, 0.2512 + 0.003 },
        { D::noiseLevel, 1.0f,
          [] (VoiceRenderer& r)
          {
              quietOscillatorOne (r);
              r.set ("noiseLevel", -60.0f);
          },
          level, 10.0, 1.0e4 },
        { D::osc1Pw, 1.0f, [] (VoiceRenderer& r) { r.set ("osc1Wave", 8.0f); }, level, 0.0, 0.7 },
        { D::osc2Pw, 1.0f,
          [] (VoiceRenderer& r)
          {
              oscillatorTwoAlone (r);
              r.set ("osc2Wave", 8.0f);
          },
          level, 0.0, 0.7 },
    };

    // One row for every destination counted but one, so adding a destination without a row fails
    // here.
    ASSERT_EQ (rows.size(), (size_t) ModDestination::count - 1);

    for (const auto& row : rows)
    {
        // Both runs share the setup and note and differ only in the routing's amount, so the ratio
        // isolates the destination's effect.
        const double without = row.metric (play (row.destination, 0.0f, row.setup, row.note));
        const double with = row.metric (play (row.destination, row.amount, row.setup, row.note));
        // Guards the division below: a silent or unmeasurable baseline would make any ratio
        // meaningless.
        ASSERT_GT (without, 0.0) << "destination " << row.destination;
        const double ratio = with / without;
        EXPECT_GE (ratio, row.low) << "destination " << row.destination << ": " << without << " -> " << with;
        EXPECT_LE (ratio, row.high) << "destination " << row.destination << ": " << without << " -> " << with;
    }
}

TEST (ModulationMatrix, SlotOutputsPublishAmountTimesTheCurvedSource)
{
    struct Row
    {
        int source;
        float amount;
        int curve;
        int destination;
        double expected;
    };

    // Controller value 64 reads 64 / 127; curve 1 squares the source and keeps the amount's sign,
    // as the second row shows.
    const double wheel = 64.0 / 127.0;
    const Row rows[] = {
        { ModSource::modWheel, 0.5f, 0, ModDestination::cutoff, 0.5 * wheel },
        { ModSource::modWheel, -1.0f, 1, ModDestination::cutoff, -wheel * wheel },
        { ModSource::velocity, 0.8f, 0, ModDestination::amp, 0.8 * 100.0 / 127.0 },
        { ModSource::key, 1.0f, 0, ModDestination::pitch, 69.0 / 127.0 },
        { ModSource::velocity, 0.0f, 0, ModDestination::cutoff, 0.0 }, // no amount: skipped
        { ModSource::off, 1.0f, 0, ModDestination::cutoff, 0.0 },      // no source: skipped
        { ModSource::velocity, 1.0f, 0, ModDestination::off, 0.0 },    // no destination: skipped
    };

    for (const auto& row : rows)
    {
        VoiceRenderer r (rate, 512);
        r.set ("mod1Source", 0.0f);
        r.set ("mod4Source", (float) row.source);
        r.set ("mod4Dest", (float) row.destination);
        r.set ("mod4Amount", row.amount);
        // Slot 4 is set throughout this test, so its output is published at index 3.
        r.set ("matrix4Curve", (float) row.curve);
        r.at (0, juce::MidiMessage::controllerEvent (1, 1, 64));
        // Note 69 only for the pitch row, so key reads 69 / 127; velocity 100 reads 100 / 127.
        r.noteOn (0, row.destination == ModDestination::pitch ? 69 : 57, 100);
        r.render (r.milliseconds (50));
        EXPECT_NEAR (r.processor.engine.slotOutputs[3].load(), row.expected, 1.0e-5)
            << "source " << row.source << " amount " << row.amount << " curve " << row.curve;
    }
}

TEST (ModulationMatrix, VelocityToAmpFollowsTheAmountsSign)
{
    struct Row
    {
        float amount;
        int velocity;
        double expectedFactor;
    };

    // Velocity 127 reads 1; a factor of 1 is the unmodulated level.
    const Row rows[] = {
        { 0.5f, 127, 1.0 },
        { -0.5f, 127, 0.5 },
        { 1.0f, 32, 32.0 / 127.0 },
        { -1.0f, 32, 1.0 - 32.0 / 127.0 },
    };

    // The rows follow one rule. A positive amount a gives 1 - a * (1 - v); for example, a = 1 at v
    // = 32 / 127 gives 32 / 127. A negative amount gives 1 - |a| * v; for example, -0.5 at full
    // velocity gives 0.5.
    const auto levelFor = [] (float amount, int velocity)
    {
        return heldNoteLevel ([amount] (VoiceRenderer& r)
                              { r.route (1, ModSource::velocity, ModDestination::amp, amount); },
                              69, velocity);
    };

    // The reference is amount 0 at full velocity; every factor in the rows is relative to it.
    const double unmodulated = levelFor (0.0f, 127);

    for (const auto& row : rows)
        EXPECT_NEAR (levelFor (row.amount, row.velocity) / unmodulated, row.expectedFactor, 0.005)
            << "amount " << row.amount << " velocity " << row.velocity;
}

TEST (ModulationMatrix, SyncedLfoPicksItsDivisionFromTheRateKnobAndTheTempo)
{
    struct Row
    {
        float rateKnob; // normalised travel
        double bpm;
        double expectedHz;
    };

    // At 120 BPM a beat lasts 0.5 s, so 1/1 (four beats) is 2 s, or 0.5 Hz. 1/32 is 1/8 of a beat,
    // or 16 Hz. At 90 BPM that same 1/32 gives 16 * 90 / 120 = 12 Hz.
    const Row rows[] = {
        { 0.0f, 120.0, 0.5 },  // "1/1": one cycle per four beats
        { 1.0f, 120.0, 16.0 }, // "1/32"
        { 0.3f, 120.0, 2.0 },  // "1/4"
        { 0.62f, 120.0, 6.0 }, // "1/12"
        { 1.0f, 90.0, 12.0 },
    };

    for (const auto& row : rows)
    {
        VoiceRenderer r (rate, 32);
        r.set ("mod1Source", 0.0f);
        r.set ("lfoSyncBpm", (float) row.bpm);
        r.set ("lfo1Sync", 1.0f);
        // Normalised travel is used because the tempo-synced divisions are picked from the knob's
        // position.
        r.setNormalised ("lfo1Rate", row.rateKnob);
        r.set ("lfo1Depth", 1.0f);
        r.set ("mod3Source", (float) ModSource::lfo1);
        r.set ("mod3Dest", (float) ModDestination::output);
        r.set ("mod3Amount", 0.01f);

        std::vector<float> lfo;
        r.afterBlock = [&] { lfo.push_back (r.processor.engine.slotOutputs[2].load()); };
        r.noteOn (0, 57);
        // 4200 ms covers just over two cycles at the slowest row's 0.5 Hz.
        r.render (r.milliseconds (4200));

        // The trace holds one reading per 32-sample block, so its rate is rate / 32; the tolerance
        // is 1 % of the expected frequency.
        EXPECT_NEAR (analysis::zeroCrossingFrequency (lfo, rate / 32.0), row.expectedHz, row.expectedHz * 0.01)
            << "knob " << row.rateKnob << " at " << row.bpm << " BPM";
    }
}

TEST (ModulationMatrix, LevelOffsetsScaleInDecibelsAndMuteAtMinusNinety)
{
    struct Row
    {
        float wheelAmount, velocityAmount;
        double expectedRatio, tolerance;
    };

    // Offsets on oscillator 1's level from the mod wheel (slot 2) and velocity (slot 3), both at
    // full travel; slot 1 pushes oscillator 2 another 60 dB down, to 1e-6, and the sub is off, so
    // oscillator 1 is heard alone. The ratio is to the level without offsets.
    const Row rows[] = {
        { -1.0f, 0.0f, 1.0e-3, 2.0e-5 },                         // -60 dB
        { -1.0f, -0.4f, std::pow (10.0, -84.0 / 20.0), 3.0e-6 }, // -84 dB
        { -1.0f, -0.5f, 0.0, 2.0e-6 },                           // -90 dB mutes (1e-6 of oscillator 2 is left)
        { 0.5f, -0.5f, 1.0, 1.0e-9 },                            // offsets summing to exactly 0
        { 0.1f, 0.0f, std::pow (10.0, 6.0 / 20.0), 2.0e-3 },     // +6 dB
    };

    // The rows pin down the decibel scale. Wheel -1 plus velocity -0.4 sums to -84 dB, which
    // points to 60 dB per unit. -1.5 reaches -90 dB and mutes outright. 0.1 gives +6 dB.
    const auto levelWith = [] (float wheelAmount, float velocityAmount)
    {
        return heldNoteLevel (
            [=] (VoiceRenderer& r)
            {
                r.set ("subLevel", -120.0f);
                // Slot 1 on oscillator 2 uses the same full wheel, so oscillator 2 is pushed down
                // in every run, including the reference.
                r.route (1, ModSource::modWheel, ModDestination::osc2Level, -1.0f);
                r.route (2, ModSource::modWheel, ModDestination::osc1Level, wheelAmount);
                r.route (3, ModSource::velocity, ModDestination::osc1Level, velocityAmount);
                r.at (0, juce::MidiMessage::controllerEvent (1, 1, 127));
            });
    };

    const double reference = levelWith (0.0f, 0.0f);
    // The reference must be clearly audible, or ratios near 1e-3 would drown in what is left of
    // the other sources.
    ASSERT_GT (reference, 0.1);

    for (const auto& row : rows)
        EXPECT_NEAR (levelWith (row.wheelAmount, row.velocityAmount) / reference, row.expectedRatio, row.tolerance)
            << "wheel " << row.wheelAmount << ", velocity " << row.velocityAmount;
}

// A routing raises a level no higher than the top of that level's own knob; cuts reach their full
// depth. Each row plays one source alone (the others 60 dB or more below it) with the mod wheel at
// full travel, and measures its level against the same note without the routing.
TEST (ModulationMatrix, AModulatedLevelStopsAtTheTopOfItsOwnKnob)
{
    struct Row
    {
        const char* name;
        int destination;
        float amount;
        std::function<void (VoiceRenderer&)> setup;
        double expectedDb;
        int source = ModSource::modWheel;
    };

    using D = ModDestination;
    const auto subAlone = [] (VoiceRenderer& r)
    {
        r.set ("osc1Level", -60.0f);
        r.set ("subLevel", -10.0f);
    };
    const auto noiseAlone = [] (VoiceRenderer& r)
    {
        r.set ("osc1Level", -60.0f);
        r.set ("noiseLevel", -20.0f);
    };
    // Two whole cycles of a full sine LFO over the measured 200 ms.
    const auto tenHertzLfo = [] (VoiceRenderer& r)
    {
        r.set ("lfo1Rate", 10.0f);
        r.set ("lfo1Depth", 1.0f);
    };
    // A bipolar source moves the amp between silence and the note's level as (s + 1) / 2:
    // its RMS over whole cycles is sqrt (3 / 8) of the level, either way round.
    const double halfSineSwingDb = 20.0 * std::log10 (std::sqrt (3.0 / 8.0));

    const Row rows[] = {
        { "osc1 level from 0 dB to its +6 dB top", D::osc1Level, 1.0f, [] (VoiceRenderer&) {}, 6.0 },
        { "osc1 level from -20 dB, 12 dB under its top", D::osc1Level, 0.2f,
          [] (VoiceRenderer& r) { r.set ("osc1Level", -20.0f); }, 12.0 },
        { "osc2 level from -30 dB to its +6 dB top", D::osc2Level, 1.0f,
          [] (VoiceRenderer& r)
          {
              r.set ("osc1Level", -60.0f);
              r.set ("osc2Level", -30.0f);
          },
          36.0 },
        { "sub level from -10 dB to its 0 dB top", D::subLevel, 1.0f, subAlone, 10.0 },
        { "noise level from -20 dB to its 0 dB top", D::noiseLevel, 1.0f, noiseAlone, 20.0 },
        { "output from -6 dB to its +6 dB top", D::output, 1.0f, [] (VoiceRenderer&) {}, 12.0 },
        { "a cut on osc1 keeps its depth", D::osc1Level, -0.5f, [] (VoiceRenderer&) {}, -30.0 },
        { "a cut on the sub keeps its depth", D::subLevel, -0.5f, subAlone, -30.0 },
        { "a cut on the output keeps its depth", D::output, -1.0f, [] (VoiceRenderer&) {}, -24.0 },
        { "a sine LFO on the amp at -1 swings up to the note's level", D::amp, -1.0f, tenHertzLfo, halfSineSwingDb,
          ModSource::lfo1 },
        { "a sine LFO on the amp at +1 swings up to the note's level", D::amp, 1.0f, tenHertzLfo, halfSineSwingDb,
          ModSource::lfo1 },
    };

    for (const auto& row : rows)
    {
        const auto levelWith = [&row] (float amount)
        {
            return heldNoteLevel (
                [&] (VoiceRenderer& r)
                {
                    r.set ("mod1Source", 0.0f);
                    row.setup (r);
                    r.route (2, row.source, row.destination, amount);
                    r.at (0, juce::MidiMessage::controllerEvent (1, 1, 127));
                });
        };

        const double without = levelWith (0.0f);
        ASSERT_GT (without, 1.0e-5) << row.name;
        // Converts the level ratio to decibels; for example, a ratio of 2 is +6.02 dB, and the
        // tolerance is 0.3 dB.
        const double changeDb = 20.0 * std::log10 (levelWith (row.amount) / without);
        EXPECT_NEAR (changeDb, row.expectedDb, 0.3) << row.name;
    }
}

//==============================================================================
namespace
{
/** A matrix with the given slots, their amounts already at their targets, at a chunk's start. */
ModulationMatrix matrixOf (std::initializer_list<ModulationMatrix::Slot> slots)
{
    ModulationMatrix m;
    // Each slot in order takes the next index from 0, so the first slot given is read by output
    // (0).
    m.prepare (240);
    size_t n = 0;

    for (const auto& slot : slots)
        m.setSlot (n++, slot);

    // Jumping to targets first means the chunk starts with amounts that do not ramp, so evaluate
    // reads the full amount at once.
    m.jumpToTargets();
    m.startChunk();
    return m;
}
} // namespace

TEST (ModulationMatrix, ABlockSumsEachSoundingSlotInItsDestinationsUnit)
{
    struct Row
    {
        const char* name;
        ModulationMatrix::Slot slot;
        int destination;
        float sum, output, ampFactor;
    };

    // The mod wheel reads 0.4, velocity 0.8; cutoff moves 48 semitones at full scale.
    const Row rows[] = {
        { "linear",
          { ModSource::modWheel, ModDestination::cutoff, 0.5f, 0 },
          ModDestination::cutoff,
          9.6f,
          0.2f,
          1.0f },
        { "exp curve",
          { ModSource::modWheel, ModDestination::cutoff, 0.5f, 1 },
          ModDestination::cutoff,
          3.84f,
          0.08f,
          1.0f },
        { "negative amount",
          { ModSource::modWheel, ModDestination::drive, -1.0f, 0 },
          ModDestination::drive,
          -9.6f,
          -0.4f,
          1.0f },
        { "amp, positive",
          { ModSource::velocity, ModDestination::amp, 0.5f, 0 },
          ModDestination::amp,
          0.0f,
          0.4f,
          0.9f },
        { "amp, negative",
          { ModSource::velocity, ModDestination::amp, -0.5f, 0 },
          ModDestination::amp,
          0.0f,
          -0.4f,
          0.6f },
        { "unknown source", { 99, ModDestination::cutoff, 1.0f, 0 }, ModDestination::cutoff, 0.0f, 0.0f, 1.0f },
        { "unknown destination", { ModSource::modWheel, 99, 1.0f, 0 }, ModDestination::cutoff, 0.0f, 0.4f, 1.0f },
    };

    // Zero-initialised, so every source other than velocity and wheel reads 0.
    float sources[ModulationMatrix::sourceCount] {};
    sources[ModSource::velocity] = 0.8f;
    sources[ModSource::modWheel] = 0.4f;

    for (const auto& row : rows)
    {
        auto m = matrixOf ({ row.slot });
        // Every row counts as sounding, including the ones with an unknown source or destination,
        // since each has a non-zero amount.
        ASSERT_TRUE (m.hasSoundingSlots()) << row.name;
        m.evaluate (sources);
        // In the rows, cutoff moves 0.2 * 48 = 9.6 semitones, and the squared curve gives 0.5 *
        // 0.16 * 48 = 3.84. Drive at -0.4 sums to -9.6, which is 24 per unit. Amp keeps its sum at
        // 0 and moves ampFactor instead, by the same rule as the velocity test: 1 - 0.5 * 0.2 =
        // 0.9, and 1 - 0.5 * 0.8 = 0.6. An unknown destination still publishes 0.4 but adds
        // nothing to cutoff.
        EXPECT_NEAR (m.modulation()[row.destination], row.sum, 1.0e-5f) << row.name;
        EXPECT_NEAR (m.output (0), row.output, 1.0e-6f) << row.name;
        EXPECT_NEAR (m.modulation().ampFactor, row.ampFactor, 1.0e-6f) << row.name;
    }
}

TEST (ModulationMatrix, ABlockHoldsStillOnlyWithSourcesThatHoldWithinAChunk)
{
    struct Row
    {
        const char* name;
        ModulationMatrix::Slot slot;
        bool holds, readsLfo;
    };

    // Wheel and key hold within a chunk. Drift as a destination, and an LFO or DCW envelope as a
    // source, do not. A zero amount makes the LFO slot hold, and it no longer counts as reading
    // the LFO.
    const Row rows[] = {
        { "wheel to cutoff", { ModSource::modWheel, ModDestination::cutoff, 0.5f, 0 }, true, false },
        { "key to pitch", { ModSource::key, ModDestination::pitch, 0.5f, 0 }, true, false },
        { "wheel to drift", { ModSource::modWheel, ModDestination::drift, 0.5f, 0 }, false, false },
        { "lfo to cutoff", { ModSource::lfo1, ModDestination::cutoff, 0.5f, 0 }, false, true },
        { "dcw envelope to drive", { ModSource::dcwEnv1, ModDestination::drive, 0.5f, 0 }, false, false },
        { "lfo at zero amount", { ModSource::lfo1, ModDestination::cutoff, 0.0f, 0 }, true, false },
    };

    for (const auto& row : rows)
    {
        const auto m = matrixOf ({ row.slot });
        EXPECT_EQ (m.holdsStill(), row.holds) << row.name;
        EXPECT_EQ (m.readsLfo(), row.readsLfo) << row.name;
    }

    // A new amount ramps over the chunk: the matrix does not hold still meanwhile.
    auto m = matrixOf ({ { ModSource::modWheel, ModDestination::cutoff, 0.5f, 0 } });
    // The new amount becomes a target. After startChunk it is ramped toward from -0.5's other
    // side, 0.5, so the chunk cannot hold still.
    m.setSlot (0, { ModSource::modWheel, ModDestination::cutoff, -0.5f, 0 });
    m.startChunk();
    EXPECT_TRUE (m.amountsMoving());
    EXPECT_FALSE (m.holdsStill());
}
