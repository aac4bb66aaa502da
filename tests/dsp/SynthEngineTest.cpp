/*
 * Checks the synth engine by playing MIDI through a VoiceRenderer, which schedules events at
 * sample positions, renders in blocks and keeps each channel's output. Each test sets parameters,
 * plays notes and renders, then measures the captured audio (zero-crossing pitch, peak, RMS,
 * largest sample step). Some tests instead read engine state between blocks through the afterBlock
 * hook. The helpers at the top turn millisecond windows into slices and convert between Hz, cents
 * and MIDI notes. Several tests compare two renders sample for sample, to pin down determinism,
 * independence from block size, and that skipping unheard work changes nothing.
 */
#include "shared/ParameterIds.h"
#include "support/AudioAnalysis.h"
#include "support/SampleRates.h"
#include "support/TestPlayHead.h"
#include "support/VoiceRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>

using namespace vorlans;

namespace
{
using PatchSetup = std::function<void (VoiceRenderer&)>;

// Both times go through r.milliseconds and are truncated to whole samples, so a window's start and
// length are in samples of the renderer's own rate.
std::vector<float> window (const std::vector<float>& x, const VoiceRenderer& r, double fromMs, double lengthMs)
{
    return analysis::slice (x, (size_t) r.milliseconds (fromMs), (size_t) r.milliseconds (lengthMs));
}

/** Frequency of one channel in a window, measured by zero crossings. */
double frequency (const std::vector<float>& x, const VoiceRenderer& r, double fromMs, double lengthMs)
{
    return analysis::zeroCrossingFrequency (window (x, r, fromMs, lengthMs), r.sampleRate);
}

// Positive when f is above the reference and negative below it; 880 Hz against 440 Hz gives +1200.
// The tests compare this against 0 with a tolerance in cents.
double centsBetween (double f, double reference)
{
    return 1200.0 * std::log2 (f / reference);
}

// Equal temperament with note 69 at 440 Hz. Fractional notes are allowed, so 69.5 gives 440 *
// 2^(1/24), about 452.9 Hz, and 81 gives 880 Hz.
double midiToHz (double note)
{
    return 440.0 * std::pow (2.0, (note - 69.0) / 12.0);
}
} // namespace

// Pitch wheel, mod wheel, channel pressure and a note-off for a note never pressed must leave the
// output exactly zero, not merely quiet.
TEST (SynthVoice, RendersBitExactZerosWithoutASoundingNote)
{
    VoiceRenderer r (rate, 512);
    r.at (100, juce::MidiMessage::pitchWheel (1, 12000));
    r.at (200, juce::MidiMessage::controllerEvent (1, 1, 90));
    r.at (300, juce::MidiMessage::channelPressureChange (1, 60));
    r.noteOff (400, 60);
    r.render (r.milliseconds (500));

    // The comparison is exact, so even a denormal-sized residue fails the test.
    for (size_t i = 0; i < r.left.size(); ++i)
        ASSERT_TRUE (r.left[i] == 0.0f && r.right[i] == 0.0f) << "sample " << i;

    // Once a released note's amp envelope has finished, the voice adds nothing at all.
    r.noteOn (r.position, 60);
    r.noteOff (r.position + r.milliseconds (100), 60);
    r.render (r.milliseconds (1000));

    // Only the last 300 ms of the 1000 ms render is checked. That span starts 600 ms after the
    // note-off, time for the release to finish.
    for (size_t i = r.left.size() - (size_t) r.milliseconds (300); i < r.left.size(); ++i)
        ASSERT_TRUE (r.left[i] == 0.0f && r.right[i] == 0.0f) << "sample " << i;
}

TEST (SynthVoice, ANoteStartsOnItsOwnSampleWithAFadeInFromSilence)
{
    VoiceRenderer r (rate, 512);
    // The time passed here is a sample index, not milliseconds, so the note starts at sample 300
    // and the loop below covers samples 0 to 299.
    r.noteOn (300, 69);
    r.render (r.milliseconds (100));

    for (size_t i = 0; i < 300; ++i)
        ASSERT_EQ (r.left[i], 0.0f) << "sample " << i;

    // The 3 ms fade-in starts from zero on the note's sample and the voice is heard right after.
    EXPECT_EQ (r.left[300], 0.0f);
    EXPECT_EQ (r.right[300], 0.0f);
    EXPECT_NE (r.left[301], 0.0f);
    // The first 48 samples stay under 0.1 while the steady peak is 0.5. This shows the level ramps
    // up rather than starting at full.
    EXPECT_LT (analysis::peak (analysis::slice (r.left, 300, 48)), 0.1f);

    // Default sound: a cosine at -6 dB output gain on each side.
    EXPECT_NEAR (analysis::peak (window (r.left, r, 30.0, 50.0)), 0.5f, 0.01f);
    // A sine with peak 0.5 has an RMS of 0.5 / sqrt(2), about 0.354. The window from 30 to 80 ms
    // is well past the fade-in.
    EXPECT_NEAR (analysis::rms (window (r.left, r, 30.0, 50.0)), 0.5 / std::sqrt (2.0), 0.01);
}

