/*
 * Pins the plugin's parameter layout as a host sees it through a freshly constructed
 * VorlansAudioProcessor. It checks host order, IDs, display names, ranges, defaults, parameter
 * kinds, steps and skews against the expectedParameters table and the ParameterIds::all array.
 * Separate tests check makeSkewedRange on its own, where the skew puts the geometric mean of the
 * bounds at the normalised middle. Others check the ChoiceLists string arrays, including that the
 * modulation source and destination lists line up with the ModSource and ModDestination
 * enumerators. Each fixture test gets its own processor, and both accessors read parameters from
 * it.
 */
#include "processor/ParameterLayout.h"
#include "processor/VorlansAudioProcessor.h"
#include "shared/ChoiceLists.h"
#include "shared/ModulationIndices.h"
#include "shared/ParameterIds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <set>

using namespace vorlans;

namespace
{
// One expected parameter, with start, end and defaultValue in real units, so a choice or bool uses
// item indices: osc1Wave runs 0 to 9 with default item 0.
struct ParameterRow
{
    int index;
    const char* id;
    const char* name;
    float start, end, defaultValue;
};

// Host index, ID, display name, range and default in real units (choices as the item index).
const ParameterRow expectedParameters[] = {
    { 0, "osc1Wave", "osc 1 wave", 0, 9, 0 },
    { 1, "osc1DcwDepth", "osc 1 dcw", 0, 1, 0 },
    { 2, "osc1DcwAttack", "osc 1 dcw attack", 0.001f, 4, 0.005f },
    { 3, "osc1DcwDecay", "osc 1 dcw decay", 0.001f, 4, 0.5f },
    { 4, "osc1DcwSustain", "osc 1 dcw sustain", 0, 1, 0.8f },
    { 5, "osc1DcwRelease", "osc 1 dcw release", 0.001f, 4, 0.3f },
    { 6, "osc1Level", "osc 1 level", -60, 6, 0 },
    { 7, "osc1PulseWidth", "osc 1 pw", 0.05f, 0.95f, 0.5f },
    { 8, "osc1Semitone", "osc 1 semitone", -12, 12, 0 },
    { 9, "osc1Fine", "osc 1 fine", -50, 50, 0 },
    { 10, "syncOsc1", "osc 1 sync", 0, 1, 0 },
    { 11, "osc2Wave", "osc 2 wave", 0, 9, 0 },
    { 12, "osc2DcwDepth", "osc 2 dcw", 0, 1, 0 },
    { 13, "osc2DcwAttack", "osc 2 dcw attack", 0.001f, 4, 0.005f },
    { 14, "osc2DcwDecay", "osc 2 dcw decay", 0.001f, 4, 0.5f },
    { 15, "osc2DcwSustain", "osc 2 dcw sustain", 0, 1, 0.8f },
    { 16, "osc2DcwRelease", "osc 2 dcw release", 0.001f, 4, 0.3f },
    { 17, "osc2Level", "osc 2 level", -60, 6, -60 },
    { 18, "osc2Detune", "osc 2 detune", -100, 100, 0 },
    { 19, "osc2DetuneHz", "osc 2 detune hz", -20, 20, 0 },
    { 20, "detuneMode", "detune mode", 0, 1, 0 },
    { 21, "osc2PhaseOffset", "osc 2 phase", -180, 180, 0 },
    { 22, "osc2PulseWidth", "osc 2 pw", 0.05f, 0.95f, 0.5f },
    { 23, "osc2Semitone", "osc 2 semitone", -12, 12, 0 },
    { 24, "osc2Fine", "osc 2 fine", -50, 50, 0 },
    { 25, "syncOsc2", "osc 2 sync", 0, 1, 0 },
    { 26, "oscDrift", "drift", 0, 1, 0 },
    { 27, "subMode", "sub mode", 0, 1, 0 },
    { 28, "subWave", "sub wave", 0, 9, 0 },
    { 29, "subOctave", "sub octave", 0, 4, 1 },
    { 30, "subSemitone", "sub semitone", -12, 12, 0 },
    { 31, "subFine", "sub fine", -50, 50, 0 },
    { 32, "subDcwDepth", "sub dcw", 0, 1, 0 },
    { 33, "subLevel", "sub", -120, 0, -90 },
    { 34, "subRouting", "sub routing", 0, 1, 0 },
    { 35, "noiseLevel", "noise level", -90, 0, -90 },
    { 36, "noiseColour", "noise colour", 0, 2, 0 },
    { 37, "noiseRouting", "noise routing", 0, 1, 0 },
    { 38, "mode", "mode", 0, 1, 0 },
    { 39, "driveMix", "drive mix", 0, 1, 1 },
    { 40, "drive", "drive", 0, 24, 0 },
    { 41, "velToDrive",
      "vel\xe2\x86\x92"
      "drive",
      0, 1, 0 },
    { 42, "driveGain", "drive makeup", -12, 24, 0 },
    { 43, "driveAutoMakeup", "auto makeup", 0, 1, 0 },
    { 44, "driveMode", "drive mode", 0, 2, 0 },
    { 45, "drivePosition", "drive position", 0, 1, 0 },
    { 46, "filterEnabled", "filter enabled", 0, 1, 1 },
    { 47, "filterCutoff", "cutoff", 20, 20000, 20000 },
    { 48, "filterReso", "resonance", 0, 1, 0 },
    { 49, "filterEnvAmount", "env amount", -48, 48, 0 },
    { 50, "velToFilterEnv",
      "vel\xe2\x86\x92"
      "filter",
      0, 1, 0 },
    { 51, "filterModel", "filter model", 0, 3, 0 },
    { 52, "filterAttack", "filter attack", 0.001f, 4, 0.005f },
    { 53, "filterDecay", "filter decay", 0.001f, 4, 0.5f },
    { 54, "filterSustain", "filter sustain", 0, 1, 0.6f },
    { 55, "filterRelease", "filter release", 0.001f, 4, 0.3f },
    { 56, "ampAttack", "amp attack", 0.001f, 4, 0.005f },
    { 57, "ampDecay", "amp decay", 0.001f, 4, 0.1f },
    { 58, "ampSustain", "amp sustain", 0, 1, 1 },
    { 59, "ampRelease", "amp release", 0.001f, 4, 0.2f },
    { 60, "glideTime", "glide", 0, 2, 0 },
    { 61, "legato", "legato", 0, 1, 0 },
    { 62, "phaseMode", "phase", 0, 2, 2 },
    { 63, "stereoMode", "stereo", 0, 1, 1 },
    { 64, "stereoWidth", "stereo width", 0, 1, 0 },
    { 65, "octave", "octave", 0, 4, 2 },
    { 66, "outputGain", "output", -60, 6, -6 },
    { 67, "lfo1Rate", "lfo 1 rate", 0.05f, 20, 1 },
    { 68, "lfo1Depth", "lfo 1 depth", 0, 1, 0 },
    { 69, "lfo1Shape", "lfo 1 shape", 0, 3, 0 },
    { 70, "lfo1Sync", "lfo 1 sync", 0, 1, 0 },
    { 71, "lfoSyncBpm", "sync bpm", 40, 240, 120 },
    { 72, "lfo1Phase", "lfo 1 phase", -180, 180, 0 },
    { 73, "lfo1Retrig", "lfo 1 retrig", 0, 1, 0 },
    { 74, "mod1Source", "mod 1 src", 0, 7, 1 },
    { 75, "mod1Dest", "mod 1 dst", 0, 22, 3 },
    { 76, "mod1Amount", "mod 1 amt", -1, 1, 0.5f },
    { 77, "matrix1Curve", "mod 1 curve", 0, 1, 0 },
    { 78, "mod2Source", "mod 2 src", 0, 7, 0 },
    { 79, "mod2Dest", "mod 2 dst", 0, 22, 0 },
    { 80, "mod2Amount", "mod 2 amt", -1, 1, 0 },
    { 81, "matrix2Curve", "mod 2 curve", 0, 1, 0 },
    { 82, "mod3Source", "mod 3 src", 0, 7, 0 },
    { 83, "mod3Dest", "mod 3 dst", 0, 22, 0 },
    { 84, "mod3Amount", "mod 3 amt", -1, 1, 0 },
    { 85, "matrix3Curve", "mod 3 curve", 0, 1, 0 },
    { 86, "mod4Source", "mod 4 src", 0, 7, 0 },
    { 87, "mod4Dest", "mod 4 dst", 0, 22, 0 },
    { 88, "mod4Amount", "mod 4 amt", -1, 1, 0 },
    { 89, "matrix4Curve", "mod 4 curve", 0, 1, 0 },
};

class ParameterLayoutTest : public ::testing::Test
{
protected:
    // A fresh processor exposes the layout exactly as a host sees it.
    VorlansAudioProcessor processor;
    // Declared after processor, so the processor is built before this reference binds to its
    // parameter list; swapping the two members would read an unconstructed object.
    const juce::Array<juce::AudioProcessorParameter*>& parameters = processor.getParameters();

