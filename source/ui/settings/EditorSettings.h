#pragma once

#include "ui/wiring/SettingsFile.h"

#include <memory>

namespace vorlans::ui
{
/** The editor's preferences in the per-user settings file: read once when an editor opens,
    each change written at once. Other owners' keys in the same file are kept. */
class EditorSettings
{
public:
    EditorSettings();

    /** The stored display scale as written (the editor snaps it); 1.0 when none is stored. */
    float storedDisplayScale() const;
    bool storedShowTooltips() const;
    /** "dark" when none is stored. */
    juce::String storedThemeName() const;
    juce::String storedThemeJson() const;

    void saveDisplayScale (float scale);
    void saveShowTooltips (bool on);
    /** Stores the theme id, and the custom theme's text when it is not empty; choosing a
        built-in theme keeps the custom text stored before. */
    void saveThemeSelection (const juce::String& themeName, const juce::String& themeJson);

    /** The file itself, for the owners of other keys; null only when it could not be opened. */
    SettingsFile* getFile() const { return file.get(); }

private:
    void write (const juce::String& key, const juce::var& value);

    std::unique_ptr<SettingsFile> file;
};
} // namespace vorlans::ui
