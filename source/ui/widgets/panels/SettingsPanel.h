#pragma once

#include "ui/look/MainButton.h"
#include "ui/widgets/controls/TabButton.h"
#include "ui/widgets/frames/SectionHeader.h"

#include <juce_gui_basics/juce_gui_basics.h>

#include <array>
#include <functional>

namespace vorlans::ui::widgets
{
/** The side panel of the settings view: display scale, tooltips, colour theme (chosen from
    the list, imported by the dialog or by dropping a ".json" file on the panel), the theme
    and user-preset folders, and the program's and framework's versions. Its actions go
    out through the callbacks the editor fills; the editor pushes the current scale,
    tooltip switch and theme back in. */
class SettingsPanel : public juce::Component, public juce::FileDragAndDropTarget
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

    /** Toggles the scale button whose value is this scale, without notification. */
    void setScale (float scale);
    /** Enables the scale buttons up to this scale; larger ones do not fit the screen and
        say so in their tooltips. */
    void setLargestScale (float scale);
    void setShowTooltips (bool on);
    /** Shows a built-in theme id ("untitled" as "velvetReactor"), "custom" as "Custom", and
        anything else as no choice. */
    void setSelectedTheme (const juce::String& themeId);
    /** A line beside the theme label on what became of the last import; empty clears it. */
    void setThemeMessage (const juce::String& text, bool isProblem);

    /** Takes the colours of the current palette into the controls that keep their own. */
    void applyPaletteColours();

    float getScale() const { return scale; }
    bool getShowTooltips() const { return showTooltips; }
    const juce::String& getSelectedTheme() const { return selectedTheme; }

    void paint (juce::Graphics& g) override;
    void resized() override;

    bool isInterestedInFileDrag (const juce::StringArray& files) override;
    void filesDropped (const juce::StringArray& files, int x, int y) override;

    static constexpr std::array<float, 4> scales { 0.75f, 1.0f, 1.25f, 1.5f };
    static constexpr int scaleRadioGroup = 7331;
    static constexpr int tooltipsRadioGroup = 7332;

    SectionHeader titleHeader;
    juce::Label subtitleLabel;
    MainButtonOnly<juce::TextButton> closeButton;
    SectionHeader displayHeader;
    juce::Label scaleLabel;
    juce::Label tooltipsLabel;
    std::array<TabButton, 4> scaleButtons { TabButton ("75%"), TabButton ("100%"), TabButton ("125%"),
                                            TabButton ("150%") };
    TabButton tooltipsOnButton { "ON" };
    TabButton tooltipsOffButton { "OFF" };
    SectionHeader appearanceHeader;
    juce::Label themeLabel;
    juce::Label themeMessageLabel;
    juce::ComboBox themeBox;
    MainButtonOnly<juce::TextButton> importThemeButton;
    MainButtonOnly<juce::TextButton> themesFolderButton;
    SectionHeader presetsHeader;
    juce::Label userPresetsLabel;
    MainButtonOnly<juce::TextButton> revealUserPresetsButton;
    SectionHeader aboutHeader;
    juce::Label versionLabel;
    juce::Label frameworkLabel;

    /** The y positions of the section separators, as the last layout placed them. */
    int separatorCount = 0;
    std::array<int, 5> separatorY {};

private:
    float scale = 1.0f;
    bool showTooltips = true;
    bool themeMessageIsProblem = false;
    juce::String selectedTheme;

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (SettingsPanel)
};
} // namespace vorlans::ui::widgets
