#pragma once

#include "presets/PresetCatalogue.h"
#include "processor/VorlansAudioProcessor.h"

namespace vorlans::ui
{
/** The header's previous and next buttons walk the factory presets in catalogue order.
    This keeps the 1-based position of the current preset and loads presets by position
    through the processor. */
class PresetStepper
{
public:
    PresetStepper (VorlansAudioProcessor& processor, const vorlans::presets::Catalogue& catalogue);

    /** Loads the factory preset at this position (clamped to the catalogue). A preset that
        cannot be read leaves parameters, identity and position as they were. */
    bool loadPresetAt (int number);
    /** Takes the position of the catalogue entry with this XML file name; no match changes nothing. */
    void syncPresetNumber (const juce::String& xmlFileName);
    /** Takes the position from the processor's preset source when it names a factory preset. */
    void syncWithProcessor();

    int presetCount() const;
    /** The processor's preset name; when it has none, a user preset's file name or else the
        catalogue name at the current position. */
    juce::String currentDisplayName() const;

    /** The 1-based position of the current preset, or of the last factory preset taken. */
    int getPresetNumber() const noexcept { return presetNumber; }

private:
    int presetNumber = 1;
    VorlansAudioProcessor& processor;
    const vorlans::presets::Catalogue& catalogue;
};
} // namespace vorlans::ui
