/*
 * Maps a 1-based position onto the catalogue's preset list and loads presets through the
 * processor. The position is recovered from the processor's factory preset source or from an XML
 * file name. presetNumber changes only on a successful load or a matched file name.
 */
#include "ui/presets/PresetStepper.h"

#include "ui/presets/UserPresets.h"

namespace vorlans::ui
{
PresetStepper::PresetStepper (VorlansAudioProcessor& p, const vorlans::presets::Catalogue& c)
    : processor (p),
      catalogue (c)
{}

bool PresetStepper::loadPresetAt (int number)
{
    const auto entries = catalogue.allPresets();
    const auto count = (int) entries.size();

    if (count < 1)
        return false;

    // With 40 entries, 0 becomes 1 and 41 becomes 40, so stepping past either end reloads that
    // end's preset.
    number = juce::jlimit (1, count, number);
    const auto& entry = *entries[(size_t) (number - 1)];

    if (! entry.available || ! processor.loadFactoryPreset (entry.xml, entry.displayName))
        return false;

    // The position is taken only after the processor accepts the preset.
    presetNumber = number;
    return true;
}

void PresetStepper::syncPresetNumber (const juce::String& xmlFileName)
{
    const auto entries = catalogue.allPresets();

    for (size_t i = 0; i < entries.size(); ++i)
    {
        if (entries[i]->xml == xmlFileName)
        {
            // The first entry with that file name wins; i + 1 because positions count from 1.
            presetNumber = (int) i + 1;
            return;
        }
    }
}

void PresetStepper::syncWithProcessor()
{
    const auto source = processor.getPresetSource();
    const juce::String prefix (VorlansAudioProcessor::factorySourcePrefix);

    // A user preset or an empty source leaves the position alone.
    if (source.startsWith (prefix))
        syncPresetNumber (source.substring (prefix.length()));
}

int PresetStepper::presetCount() const
{
    // An empty catalogue still reports one preset.
    return juce::jmax (1, (int) catalogue.allPresets().size());
}

juce::String PresetStepper::currentDisplayName() const
{
    auto name = processor.getPresetName();

    if (name.isNotEmpty())
        return name;

    // A user's preset without a name shows its file, never a factory preset's name.
    if (const auto source = processor.getPresetSource(); isUserPresetSource (source))
        return userPresetFileOf (source).getFileNameWithoutExtension();

    const auto entries = catalogue.allPresets();

    // A position outside the list leaves the name empty.
    if (presetNumber >= 1 && presetNumber <= (int) entries.size())
        name = entries[(size_t) (presetNumber - 1)]->displayName;

    return name;
}
} // namespace vorlans::ui
