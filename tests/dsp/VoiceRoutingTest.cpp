// Parts of the voice that only show through the processor: sub tuning, ring mode, drive mix,
// velocity to the filter envelope and the hard-sync pairing of the two sides.

#include "support/SignalAnalysis.h"
#include "support/VoiceRenderer.h"

#include <gtest/gtest.h>

#include <cmath>

TEST (VoiceRouting, TheSubFollowsItsOctaveSemitoneAndFine)
{
    struct Row
    {
        int octaveIndex;
        float semitones, cents;
    };

    // Octave index 2 is the note's own octave.
    const Row rows[] = { { 2, 0.0f, 0.0f }, { 1, 0.0f, 0.0f },   { 3, 0.0f, 0.0f },  { 0, 0.0f, 0.0f },
                         { 1, 7.0f, 0.0f }, { 2, -12.0f, 0.0f }, { 2, 0.0f, 50.0f }, { 1, 3.0f, -25.0f } };

    for (const auto& row : rows)
    {
        VoiceRenderer r (48000.0, 512);
        r.set ("osc1Level", -60.0f);
        r.set ("subLevel", 0.0f);
        r.set ("subOctave", (float) row.octaveIndex);
        r.set ("subSemitone", row.semitones);
        r.set ("subFine", row.cents);
        r.noteOn (0, 57, 127); // 220 Hz
        r.render (r.milliseconds (700));

        const double expected = 220.0 * std::exp2 (row.semitones / 12.0 + (row.octaveIndex - 2) + row.cents / 1200.0);
        const auto steady = analysis::slice (r.left, (size_t) r.milliseconds (100), (size_t) r.milliseconds (600));
        EXPECT_NEAR (analysis::zeroCrossingFrequency (steady, 48000.0), expected, 0.003 * expected)
            << "octave " << row.octaveIndex << " semitones " << row.semitones << " cents " << row.cents;
    }
}

// Ring mode multiplies the oscillators: two cosines an octave apart give their sum and
// difference (f and 3 f) and nothing at 2 f, where the mix has its second oscillator.
TEST (VoiceRouting, RingModeMultipliesTheOscillators)
{
    const auto play = [] (int mode)
    {
        VoiceRenderer r (48000.0, 512);
        r.set ("mode", (float) mode);
        r.set ("osc2Level", 0.0f);
        r.set ("osc2Semitone", 12.0f);
        r.noteOn (0, 45, 127); // 110 Hz
        r.render (r.milliseconds (600));
        return analysis::slice (r.left, (size_t) r.milliseconds (100), (size_t) r.milliseconds (500));
    };

    const auto mix = play (0);
    const auto ring = play (1);
    const auto at = [] (const std::vector<float>& x, double f) { return analysis::goertzel (x, f, 48000.0); };

    EXPECT_GT (at (mix, 220.0), 0.3 * at (mix, 110.0));
    EXPECT_LT (at (mix, 330.0), 0.01 * at (mix, 110.0));
    EXPECT_LT (at (ring, 220.0), 0.01 * at (ring, 110.0));
    EXPECT_GT (at (ring, 330.0), 0.5 * at (ring, 110.0));
}

// The drive mix blends the driven signal with the dry one: at 0 the drive is not heard at all.
// The fold's output comes a few samples late, and its dry with it, so there the undriven voice
// keeps its level and sound but not its exact samples.
TEST (VoiceRouting, DriveMixBlendsFromDryToDriven)
{
    const auto play = [] (float drive, float mix, int mode = 2)
    {
        VoiceRenderer r (48000.0, 512);
        r.set ("osc1DcwDepth", 0.7f);
        r.set ("driveMode", (float) mode);
        r.set ("drive", drive);
        r.set ("driveMix", mix);
        r.noteOn (0, 45, 127);
        r.render (r.milliseconds (300));
        return r.left;
    };

    const auto dry = play (0.0f, 1.0f);
    const auto unmixed = play (18.0f, 0.0f);
    EXPECT_EQ (play (0.0f, 1.0f, 0), play (18.0f, 0.0f, 0)) << "soft";
    EXPECT_EQ (play (6.0f, 0.0f), unmixed) << "the fold's amount is heard at mix 0";
    EXPECT_NEAR (analysis::rms (unmixed), analysis::rms (dry), 1.0e-3 * analysis::rms (dry));

    const auto distance = [&] (const std::vector<float>& x)
    {
        std::vector<float> d (x.size());
        for (size_t i = 0; i < x.size(); ++i)
            d[i] = x[i] - unmixed[i];
        return analysis::rms (d);
    };

    const double half = distance (play (18.0f, 0.5f));
    const double full = distance (play (18.0f, 1.0f));
    EXPECT_GT (half, 0.01);
    EXPECT_NEAR (half, 0.5 * full, 0.05 * full);
}