// Drift, noise, an LFO and a modulation slot all run here. Equality holds only if every such
// source depends on nothing outside its own instance.
TEST (SynthVoice, TheSameMidiIntoTwoInstancesGivesBitIdenticalAudio)
{
    const auto play = []
    {
        auto r = std::make_unique<VoiceRenderer> (rate, 256);
        r->set ("oscDrift", 0.7f);
        r->set ("noiseLevel", -20.0f);
        r->set ("noiseColour", 1.0f);
        r->set ("noiseRouting", 0.5f);
        r->set ("lfo1Shape", 3.0f);
        r->set ("lfo1Depth", 1.0f);
        r->set ("lfo1Rate", 7.0f);
        r->set ("mod2Source", 5.0f);
        r->set ("mod2Dest", 1.0f);
        r->set ("mod2Amount", 0.3f);
        r->set ("filterCutoff", 800.0f);
        r->set ("osc1DcwDepth", 0.8f);

        // Six overlapping notes, one every 130 ms, with notes 40, 45 … 65 and velocities 30 … 105,
        // each released after 90 ms. The wheel and controller events follow each onset by 777 and
        // 999 samples. With 256-sample blocks that puts them mid-block, since 777 = 3 * 256 + 9.
        for (int n = 0; n < 6; ++n)
        {
            const long long t = r->milliseconds (130.0 * n);
            r->noteOn (t, 40 + 5 * n, 30 + 15 * n);
            r->at (t + 777, juce::MidiMessage::pitchWheel (1, 2000 * n));
            r->at (t + 999, juce::MidiMessage::controllerEvent (1, 1, 20 * n));
            r->noteOff (t + r->milliseconds (90), 40 + 5 * n);
        }

        r->render (r->milliseconds (1200));
        return r;
    };

    const auto a = play();
    const auto b = play();
    ASSERT_EQ (a->left.size(), b->left.size());
    // Guards against both renders being silent, which would make the equality checks below pass
    // trivially.
    EXPECT_GT (analysis::rms (a->left), 0.01);
    EXPECT_TRUE (a->left == b->left);
    EXPECT_TRUE (a->right == b->right);
}

// The same events rendered in 2048-sample blocks (four times the prepared size) and in 512-sample
// blocks must match exactly. The note at 3000 falls 952 samples into a 2048 block but 440 samples
// into a 512 block.
TEST (SynthVoice, OneLargeBlockEqualsTheSameAudioInPreparedSizeBlocks)
{
    const auto play = [] (int block)
    {
        auto r = std::make_unique<VoiceRenderer> (44100.0, 512);
        r->set ("osc1DcwDepth", 0.6f);
        r->set ("filterCutoff", 1500.0f);
        r->set ("filterReso", 0.5f);
        r->set ("lfo1Depth", 0.5f);
        r->set ("mod2Source", 5.0f);
        r->set ("mod2Dest", 7.0f);
        r->set ("mod2Amount", 0.01f);
        r->set ("oscDrift", 0.4f);
        r->noteOn (700, 45);
        r->noteOn (3000, 52);
        r->at (5000, juce::MidiMessage::pitchWheel (1, 10000));
        r->noteOff (7000, 52);
        // 12288 samples is 6 blocks of 2048 or 24 blocks of 512, so both renders cover the same
        // length.
        r->render (12288, block);
        return r;
    };

    const auto large = play (2048);
    const auto prepared = play (512);
    EXPECT_GT (analysis::rms (large->left), 0.01);
    EXPECT_TRUE (large->left == prepared->left);
    EXPECT_TRUE (large->right == prepared->right);
}

TEST (SynthVoice, PitchFollowsTheNoteOctaveTuningAndPitchWheel)
{
    struct Row
    {
        const char* name;
        int note;
        PatchSetup setup;
        double expectedHz;
    };

    // Each row's setup runs before the note-on. With the wheel centred at 8192 and a 2-semitone
    // range, value 0 gives -2 semitones and 16383 gives +8191/4096, just under +2. Note 120 two
    // octaves up would be 144, so the pitch stops at note 127.
    const std::vector<Row> rows = {
        { "A4 with the default values", 69, [] (VoiceRenderer&) {}, 440.0 },
        { "A3", 57, [] (VoiceRenderer&) {}, 220.0 },
        { "octave -2", 69, [] (VoiceRenderer& r) { r.set ("octave", 0.0f); }, 110.0 },
        { "octave +1", 69, [] (VoiceRenderer& r) { r.set ("octave", 3.0f); }, 880.0 },
        { "octave +2 clamps at note 127", 120, [] (VoiceRenderer& r) { r.set ("octave", 4.0f); }, midiToHz (127.0) },
        { "oscillator 1 up a fifth", 69, [] (VoiceRenderer& r) { r.set ("osc1Semitone", 7.0f); }, midiToHz (76.0) },
        { "oscillator 1 fine +50 cents", 69, [] (VoiceRenderer& r) { r.set ("osc1Fine", 50.0f); }, midiToHz (69.5) },
        { "pitch wheel down", 69, [] (VoiceRenderer& r) { r.at (0, juce::MidiMessage::pitchWheel (1, 0)); },
          midiToHz (67.0) },
        { "pitch wheel up", 69, [] (VoiceRenderer& r) { r.at (0, juce::MidiMessage::pitchWheel (1, 16383)); },
          midiToHz (69.0 + 8191.0 / 4096.0) },
    };

    for (const auto& row : rows)
    {
        VoiceRenderer r (rate, 512);
        row.setup (r);
        r.noteOn (0, row.note);
        r.render (r.milliseconds (600));
        // The measurement skips the first 100 ms so the onset fade does not disturb the crossing
        // count.
        const double measured = frequency (r.left, r, 100.0, 500.0);
        EXPECT_NEAR (centsBetween (measured, row.expectedHz), 0.0, 0.5) << row.name << ": " << measured << " Hz";
        // currentNote stays the played note even when the octave shift clamps the pitch; the row
        // with note 120 still expects 120.
        EXPECT_EQ (r.processor.engine.currentNote, row.note) << row.name;
    }
}

