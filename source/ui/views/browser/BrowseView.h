#pragma once

#include "presets/PresetCatalogue.h"
#include "processor/VorlansAudioProcessor.h"

#include <functional>
#include <memory>
#include <vector>

namespace vorlans::ui::views
{
/** The preset browser, shown in place of the synth page and over the header: categories
    with counts, a searchable and sortable list of the factory presets, and a detail panel
    with the selected preset's preview, signature, "LOAD" and favourite buttons. It works on
    the editor's catalogue, which must outlive it.

    Auditioning a preset plays it without taking it: leaving the audition (its button again,
    another row, a new list, closing the browser) brings back the sound and the preset
    identity that were there before. Only a load keeps the new preset.

    Its three columns carry the component IDs "sidebar", "list" and "detail". */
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
    bool keyPressed (const juce::KeyPress& key) override;
    void resized() override;
    void visibilityChanged() override;

    class Impl;

private:
    std::unique_ptr<Impl> impl;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (BrowseView)
};
} // namespace vorlans::ui::views