// Velocity scales the filter envelope's amount by its velocity amount; at 0 it leaves it alone.
TEST (VoiceRouting, VelocityScalesTheFilterEnvelopeByItsAmount)
{
    const auto brightness = [] (float velToFilter, int velocity)
    {
        VoiceRenderer r (48000.0, 512);
        r.set ("mod1Amount", 0.0f); // no velocity on the level
        r.set ("osc1DcwDepth", 1.0f);
        r.set ("filterCutoff", 150.0f);
        r.set ("filterEnvAmount", 36.0f);
        r.set ("filterSustain", 1.0f);
        r.set ("velToFilterEnv", velToFilter);
        r.noteOn (0, 40, velocity);
        r.render (r.milliseconds (300));
        return analysis::brightness (
            analysis::slice (r.left, (size_t) r.milliseconds (100), (size_t) r.milliseconds (200)));
    };

    EXPECT_NEAR (brightness (0.0f, 20), brightness (0.0f, 127), 1.0e-6);
    EXPECT_GT (brightness (1.0f, 127), 1.4 * brightness (1.0f, 20));
    EXPECT_GT (brightness (0.5f, 20), 1.1 * brightness (1.0f, 20));
    EXPECT_NEAR (brightness (1.0f, 127), brightness (0.0f, 127), 1.0e-6) << "full velocity keeps the whole amount";
}

// Each side's oscillators sync one another. With the stereo width spreading oscillator 2's detune,
// left and right masters run at different pitches: a synced oscillator repeats at its own side's
// master, never at the other side's, and without sync it keeps its own pitch.
TEST (VoiceRouting, HardSyncFollowsTheMasterOnItsOwnSide)
{
    struct Row
    {
        bool osc1Sounds; // else oscillator 2 sounds and oscillator 1 is at -60 dB
        bool sync1, sync2;
        int detuneMode;
        float detune; // cents or Hz, as the mode says
    };

    const Row rows[] = { { true, true, false, 0, 80.0f },   { true, false, false, 0, 80.0f },
                         { true, true, false, 1, -14.0f },  { true, false, false, 1, -14.0f },
                         { true, true, false, 0, -100.0f }, { false, false, true, 0, 80.0f },
                         { false, false, false, 0, 80.0f }, { false, false, true, 1, 14.0f } };

    constexpr double rate = 48000.0;
    const double f0 = 440.0 * std::exp2 ((52 - 69) / 12.0);

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << (row.osc1Sounds ? "osc 1" : "osc 2") << " sounding, sync " << row.sync1
                                         << row.sync2 << ", detune mode " << row.detuneMode << " by " << row.detune);

        // The synced oscillator sits a fifth above its master, as a sync patch usually does.
        const float semitone1 = row.osc1Sounds ? 7.0f : 0.0f;
        const float semitone2 = row.osc1Sounds ? 0.0f : 7.0f;
        const double f1 = f0 * std::exp2 (semitone1 / 12.0);
        const double base2 = f0 * std::exp2 (semitone2 / 12.0);
        const double f2Left = row.detuneMode == 0 ? base2 * std::exp2 (row.detune / 1200.0)
                                                  : base2 + row.detune * std::exp2 (semitone2 / 12.0);
        const double f2Right = row.detuneMode == 0 ? base2 * std::exp2 (-row.detune / 1200.0)
                                                   : base2 - row.detune * std::exp2 (semitone2 / 12.0);

        VoiceRenderer r (rate, 512);
        r.set ("stereoWidth", 1.0f);
        r.set ("detuneMode", (float) row.detuneMode);
        r.set (row.detuneMode == 0 ? "osc2Detune" : "osc2DetuneHz", row.detune);
        r.set ("osc1Semitone", semitone1);
        r.set ("osc2Semitone", semitone2);
        r.set ("osc1Level", row.osc1Sounds ? 0.0f : -60.0f);
        r.set ("osc2Level", row.osc1Sounds ? -60.0f : 0.0f);
        r.set ("syncOsc1", row.sync1 ? 1.0f : 0.0f);
        r.set ("syncOsc2", row.sync2 ? 1.0f : 0.0f);
        r.noteOn (0, 52, 127);
        r.render (r.milliseconds (100) + (1 << 16));

        struct Side
        {
            const char* name;
            const std::vector<float>& samples;
            double ownOsc2;
        };

        for (const Side& side : { Side { "left", r.left, f2Left }, Side { "right", r.right, f2Right } })
        {
            const auto steady = analysis::slice (side.samples, (size_t) r.milliseconds (100), 1 << 16);
            const bool slaved = row.osc1Sounds ? row.sync1 : row.sync2;
            // Oscillator 1 synced, or oscillator 2 free, repeats at this side's oscillator 2.
            const double expected = row.osc1Sounds == slaved ? side.ownOsc2 : f1;

            // Energy off the harmonics of a fundamental, in dB of the whole: low only for the
            // pitch the signal really repeats at.
            const auto offHarmonics = [&] (double fundamental)
            { return signal_analysis::aliasedEnergyDb (steady, fundamental, rate); };

            SCOPED_TRACE (side.name);
            EXPECT_LT (offHarmonics (expected), -40.0) << expected << " Hz";

            for (const double other : { f1, f2Left, f2Right })
            {
                if (std::abs (other - expected) > 1.0)
                {
                    EXPECT_GT (offHarmonics (other), -12.0) << other << " Hz against " << expected << " Hz";
                }
            }
        }
    }
}
