/*
 * Defines the constant lists of names for the choices of the synth's selector settings, each a
 * juce::StringArray built during static initialisation. A choice is read by position, so each
 * entry's index is what a stored selection refers to, and inserting or reordering entries changes
 * what such an index names. For waves, the existing comment also ties that index to the wave
 * function's type.
 */
#include "shared/ChoiceLists.h"

namespace vorlans
{
namespace ChoiceLists
{
// The wave index is also the wave function's type and the wave cells' index.
const juce::StringArray waves { "saw",    "square",      "pulse",        "sinepulse", "halfsine",
                                "ressaw", "restriangle", "restrapezoid", "pwm",       "respulse" };
const juce::StringArray oscMixModes { "mix", "ring" };
const juce::StringArray phaseModes { "free", "first", "per" };
const juce::StringArray subModes { "sine", "pd" };
// Five offsets from -2 to +2, with zero offset at index 2; octaves below uses the same list.
const juce::StringArray subOctaves { "-2", "-1", "0", "+1", "+2" };
const juce::StringArray detuneModes { "cents", "hz" };
const juce::StringArray stereoModes { "wide", "mono" };
const juce::StringArray octaves { "-2", "-1", "0", "+1", "+2" };
const juce::StringArray driveModes { "soft", "diode", "fold" };
const juce::StringArray filterModels { "ladder", "diode", "state", "phase" };
const juce::StringArray noiseColours { "white", "pink", "brown" };
const juce::StringArray drivePositions { "pre filter", "post filter" };
const juce::StringArray subRoutings { "pre drive", "post filter" };
const juce::StringArray lfoShapes { "sine", "tri", "sqr", "s&h" };
const juce::StringArray lfoSyncModes { "free", "sync" };
const juce::StringArray lfoRetrigModes { "free", "retrig" };
const juce::StringArray curves { "lin", "exp" };
// Eight sources; index 0, "off", selects none.
const juce::StringArray modSources { "off",        "velocity", "key",           "mod wheel",
                                     "aftertouch", "lfo 1",    "dcw env osc 1", "dcw env osc 2" };
// Twenty-three destinations; index 0, "off", selects none.
const juce::StringArray modDestinations { "off",         "cutoff",         "drive",      "amp",        "osc1 dcw",
                                          "osc2 dcw",    "sub level",      "pitch",      "osc1 level", "osc2 level",
                                          "osc2 detune", "osc2 detune hz", "osc2 phase", "sub dcw",    "resonance",
                                          "filter env",  "drift",          "lfo1 rate",  "lfo1 depth", "output",
                                          "noise level", "osc1 pw",        "osc2 pw" };
} // namespace ChoiceLists
} // namespace vorlans