TEST (SynthVoice, GlideMovesFromTheSoundingNoteButANoteFromSilenceStartsAtItsPitch)
{
    for (const bool legato : { true, false })
    {
        VoiceRenderer r (rate, 512);
        r.set ("glideTime", 0.2f);
        r.set ("legato", legato ? 1.0f : 0.0f);
        r.noteOn (0, 57);
        // Note 57 is still held when note 69 arrives, so the second note glides from 220 Hz toward
        // 440 Hz.
        r.noteOn (r.milliseconds (400), 69);
        r.render (r.milliseconds (3000));

        // From silence: no glide.
        EXPECT_NEAR (centsBetween (frequency (r.left, r, 10.0, 40.0), 220.0), 0.0, 1.0);
        // 60 ms into a 0.2 s glide the pitch is well between the two notes.
        const double early = frequency (r.left, r, 430.0, 60.0);
        EXPECT_GT (early, 250.0) << "legato " << legato;
        EXPECT_LT (early, 400.0) << "legato " << legato;
        // Twelve time constants on it has arrived (a float pitch would stall 3.7 cents short).
        EXPECT_NEAR (centsBetween (frequency (r.left, r, 2700.0, 300.0), 440.0), 0.0, 0.1);
    }
}

namespace
{
// seconds is the time stamp of the reading and note is a fractional MIDI note; {0, 0} means fewer
// than two upward crossings were found.
struct PitchReading
{
    double seconds, note;
};

/** Pitch (as a MIDI note) from the upward zero crossings of a pure tone within 40 ms of a sample,
    stamped with the middle of the crossings it used so that a moving pitch is read where it was. */
PitchReading pitchNear (const std::vector<float>& x, long long centre, double sampleRate)
{
    // The search spans ±20 ms around the centre. It starts no earlier than index 1 so that x[i -
    // 1] exists, and it ends at the buffer's end.
    const auto from = (size_t) std::max<long long> (1, centre - (long long) (0.02 * sampleRate));
    const auto to = std::min (x.size(), (size_t) (centre + (long long) (0.02 * sampleRate)));
    double first = -1.0, last = -1.0;
    int crossings = 0;

    for (size_t i = from; i < to; ++i)
    {
        if (x[i - 1] < 0.0f && x[i] >= 0.0f)
        {
            // Linear interpolation puts the crossing between the two samples. With x[i-1] = -0.2
            // and x[i] = 0.6 the fraction is 0.2 / 0.8 = 0.25, giving t = i - 1 + 0.25.
            const double t = (double) (i - 1) + (double) -x[i - 1] / (double) (x[i] - x[i - 1]);
            first = crossings == 0 ? t : first;
            last = t;
            ++crossings;
        }
    }

    // Without two crossings there is no period to measure; the zero reading would then fail the
    // caller's comparisons rather than pass them.
    if (crossings < 2)
        return { 0.0, 0.0 };

    // crossings - 1 whole periods lie between the first and last crossing. For example, 11
    // crossings spanning 2000 samples at 48000 Hz give 10 * 48000 / 2000 = 240 Hz.
    const double hz = (crossings - 1) * sampleRate / (last - first);
    // The time is the midpoint of the crossings used. The note is 69 + 12 * log2(hz / 440), so 220
    // Hz reads as 57.
    return { 0.5 * (first + last) / sampleRate, 69.0 + 12.0 * std::log2 (hz / 440.0) };
}

/** A legato octave glide from A2 with glideTime set by the host or written straight into its raw value. */
std::unique_ptr<VoiceRenderer> playGlide (double sampleRate, float glide, bool rawWrite, double secondsAfterTheStep)
{
    auto r = std::make_unique<VoiceRenderer> (sampleRate, 512);
    r->set ("legato", 1.0f);

    // The raw write stores straight into the atomic behind the parameter, skipping whatever set
    // does, so values outside the parameter's range reach the engine unchanged.
    if (rawWrite)
        r->processor.apvts.getRawParameterValue ("glideTime")->store (glide);
    else
        r->set ("glideTime", glide);

    // A2 is held while A3 arrives at 300 ms, with legato on, so the voice glides up one octave.
    r->noteOn (0, 45);
    r->noteOn (r->milliseconds (300), 57);
    r->render (r->milliseconds (300) + (long long) (secondsAfterTheStep * sampleRate));
    return r;
}
} // namespace

// The glide is a one-pole move in pitch whose time constant is the glide time in seconds, at any
// host rate. The range's top, 2 s, is also its limit: a larger raw value glides as 2 s does.
TEST (SynthVoice, AGlideCoversOneMinusExpOfItsIntervalAfterItsTimeConstant)
{
    struct Row
    {
        double sampleRate;
        float glide;
        bool rawWrite;
        double timeConstant;
    };

    // Raw writes of 7.5 and 1e6 expect the same 2 s time constant as the range's top. The other
    // rows check that the constant does not depend on the host rate.
    const Row rows[] = { { 48000.0, 2.0f, false, 2.0 }, { 44100.0, 2.0f, false, 2.0 }, { 96000.0, 2.0f, false, 2.0 },
                         { 48000.0, 2.0f, true, 2.0 },  { 48000.0, 7.5f, true, 2.0 },  { 44100.0, 1.0e6f, true, 2.0 },
                         { 48000.0, 1.0f, false, 1.0 }, { 96000.0, 0.5f, false, 0.5 } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "glide " << row.glide << (row.rawWrite ? " raw" : "") << " at "
                                         << row.sampleRate << " Hz");
        // The render extends 2.1 time constants past the step, so the ±20 ms window read at 2
        // constants still lies inside the output.
        const auto r = playGlide (row.sampleRate, row.glide, row.rawWrite, 2.1 * row.timeConstant);
        // The step is moved by the reported latency because the output lags the MIDI timing by
        // that many samples.
        const long long step = r->milliseconds (300) + r->processor.getLatencySamples();

        // At 0.25, 1 and 2 time constants the expected coverage is about 0.221, 0.632 and 0.865 of
        // the octave.
        for (const double constants : { 0.25, 1.0, 2.0 })
        {
            const auto reading =
                pitchNear (r->left, step + (long long) (constants * row.timeConstant * row.sampleRate), row.sampleRate);
            // Elapsed time comes from the reading's own stamp, not the requested centre, because
            // the pitch moves within the 40 ms window.
            const double elapsed = reading.seconds - (double) step / row.sampleRate;
            const double covered = (reading.note - 45.0) / 12.0;
            // A tolerance of 0.002 of the 12-semitone octave is about 2.4 cents.
            EXPECT_NEAR (covered, 1.0 - std::exp (-elapsed / row.timeConstant), 0.002)
                << "after " << constants << " time constants";
        }
    }
}

