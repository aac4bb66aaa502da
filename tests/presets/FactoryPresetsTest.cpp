/*
 * Checks the embedded factory presets against a strict file layout, the processor's parameter
 * ranges, a reference init preset, pairwise distinctness, basic audibility rules and the signature
 * settings of selected presets. embeddedText reads a preset's raw bytes. appliedValues applies a
 * preset to a processor and snapshots every parameter's raw value into a map keyed by id. hasSlot
 * then searches that map's four modulation matrix slots. Several tests reuse one processor for all
 * presets, so each snapshot shows whatever applyPresetState leaves after the preset before it.
 */
#include "presets/EmbeddedPresets.h"
#include "presets/PresetCatalogue.h"
#include "processor/VorlansAudioProcessor.h"
#include "shared/ModulationIndices.h"

#include "BinaryData.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace vorlans;
using namespace vorlans::presets;

namespace
{
// Ids that no preset document may carry. The test further down shows what applying does to them
// instead: the four pitch offsets end up at zero, and driveMix and stereoWidth are derived from
// driveEnabled and stereoMode.
const std::set<juce::String> excludedIds { "osc1Semitone", "osc1Fine", "osc2Semitone",
                                           "osc2Fine",     "driveMix", "stereoWidth" };

// Maps the file name to its binary resource name and decodes the bytes as UTF-8. A missing
// resource gives an empty string, which then fails the size checks rather than crashing.
juce::String embeddedText (const juce::String& xmlFileName)
{
    // Filled in by getNamedResource with the resource's byte count.
    int size = 0;
    const auto* data = BinaryData::getNamedResource (resourceNameForFile (xmlFileName).toRawUTF8(), size);
    return data != nullptr ? juce::String::fromUTF8 (data, size) : juce::String();
}

// EXPECT_NE is used rather than ASSERT_NE because gtest's ASSERT macros only work in functions
// returning void. On a null document the processor keeps its previous state, and the snapshot
// reflects that state.
std::map<juce::String, float> appliedValues (VorlansAudioProcessor& processor, const juce::String& xmlFileName)
{
    const auto document = loadEmbeddedPresetXml (xmlFileName);
    EXPECT_NE (document, nullptr) << xmlFileName;

    if (document != nullptr)
        processor.applyPresetState (*document);

    std::map<juce::String, float> values;

    // getRawParameterValue holds values in real units rather than normalised 0..1. So a cutoff
    // reads as, say, 20000, and later comparisons use the same units as the XML.
    for (auto* parameter : processor.parameterList)
        values[parameter->getParameterID()] =
            processor.apvts.getRawParameterValue (parameter->getParameterID())->load();

    return values;
}

// Returns true if any of slots 1 to 4 pairs this source with this destination at a non-zero
// amount; a negative amount also counts. Source and destination are stored as floats and truncated
// to int before comparing. values.at throws std::out_of_range if a slot id is missing from the
// snapshot.
bool hasSlot (const std::map<juce::String, float>& values, int source, int destination)
{
    for (int slot = 1; slot <= 4; ++slot)
    {
        const auto n = juce::String (slot);

        if ((int) values.at ("mod" + n + "Source") == source && (int) values.at ("mod" + n + "Dest") == destination
            && values.at ("mod" + n + "Amount") != 0.0f)
            return true;
    }

    return false;
}
} // namespace

