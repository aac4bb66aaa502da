// Sound faults a listener hears, measured on the real processor at 48 kHz in 512-sample blocks.

#include "support/ControlMoves.h"
#include "support/VoiceRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
using Patch = std::function<void (VoiceRenderer&)>;

float largestStep (const std::vector<float>& x, long long from, long long to)
{
    from = std::max<long long> (from, 1);
    to = std::min<long long> (to, (long long) x.size());
    float step = 0.0f;

    for (long long i = from; i < to; ++i)
        step = std::max (step, std::abs (x[(size_t) i] - x[(size_t) i - 1]));

    return step;
}

double rmsOf (const std::vector<float>& x, long long from, long long length)
{
    return analysis::rms (analysis::slice (x, (size_t) from, (size_t) length));
}

double decibels (double gain)
{
    return 20.0 * std::log10 (std::max (gain, 1.0e-12));
}

} // namespace

// An envelope in its release keeps going from its level when its settings are applied again:
// a knob moved during the release changes nothing else, and a note landing in the tail rises
// from where the tail is instead of dropping to silence first.
TEST (VoiceSound, AReleaseGoesOnAfterAKnobMoveOrANoteOn)
{
    struct Row
    {
        const char* name;
        Patch patch;
        const char* knob;
        float knobValue;
    };

    const auto ampOnly = [] (VoiceRenderer& r)
    {
        r.set ("ampSustain", 0.0f);
        r.set ("ampDecay", 0.4f);
        r.set ("ampRelease", 1.5f);
    };
    const auto longAmp = [] (VoiceRenderer& r)
    {
        r.set ("ampSustain", 1.0f);
        r.set ("ampRelease", 1.5f);
    };

    const Row rows[] = {
        { "amp decay", ampOnly, "ampDecay", 1.2f },
        { "amp attack", ampOnly, "ampAttack", 0.5f },
        { "amp sustain", ampOnly, "ampSustain", 0.6f },
        { "filter decay",
          [&] (VoiceRenderer& r)
          {
              longAmp (r);
              r.set ("filterCutoff", 150.0f);
              r.set ("filterEnvAmount", 40.0f);
              r.set ("filterSustain", 0.0f);
              r.set ("filterDecay", 0.6f);
              r.set ("filterRelease", 1.5f);
          },
          "filterDecay", 2.0f },
        { "dcw decay",
          [&] (VoiceRenderer& r)
          {
              longAmp (r);
              r.set ("osc1DcwDepth", 1.0f);
              r.set ("osc1DcwSustain", 0.0f);
              r.set ("osc1DcwDecay", 0.6f);
              r.set ("osc1DcwRelease", 1.5f);
          },
          "osc1DcwDecay", 2.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        const auto play = [&] (bool moveKnob)
        {
            auto r = std::make_unique<VoiceRenderer> (48000.0, 512);
            r->set ("phaseMode", 0.0f);
            row.patch (*r);
            r->noteOn (0, 45, 100);
            r->noteOff (r->milliseconds (150), 45);
            r->render (r->milliseconds (500));

            if (moveKnob)
                r->set (row.knob, row.knobValue);

            r->render (r->milliseconds (1500));
            return r;
        };

        const auto moved = play (true);
        const auto still = play (false);
        EXPECT_GT (rmsOf (still->left, still->milliseconds (1400), still->milliseconds (100)), 1.0e-3);
        EXPECT_TRUE (moved->left == still->left && moved->right == still->right);
    }

    // A note in the tail of a sustain-0 amp envelope: no drop, no click.
    VoiceRenderer r (48000.0, 512);
    r.set ("phaseMode", 0.0f);
    ampOnly (r);
    r.noteOn (0, 45, 100);
    r.noteOff (r.milliseconds (100), 45);
    const auto second = r.milliseconds (600);
    r.noteOn (second, 45, 100);
    r.render (r.milliseconds (900));

    const double before = rmsOf (r.left, second - r.milliseconds (10), r.milliseconds (10));
    EXPECT_GT (before, 1.0e-2);
    EXPECT_GT (rmsOf (r.left, second, r.milliseconds (3)), 0.8 * before);
    EXPECT_LT (control_moves::clickRatio (r, second), 2.0);
}

// Velocity reaches the level through a 5 ms ramp: a new note over a sounding tail or a legato
// step does not step the level, while a note from silence starts at its own velocity at once.
TEST (VoiceSound, AVelocityChangeOverASoundingVoiceRampsWithoutAStep)
{
    struct Row
    {
        int firstVelocity, secondVelocity;
        bool legato;
    };

    const Row rows[] = { { 40, 127, false }, { 127, 40, false }, { 100, 127, true }, { 127, 60, true } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.firstVelocity << " -> " << row.secondVelocity
                                         << (row.legato ? " legato" : " in the tail"));
        VoiceRenderer r (48000.0, 512);
        r.set ("phaseMode", 0.0f);
        r.set ("legato", row.legato ? 1.0f : 0.0f);
        r.set ("ampRelease", 0.5f);
        r.route (1, 1, 3, 0.8f); // velocity -> amp
        r.noteOn (0, 45, row.firstVelocity);
        const auto second = r.milliseconds (row.legato ? 200 : 260);
        r.noteOff (r.milliseconds (row.legato ? 250 : 200), 45);
        r.noteOn (second, row.legato ? 47 : 45, row.secondVelocity);
        r.render (r.milliseconds (400));

        EXPECT_LT (control_moves::clickRatio (r, second), 2.0);
    }

    // From silence a note is at its velocity from its first sample, whatever played before.
    const auto levelOfSoftNote = [] (bool loudNoteFirst)
    {
        VoiceRenderer r (48000.0, 512);
        r.route (1, 1, 3, 0.8f);
        const long long start = loudNoteFirst ? r.milliseconds (1500) : 0;

        if (loudNoteFirst)
        {
            r.noteOn (0, 45, 127);
            r.noteOff (r.milliseconds (100), 45);
        }

        r.noteOn (start, 45, 30);
        r.render (start + r.milliseconds (60));
        return rmsOf (r.left, start + r.milliseconds (10), r.milliseconds (50));
    };

    EXPECT_NEAR (decibels (levelOfSoftNote (true)), decibels (levelOfSoftNote (false)), 0.05);
}