    // Returns the parameter at a host index as a RangedAudioParameter; the dynamic_cast result is
    // dereferenced at once, so callers pass only indices below parameters.size() whose parameters
    // are ranged.
    juce::RangedAudioParameter& ranged (int index)
    {
        return *dynamic_cast<juce::RangedAudioParameter*> (parameters[index]);
    }

    // Looks the parameter up by ID in the processor's AudioProcessorValueTreeState and
    // dereferences the result, so the ID must exist in the layout.
    juce::RangedAudioParameter& byId (const char* id) { return *processor.apvts.getParameter (id); }
};
} // namespace

// Beyond the ID and name at each index, every parameter must report version hint 1, be automatable
// and have an empty unit label.
TEST_F (ParameterLayoutTest, HoldsNinetyUniqueParametersInHostOrderWithVersionHintOne)
{
    // ASSERT ends the test here on a wrong count, because ranged() below indexes up to 89.
    ASSERT_EQ (parameters.size(), 90);
    std::set<juce::String> ids;

    for (const auto& row : expectedParameters)
    {
        auto& p = ranged (row.index);
        SCOPED_TRACE (row.id);
        EXPECT_EQ (p.getParameterID(), juce::String (row.id));
        // getName (100) allows up to 100 characters, more than any expected name, so the full name
        // is compared; fromUTF8 keeps the multibyte characters in the table's names intact.
        EXPECT_EQ (p.getName (100), juce::String::fromUTF8 (row.name));
        EXPECT_EQ (p.getVersionHint(), 1);
        EXPECT_TRUE (p.isAutomatable());
        EXPECT_EQ (p.getLabel(), juce::String());
        ids.insert (p.getParameterID());
    }

    // The set collapses duplicate IDs, so a size of 90 proves every ID is distinct.
    EXPECT_EQ (ids.size(), 90u);
}

