// One sound whatever the host does around it: the same MIDI gives the same samples in blocks of
// any size (a bounce and a live take agree), and a note from silence starts from a clean voice
// whatever the note before it left behind.

#include "shared/ModulationIndices.h"
#include "support/PresetPhrase.h"
#include "support/VoiceRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>

namespace
{
/** Blocks the host hands over: the size of the next one, given how far it has rendered. */
using BlockSizes = std::function<int (long long position)>;

struct PhraseTake
{
    std::vector<float> left, right;
};

/** The first `length` samples of the bass phrase through a processor prepared for `prepared`
    samples and fed blocks of the sizes given. */
PhraseTake phraseInBlocks (const char* preset, int prepared, const BlockSizes& sizes, long long length)
{
    VoiceRenderer r (48000.0, prepared);
    EXPECT_TRUE (r.loadFactoryPreset (preset)) << preset;

    for (const auto& s : phrase::steps())
    {
        r.noteOn (r.milliseconds (s.onMs), s.note, s.velocity);
        r.noteOff (r.milliseconds (s.offMs), s.note);
    }

    while (r.position < length)
    {
        const auto n = std::min<long long> (sizes (r.position), length - r.position);
        r.render (n, (int) n);
    }

    return { r.left, r.right };
}

/** The largest difference between two takes, and where it falls. */
std::pair<float, long long> largestDifference (const PhraseTake& a, const PhraseTake& b)
{
    float worst = a.left.size() == b.left.size() ? 0.0f : 1.0e9f;
    long long at = -1;

    for (size_t i = 0; i < std::min (a.left.size(), b.left.size()); ++i)
    {
        const float d = std::max (std::abs (a.left[i] - b.left[i]), std::abs (a.right[i] - b.right[i]));

        if (d > worst)
        {
            worst = d;
            at = (long long) i;
        }
    }

    return { worst, at };
}
} // namespace

// Presets that between them use every part a chunk could leave in a different state: the fold
// with velocity on the drive, a resonant diode filter with glide, noise and sample-and-hold
// steps, drift, ring mode, hard sync and the drive after the filter.
TEST (VoiceConsistency, ThePhrasePlaysTheSameSamplesInBlocksOfAnySize)
{
    const char* presets[] = { "folded_plank.xml", "init_clean.xml", "acid_runner.xml", "pressure_dust.xml",
                              "drift_engine.xml", "metal_tick.xml", "iron_split.xml" };
    // Every note and the releases that matter; the long tails after them only decay.
    const auto length = (long long) (4800.0 * 48.0);

    struct Blocks
    {
        const char* name;
        int prepared;
        BlockSizes sizes;
    };

    juce::Random random (0x5EED);
    const Blocks blockRows[] = {
        { "1", 1, [] (long long) { return 1; } },
        { "7", 7, [] (long long) { return 7; } },
        { "64", 64, [] (long long) { return 64; } },
        { "4096", 4096, [] (long long) { return 4096; } },
        { "4096 prepared for 512", 512, [] (long long) { return 4096; } },
        { "random up to 512", 512, [&random] (long long) { return 1 + random.nextInt (512); } },
    };

    for (const auto* preset : presets)
    {
        const auto reference = phraseInBlocks (
            preset, 512, [] (long long) { return 512; }, length);
        ASSERT_GT (analysis::peak (reference.left), 0.05f) << preset;

        for (const auto& blocks : blockRows)
        {
            const auto take = phraseInBlocks (preset, blocks.prepared, blocks.sizes, length);
            const auto [difference, at] = largestDifference (take, reference);

            EXPECT_LT (difference, 1.0e-6f) << preset << " in blocks of " << blocks.name << " differs by "
                                            << phrase::decibels (difference) << " dBFS at " << at / 48.0 << " ms";
        }
    }
}

// Eight notes from silence, the first after loading and each other after a different note
// (pitch, velocity, length), play the same attack: the filter, drive, DC blockers, oversampler,
// restart fade, the filter and DCW envelopes, the LFO's steps and the modulation that sets
// oscillator 2's start phase start afresh, not from where the previous note left them.
TEST (VoiceConsistency, ANoteFromSilencePlaysTheSameWhateverTheNoteBefore)
{
    struct Row
    {
        const char* name;
        std::function<void (VoiceRenderer&)> patch;
    };

    const Row rows[] = {
        { "folded plank", [] (VoiceRenderer& r) { ASSERT_TRUE (r.loadFactoryPreset ("folded_plank.xml")); } },
        { "acid runner", [] (VoiceRenderer& r) { ASSERT_TRUE (r.loadFactoryPreset ("acid_runner.xml")); } },
        { "clipped chirp", [] (VoiceRenderer& r) { ASSERT_TRUE (r.loadFactoryPreset ("clipped_chirp.xml")); } },
        { "long filter and dcw releases",
          [] (VoiceRenderer& r)
          {
              r.set ("osc1DcwDepth", 1.0f);
              r.set ("osc1DcwRelease", 2.0f);
              r.set ("filterCutoff", 300.0f);
              r.set ("filterEnvAmount", 36.0f);
              r.set ("filterRelease", 2.0f);
              r.set ("filterReso", 0.6f);
              r.set ("ampRelease", 0.05f);
              r.set ("drive", 9.0f);
              r.set ("drivePosition", 1.0f);
          } },
        { "velocity to oscillator 2's start phase",
          [] (VoiceRenderer& r)
          {
              r.set ("osc2Level", 0.0f);
              r.route (2, ModSource::velocity, ModDestination::osc2Phase, 1.0f);
          } },
        { "a square LFO retriggered on a level",
          [] (VoiceRenderer& r)
          {
              r.set ("lfo1Shape", 2.0f);
              r.set ("lfo1Retrig", 1.0f);
              r.set ("lfo1Rate", 7.0f);
              r.set ("lfo1Depth", 1.0f);
              r.route (2, ModSource::lfo1, ModDestination::output, -0.5f);
          } },
    };

    const auto attack = (size_t) 9600; // 200 ms

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        VoiceRenderer r (48000.0, 128);
        row.patch (r);

        std::vector<std::vector<float>> attacks;

        for (int n = 0; n < 8; ++n)
        {
            // A different note before (none before the first), then silence long enough for
            // every release to end.
            const auto before = r.position;

            if (n > 0)
            {
                r.noteOn (before + 37 * n, 30 + 5 * n, 40 + 11 * n);
                r.noteOff (before + 37 * n + r.milliseconds (90.0 + 53.0 * n), 30 + 5 * n);
            }

            const auto probe = before + r.milliseconds (2600);
            r.noteOn (probe, 40, 110);
            r.noteOff (probe + (long long) attack, 40);
            r.render (probe + (long long) attack - before);
            attacks.push_back (analysis::slice (r.left, (size_t) probe, attack));
            r.render (r.milliseconds (2500));
        }

        ASSERT_GT (analysis::peak (attacks[0]), 0.05f);

        for (size_t n = 1; n < attacks.size(); ++n)
        {
            float difference = 0.0f;

            for (size_t i = 0; i < attack; ++i)
                difference = std::max (difference, std::abs (attacks[n][i] - attacks[0][i]));

            EXPECT_LT (difference, 1.0e-6f)
                << "attack " << n << " differs by " << phrase::decibels (difference) << " dBFS";
        }
    }
}
