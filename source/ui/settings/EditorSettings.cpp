/*
 * Reads and writes the editor's preferences through one SettingsFile opened at construction. Every
 * getter falls back to a built-in default, and every save is dropped when the file could not be
 * opened, so the editor behaves the same with or without it.
 */
#include "ui/settings/EditorSettings.h"

#include "ui/wiring/SettingsFile.h"

namespace vorlans::ui
{
EditorSettings::EditorSettings()
    : file (openSettingsFile())
{}

float EditorSettings::storedDisplayScale() const
{
    // A missing key and a missing file both give 1.0, and the stored double is narrowed to float.
    return file != nullptr ? (float) file->getDoubleValue ("displayScale", 1.0) : 1.0f;
}

bool EditorSettings::storedShowTooltips() const
{
    // With no file the answer is true, matching the stored default.
    return file == nullptr || file->getBoolValue ("showTooltips", true);
}

juce::String EditorSettings::storedThemeName() const
{
    return file != nullptr ? file->getValue ("themeName", "dark") : juce::String ("dark");
}

juce::String EditorSettings::storedThemeJson() const
{
    return file != nullptr ? file->getValue ("themeJson") : juce::String();
}

void EditorSettings::saveDisplayScale (float scale)
{
    write ("displayScale", (double) scale);
}

void EditorSettings::saveShowTooltips (bool on)
{
    write ("showTooltips", on);
}

void EditorSettings::saveThemeSelection (const juce::String& themeName, const juce::String& themeJson)
{
    // The text goes first, so a stored "custom" never names text that is not there yet.
    if (themeJson.isNotEmpty())
        write ("themeJson", themeJson);

    write ("themeName", themeName);
}

void EditorSettings::write (const juce::String& key, const juce::var& value)
{
    // Every save passes through here, so when the file could not be opened, all preference changes
    // are dropped without a report.
    if (file != nullptr)
        writeSetting (*file, key, value);
}
} // namespace vorlans::ui