// Keeps three sources in step: ParameterIds::all, this table and the processor's real order, so
// adding a parameter to only one of them fails.
TEST_F (ParameterLayoutTest, HoldsTheIdTableInItsOrderWithTheStoredStrings)
{
    // Both sizes are asserted first because the loop indexes all three by the same i.
    ASSERT_EQ (std::size (ParameterIds::all), std::size (expectedParameters));
    ASSERT_EQ ((size_t) parameters.size(), std::size (ParameterIds::all));

    for (size_t i = 0; i < std::size (ParameterIds::all); ++i)
    {
        const juce::String id (ParameterIds::all[i]);
        EXPECT_EQ (id, juce::String (expectedParameters[i].id)) << "table entry " << i;
        EXPECT_EQ (ranged ((int) i).getParameterID(), id) << "layout index " << i;
    }
}

TEST_F (ParameterLayoutTest, RangesAndDefaultsMatchTheTable)
{
    for (const auto& row : expectedParameters)
    {
        auto& p = ranged (row.index);
        SCOPED_TRACE (row.id);
        const auto& range = p.getNormalisableRange();
        EXPECT_NEAR (range.start, row.start, 1e-6f);
        EXPECT_NEAR (range.end, row.end, 1e-6f);
        // Defaults are stored normalised, so the value is converted back to real units before
        // comparing; filterCutoff's normalised 1.0 becomes 20000, and the looser 1e-4 tolerance
        // absorbs rounding through skewed ranges.
        EXPECT_NEAR (p.convertFrom0to1 (p.getDefaultValue()), row.defaultValue, 1e-4f);
    }
}

