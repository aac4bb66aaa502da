// The settings file: the input is the bytes of the file, opened as every owner opens it at
// start-up (the editor, the browser, the stand-alone wrapper), then read as they read its
// values. The editor reads its scale, tooltip switch and favourites as numbers and parses the
// custom theme. JUCE's stand-alone wrapper, at every start, parses its audio set-up with
// JUCE's own XML parser, reads the input mute, decodes the saved sound from base64 and hands
// it to the processor, makes a file of the last state file's path, and places the window at
// the stored position, adding the window's size and keeping it on a screen.

#include "FuzzSupport.h"

#include "ui/look/ThemeDocument.h"
#include "ui/wiring/SettingsFile.h"

extern "C" int LLVMFuzzerInitialize (int*, char***)
{
    fuzz::initialise();
    return 0;
}

namespace
{
/** The processor the wrapper restores the sound into: one for the whole run, never
    destroyed, as JUCE's environment. */
vorlans::VorlansAudioProcessor& standaloneProcessor()
{
    static auto* processor = fuzz::preparedProcessor().release();
    return *processor;
}

/** What StandalonePluginHolder and StandaloneFilterWindow read at start, the same calls. */
void readAsTheStandaloneWrapper (juce::PropertySet& settings)
{
    juce::ignoreUnused (settings.getXmlValue ("audioSetup"));
    juce::ignoreUnused (settings.getBoolValue ("shouldMuteInput", true));

    juce::MemoryBlock data;

    if (data.fromBase64Encoding (settings.getValue ("filterState")) && data.getSize() > 0)
        standaloneProcessor().setStateInformation (data.getData(), (int) data.getSize());

    if (const auto path = settings.getValue ("lastStateFile"); path.startsWithChar ('/'))
        juce::ignoreUnused (juce::File (path).getParentDirectory());

    // The window's own size, on a screen of 1920 x 1080 with a panel at the top.
    constexpr int unset = -100;
    const auto x = settings.getIntValue ("windowX", unset);
    const auto y = settings.getIntValue ("windowY", unset);

    if (x != unset && y != unset)
    {
        const juce::Rectangle<int> window (x, y, 1332, 930);
        const juce::Rectangle<int> screen (0, 28, 1920, 1052);
        juce::ignoreUnused (window.getIntersection (screen).getWidth());
        juce::ignoreUnused (
            juce::jlimit (screen.getX(), juce::jmax (screen.getX(), screen.getRight() - window.getWidth()), x),
            juce::jlimit (screen.getY(), juce::jmax (screen.getY(), screen.getBottom() - window.getHeight()), y));
    }
}

/** What the editor and the browser read. */
void readAsTheEditor (juce::PropertySet& settings)
{
    juce::ignoreUnused (settings.getDoubleValue ("displayScale", 1.0));
    juce::ignoreUnused (settings.getBoolValue ("showTooltips", true));

    for (const auto& key : settings.getAllProperties().getAllKeys())
        if (key.startsWith ("fav_"))
            juce::ignoreUnused (settings.getBoolValue (key, false));

    juce::var json;
    juce::ignoreUnused (vorlans::ui::parseThemeText (settings.getValue ("themeJson"), json));
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput (const std::uint8_t* data, std::size_t size)
{
    const auto file = fuzz::writeInput ("Vorlans.settings", data, size);

    {
        vorlans::ui::SettingsFile settings (file);

        for (const auto& key : settings.getAllProperties().getAllKeys())
            juce::ignoreUnused (settings.getXmlValue (key));

        readAsTheStandaloneWrapper (settings);
        readAsTheEditor (settings);
    }

    // A refused file is kept aside: gone again, or the folder would fill up.
    for (const auto& kept :
         file.getParentDirectory().findChildFiles (juce::File::findFilesAndDirectories, false, "*.refused"))
        kept.deleteFile();

    return 0;
}
