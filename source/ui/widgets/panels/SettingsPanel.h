#pragma once

#include <juce_gui_basics/juce_gui_basics.h>

#include <functional>

namespace vorlans::ui::widgets
{
/** The side panel of the settings view. Its actions go out through the callbacks the
    editor fills; the editor pushes the current scale, tooltip switch and theme back in. */
class SettingsPanel : public juce::Component
{
public:
    SettingsPanel();
    ~SettingsPanel() override;

    std::function<void (float)> onScaleChanged;
    std::function<void (bool)> onTooltipsChanged;
    std::function<void()> onRevealUserPresets;
    std::function<void (juce::String)> onThemeSelected;
    std::function<void()> onImportTheme;
    std::function<void()> onRevealThemes;
    std::function<void (const juce::File&)> onThemeFileDropped;
    std::function<void()> onClose;

    void setScale (float scale);
    void setShowTooltips (bool on);
    void setSelectedTheme (const juce::String& themeId);

    float getScale() const { return scale; }
    bool getShowTooltips() const { return showTooltips; }
    const juce::String& getSelectedTheme() const { return selectedTheme; }

    void paint (juce::Graphics& g) override;

private:
    float scale = 1.0f;
    bool showTooltips = true;
    juce::String selectedTheme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};
} // namespace vorlans::ui::widgets