// Each ID is classified by name: the five in bools must be AudioParameterBool, those in choices
// must be AudioParameterChoice with exactly that item list, and every other parameter must be
// AudioParameterFloat.
TEST_F (ParameterLayoutTest, KindsFollowTheTable)
{
    const std::set<juce::String> bools { "syncOsc1", "syncOsc2", "driveAutoMakeup", "filterEnabled", "legato" };
    std::map<juce::String, const juce::StringArray*> choices {
        { "osc1Wave", &ChoiceLists::waves },
        { "osc2Wave", &ChoiceLists::waves },
        { "subWave", &ChoiceLists::waves },
        { "mode", &ChoiceLists::oscMixModes },
        { "phaseMode", &ChoiceLists::phaseModes },
        { "subMode", &ChoiceLists::subModes },
        { "subOctave", &ChoiceLists::subOctaves },
        { "detuneMode", &ChoiceLists::detuneModes },
        { "stereoMode", &ChoiceLists::stereoModes },
        { "octave", &ChoiceLists::octaves },
        { "driveMode", &ChoiceLists::driveModes },
        { "drivePosition", &ChoiceLists::drivePositions },
        { "filterModel", &ChoiceLists::filterModels },
        { "noiseColour", &ChoiceLists::noiseColours },
        { "subRouting", &ChoiceLists::subRoutings },
        { "lfo1Shape", &ChoiceLists::lfoShapes },
        { "lfo1Sync", &ChoiceLists::lfoSyncModes },
        { "lfo1Retrig", &ChoiceLists::lfoRetrigModes },
    };

    // The four matrix slots share lists, so their twelve entries are built from the slot number;
    // slot 2 gives mod2Source, mod2Dest and matrix2Curve.
    for (int slot = 1; slot <= 4; ++slot)
    {
        const juce::String n (slot);
        choices["mod" + n + "Source"] = &ChoiceLists::modSources;
        choices["mod" + n + "Dest"] = &ChoiceLists::modDestinations;
        choices["matrix" + n + "Curve"] = &ChoiceLists::curves;
    }

    for (auto* parameter : parameters)
    {
        auto* p = dynamic_cast<juce::RangedAudioParameter*> (parameter);
        const auto id = p->getParameterID();
        SCOPED_TRACE (id);

        if (bools.count (id) != 0)
        {
            EXPECT_NE (dynamic_cast<juce::AudioParameterBool*> (p), nullptr);
        }
        else if (auto it = choices.find (id); it != choices.end())
        {
            auto* choice = dynamic_cast<juce::AudioParameterChoice*> (p);
            // ASSERT ends the test on a non-choice, since the next line dereferences the cast.
            ASSERT_NE (choice, nullptr);
            // Compares whole StringArrays, so item count and order must both match the shared
            // list.
            EXPECT_EQ (choice->choices, *it->second);
        }
        else
        {
            EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (p), nullptr);
        }
    }
}