// The one-pole glide alone stalls a hair short of its note, so a glided voice never counted as
// holding still. Within a millionth of a semitone it lands on the note: the landing moves the
// pitch by less than that (0.0001 cent), the voice then works its settings out once per chunk,
// and that plays exactly what doing all the work plays.
TEST (SynthVoice, AGlideLandsOnItsNoteAndThenTheVoiceHoldsStill)
{
    // Holds one pitch reading and one still flag per rendered sample, together with the audio.
    struct Take
    {
        std::vector<double> pitch;
        std::vector<bool> still;
        std::vector<float> left, right;
    };

    // skip turns the engine's skipUnheardWork on or off. Both takes must play the same audio,
    // sample for sample.
    const auto play = [] (bool skip)
    {
        VoiceRenderer r (rate, 64);
        r.processor.engine.skipUnheardWork = skip;
        r.set ("legato", 1.0f);
        r.set ("glideTime", 0.02f);
        // Short envelope decays, so the envelopes have long finished decaying by the time the
        // glide lands.
        r.set ("ampDecay", 0.01f);
        r.set ("filterDecay", 0.01f);
        r.noteOn (0, 45);
        r.noteOn (r.milliseconds (100), 57);

        // One sample a block, so the pitch and the still flag are read at every sample.
        Take take;
        const auto& engine = r.processor.engine;
        // afterBlock runs after each rendered block. With 1-sample blocks, entry i of pitch and
        // still belongs to sample i.
        r.afterBlock = [&]
        {
            take.pitch.push_back (engine.glidePitch());
            take.still.push_back (engine.heldStillInLastChunk());
        };
        r.render (r.milliseconds (800), 1);
        take.left = r.left;
        take.right = r.right;
        return take;
    };

    const auto take = play (true);
    // The first reading exactly equal to 57.0, the note being glided to.
    const auto landing = (size_t) (std::find (take.pitch.begin(), take.pitch.end(), 57.0) - take.pitch.begin());
    // Sample index of the second note-on, 100 ms in.
    const auto step = (size_t) (0.1 * rate);
    ASSERT_LT (landing, take.pitch.size()) << "the glide never landed, at " << take.pitch.back();
    // Requires the landing to come more than 1000 samples after the step, so the glide really
    // moved before landing.
    ASSERT_GT (landing, step + 1000);

    // It landed from within the bound, not by the one-pole step itself.
    const double last = take.pitch[landing - 1];
    // The reading just before landing is off the note by less than a millionth of a semitone. This
    // shows the pitch was snapped, not reached by the one-pole step.
    EXPECT_NE (last, 57.0);
    EXPECT_LT (std::abs (last - 57.0), 1.0e-6);

    // Gliding, the voice did all the work; landed, it holds still to the end.
    for (size_t i = step + 500; i <= landing; ++i)
        ASSERT_FALSE (take.still[i]) << "sample " << i;

    // Every sample after the landing must report the voice as held still.
    for (size_t i = landing + 1; i < take.still.size(); ++i)
        ASSERT_TRUE (take.still[i]) << "sample " << i << ", " << i - landing << " after the landing";

    // The same performance with skipping turned off must give bit-identical audio.
    const auto full = play (false);
    ASSERT_EQ (full.left.size(), take.left.size());

    for (size_t i = 0; i < take.left.size(); ++i)
    {
        ASSERT_EQ (take.left[i], full.left[i]) << "sample " << i;
        ASSERT_EQ (take.right[i], full.right[i]) << "sample " << i;
    }

    // Guards against a silent take, which would make the comparison meaningless.
    EXPECT_GT (analysis::rms (take.left), 0.05);
}

TEST (SynthVoice, AGlideTimeBeyondTheTopOfItsRangePlaysExactlyAsTheTop)
{
    const auto top = playGlide (48000.0, 2.0f, true, 1.5);
    EXPECT_GT (analysis::rms (top->left), 0.1);

    // Values just above the top, far above it, and up to the largest float must all give audio
    // identical to a raw 2.0.
    for (const float beyond : { 2.0001f, 2.5f, 40.0f, 1.0e30f, std::numeric_limits<float>::max() })
    {
        const auto wild = playGlide (48000.0, beyond, true, 1.5);
        EXPECT_TRUE (wild->left == top->left && wild->right == top->right) << "written as " << beyond;
    }
}

