#pragma once

#include "presets/PresetCatalogue.h"
#include "processor/VorlansAudioProcessor.h"

#include <functional>

namespace vorlans::ui::views
{
/** The preset browser, shown in place of the synth page and over the header. It works on
    the editor's catalogue, which must outlive it. */
class BrowseView : public juce::Component
{
public:
    BrowseView (VorlansAudioProcessor& processor, vorlans::presets::Catalogue& catalogue);
    ~BrowseView() override;

    /** Filled by the editor: return to the synth page. */
    std::function<void()> onClose;
    /** Filled by the editor: the browser applied the factory preset with this XML file name. */
    std::function<void (juce::String)> onPresetLoaded;

    void paint (juce::Graphics& g) override;

private:
    VorlansAudioProcessor& processor;
    vorlans::presets::Catalogue& catalogue;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowseView)
};
} // namespace vorlans::ui::views