// Every float range must have no symmetric skew. Only the six semitone and fine parameters step by
// 1. Skew is geometric for the fourteen listed IDs, 0.4 for glideTime and 1 for the rest.
TEST_F (ParameterLayoutTest, EveryFloatRangeHasItsStepAndSkew)
{
    const std::set<juce::String> stepped { "osc1Semitone", "osc1Fine",    "osc2Semitone",
                                           "osc2Fine",     "subSemitone", "subFine" };
    const std::set<juce::String> logarithmic {
        "osc1DcwAttack",  "osc1DcwDecay", "osc1DcwRelease", "osc2DcwAttack", "osc2DcwDecay",
        "osc2DcwRelease", "filterCutoff", "filterAttack",   "filterDecay",   "filterRelease",
        "ampAttack",      "ampDecay",     "ampRelease",     "lfo1Rate",
    };

    int floats = 0;

    for (auto* parameter : parameters)
    {
        auto* p = dynamic_cast<juce::AudioParameterFloat*> (parameter);

        if (p == nullptr)
            continue;

        ++floats;
        const auto id = p->getParameterID();
        const auto& range = p->getNormalisableRange();
        SCOPED_TRACE (id);
        EXPECT_FALSE (range.symmetricSkew);
        EXPECT_EQ (range.interval, stepped.count (id) != 0 ? 1.0f : 0.0f);

        // A geometric range is recognised by its centre: sqrt(start * end) must map to 0.5, e.g.
        // sqrt(0.001 * 4) = 0.0632456 for the envelope times.
        if (logarithmic.count (id) != 0)
            EXPECT_NEAR (range.convertTo0to1 (std::sqrt (range.start * range.end)), 0.5f, 1e-5f);
        else if (id == "glideTime")
            EXPECT_FLOAT_EQ (range.skew, 0.4f);
        else
            EXPECT_EQ (range.skew, 1.0f);
    }

    // 90 parameters minus 5 bools, 18 named choices and 12 matrix choices leaves 55 floats, so a
    // parameter that changes kind changes this count.
    EXPECT_EQ (floats, 55);
}

// Each row gives bounds, expected skew and geometric mean. Under JUCE's mapping ((v - start) /
// (end - start))^skew, 632.4555 in 20..20000 sits at proportion 612.4555 / 19980 = 0.030653, and a
// skew of 0.1988938 raises that to 0.5.
TEST (MakeSkewedRange, SkewPutsTheGeometricMeanAtTheMiddle)
{
    struct Row
    {
        float start, end, skew, centre;
    };
    const Row rows[] = {
        { 0.001f, 4.0f, 0.1665133f, 0.0632456f },
        { 20.0f, 20000.0f, 0.1988938f, 632.4555f },
        { 0.05f, 20.0f, 0.2276702f, 1.0f },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.end);
        const auto range = makeSkewedRange (row.start, row.end);
        EXPECT_NEAR (range.skew, row.skew, 1e-6f);
        // The range must also be continuous and one-sided, as the float parameters built from it
        // require.
        EXPECT_EQ (range.interval, 0.0f);
        EXPECT_FALSE (range.symmetricSkew);
        EXPECT_NEAR (range.convertTo0to1 (row.centre), 0.5f, 1e-5f);
    }
}

// A geometric mean needs both bounds positive, so with a zero or negative start the function is
// expected to fall back to a fixed skew of 0.4.
TEST (MakeSkewedRange, FallsBackToPointFourWhenABoundIsNotPositive)
{
    EXPECT_FLOAT_EQ (makeSkewedRange (0.0f, 2.0f).skew, 0.4f);
    EXPECT_FLOAT_EQ (makeSkewedRange (-1.0f, 2.0f).skew, 0.4f);
}

TEST_F (ParameterLayoutTest, SkewedParametersPlaceTheirCentres)
{
    // The 20000 default is the top of the cutoff range, so its normalised default is exactly 1.
    EXPECT_FLOAT_EQ (byId ("filterCutoff").getDefaultValue(), 1.0f);
    EXPECT_NEAR (byId ("filterCutoff").convertTo0to1 (632.4555f), 0.5f, 1e-5f);
    EXPECT_NEAR (byId ("lfo1Rate").convertTo0to1 (1.0f), 0.5f, 1e-5f);

    // A sample of the envelope-time parameters sharing the 0.001 to 4 second range and its centre.
    for (auto* id : { "osc1DcwAttack", "osc2DcwRelease", "filterDecay", "ampAttack", "ampRelease" })
        EXPECT_NEAR (byId (id).convertTo0to1 (0.0632456f), 0.5f, 1e-5f) << id;

    // glideTime uses the fixed 0.4 skew: normalised 0.5 maps to 2 * 0.5^(1 / 0.4) = 2 * 0.17678 =
    // 0.35355 seconds.
    EXPECT_NEAR (byId ("glideTime").convertFrom0to1 (0.5f), 0.35355f, 1e-4f);
}