TEST (SynthVoice, LegatoNotesLeaveTheEnvelopesRunning)
{
    struct Row
    {
        const char* name;
        bool legatoParameter;
        bool releaseTopNote; // else press a second note
        bool expectRestart;
    };

    // Only a new overlapping note with legato off restarts the envelopes. Falling back to the held
    // note below never does.
    const Row rows[] = {
        { "overlapping note, legato off", false, false, true },
        { "overlapping note, legato on", true, false, false },
        { "back to the held note below, legato off", false, true, false },
        { "back to the held note below, legato on", true, true, false },
    };

    for (const auto& row : rows)
    {
        VoiceRenderer r (rate, 512);
        r.set ("ampAttack", 0.001f);
        r.set ("ampDecay", 0.05f);
        r.set ("ampSustain", 0.2f);
        r.set ("legato", row.legatoParameter ? 1.0f : 0.0f);

        r.noteOn (0, 57);
        if (row.releaseTopNote)
        {
            r.noteOn (r.milliseconds (10), 60);
            r.noteOff (r.milliseconds (400), 60);
        }
        else
        {
            r.noteOn (r.milliseconds (400), 60);
        }

        r.render (r.milliseconds (600));

        // The sustained window (300–400 ms) sits well past the 1 ms attack and 50 ms decay, at the
        // 0.2 sustain level. A restart lifts the level back toward the attack peak, so the ratio
        // rises above 2.
        const double sustained = analysis::rms (window (r.left, r, 300.0, 100.0));
        const double after = analysis::rms (window (r.left, r, 402.0, 15.0));
        if (row.expectRestart)
            EXPECT_GT (after / sustained, 2.0) << row.name;
        else
            EXPECT_NEAR (after / sustained, 1.0, 0.05) << row.name;
        // After the top note is released, the voice returns to the held 57; a second pressed note
        // takes over as 60.
        EXPECT_EQ (r.processor.engine.currentNote, row.releaseTopNote ? 57 : 60) << row.name;
    }
}

TEST (SynthVoice, VelocityScalesTheAmpThroughTheFirstMatrixSlot)
{
    // Measures the held-note level for a velocity, with the first matrix slot set by route before
    // the note.
    const auto levelAt = [] (int velocity)
    { return heldNoteLevel ([] (VoiceRenderer& r) { r.route (1, 1, 3, 0.5f); }, 69, velocity); };

    const double full = levelAt (127);

    for (const int velocity : { 96, 64, 1 })
    {
        // Velocity 64 should give 0.5 + 0.5 * 64 / 127, about 0.752, of the level at full
        // velocity; velocity 1 gives about 0.504.
        const double expected = 0.5 + 0.5 * velocity / 127.0;
        EXPECT_NEAR (levelAt (velocity) / full, expected, 0.005) << "velocity " << velocity;
    }
}

TEST (SynthVoice, StereoWidthSpreadsOscillatorTwoDetuneAcrossTheSides)
{
    struct Row
    {
        int detuneMode;
        float detune;
        float width;
        double leftHz, rightHz;
    };

    const double f0 = 440.0;
    // In mode 0, oscillator 2 is detuned by 100 cents. Width 0 leaves both sides at note 70, width
    // 0.5 puts the right side at 440 Hz, and width 1 mirrors it to note 68. In mode 1 the detune
    // is ±5 Hz.
    const Row rows[] = {
        { 0, 100.0f, 0.0f, midiToHz (70.0), midiToHz (70.0) },
        { 0, 100.0f, 0.5f, midiToHz (70.0), f0 },
        { 0, 100.0f, 1.0f, midiToHz (70.0), midiToHz (68.0) },
        { 1, 5.0f, 1.0f, f0 + 5.0, f0 - 5.0 },
        { 1, 5.0f, 0.0f, f0 + 5.0, f0 + 5.0 },
    };

    for (const auto& row : rows)
    {
        VoiceRenderer r (rate, 512);
        // Oscillator 1 sits 60 dB down, so each side's zero crossings follow oscillator 2 alone.
        r.set ("osc1Level", -60.0f);
        r.set ("osc2Level", 0.0f);
        r.set ("detuneMode", (float) row.detuneMode);
        // The detune parameter changes with the mode: cents in mode 0, Hz in mode 1.
        r.set (row.detuneMode == 0 ? "osc2Detune" : "osc2DetuneHz", row.detune);
        r.set ("stereoWidth", row.width);
        r.noteOn (0, 69);
        r.render (r.milliseconds (700));

        const auto where = "mode " + std::to_string (row.detuneMode) + " width " + std::to_string (row.width);
        EXPECT_NEAR (centsBetween (frequency (r.left, r, 100.0, 600.0), row.leftHz), 0.0, 0.5) << where;
        EXPECT_NEAR (centsBetween (frequency (r.right, r, 100.0, 600.0), row.rightHz), 0.0, 0.5) << where;
    }
}

TEST (SynthVoice, AOneChannelBufferGetsBothSidesFoldedDown)
{
    const auto play = [] (int channels)
    {
        // The third argument sets the buffer's channel count.
        auto r = std::make_unique<VoiceRenderer> (rate, 512, channels);
        r->set ("osc2Level", 0.0f);
        r->set ("osc2Detune", 30.0f);
        r->set ("stereoWidth", 1.0f);
        r->set ("noiseLevel", -30.0f);
        r->noteOn (10, 50);
        r->render (r->milliseconds (200));
        return r;
    };

    const auto stereo = play (2);
    const auto mono = play (1);
    ASSERT_EQ (stereo->left.size(), mono->left.size());
    EXPECT_GT (analysis::rms (analysis::slice (stereo->left, 0, stereo->left.size())), 0.1);
    EXPECT_GT (analysis::rms (stereo->mono()), 0.0);

    // The mono sample is the sum of both sides times 0.7071068, about 1/sqrt(2), within a few
    // float ULPs.
    for (size_t i = 0; i < mono->left.size(); ++i)
        ASSERT_FLOAT_EQ (mono->left[i], (stereo->left[i] + stereo->right[i]) * 0.7071068f) << "sample " << i;
}