//==============================================================================
TEST (FactoryPresets, DocumentsFollowTheFileFormat)
{
    // Used only to look up each id's parameter, range and type; no preset is applied to it here.
    VorlansAudioProcessor processor;
    const auto catalogue = Catalogue::loadEmbedded();
    // Counts presets that carry a driveEnabled entry; exactly 16 of the set must.
    int withDriveEnabled = 0;

    for (const auto* preset : catalogue.allPresets())
    {
        SCOPED_TRACE (preset->xml);
        const auto text = embeddedText (preset->xml);
        EXPECT_GE (text.getNumBytesAsUTF8(), 2900u);
        EXPECT_LE (text.getNumBytesAsUTF8(), 3500u);

        juce::StringArray lines;
        lines.addLines (text);
        // Dropping blank lines keeps a trailing newline or blank separator from shifting the first
        // and last line checks.
        lines.removeEmptyStrings();
        ASSERT_GE (lines.size(), 3);
        EXPECT_EQ (lines[0], R"(<?xml version="1.0" encoding="UTF-8"?>)");
        EXPECT_EQ (lines[1], "<PARAMS>");
        EXPECT_EQ (lines[lines.size() - 1], "</PARAMS>");

        for (int i = 2; i < lines.size() - 1; ++i)
            EXPECT_TRUE (lines[i].startsWith ("  <PARAM id=\"")) << lines[i];

        const auto document = juce::XmlDocument::parse (text);
        ASSERT_NE (document, nullptr);
        // Header, opening tag and closing tag make three lines, so e.g. 83 lines must parse to 80
        // elements. Together with the prefix check above, this means every PARAM element sits
        // alone on its own line.
        EXPECT_EQ (document->getNumChildElements(), lines.size() - 3);

        std::set<juce::String> ids;

        for (auto* element : document->getChildWithTagNameIterator ("PARAM"))
        {
            const auto id = element->getStringAttribute ("id");
            const auto value = element->getStringAttribute ("value");
            SCOPED_TRACE (id);
            // A repeated id fails the insert, so each parameter appears at most once.
            EXPECT_TRUE (ids.insert (id).second);
            EXPECT_EQ (excludedIds.count (id), 0u);

            // driveEnabled has no processor parameter to check against. It is accepted only as the
            // literal text 0 or 1 and skips the type and range checks.
            if (id == "driveEnabled")
            {
                ++withDriveEnabled;
                EXPECT_TRUE (value == "0" || value == "1");
                continue;
            }

            auto* parameter = processor.apvts.getParameter (id);
            ASSERT_NE (parameter, nullptr);
            const auto& range = parameter->getNormalisableRange();
            // Float parameters must be written with a decimal point, no exponent and a final
            // digit: 0.5 passes, 1e-3 and 5 fail, and 5. fails the last-digit check. Every other
            // parameter type must be bare digits, so a minus sign is rejected there.
            const bool isFloat = dynamic_cast<juce::AudioParameterFloat*> (parameter) != nullptr;

            if (isFloat)
            {
                EXPECT_TRUE (value.contains (".") && ! value.containsAnyOf ("eE")) << value;
                EXPECT_TRUE (value.getLastCharacters (1).containsOnly ("0123456789")) << value;
            }
            else
            {
                EXPECT_TRUE (value.containsOnly ("0123456789")) << value;
            }

            const float real = value.getFloatValue();
            EXPECT_TRUE (std::isfinite (real));

            // The one value below its range that the default preset carries on purpose.
            if (preset->xml == "init_clean.xml" && id == "osc2Level")
                continue;

            // Range bounds are in real units, matching the raw text parsed above.
            EXPECT_GE (real, range.start);
            EXPECT_LE (real, range.end);
        }

        // 76 is the init preset's count; no preset may carry more than 85 ids.
        EXPECT_GE (ids.size(), 76u);
        EXPECT_LE (ids.size(), 85u);
    }

    EXPECT_EQ (withDriveEnabled, 16);
}

