/*
 * Plays each embedded factory preset on one held note and checks that the result is finite,
 * audible and not far too loud, then that it sounds clearly unlike the preset listed before it.
 * playPreset builds a fresh renderer for each preset, so no voice state carries from one take into
 * the next. Every Take is kept so that neighbouring takes can be compared sample by sample.
 */
#include "presets/EmbeddedPresets.h"
#include "presets/PresetCatalogue.h"
#include "support/AudioAnalysis.h"
#include "support/VoiceRenderer.h"

#include <gtest/gtest.h>

namespace
{
// One preset's rendering: its xml name for failure messages, both channels joined, and the RMS and
// peak over all of them.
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

    // When the XML does not load, the preset plays with the processor's default state; the test
    // asserts the load separately before playing.
    if (document != nullptr)
        r.processor.applyPresetState (*document);

    r.noteOn (0, 45, 100);
    r.render (r.milliseconds (450));

    // Every take has the same rate and length, so neighbouring audio vectors line up index for
    // index in the difference loop.
    Take take { preset.xml, r.left, 0.0, 0.0f };
    take.audio.insert (take.audio.end(), r.right.begin(), r.right.end());
    take.level = analysis::rms (take.audio);
    take.peak = analysis::peak (take.audio);
    return take;
}
} // namespace

TEST (FactoryPresetSound, everyPresetSoundsFiniteWithinBoundsAndUnlikeItsNeighbours)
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

        // The difference must exceed a tenth of the louder take's level: for levels 0.2 and 0.05,
        // its RMS must be above 0.02.
        EXPECT_GT (analysis::rms (difference), 0.1 * std::max (a.level, b.level)) << a.xml << " and " << b.xml;
    }
}
