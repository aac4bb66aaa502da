// The settings file: the input is the bytes of the file, opened as every owner opens it at
// start-up (the editor, the browser, the stand-alone wrapper), then read as they read its
// values: the wrapper parses its audio set-up as XML with JUCE's own parser, the editor
// parses the custom theme.

#include "FuzzSupport.h"

#include "ui/look/ThemeDocument.h"
#include "ui/wiring/SettingsFile.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::writeInput ("Vorlans.settings", data, size);

    {
        vorlans::ui::SettingsFile settings (file);

        for (const auto& key : settings.getAllProperties().getAllKeys())
            juce::ignoreUnused (settings.getXmlValue (key));

        juce::var json;
        juce::ignoreUnused (vorlans::ui::parseThemeText (settings.getValue ("themeJson"), json));
    }

    // A refused file is kept aside: gone again, or the folder would fill up.
    for (const auto& kept :
         file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*.refused"))
        kept.deleteFile();

    return 0;
}