// With an interval of 1, convertFrom0to1 snaps, so a round trip turns 3.4 into 3 and -7.6 into -8,
// while the continuous osc2Detune returns 3.4.
TEST_F (ParameterLayoutTest, SteppedParametersSnapAndContinuousOnesDoNot)
{
    EXPECT_FLOAT_EQ (byId ("osc1Semitone").convertFrom0to1 (byId ("osc1Semitone").convertTo0to1 (3.4f)), 3.0f);
    EXPECT_FLOAT_EQ (byId ("osc1Fine").convertFrom0to1 (byId ("osc1Fine").convertTo0to1 (-7.6f)), -8.0f);
    EXPECT_NEAR (byId ("osc2Detune").convertFrom0to1 (byId ("osc2Detune").convertTo0to1 (3.4f)), 3.4f, 1e-4f);
    // noiseRouting spans 0 to 1 like a switch, but it is neither a bool nor a choice, so it must
    // remain a float.
    EXPECT_NE (dynamic_cast<juce::AudioParameterFloat*> (&byId ("noiseRouting")), nullptr);
}

// AudioParameterChoice values are item indices, so reordering any list here would change which
// item each index selects.
TEST (ChoiceListsTest, EveryListHoldsItsItemsInOrder)
{
    struct Row
    {
        const char* name;
        const juce::StringArray& list;
        // The full expected item list, compared to list in order.
        juce::StringArray items;
    };
    const Row rows[] = {
        { "waves",
          ChoiceLists::waves,
          { "saw", "square", "pulse", "sinepulse", "halfsine", "ressaw", "restriangle", "restrapezoid", "pwm",
            "respulse" } },
        { "oscMixModes", ChoiceLists::oscMixModes, { "mix", "ring" } },
        { "phaseModes", ChoiceLists::phaseModes, { "free", "first", "per" } },
        { "subModes", ChoiceLists::subModes, { "sine", "pd" } },
        { "subOctaves", ChoiceLists::subOctaves, { "-2", "-1", "0", "+1", "+2" } },
        { "detuneModes", ChoiceLists::detuneModes, { "cents", "hz" } },
        { "stereoModes", ChoiceLists::stereoModes, { "wide", "mono" } },
        { "octaves", ChoiceLists::octaves, { "-2", "-1", "0", "+1", "+2" } },
        { "driveModes", ChoiceLists::driveModes, { "soft", "diode", "fold" } },
        { "filterModels", ChoiceLists::filterModels, { "ladder", "diode", "state", "phase" } },
        { "noiseColours", ChoiceLists::noiseColours, { "white", "pink", "brown" } },
        { "drivePositions", ChoiceLists::drivePositions, { "pre filter", "post filter" } },
        { "subRoutings", ChoiceLists::subRoutings, { "pre drive", "post filter" } },
        { "lfoShapes", ChoiceLists::lfoShapes, { "sine", "tri", "sqr", "s&h" } },
        { "lfoSyncModes", ChoiceLists::lfoSyncModes, { "free", "sync" } },
        { "lfoRetrigModes", ChoiceLists::lfoRetrigModes, { "free", "retrig" } },
        { "curves", ChoiceLists::curves, { "lin", "exp" } },
    };

    for (const auto& row : rows)
        EXPECT_EQ (row.list, row.items) << row.name;
}

