/*
 * Locates the Themes folder under the program's data folder and, only when it creates that folder,
 * seeds it with a template theme written with "\r\n" line ends.
 */
#include "ui/themes/ThemeFolder.h"

#include "ui/look/ThemeDocument.h"
#include "ui/wiring/SettingsFile.h"

namespace vorlans::ui
{
juce::File themesFolder()
{
    return programDataFolder().getChildFile ("Themes");
}

void prepareThemesFolder()
{
    const auto folder = themesFolder();

    if (folder.isDirectory())
        return;

    if (folder.createDirectory().wasOk())
        folder.getChildFile ("custom-theme-template.json").replaceWithText (themeTemplateText(), false, false, "\r\n");
}
} // namespace vorlans::ui