// Every drive curve passes small signals near 0.9 of their level, so switching curves keeps the
// level, and stepping the drive off or back onto 0 dB (the bypass) fades instead of clicking.
TEST (VoiceSound, DriveCurvesKeepTheLevelAndLeaveTheBypassWithoutAClick)
{
    const auto heldLevel = [] (int curve)
    {
        VoiceRenderer r (48000.0, 512);
        r.set ("driveMode", (float) curve);
        r.set ("drive", 12.0f);
        r.set ("driveAutoMakeup", 1.0f);
        r.noteOn (0, 45, 100);
        r.render (r.milliseconds (400));
        return decibels (rmsOf (r.left, r.milliseconds (200), r.milliseconds (200)));
    };

    const double soft = heldLevel (0);
    EXPECT_NEAR (heldLevel (1), soft, 4.0) << "diode against soft at 12 dB";
    EXPECT_NEAR (heldLevel (2), soft, 6.0) << "fold against soft at 12 dB";

    struct Row
    {
        int curve;
        float from, to;
    };

    const Row rows[] = { { 0, 0.0f, 0.5f }, { 1, 0.0f, 0.5f }, { 2, 0.0f, 0.5f },
                         { 0, 0.5f, 0.0f }, { 1, 0.5f, 0.0f }, { 2, 0.5f, 0.0f } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "curve " << row.curve << ": " << row.from << " dB -> " << row.to << " dB");
        VoiceRenderer r (48000.0, 512);
        r.set ("osc1DcwDepth", 0.6f);
        r.set ("outputGain", 0.0f);
        r.set ("driveMode", (float) row.curve);
        r.set ("drive", row.from);
        r.noteOn (0, 45, 127);
        r.render (r.milliseconds (300) / 512 * 512);
        const auto change = r.position;
        r.set ("drive", row.to);
        r.render (r.milliseconds (200));

        EXPECT_LT (control_moves::clickRatio (r, change), 2.0);
    }
}

