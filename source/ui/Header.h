#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "ui/widgets/bars/PresetNavStrip.h"

#include <functional>

namespace vorlans::ui
{
/** The bar across the top of the editor, above every view but the browser. It holds the
    preset strip, whose previous, next and browse actions it passes on to its own callbacks;
    the editor fills those and the strip's other actions. */
class Header : public juce::Component
{
public:
    explicit Header (VorlansAudioProcessor& processor);
    ~Header() override;

    std::function<void()> onPreviousPreset;
    std::function<void()> onNextPreset;
    std::function<void()> onBrowse;
    std::function<void()> onSettings;

    void setPresetPosition (int number, int count);
    void setPresetName (const juce::String& name);
    /** Refreshes the transport figures; the editor calls it 20 times a second. */
    void refreshTransport();

    void paint (juce::Graphics& g) override;
    void resized() override;

    VorlansAudioProcessor& processor;
    juce::AudioProcessorValueTreeState& tree;
    widgets::PresetNavStrip presetNav;

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Header)
};
} // namespace vorlans::ui
