/*
 * Checks the display-text and drag-and-drop helpers from ParameterValueText.h against fixed tables
 * of inputs and expected results. formatParameterValue turns a parameter id and raw value into
 * display text. formatPercent and formatNumberWithUnit are the lower-level formatters whose
 * spacing and sign flags those texts rely on. modulationDestinationFor maps an id to a modulation
 * destination index, and assignDroppedSource writes a source and destination pair into the
 * processor's modulation slots. The last test runs on one parameter tree from ProcessorHarness, so
 * its assertions depend on their order: each accepted drop changes which slots remain free.
 */
#include "ui/widgets/controls/ParameterValueText.h"

#include "support/ProcessorHarness.h"
#include "support/Utf8.h"

#include <gtest/gtest.h>

using namespace vorlans::ui::widgets;

namespace
{
// These are escaped UTF-8 bytes, wrapped with utf8 wherever they are used so the expected
// juce::String compares equal; rows without it, such as osc1Semitone at -12, expect the ASCII
// hyphen instead.
const char* const minus = "\xe2\x88\x92";
} // namespace

TEST (ParameterValueText, EachParameterKindHasItsTextAtItsEdgeValues)
{
    const struct
    {
        const char* id;
        double value;
        // This is a juce::String so rows can append ASCII text to utf8 (minus).
        juce::String expected;
    } rows[] = {
        { "filterCutoff", 20.0, "20 Hz" },
        { "filterCutoff", 999.4, "999 Hz" },
        { "filterCutoff", 999.6, "1000 Hz" },
        { "filterCutoff", 1000.0, "1.00 kHz" },
        { "filterCutoff", 20000.0, "20.00 kHz" },
        { "lfo1Rate", 1.0, "1.00 Hz" },
        { "lfo1Rate", 0.05, "0.05 Hz" },
        { "lfoSyncBpm", 120.0, "120" },
        { "lfoSyncBpm", 120.5, "120.5" },
        { "noiseLevel", -90.0, utf8 ("\xe2\x88\x92\xe2\x88\x9e dB") },
        { "noiseLevel", -89.96, utf8 (minus) + "90.0 dB" },
        { "subLevel", -120.0, utf8 ("\xe2\x88\x92\xe2\x88\x9e dB") },
        { "outputGain", 6.0, "6.0 dB" },
        { "outputGain", 0.0, "0.0 dB" },
        { "drive", 24.0, "24.0 dB" },
        { "driveGain", -12.0, utf8 (minus) + "12.0 dB" },
        { "osc1Level", -60.0, utf8 (minus) + "60.0 dB" },
        { "osc2Level", -0.5, utf8 (minus) + "0.5 dB" },
        { "filterEnvAmount", 0.0, "+0.0 dB" },
        { "filterEnvAmount", 48.0, "+48.0 dB" },
        { "filterEnvAmount", -48.0, utf8 (minus) + "48.0 dB" },
        { "osc2Detune", -3.5,
          utf8 ("\xe2\x88\x92"
                "3.5 \xc2\xa2") },
        { "osc1Fine", 0.0, utf8 ("0.0 \xc2\xa2") },
        { "osc2Fine", 50.0, utf8 ("50.0 \xc2\xa2") },
        { "subFine", -50.0,
          utf8 ("\xe2\x88\x92"
                "50.0 \xc2\xa2") },
        { "osc1Semitone", 7.0, "+7 st" },
        { "osc1Semitone", 0.0, "0 st" },
        { "osc1Semitone", -12.0, "-12 st" },
        { "osc2Semitone", 0.4, "0 st" },
        { "subSemitone", 12.0, "+12 st" },
        { "osc2DetuneHz", -1.5, utf8 (minus) + "1.5 Hz" },
        { "osc2DetuneHz", 20.0, "20.0 Hz" },
        { "osc2PhaseOffset", -90.0,
          utf8 ("\xe2\x88\x92"
                "90\xc2\xb0") },
        { "lfo1Phase", 180.0, utf8 ("180\xc2\xb0") },
        { "osc2PhaseOffset", 0.4, utf8 ("0\xc2\xb0") },
        { "ampAttack", 0.25, "250 ms" },
        { "filterRelease", 1.5, "1.50 s" },
        { "osc1DcwDecay", 0.001, "1 ms" },
        { "ampSustain", 0.5, "50 %" },
        { "osc2DcwSustain", 1.0, "100 %" },
        { "lfo1Depth", 1.0, "100 %" },
        { "osc1DcwDepth", 0.0, "0 %" },
        { "subDcwDepth", 0.333, "33 %" },
        { "filterReso", 0.456, "0.46" },
        { "oscDrift", 0.25, "25 %" },
        { "stereoWidth", 1.0, "100 %" },
        { "osc1PulseWidth", 0.05, "5 %" },
        { "velToDrive", 0.5, "50 %" },
        { "velToFilterEnv", 0.0, "0 %" },
        { "glideTime", 0.0, "0 ms" },
        { "glideTime", 2.0, "2.00 s" },
        { "noiseRouting", 0.37, "37 %" },
        { "mod1Amount", -0.35, utf8 (minus) + "35 %" },
        { "mod4Amount", 1.0, "100 %" },
        { "mod2Amount", 0.0, "0 %" },
        { "octave", 2.0, "" },
        { "driveMix", 0.5, "" },
        { "FilterCutoff", 500.0, "" },
        { "ampattack", 0.25, "" },
        { "", 1.0, "" },
    };

    // All rows share one EXPECT, so the streamed id and value show which row failed.
    for (const auto& row : rows)
        EXPECT_EQ (formatParameterValue (row.id, row.value), row.expected) << row.id << " at " << row.value;
}