// The pulse-width square carries no DC at any width, so a note starts without a low thump.
TEST (VoiceSound, ThePulseWaveHasNoDcAtAnyWidth)
{
    for (const float width : { 0.1f, 0.25f, 0.5f, 0.75f, 0.9f })
    {
        VoiceRenderer r (48000.0, 512);
        r.set ("osc1Wave", 8.0f);
        r.set ("osc1PulseWidth", width);
        r.set ("filterEnabled", 0.0f);
        r.noteOn (0, 57, 127); // 220 Hz: a period of 218.18 samples
        r.render (r.milliseconds (400));

        // The mean over one period takes the wave away and leaves what lies below it; measured
        // once the note's own 5 ms attack has passed.
        const size_t period = 218, from = (size_t) r.milliseconds (15);
        double lowest = 0.0, sum = 0.0;

        for (size_t i = 0; i < r.left.size(); ++i)
        {
            sum += r.left[i];

            if (i >= period)
                sum -= r.left[i - period];

            if (i >= from)
                lowest = std::max (lowest, std::abs (sum / (double) period));
        }

        EXPECT_LT (lowest, 0.02 * analysis::peak (r.left)) << "width " << width;
    }
}

// A note ends in silence without a step, and the next note starts without an offset.
TEST (VoiceSound, AReleaseEndsInSilenceAndTheNextNoteStartsClean)
{
    struct Row
    {
        const char* name;
        Patch patch;
    };

    const Row rows[] = {
        { "warm hollow", [] (VoiceRenderer& r) { ASSERT_TRUE (r.loadFactoryPreset ("warm_hollow.xml")); } },
        { "knock root", [] (VoiceRenderer& r) { ASSERT_TRUE (r.loadFactoryPreset ("knock_root.xml")); } },
        { "diode drive",
          [] (VoiceRenderer& r)
          {
              r.set ("driveMode", 1.0f);
              r.set ("drive", 12.0f);
              r.set ("ampRelease", 0.05f);
          } },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        VoiceRenderer r (48000.0, 512);
        row.patch (r);
        r.noteOn (0, 36, 110);
        r.noteOff (r.milliseconds (400), 36);
        const auto next = r.milliseconds (6000);
        r.noteOn (next, 36, 110);
        r.render (next + r.milliseconds (50));

        for (const auto* x : { &r.left, &r.right })
        {
            long long last = next - 1;

            while (last > 0 && (*x)[(size_t) last] == 0.0f)
                --last;

            ASSERT_GT (last, r.milliseconds (400));
            ASSERT_LT (last, next - r.milliseconds (100)) << "the first note never ends";
            EXPECT_LT (std::abs ((*x)[(size_t) last]), 1.0e-6f) << "the sound stops with a step";
            EXPECT_LT (largestStep (*x, last - r.milliseconds (20), last + 1), 1.0e-5f);
            EXPECT_LT (std::abs ((*x)[(size_t) next]), 1.0e-6f) << "the next note starts at an offset";
        }
    }
}