TEST (SynthVoice, ReportsTheLatencyOfTheOversamplerToTheHost)
{
    for (const double sampleRate : { 44100.0, 48000.0, 96000.0 })
    {
        // A 2-channel oversampler with one 2x stage, half-band polyphase IIR filters, maximum
        // quality and no integer-latency rounding.
        juce::dsp::Oversampling<float> reference (2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR,
                                                  true, false);
        reference.initProcessing (512);

        VoiceRenderer r (sampleRate, 512);
        // The expected latency comes from an oversampler prepared for the same 512-sample block,
        // checked at three host rates.
        EXPECT_EQ (r.processor.getLatencySamples(), (int) reference.getLatencyInSamples()) << sampleRate;
        EXPECT_GT (r.processor.getLatencySamples(), 0);
    }
}

TEST (SynthVoice, BindsEveryParameterItReadsAndAllButThreeOfTheTable)
{
    VoiceRenderer r (rate, 512);
    // Ids the engine reads that the parameter layout lacks. Any entry here fails the test.
    const auto& missing = r.processor.engine.missingParameterIds();
    EXPECT_TRUE (missing.isEmpty()) << "not in the layout: " << missing.joinIntoString (", ");

    // The processor reads the legato switch and the sync tempo itself; the stereo spread
    // follows the width alone.
    juce::StringArray expected (ParameterIds::all, (int) std::size (ParameterIds::all));
    expected.removeString (ParameterIds::legato);
    expected.removeString (ParameterIds::lfoSyncBpm);
    expected.removeString (ParameterIds::stereoMode);
    // Both lists are sorted the same way, so the joined strings compare regardless of the order
    // the ids were declared in.
    expected.sort (false);

    auto read = SynthEngine::parameterIdsRead();
    read.sort (false);
    EXPECT_EQ (read.joinIntoString (" "), expected.joinIntoString (" "));
}

TEST (SynthVoice, SwitchedSettingsCrossfadeWithoutAStep)
{
    struct Row
    {
        const char* id;
        float from, to;
    };

    const Row rows[] = {
        { "drivePosition", 0.0f, 1.0f }, { "driveMode", 0.0f, 2.0f },         { "filterModel", 0.0f, 3.0f },
        { "filterModel", 0.0f, 1.0f },   { "subRouting", 0.0f, 1.0f },        { "filterEnabled", 1.0f, 0.0f },
        { "osc1Level", 0.0f, -30.0f },   { "filterCutoff", 6000.0f, 150.0f }, { "drive", 6.0f, 18.0f },
    };

    for (const auto& row : rows)
    {
        VoiceRenderer r (rate, 256);
        // A base patch with drive, resonance and a sub oscillator, so each switch below changes
        // the sound clearly.
        r.set ("drive", 12.0f);
        r.set ("driveMode", 1.0f);
        r.set ("filterCutoff", 600.0f);
        r.set ("filterReso", 0.7f);
        r.set ("subLevel", -6.0f);
        r.set ("subOctave", 2.0f);
        // The setting starts at from, is held for 400 ms, then jumps to to before a further 300
        // ms.
        r.set (row.id, row.from);
        r.noteOn (0, 33);
        r.render (r.milliseconds (400));
        r.set (row.id, row.to);
        r.render (r.milliseconds (300));

        // The largest sample-to-sample step in steady sound, both before the change (250–400 ms)
        // and after it (550–700 ms).
        const auto steadyStep = std::max (analysis::largestStep (window (r.left, r, 250.0, 150.0)),
                                          analysis::largestStep (window (r.left, r, 550.0, 150.0)));
        // The window from 399 to 429 ms covers the moment of the switch and the fade that follows
        // it.
        const auto changeStep = analysis::largestStep (window (r.left, r, 399.0, 30.0));
        // A fade adds its own slope; a switch would jump by the difference of the two sounds.
        EXPECT_LT (changeStep, 3.0f * steadyStep) << row.id << " " << row.from << " -> " << row.to;
    }
}

TEST (SynthVoice, AutoMakeupFollowsTheDriveOnlyAsFarAsTheShaperGoes)
{
    // Drive at the top of its range; the mod wheel pushes it 24 dB further, which the shaper
    // ignores, so the level must not change.
    const auto play = [] (float modulation)
    {
        return heldNoteLevel (
            [modulation] (VoiceRenderer& r)
            {
                r.set ("drive", 24.0f);
                r.set ("driveAutoMakeup", 1.0f);
                r.route (2, 3, 2, modulation);
                r.at (0, juce::MidiMessage::controllerEvent (1, 1, 127));
            },
            45);
    };

    // Reference level with the drive unmodulated; it must be clearly audible for the ratios below
    // to mean anything.
    const double unmodulated = play (0.0f);
    EXPECT_GT (unmodulated, 0.05);
    // Full and half modulation must keep the level within 0.1 % of the unmodulated one.
    EXPECT_NEAR (play (1.0f) / unmodulated, 1.0, 1.0e-3);
    EXPECT_NEAR (play (0.5f) / unmodulated, 1.0, 1.0e-3);
}