TEST (ParameterValueText, PercentAndNumberWithUnitFollowTheirSpacingAndSigns)
{
    EXPECT_EQ (vorlans::ui::formatPercent (0.25, 0), "25%");
    // The second argument only adds the space before the percent sign, since 0.25 gives 25 %
    // rather than 25.0 %.
    EXPECT_EQ (vorlans::ui::formatPercent (0.25, 1), "25 %");
    EXPECT_EQ (vorlans::ui::formatPercent (-0.5, 0), "-50%") << "the ASCII minus";
    // 0.004 rounds to 0 and carries no sign.
    EXPECT_EQ (vorlans::ui::formatPercent (0.004, 0), "0%");

    // The last flag chooses the escaped minus over the ASCII hyphen, and the fourth adds a plus to
    // positive values.
    EXPECT_EQ (formatNumberWithUnit (-3.5, 1, "\xc2\xa2", false, true), utf8 ("\xe2\x88\x92"
                                                                              "3.5 \xc2\xa2"));
    EXPECT_EQ (formatNumberWithUnit (-3.5, 1, "Hz", false, false), "-3.5 Hz");
    EXPECT_EQ (formatNumberWithUnit (2.0, 0, "Hz", true, false), "+2 Hz");
    EXPECT_EQ (formatNumberWithUnit (0.0, 1, "dB", true, false), "0.0 dB") << "no plus on zero";
}

// 0 means no destination; it is returned for ids with no mapping, for a wrong-case id and for the
// empty id.
TEST (ParameterValueText, EveryModulationDestinationIsFoundByItsParameter)
{
    const struct
    {
        const char* id;
        int destination;
    } rows[] = {
        { "filterCutoff", 1 },     { "drive", 2 },
        { "osc1DcwDepth", 4 },     { "osc2DcwDepth", 5 },
        { "subLevel", 6 },         { "osc1Level", 8 },
        { "osc2Level", 9 },        { "osc2Detune", 10 },
        { "osc2DetuneHz", 11 },    { "osc2PhaseOffset", 12 },
        { "subDcwDepth", 13 },     { "filterReso", 14 },
        { "filterEnvAmount", 15 }, { "oscDrift", 16 },
        { "lfo1Rate", 17 },        { "lfo1Depth", 18 },
        { "outputGain", 19 },      { "noiseLevel", 20 },
        { "osc1PulseWidth", 21 },  { "osc2PulseWidth", 22 },
        { "glideTime", 0 },        { "Drive", 0 },
        { "ampAttack", 0 },        { "", 0 },
    };

    for (const auto& row : rows)
        EXPECT_EQ (modulationDestinationFor (row.id), row.destination) << row.id;
}

TEST (ParameterValueText, DroppedSourcesFollowTheMatrixSlotRules)
{
    ProcessorHarness harness;
    auto& tree = harness.processor.apvts;

    // Reads the selected index of a choice parameter; the cast expects the id to name an
    // AudioParameterChoice.
    auto choice = [&tree] (const juce::String& id)
    { return dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id))->getIndex(); };

    // Converts a slot's normalised amount back to its real range, so checks can compare against
    // 0.35 and -0.8 directly.
    auto amount = [&tree] (int slot)
    {
        auto* parameter = tree.getParameter ("mod" + juce::String (slot) + "Amount");
        return parameter->convertFrom0to1 (parameter->getValue());
    };

    // Index 0 counts as empty for both source and destination, and either one being 0 makes the
    // drop fail.
    EXPECT_FALSE (assignDroppedSource (tree, 0, 19)) << "no source";
    EXPECT_FALSE (assignDroppedSource (tree, 5, 0)) << "no destination";

    // Slot 1 carries velocity to amp by default; the next free slot takes the new pair.
    EXPECT_TRUE (assignDroppedSource (tree, 5, 19));
    EXPECT_EQ (choice ("mod2Source"), 5);
    EXPECT_EQ (choice ("mod2Dest"), 19);
    // A newly filled slot starts with an amount of 0.35.
    EXPECT_NEAR (amount (2), 0.35f, 1e-6f);

    // The slot aimed at the destination takes another source and keeps its amount.
    tree.getParameter ("mod2Amount")->setValueNotifyingHost (tree.getParameter ("mod2Amount")->convertTo0to1 (-0.8f));
    // Slot 2 already targets destination 19, so this drop replaces that slot's source instead of
    // taking slot 3.
    EXPECT_TRUE (assignDroppedSource (tree, 2, 19));
    EXPECT_EQ (choice ("mod2Source"), 2);
    EXPECT_NEAR (amount (2), -0.8f, 1e-5f);

    // These two new destinations take slots 3 and 4, leaving no empty slot and none aimed at 14.
    EXPECT_TRUE (assignDroppedSource (tree, 1, 1));
    EXPECT_TRUE (assignDroppedSource (tree, 1, 2));
    EXPECT_FALSE (assignDroppedSource (tree, 1, 14)) << "all four slots are taken";
}