// The "state" filter model resonates: at resonance 1 it peaks just below its cutoff, lower than
// the ladder, keeps its passband and stays stable at every cutoff.
TEST (VoiceSound, TheStateFilterPeaksAtItsCutoffBelowTheLadder)
{
    // osc 1 at zero DCW is a pure cosine, so the held note measures one frequency.
    const auto levelAt = [] (int model, float resonance, float cutoff, int note)
    {
        VoiceRenderer r (48000.0, 512);
        r.set ("osc1Level", -24.0f);
        r.set ("filterModel", (float) model);
        r.set ("filterReso", resonance);
        r.set ("filterCutoff", cutoff);
        r.noteOn (0, note, 127);
        r.render (r.milliseconds (600));
        return decibels (rmsOf (r.left, r.milliseconds (300), r.milliseconds (300)));
    };

    // Each note against a cutoff that puts it on the model's peak: just below the cutoff for
    // the state model, at the cutoff for the ladder.
    for (const int note : { 33, 57, 81, 105 })
    {
        const float frequency = 440.0f * std::exp2 ((float) (note - 69) / 12.0f);
        const float cutoff = 1.13f * frequency;
        SCOPED_TRACE (testing::Message() << "cutoff " << cutoff);
        const double flat = levelAt (2, 0.0f, cutoff, note);
        const double resonant = levelAt (2, 1.0f, cutoff, note);
        const double ladder = levelAt (0, 1.0f, frequency, note);
        const double passbandFlat = levelAt (2, 0.0f, cutoff * 16.0f, note);
        const double passbandResonant = levelAt (2, 1.0f, cutoff * 16.0f, note);

        EXPECT_GT (resonant, flat + 12.0) << "a peak at the cutoff";
        EXPECT_GT (resonant, passbandResonant + 6.0) << "above its own passband";
        EXPECT_LT (resonant, ladder - 3.0) << "lower than the ladder's";
        EXPECT_NEAR (passbandResonant, passbandFlat, 1.5) << "the passband holds";
    }

    // Stable at resonance 1: the tail dies away after the note at any cutoff.
    for (const float cutoff : { 40.0f, 1000.0f, 12000.0f, 20000.0f })
    {
        VoiceRenderer r (48000.0, 512);
        r.set ("filterModel", 2.0f);
        r.set ("filterReso", 1.0f);
        r.set ("filterCutoff", cutoff);
        r.set ("osc1DcwDepth", 1.0f);
        r.noteOn (0, 40, 127);
        r.noteOff (r.milliseconds (200), 40);
        r.render (r.milliseconds (2000));

        EXPECT_TRUE (analysis::allFinite (r.left)) << cutoff;
        EXPECT_LT (analysis::peak (r.left), 2.0f) << cutoff;
        EXPECT_EQ (
            analysis::peak (analysis::slice (r.left, (size_t) r.milliseconds (1500), (size_t) r.milliseconds (500))),
            0.0f)
            << cutoff;
    }
}

// Noise turned down to silence fades out over the level ramp, before and after the filter; the
// generators only stand still once the level has reached zero.
TEST (VoiceSound, NoiseTurnedOffFadesInsteadOfStopping)
{
    for (const float routing : { 0.0f, 1.0f })
    {
        VoiceRenderer r;
        r.set ("osc1Level", -60.0f);
        r.set ("noiseLevel", 0.0f);
        r.set ("noiseRouting", routing);
        r.noteOn (0, 36);
        r.render (9600);
        r.set ("noiseLevel", -90.0f);
        r.render (4800);

        const double before = rmsOf (r.left, 9600 - 480, 480);
        const double firstMillisecond = rmsOf (r.left, 9600, 48);
        const double later = rmsOf (r.left, 9600 + 960, 960);

        EXPECT_GT (firstMillisecond, 0.5 * before) << "routing " << routing;
        EXPECT_LT (later, 0.01 * before) << "routing " << routing;
    }
}

// What a musician moves on a held note reaches the sound without a click: envelope sustain, a
// matrix amount and the switches of the oscillator mix, auto make-up and sub mode, each jumped at
// a block boundary.
TEST (VoiceSound, AControlMovedOnAHeldNoteChangesTheSoundWithoutAClick)
{
    for (const auto& move : control_moves::heldNoteMoves())
        EXPECT_LT (control_moves::clickRatioOf (move), 2.0) << move.name;
}

// A square or sample-and-hold LFO that moves a level does so with a short edge instead of a
// click, and still moves it by several decibels.
TEST (VoiceSound, ASteppedLfoMovesALevelWithoutAClick)
{
    for (const auto& row : control_moves::steppedLfos())
    {
        const auto take = control_moves::playSteppedLfo (row);
        EXPECT_LT (take.clickRatio, 2.0) << row.name;
        EXPECT_GT (take.swingDb, 3.0) << row.name;
    }
}

// Switching between two paths that carry the same signal keeps the level through the 5 ms fade
// instead of lifting it as an equal-power fade of correlated signals does.
TEST (VoiceSound, ACrossfadeBetweenPathsKeepsTheLevel)
{
    for (const auto& move : control_moves::pathSwitches())
        EXPECT_LT (control_moves::crossfadeRiseDb (move), 0.3) << move.name;
}
