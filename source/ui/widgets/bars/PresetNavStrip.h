#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vorlans::ui::widgets
{
/** The preset section of the header bar: position and name of the current preset, and the
    actions its owners fill in. The header wires previous, next and browse to its own
    callbacks; the editor fills the rest. */
class PresetNavStrip : public juce::Component,
                       public juce::SettableTooltipClient
{
public:
    PresetNavStrip();
    ~PresetNavStrip() override;

    std::function<void()> onPreviousPreset;
    std::function<void()> onNextPreset;
    std::function<void()> onBrowse;
    std::function<void (juce::String)> onRename;
    std::function<void()> onSave;
    std::function<void()> onSaveAs;
    std::function<void()> onLoadFromFile;
    std::function<void()> onRevealUserFolder;

    void setPresetPosition (int number, int count);
    /** The display name, with " *" while the preset has unsaved changes. */
    void setPresetName (const juce::String& name);

    int getPresetNumber() const { return presetNumber; }
    int getPresetCount() const { return presetCount; }
    const juce::String& getPresetName() const { return presetName; }

private:
    int presetNumber = 1;
    int presetCount = 1;
    juce::String presetName;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (PresetNavStrip)
};
} // namespace vorlans::ui::widgets