TEST (SynthVoice, ATempoThatIsNotAFiniteFloatOrNotPositiveSyncsTheLfoAt120)
{
    const auto play = [] (juce::Optional<double> tempo)
    {
        VoiceRenderer r (rate, 512);
        TestPlayHead head;
        head.bpm = tempo;
        // The play head is local to this lambda, so it is detached after rendering, before it goes
        // out of scope.
        r.processor.setPlayHead (&head);
        r.set ("lfoSyncBpm", 120.0f);
        r.set ("lfo1Sync", 1.0f);
        r.set ("lfo1Rate", 20.0f);
        r.set ("lfo1Depth", 1.0f);
        r.set ("mod2Source", 5.0f);
        r.set ("mod2Dest", 7.0f);
        r.set ("mod2Amount", 0.1f);
        r.noteOn (0, 57);
        r.render (r.milliseconds (300));
        r.processor.setPlayHead (nullptr);
        return r.left;
    };

    // An empty Optional means the host reports no tempo.
    const auto reference = play ({});
    ASSERT_TRUE (analysis::allFinite (reference));
    // A 90 BPM host tempo must change the audio, showing that the host tempo is actually used when
    // valid.
    EXPECT_FALSE (reference == play (90.0)) << "the host tempo is heard";

    // NaN, both infinities, a value too large for a float, zero and a negative tempo must each
    // give exactly the reference audio.
    for (const double tempo : { std::numeric_limits<double>::quiet_NaN(), std::numeric_limits<double>::infinity(),
                                -std::numeric_limits<double>::infinity(), 1.0e300, 0.0, -40.0 })
        EXPECT_TRUE (play (tempo) == reference) << tempo;
}

TEST (SynthVoice, PhaseModeDecidesWhichNoteOnsRestartTheOscillators)
{
    struct Row
    {
        const char* name;
        int phaseMode;
        bool firstRestarts, secondRestarts;
    };

    const Row rows[] = { { "free", 0, false, false }, { "first", 1, true, false }, { "per", 2, true, true } };

    // Oscillator 2 at oscillator 1's level, 1 Hz above it and started half a cycle away: right
    // after a restart the two cancel; without one they sound where they have drifted to (in
    // phase from prepare for the first note, a quarter cycle apart 250 ms later).
    const auto levelAfter = [] (const VoiceRenderer& r, double noteMs)
    { return analysis::rms (window (r.left, r, noteMs + 8.0, 10.0)); };
    const double single = 0.5 / std::sqrt (2.0); // one cosine at the default -6 dB output

    for (const auto& row : rows)
    {
        VoiceRenderer r (rate, 512);
        r.set ("phaseMode", (float) row.phaseMode);
        r.set ("osc2Level", 0.0f);
        r.set ("detuneMode", 1.0f);
        r.set ("osc2DetuneHz", 1.0f);
        r.set ("osc2PhaseOffset", 180.0f);
        r.noteOn (0, 57);
        r.noteOn (r.milliseconds (250), 57);
        r.render (r.milliseconds (300));

        const double first = levelAfter (r, 0.0) / single;
        const double second = levelAfter (r, 250.0) / single;
        // Two cosines in phase double the level (ratio about 2), while a restart cancels them.
        // Free-running, the second note finds them a quarter cycle apart, so the sum is sqrt(2)
        // times one.
        EXPECT_TRUE (row.firstRestarts ? first < 0.1 : first > 1.9) << row.name << ": first note at " << first;
        EXPECT_TRUE (row.secondRestarts ? second < 0.1 : std::abs (second - std::sqrt (2.0)) < 0.05)
            << row.name << ": second note at " << second;
    }
}

TEST (SynthVoice, AutoMakeupRaisesTheDrivenLevelAlongEachCurvesSlope)
{
    struct Row
    {
        const char* name;
        int mode;
        float drive, velToDrive;
        int velocity;
        double expected; // level with auto make-up / level without
    };

    // With the drive fully mixed in, the make-up multiplies the shaper's output and nothing else.
    const Row rows[] = {
        { "soft at 12 dB", 0, 12.0f, 0.0f, 127, std::pow (10.0, 0.5 * 12.0 / 20.0) },
        { "diode at 12 dB", 1, 12.0f, 0.0f, 127, std::pow (10.0, 0.55 * 12.0 / 20.0) },
        { "fold at 12 dB", 2, 12.0f, 0.0f, 127, std::pow (10.0, 0.4 * 12.0 / 20.0) },
        { "soft at 0.005 dB, below the make-up's threshold", 0, 0.005f, 0.0f, 127, 1.0 },
        { "velocity 64 with full velocity to drive", 0, 12.0f, 1.0f, 64,
          std::pow (10.0, 0.5 * 12.0 * 64.0 / 127.0 / 20.0) },
    };

    for (const auto& row : rows)
    {
        const auto levelWith = [&row] (bool autoMakeup)
        {
            return heldNoteLevel (
                [&row, autoMakeup] (VoiceRenderer& r)
                {
                    r.set ("drive", row.drive);
                    r.set ("driveMode", (float) row.mode);
                    r.set ("velToDrive", row.velToDrive);
                    r.set ("driveAutoMakeup", autoMakeup ? 1.0f : 0.0f);
                },
                45, row.velocity);
        };

        // The tolerance is 0.1 % of the expected ratio.
        EXPECT_NEAR (levelWith (true) / levelWith (false), row.expected, 1.0e-3 * row.expected) << row.name;
    }
}

