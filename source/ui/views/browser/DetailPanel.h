#pragma once

#include "presets/PresetCatalogue.h"
#include "ui/views/browser/BrowserButton.h"

#include <functional>

namespace vorlans::ui::views::browser
{
/** The browser's right column: the selected preset's category, name, description, preview
    image and signature, with the "LOAD" and favourite buttons. */
class DetailPanel : public juce::Component
{
public:
    DetailPanel();
    ~DetailPanel() override = default;

    std::function<void()> onLoad;
    std::function<void()> onFavourite;

    BrowserButton loadButton { 1, "LOAD" };
    BrowserButton favouriteButton { 2, "favourite" };

    const vorlans::presets::ManifestPreset* preset = nullptr;
    juce::String categoryName;
    juce::Image preview;

    void setPreset (const vorlans::presets::ManifestPreset* newPreset, const juce::String& newCategoryName);

    void resized() override;
    void paint (juce::Graphics& g) override;

private:
    static constexpr int signatureTop = 316;
    static constexpr int buttonTop = 436;

    void paintPreview (juce::Graphics& g);
    void paintSignature (juce::Graphics& g);

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (DetailPanel)
};
} // namespace vorlans::ui::views::browser
