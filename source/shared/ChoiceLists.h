#pragma once

#include <juce_core/juce_core.h>

namespace vorlans
{
/** The fixed item lists of the choice parameters. Built by static initialisation,
    in this order, and never modified. */
namespace ChoiceLists
{
extern const juce::StringArray waves;
extern const juce::StringArray oscMixModes;
extern const juce::StringArray phaseModes;
extern const juce::StringArray subModes;
extern const juce::StringArray subOctaves;
extern const juce::StringArray detuneModes;
extern const juce::StringArray stereoModes;
extern const juce::StringArray octaves;
extern const juce::StringArray driveModes;
extern const juce::StringArray filterModels;
extern const juce::StringArray noiseColours;
extern const juce::StringArray drivePositions;
extern const juce::StringArray subRoutings;
extern const juce::StringArray lfoShapes;
extern const juce::StringArray lfoSyncModes;
extern const juce::StringArray lfoRetrigModes;
extern const juce::StringArray curves;
extern const juce::StringArray modSources;
extern const juce::StringArray modDestinations;
} // namespace ChoiceLists
} // namespace vorlans