TEST (FactoryPresets, InitCleanSetsExactlyItsSeventySixValues)
{
    // Listed in document order, because the loop below compares element i with entry i; reordering
    // either side fails the test.
    const std::pair<const char*, float> expected[] = {
        { "osc1Wave", 0 },
        { "osc1DcwDepth", 0.0f },
        { "osc1DcwAttack", 0.005f },
        { "osc1DcwDecay", 0.5f },
        { "osc1DcwSustain", 0.8f },
        { "osc1DcwRelease", 0.3f },
        { "osc1Level", 0.0f },
        { "osc1PulseWidth", 0.5f },
        { "syncOsc1", 0 },
        { "osc2Wave", 0 },
        { "osc2DcwDepth", 0.0f },
        { "osc2DcwAttack", 0.005f },
        { "osc2DcwDecay", 0.5f },
        { "osc2DcwSustain", 0.8f },
        { "osc2DcwRelease", 0.3f },
        { "osc2Level", -90.0f },
        { "osc2Detune", 0.0f },
        { "osc2DetuneHz", 0.0f },
        { "detuneMode", 0 },
        { "osc2PhaseOffset", 0.0f },
        { "osc2PulseWidth", 0.5f },
        { "syncOsc2", 0 },
        { "oscDrift", 0.0f },
        { "subMode", 0 },
        { "subWave", 0 },
        { "subDcwDepth", 0.0f },
        { "subLevel", -90.0f },
        { "noiseLevel", -90.0f },
        { "noiseColour", 0 },
        { "noiseRouting", 0.0f },
        { "mode", 0 },
        { "drive", 0.0f },
        { "velToDrive", 0.0f },
        { "driveGain", 0.0f },
        { "driveAutoMakeup", 0 },
        { "driveMode", 0 },
        { "filterCutoff", 20000.0f },
        { "filterReso", 0.0f },
        { "filterEnvAmount", 0.0f },
        { "velToFilterEnv", 0.0f },
        { "filterModel", 0 },
        { "filterAttack", 0.005f },
        { "filterDecay", 0.5f },
        { "filterSustain", 0.6f },
        { "filterRelease", 0.3f },
        { "ampAttack", 0.005f },
        { "ampDecay", 0.1f },
        { "ampSustain", 1.0f },
        { "ampRelease", 0.18f },
        { "glideTime", 0.0f },
        { "legato", 0 },
        { "phaseMode", 2 },
        { "stereoMode", 1 },
        { "octave", 2 },
        { "outputGain", -6.0f },
        { "lfo1Rate", 1.0f },
        { "lfo1Depth", 0.0f },
        { "lfo1Shape", 0 },
        { "lfo1Sync", 0 },
        { "lfo1Phase", 0.0f },
        { "mod1Source", 1 },
        { "mod1Dest", 3 },
        { "mod1Amount", 0.4f },
        { "matrix1Curve", 0 },
        { "mod2Source", 0 },
        { "mod2Dest", 0 },
        { "mod2Amount", 0.0f },
        { "matrix2Curve", 0 },
        { "mod3Source", 0 },
        { "mod3Dest", 0 },
        { "mod3Amount", 0.0f },
        { "matrix3Curve", 0 },
        { "mod4Source", 0 },
        { "mod4Dest", 0 },
        { "mod4Amount", 0.0f },
        { "matrix4Curve", 0 },
    };

    const auto document = loadEmbeddedPresetXml ("init_clean.xml");
    ASSERT_NE (document, nullptr);
    ASSERT_EQ (document->getNumChildElements(), (int) std::size (expected));

    for (int i = 0; i < document->getNumChildElements(); ++i)
    {
        const auto* element = document->getChildElement (i);
        EXPECT_EQ (element->getStringAttribute ("id"), expected[i].first);
        // EXPECT_FLOAT_EQ allows only a few ULPs, so the stored text must round to exactly these
        // floats.
        EXPECT_FLOAT_EQ ((float) element->getDoubleAttribute ("value"), expected[i].second) << expected[i].first;
    }
}

