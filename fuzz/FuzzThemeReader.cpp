// Theme files: the input is the bytes of a theme file, imported as the settings panel's
// import and drop do (read, checked, parsed, applied), and the same text as the settings
// file keeps it for the start-up.

#include "FuzzSupport.h"

#include "shared/Palette.h"
#include "ui/look/ColourThemes.h"
#include "ui/look/ThemeDocument.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::initialise();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::writeInput ("theme.json", data, size);
    juce::String text;
    juce::var json;

    if (vorlans::ui::readThemeFile (file, text).failed() || vorlans::ui::parseThemeText (text, json).failed())
        return 0;

    if (! json.isObject())
        return 0;

    vorlans::ui::applyThemeJson (json, nullptr);

    // What the settings file keeps of an import must read back as the same palette.
    const auto kept = vorlans::ui::paletteThemeJson();
    juce::var again;

    if (vorlans::ui::parseThemeText (kept, again).failed() || ! vorlans::ui::applyThemeJson (again, nullptr)
        || vorlans::ui::paletteThemeJson() != kept)
        fuzz::fail ("the kept theme does not read back to the same palette");

    return 0;
}
