#include "ui/widgets/panels/SettingsPanel.h"

#include "shared/Palette.h"

namespace vorlans::ui::widgets
{
SettingsPanel::SettingsPanel()
{
    setOpaque (true);
}

SettingsPanel::~SettingsPanel() = default;

void SettingsPanel::setScale (float newScale)
{
    scale = newScale;
    repaint();
}

void SettingsPanel::setShowTooltips (bool on)
{
    showTooltips = on;
    repaint();
}

void SettingsPanel::setSelectedTheme (const juce::String& themeId)
{
    selectedTheme = themeId;
    repaint();
}

void SettingsPanel::paint (juce::Graphics& g)
{
    g.fillAll (Palette::bg.panel);
}
} // namespace vorlans::ui::widgets