TEST (FactoryPresets, EveryPresetAppliesCleanlyAndDiffersFromEveryOther)
{
    VorlansAudioProcessor processor;
    const auto catalogue = Catalogue::loadEmbedded();
    std::vector<std::pair<juce::String, std::map<juce::String, float>>> applied;

    for (const auto* preset : catalogue.allPresets())
    {
        SCOPED_TRACE (preset->xml);
        // Moving osc1Semitone to the top of its normalised range first proves that applying a
        // preset resets it to 0 rather than leaving it untouched.
        processor.apvts.getParameter ("osc1Semitone")->setValueNotifyingHost (1.0f);
        const auto values = appliedValues (processor, preset->xml);
        // Applying a factory preset must leave it unmodified and must not push anything onto the
        // undo history.
        EXPECT_FALSE (processor.presetDirty.load());
        EXPECT_FALSE (processor.undoManager.canUndo());

        // Pitch offsets are never stored: every factory preset plays at the written pitch.
        for (const char* id : { "osc1Semitone", "osc1Fine", "osc2Semitone", "osc2Fine" })
            EXPECT_EQ (values.at (id), 0.0f) << id;

        const auto document = loadEmbeddedPresetXml (preset->xml);
        // With no driveEnabled entry, driveMix must be 1; otherwise it takes the stored 0 or 1.
        // stereoWidth is 1 only when stereoMode is 0, else 0.
        const auto* driveEnabled = document->getChildByAttribute ("id", "driveEnabled");
        EXPECT_EQ (values.at ("driveMix"),
                   driveEnabled == nullptr ? 1.0f : (float) driveEnabled->getIntAttribute ("value"));
        EXPECT_EQ (values.at ("stereoWidth"), values.at ("stereoMode") < 0.5f ? 1.0f : 0.0f);

        // Compares with every earlier preset, 2016 pairs for 64 presets. At least four parameters
        // must differ by more than 1e-4 in each pair.
        for (const auto& [otherName, otherValues] : applied)
        {
            int differing = 0;
            for (const auto& [id, value] : values)
                differing += std::abs (value - otherValues.at (id)) > 1.0e-4f ? 1 : 0;
            EXPECT_GE (differing, 4) << "too close to " << otherName;
        }

        applied.emplace_back (preset->xml, values);
    }

    EXPECT_EQ (applied.size(), 64u);
}

TEST (FactoryPresets, EveryPresetHasAnAudibleVoice)
{
    VorlansAudioProcessor processor;
    const auto catalogue = Catalogue::loadEmbedded();

    for (const auto* preset : catalogue.allPresets())
    {
        SCOPED_TRACE (preset->xml);
        const auto v = appliedValues (processor, preset->xml);
        // Any mode value of 0.5 or more is treated as ring modulation.
        const bool ring = v.at ("mode") >= 0.5f;

        // At least one source well above the floor; ring modulation needs both oscillators.
        const float loudest = std::max (
            { v.at ("osc1Level"), ring ? -60.0f : v.at ("osc2Level"), v.at ("subLevel"), v.at ("noiseLevel") });
        EXPECT_GT (loudest, -30.0f);

        if (ring)
        {
            EXPECT_GT (v.at ("osc1Level"), -20.0f);
            EXPECT_GT (v.at ("osc2Level"), -20.0f);
        }

        // A note must either sustain above 0.05 or decay for at least 0.05, so it never vanishes
        // at once.
        EXPECT_TRUE (v.at ("ampSustain") > 0.05f || v.at ("ampDecay") >= 0.05f);
        EXPECT_GT (v.at ("outputGain"), -20.0f);
        EXPECT_GE (v.at ("filterCutoff"), 150.0f);
        // The filter must be switched on in every preset, and cutoff must stay at 150 or above.
        EXPECT_GT (v.at ("filterEnabled"), 0.5f);

        // The LFO only acts through the matrix: a slot that uses it needs some depth, set or modulated.
        for (int slot = 1; slot <= 4; ++slot)
        {
            // The float source is truncated to int before comparing with the LFO's source index.
            if ((int) v.at ("mod" + juce::String (slot) + "Source") == ModSource::lfo1)
            {
                EXPECT_TRUE (v.at ("lfo1Depth") > 0.0f || hasSlot (v, ModSource::modWheel, ModDestination::lfo1Depth))
                    << "slot " << slot;
            }
        }

        // Velocity on the amp is the house default: every preset answers to how hard it is played.
        EXPECT_TRUE (hasSlot (v, ModSource::velocity, ModDestination::amp));
    }
}

