// What a held note's spectrum holds besides the note: aliases of the waves, of hard sync and of
// the fold, measured through the processor (inharmonic energy from 20 Hz to 15 kHz against all
// of it there, Blackman-Harris, six bins around every harmonic left out); and a timbre and a
// noise level that stay the same at every host rate.

#include "support/SignalAnalysis.h"
#include "support/VoiceRenderer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace
{
using Patch = std::function<void (VoiceRenderer&)>;

double noteHz (int note)
{
    return 440.0 * std::pow (2.0, (note - 69) / 12.0);
}

/** One oscillator alone, its DCW held at `dcw`, through no filter, at full sustain. */
void bareOscillator (VoiceRenderer& r, int wave, float dcw)
{
    r.set ("osc1Wave", (float) wave);
    r.set ("osc1DcwDepth", dcw);
    r.set ("osc1DcwSustain", 1.0f);
    r.set ("osc2Level", -60.0f);
    r.set ("filterEnabled", 0.0f);
    r.set ("mod1Amount", 0.0f);
}

/** 16384 samples of the left side of a held note, from 120 ms in. */
std::vector<float> heldNote (const Patch& patch, int note, double rate = 48000.0)
{
    VoiceRenderer r (rate, 512);
    patch (r);
    r.noteOn (0, note, 127);
    const auto from = (long long) (0.12 * rate);
    r.render (from + 16384);
    return analysis::slice (r.left, (size_t) from, 16384);
}
} // namespace

// Every wave's aliases stay 60 dB under it; "respulse" at full DCW ends its cycle with a step
// whose size the resonance decides, which is band-limited like the pulse's edges.
TEST (VoiceSpectrum, TheWavesAliasSixtyDecibelsBelowTheNote)
{
    struct Row
    {
        const char* name;
        int wave;
        float dcw;
    };

    const Row rows[] = { { "saw", 0, 1.0f },      { "square", 1, 1.0f },
                         { "respulse", 9, 1.0f }, { "respulse half way", 9, 0.55f },
                         { "ressaw", 5, 1.0f },   { "pwm", 8, 1.0f } };

    for (const auto& row : rows)
    {
        for (const int note : { 36, 48, 60, 72, 84 })
        {
            const auto x = heldNote ([&] (VoiceRenderer& r) { bareOscillator (r, row.wave, row.dcw); }, note);
            EXPECT_LT (signal_analysis::inharmonicEnergyDb (x, noteHz (note), 48000.0), -60.0)
                << row.name << " on note " << note;
        }
    }
}

// Hard sync keeps its aliases 60 dB down with a pulse-width slave too, also where one of the
// pulse's edges meets the restart: oscillator 2 runs a ratio above oscillator 1, which restarts it.
TEST (VoiceSpectrum, HardSyncWithAPulseSlaveAliasesSixtyDecibelsBelowTheNote)
{
    struct Row
    {
        const char* name;
        float masterSemitones, slaveSemitones, width;
    };

    const Row rows[] = {
        { "falling edge at the restart", 0.0f, 7.0f, 0.5f },
        { "rising edge at the restart", 0.0f, 12.0f, 0.5f },
        { "rising edge just before the restart", -12.0f, 7.0f, 0.5f },
        { "narrow pulse, falling edge at the restart", 0.0f, 5.0f, 0.335f },
        { "edges away from the restart", 0.0f, 3.0f, 0.5f },
        { "wide pulse, edges away", 0.0f, 9.0f, 0.8f },
    };

    for (const auto& row : rows)
    {
        for (const int note : { 45, 57, 69 })
        {
            const auto x = heldNote (
                [&] (VoiceRenderer& r)
                {
                    bareOscillator (r, 0, 0.0f);
                    r.set ("osc1Level", -60.0f);
                    r.set ("osc1Semitone", row.masterSemitones);
                    r.set ("osc2Level", 0.0f);
                    r.set ("osc2Wave", 8.0f);
                    r.set ("osc2PulseWidth", row.width);
                    r.set ("osc2Semitone", row.slaveSemitones);
                    r.set ("syncOsc2", 1.0f);
                },
                note);

            const double master = noteHz (note) * std::pow (2.0, row.masterSemitones / 12.0);
            EXPECT_LT (signal_analysis::inharmonicEnergyDb (x, master, 48000.0), -60.0)
                << row.name << " on note " << note;
        }
    }
}

// The fold at its strongest, fed two oscillators at their loudest, still leaves its aliases well
// under the note on every key from C1 to C6.
TEST (VoiceSpectrum, TheFoldAtTwentyFourDecibelsKeepsItsAliasesDown)
{
    for (int note = 24; note <= 84; ++note)
    {
        const auto x = heldNote (
            [] (VoiceRenderer& r)
            {
                bareOscillator (r, 0, 0.5f);
                r.set ("osc1Level", 6.0f);
                r.set ("osc2Level", 6.0f);
                r.set ("osc2Wave", 4.0f);
                r.set ("driveMode", 2.0f);
                r.set ("drive", 24.0f);
            },
            note);

        EXPECT_LT (signal_analysis::inharmonicEnergyDb (x, noteHz (note), 48000.0), -40.0) << "note " << note;
    }
}

// A full-DCW saw has the same top end at every host rate: the DCW's limit against aliasing
// follows the note's frequency, not the number of internal samples per cycle.
TEST (VoiceSpectrum, ASawHasTheSameTopEndAtEveryRate)
{
    const auto topEndDb = [] (double rate, int note)
    {
        const auto x = heldNote ([] (VoiceRenderer& r) { bareOscillator (r, 0, 1.0f); }, note, rate);
        const auto spectrum = signal_analysis::powerSpectrum (x);
        return 10.0
               * std::log10 (signal_analysis::bandPower (spectrum, rate, 2000.0, 15000.0)
                             / signal_analysis::bandPower (spectrum, rate, 20.0, 15000.0));
    };

    for (const int note : { 36, 60 })
    {
        const double reference = topEndDb (48000.0, note);

        for (const double rate : { 44100.0, 96000.0, 192000.0 })
            EXPECT_NEAR (topEndDb (rate, note), reference, 1.0) << "note " << note << " at " << rate << " Hz";
    }
}

// Brown noise plays at one level at every host rate.
TEST (VoiceSpectrum, BrownNoiseHasOneLevelAtEveryRate)
{
    const auto levelDb = [] (double rate)
    {
        VoiceRenderer r (rate, 512);
        r.set ("osc1Level", -60.0f);
        r.set ("noiseLevel", 0.0f);
        r.set ("noiseColour", 2.0f);
        r.set ("filterEnabled", 0.0f);
        r.noteOn (0, 45, 127);
        r.render ((long long) (4.2 * rate));
        const auto from = (size_t) (0.2 * rate);
        return 10.0
               * std::log10 (0.5
                             * (std::pow (analysis::rms (analysis::slice (r.left, from, r.left.size())), 2.0)
                                + std::pow (analysis::rms (analysis::slice (r.right, from, r.right.size())), 2.0)));
    };

    const double reference = levelDb (48000.0);

    for (const double rate : { 44100.0, 96000.0, 192000.0 })
        EXPECT_NEAR (levelDb (rate), reference, 0.5) << rate << " Hz";
}