// Each pair ties an enumerator to its display text. The loops check that the enumerator's value
// equals its position and that the list holds that text at that index.
TEST (ChoiceListsTest, MatrixItemsSitAtTheirEnumeratorIndex)
{
    const std::pair<int, const char*> sources[] = {
        { ModSource::off, "off" },
        { ModSource::velocity, "velocity" },
        { ModSource::key, "key" },
        { ModSource::modWheel, "mod wheel" },
        { ModSource::aftertouch, "aftertouch" },
        { ModSource::lfo1, "lfo 1" },
        { ModSource::dcwEnv1, "dcw env osc 1" },
        { ModSource::dcwEnv2, "dcw env osc 2" },
    };
    const std::pair<int, const char*> destinations[] = {
        { ModDestination::off, "off" },
        { ModDestination::cutoff, "cutoff" },
        { ModDestination::drive, "drive" },
        { ModDestination::amp, "amp" },
        { ModDestination::osc1Dcw, "osc1 dcw" },
        { ModDestination::osc2Dcw, "osc2 dcw" },
        { ModDestination::subLevel, "sub level" },
        { ModDestination::pitch, "pitch" },
        { ModDestination::osc1Level, "osc1 level" },
        { ModDestination::osc2Level, "osc2 level" },
        { ModDestination::osc2Detune, "osc2 detune" },
        { ModDestination::osc2DetuneHz, "osc2 detune hz" },
        { ModDestination::osc2Phase, "osc2 phase" },
        { ModDestination::subDcw, "sub dcw" },
        { ModDestination::resonance, "resonance" },
        { ModDestination::filterEnv, "filter env" },
        { ModDestination::drift, "drift" },
        { ModDestination::lfo1Rate, "lfo1 rate" },
        { ModDestination::lfo1Depth, "lfo1 depth" },
        { ModDestination::output, "output" },
        { ModDestination::noiseLevel, "noise level" },
        { ModDestination::osc1Pw, "osc1 pw" },
        { ModDestination::osc2Pw, "osc2 pw" },
    };

    // Asserted first so the list lookups below stay in range.
    ASSERT_EQ (ChoiceLists::modSources.size(), (int) std::size (sources));
    ASSERT_EQ (ChoiceLists::modDestinations.size(), (int) std::size (destinations));

    for (size_t i = 0; i < std::size (sources); ++i)
    {
        EXPECT_EQ (sources[i].first, (int) i) << sources[i].second;
        EXPECT_EQ (ChoiceLists::modSources[sources[i].first], sources[i].second);
    }

    for (size_t i = 0; i < std::size (destinations); ++i)
    {
        EXPECT_EQ (destinations[i].first, (int) i) << destinations[i].second;
        EXPECT_EQ (ChoiceLists::modDestinations[destinations[i].first], destinations[i].second);
    }
}

TEST (ChoiceListsTest, MatrixListsFollowTheIndexTables)
{
    // The enumerators' count values must equal the list sizes; a few entries are then spot-checked
    // by enumerator name.
    EXPECT_EQ (ChoiceLists::modSources.size(), ModSource::count);
    EXPECT_EQ (ChoiceLists::modDestinations.size(), ModDestination::count);
    EXPECT_EQ (ChoiceLists::modSources[ModSource::modWheel], "mod wheel");
    EXPECT_EQ (ChoiceLists::modSources[ModSource::dcwEnv2], "dcw env osc 2");
    EXPECT_EQ (ChoiceLists::modDestinations[ModDestination::osc2DetuneHz], "osc2 detune hz");
    EXPECT_EQ (ChoiceLists::modDestinations[ModDestination::osc2Pw], "osc2 pw");
    EXPECT_EQ (ChoiceLists::waves[8], "pwm");
    // subOctaves and octaves must hold the same items yet be two separate arrays, so they are
    // compared both by value and by address.
    EXPECT_EQ (ChoiceLists::subOctaves, ChoiceLists::octaves);
    EXPECT_NE (&ChoiceLists::subOctaves, &ChoiceLists::octaves);
}