TEST (FactoryPresets, FlagshipsSoundAsTheirSignaturesSay)
{
    // One flagship preset: its file, exact parameter values it must set, and source/destination
    // pairs that must appear in some active slot.
    struct Row
    {
        const char* xml;
        std::vector<std::pair<const char*, float>> values;
        std::vector<std::pair<int, int>> slots;
    };

    const Row rows[] = {
        { "murk_line.xml",
          { { "osc2Detune", 60 },
            { "detuneMode", 0 },
            { "filterCutoff", 700 },
            { "drive", 4 },
            { "subLevel", -6 },
            { "filterModel", 0 } },
          { { ModSource::modWheel, ModDestination::cutoff } } },
        { "constant_beat.xml",
          { { "osc2DetuneHz", 4.5f },
            { "detuneMode", 1 },
            { "filterCutoff", 950 },
            { "drive", 3 },
            { "subLevel", -9 } },
          { { ModSource::modWheel, ModDestination::osc2DetuneHz } } },
        { "foundation_sine.xml",
          { { "subMode", 0 },
            { "subLevel", 0 },
            { "osc1Level", -60 },
            { "osc2Level", -60 },
            { "driveMix", 0 },
            { "filterCutoff", 20000 },
            { "glideTime", 0.04f },
            { "noiseLevel", -90 } },
          {} },
        { "concrete_edge.xml",
          { { "drive", 12 },
            { "driveMode", 0 },
            { "osc1Wave", 1 },
            { "osc2Wave", 1 },
            { "filterCutoff", 760 },
            { "subLevel", -120 },
            { "driveMix", 1 },
            { "velToDrive", 0.6f } },
          {} },
        { "pulse_well.xml",
          { { "lfo1Rate", 4 },
            { "lfo1Shape", 2 },
            { "lfo1Sync", 0 },
            { "drive", 3 },
            { "filterReso", 0.42f },
            { "subLevel", -9 } },
          { { ModSource::lfo1, ModDestination::cutoff } } },
        { "acid_runner.xml",
          { { "filterModel", 1 },
            { "filterReso", 0.85f },
            { "filterEnvAmount", 36 },
            { "glideTime", 0.04f },
            { "velToFilterEnv", 0.6f } },
          { { ModSource::velocity, ModDestination::amp }, { ModSource::modWheel, ModDestination::cutoff } } },
        { "glass_cry.xml",
          { { "glideTime", 0.06f },
            { "osc2Detune", 3 },
            { "detuneMode", 0 },
            { "filterCutoff", 3200 },
            { "drive", 2 },
            { "driveMix", 1 },
            { "octave", 3 } },
          { { ModSource::aftertouch, ModDestination::osc1Dcw }, { ModSource::aftertouch, ModDestination::osc2Dcw } } },
        { "tide_bed.xml",
          { { "lfo1Rate", 0.1f }, { "ampAttack", 0.5f }, { "ampRelease", 1.0f }, { "subLevel", -9 } },
          { { ModSource::lfo1, ModDestination::cutoff }, { ModSource::lfo1, ModDestination::osc1Dcw } } },
    };

    // One processor for all rows, so a row that omits a value checks nothing about it.
    VorlansAudioProcessor processor;

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.xml);
        const auto values = appliedValues (processor, row.xml);

        for (const auto& [id, expected] : row.values)
            EXPECT_NEAR (values.at (id), expected, 1.0e-5f * std::max (1.0f, std::abs (expected))) << id;

        for (const auto& [source, destination] : row.slots)
            EXPECT_TRUE (hasSlot (values, source, destination)) << source << " -> " << destination;
    }
}
