#include "presets/EmbeddedPresets.h"
#include "presets/PresetCatalogue.h"
#include "support/AudioAnalysis.h"
#include "support/PresetPhrase.h"
#include "support/VoiceRenderer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

namespace
{
struct Take
{
    juce::String xml;
    std::vector<float> audio; // left then right
    double level;
    float peak;
};

Take playPreset (const vorlans::presets::ManifestPreset& preset)
{
    VoiceRenderer r (48000.0, 512);
    const auto document = vorlans::presets::loadEmbeddedPresetXml (preset.xml);

    if (document != nullptr)
        r.processor.applyPresetState (*document);

    r.noteOn (0, 45, 100);
    r.render (r.milliseconds (450));

    Take take { preset.xml, r.left, 0.0, 0.0f };
    take.audio.insert (take.audio.end(), r.right.begin(), r.right.end());
    take.level = analysis::rms (take.audio);
    take.peak = analysis::peak (take.audio);
    return take;
}

/** RMS of the loudest 100 ms of a held note, in dBFS: fair to sustained sounds, plucks and hits alike. */
double loudestStretchDb (const std::vector<float>& left, const std::vector<float>& right, size_t window)
{
    double loudest = 0.0;

    for (size_t start = 0; start + window <= left.size(); start += window / 4)
    {
        double sum = 0.0;
        for (size_t n = start; n < start + window; ++n)
            sum += (double) left[n] * left[n] + (double) right[n] * right[n];
        loudest = std::max (loudest, std::sqrt (sum / (double) (2 * window)));
    }

    return 20.0 * std::log10 (std::max (loudest, 1.0e-9));
}
} // namespace

TEST (FactoryPresetSound, EveryPresetSoundsFiniteWithinBoundsAndUnlikeItsNeighbours)
{
    const auto catalogue = vorlans::presets::Catalogue::loadEmbedded();
    const auto presets = catalogue.allPresets();
    ASSERT_EQ (presets.size(), 64u);

    std::vector<Take> takes;

    for (const auto* preset : presets)
    {
        ASSERT_NE (vorlans::presets::loadEmbeddedPresetXml (preset->xml), nullptr) << preset->xml;
        takes.push_back (playPreset (*preset));
        const auto& take = takes.back();

        EXPECT_TRUE (analysis::allFinite (take.audio)) << take.xml;
        EXPECT_GT (take.level, 0.003) << take.xml << " is silent";
        EXPECT_LT (take.peak, 2.0f) << take.xml << " is far too loud";
    }

    // Catalogue neighbours: the same held note must sound clearly different.
    for (size_t i = 1; i < takes.size(); ++i)
    {
        const auto& a = takes[i - 1];
        const auto& b = takes[i];
        std::vector<float> difference (a.audio.size());

        for (size_t n = 0; n < difference.size(); ++n)
            difference[n] = a.audio[n] - b.audio[n];

        EXPECT_GT (analysis::rms (difference), 0.1 * std::max (a.level, b.level)) << a.xml << " and " << b.xml;
    }
}

// The factory set is levelled: a held note at velocity 100 lands in a common loudness window, no
// preset towers over the others, and a hard-played note keeps a decibel of headroom.
TEST (FactoryPresetSound, PresetsShareOneLevelWindowWithHeadroom)
{
    const auto catalogue = vorlans::presets::Catalogue::loadEmbedded();
    std::vector<double> levels;

    for (const auto* preset : catalogue.allPresets())
    {
        const auto document = vorlans::presets::loadEmbeddedPresetXml (preset->xml);
        ASSERT_NE (document, nullptr) << preset->xml;

        for (const int velocity : { 100, 127 })
        {
            VoiceRenderer r (48000.0, 512);
            r.processor.applyPresetState (*document);
            r.noteOn (0, 40, velocity);
            r.noteOff (r.milliseconds (900), 40);
            r.render (r.milliseconds (1300));

            if (velocity == 100)
            {
                const double level = loudestStretchDb (r.left, r.right, (size_t) r.milliseconds (100));
                levels.push_back (level);
                EXPECT_GT (level, -20.0) << preset->xml << " is too quiet";
                EXPECT_LT (level, -5.0) << preset->xml << " is too loud";
            }
            else
            {
                const float peak = std::max (analysis::peak (r.left), analysis::peak (r.right));
                EXPECT_LT (peak, 0.891f) << preset->xml << " leaves less than 1 dB of headroom";
            }
        }
    }

    ASSERT_EQ (levels.size(), 64u);
    const auto [quietest, loudest] = std::minmax_element (levels.begin(), levels.end());
    EXPECT_LT (*loudest - *quietest, 12.0) << "the factory set spans too wide a level range";
}

// Played across C1 to C3 with velocities up to 127, overlapping steps and notes in the tails, every
// preset keeps its decibel of headroom, not only on the single note of the level window.
TEST (FactoryPresetSound, EveryPresetKeepsItsHeadroomOverTheBassPhrase)
{
    const auto catalogue = vorlans::presets::Catalogue::loadEmbedded();

    for (const auto* preset : catalogue.allPresets())
    {
        const auto document = vorlans::presets::loadEmbeddedPresetXml (preset->xml);
        ASSERT_NE (document, nullptr) << preset->xml;

        VoiceRenderer r (48000.0, 512);
        r.processor.applyPresetState (*document);
        phrase::play (r);

        ASSERT_TRUE (analysis::allFinite (r.left) && analysis::allFinite (r.right)) << preset->xml;
        const float peak = std::max (analysis::peak (r.left), analysis::peak (r.right));
        EXPECT_LT (peak, 0.891f) << preset->xml << " peaks at " << phrase::decibels (peak) << " dBFS in the phrase";
    }
}