TEST (SynthVoice, LfoRestartsAtItsPhaseOffsetOnRetriggerOrPhaseRestart)
{
    struct Row
    {
        const char* name;
        int retrigger, phaseMode;
        double expectedAfterSecondNote;
    };

    // A 1 Hz sine LFO at +90 degrees, read as slot 3's output after each block of 32 samples. The
    // second note comes half a cycle after the first.
    const Row rows[] = {
        { "retrigger, oscillators free", 1, 0, 1.0 },
        { "no retrigger, oscillators free: runs on", 0, 0, -1.0 },
        { "no retrigger, phases restarted per note", 0, 2, 1.0 },
    };

    for (const auto& row : rows)
    {
        // 32-sample blocks, so the slot output is sampled every 32 samples.
        VoiceRenderer r (rate, 32);
        r.set ("lfo1Retrig", (float) row.retrigger);
        r.set ("phaseMode", (float) row.phaseMode);
        r.set ("lfo1Phase", 90.0f);
        r.set ("lfo1Depth", 1.0f);
        r.route (3, 5, 19, 0.01f);

        std::vector<float> lfo;
        // Slot 3 is index 2. Dividing by the 0.01 routing amount recovers the LFO value, which
        // starts at 1 for a sine at +90 degrees.
        r.afterBlock = [&] { lfo.push_back (r.processor.engine.slotOutputs[2].load() / 0.01f); };
        r.noteOn (0, 57);
        r.noteOn (r.milliseconds (500), 57);
        r.render (r.milliseconds (600));

        // Index of the block holding the second note-on. Half a 1 Hz cycle later, a free-running
        // LFO has reached -1.
        const size_t secondNoteBlock = (size_t) r.milliseconds (500) / 32;
        EXPECT_NEAR (lfo[0], 1.0, 1.0e-3) << row.name;
        EXPECT_NEAR (lfo[secondNoteBlock], row.expectedAfterSecondNote, 1.0e-3) << row.name;
    }
}

TEST (SynthVoice, SubAndNoiseRoutedAfterTheFilterBypassIt)
{
    struct Row
    {
        const char* name;
        const char* level;
        const char* routing;
        float before, after;
    };

    // Oscillator 1 down at -60 dB and the filter closed at 20 Hz: whatever passes the filter all
    // but vanishes, whatever joins after it keeps its level.
    const Row rows[] = {
        { "sub", "subLevel", "subRouting", 0.0f, 1.0f },
        { "noise", "noiseLevel", "noiseRouting", 0.0f, 1.0f },
    };

    for (const auto& row : rows)
    {
        // Measures the held-note level with the source at 0 dB and its routing set as given.
        const auto levelRouted = [&row] (float routing)
        {
            return heldNoteLevel (
                [&row, routing] (VoiceRenderer& r)
                {
                    r.set ("osc1Level", -60.0f);
                    r.set ("filterCutoff", 20.0f);
                    r.set (row.level, 0.0f);
                    r.set (row.routing, routing);
                });
        };

        const double filtered = levelRouted (row.before);
        const double bypassed = levelRouted (row.after);
        // The bypassed source must stay audible, while the filtered one falls below 1 % of it.
        EXPECT_GT (bypassed, 0.1) << row.name;
        EXPECT_LT (filtered, 0.01 * bypassed) << row.name;
    }
}

TEST (EngineOversampler, AZeroSampleUpCallHandsOverTheBufferTheDownCallReads)
{
    // The engine renders its voice straight into the oversampler's up buffer, which it reaches
    // through a call to processSamplesUp with no samples: a JUCE internal, checked here on an
    // oversampler made as the engine makes its own.
    constexpr size_t blockLength = 64;
    // Built with the same arguments as the oversampler whose latency is checked above.
    juce::dsp::Oversampling<float> oversampler { 2, 1, juce::dsp::Oversampling<float>::filterHalfBandPolyphaseIIR, true,
                                                 false };
    oversampler.initProcessing (blockLength);
    oversampler.reset();

    juce::AudioBuffer<float> host (2, (int) blockLength);
    host.clear();
    juce::dsp::AudioBlock<float> hostBlock (host);

    // A zero-length block, so nothing is upsampled and only the view of the up buffer is returned.
    const auto handedOver = oversampler.processSamplesUp (hostBlock.getSubBlock (0, 0));
    ASSERT_EQ (handedOver.getNumChannels(), 2u);
    const auto fullUp = oversampler.processSamplesUp (hostBlock);
    // At 2x, a 64-sample block fills 128 samples of the up buffer.
    ASSERT_EQ (fullUp.getNumSamples(), 2 * blockLength) << "the up buffer holds twice the prepared block";

    for (size_t channel = 0; channel < 2; ++channel)
        EXPECT_EQ (handedOver.getChannelPointer (channel), fullUp.getChannelPointer (channel))
            << "the empty call hands over the start of the buffer a full call fills, channel " << channel;

    // What is written there is what the down call filters: a constant level comes through.
    const float levels[] = { 0.5f, -0.25f };

    // Sixteen blocks let the IIR filters settle and their latency pass before the output is
    // checked.
    for (int block = 0; block < 16; ++block)
    {
        // Each block writes the whole up buffer directly, then downsamples it into the host
        // buffer.
        auto up = oversampler.processSamplesUp (hostBlock.getSubBlock (0, 0));

        for (size_t channel = 0; channel < 2; ++channel)
            std::fill_n (up.getChannelPointer (channel), 2 * blockLength, levels[channel]);

        oversampler.processSamplesDown (hostBlock);
    }

    // After settling, each channel's output must hold its constant within 1e-4.
    for (int channel = 0; channel < 2; ++channel)
        for (int i = 0; i < (int) blockLength; ++i)
            ASSERT_NEAR (host.getSample (channel, i), levels[channel], 1.0e-4f)
                << "channel " << channel << ", sample " << i;
}
