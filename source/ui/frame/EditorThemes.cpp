// The editor's colour-theme operations: the start-up rule, the theme list, import by the
// file dialog or by a file dropped on the settings panel, and the theme folder.

#include "ui/frame/Editor.h"

#include "shared/Palette.h"
#include "ui/look/ColourThemes.h"
#include "ui/look/ThemeDocument.h"
#include "ui/themes/Recolouring.h"
#include "ui/themes/ThemeFolder.h"

namespace vorlans::ui
{
namespace
{
/** The editors open in this process, so a theme chosen in one recolours them all at once.
    Message thread only. */
juce::Array<Editor*>& openEditors()
{
    static juce::Array<Editor*> editors;
    return editors;
}

juce::String rejectedColoursText (int count)
{
    return "Imported; " + juce::String (count) + (count == 1 ? " invalid colour keeps" : " invalid colours keep")
           + " the Dark value";
}
} // namespace

void Editor::applyStoredTheme()
{
    const auto before = paletteSnapshot();
    const auto stored = settingsFile.storedThemeName();

    if (applyBuiltInTheme (stored))
    {
        themeName = stored == "untitled" ? juce::String ("velvetReactor") : stored;
    }
    else
    {
        juce::var json;

        // A stored theme whose text does not show (kept by an earlier version, which took
        // any colours) would hide the whole editor again at every start.
        if (stored == "custom" && settingsFile.getFile() != nullptr
            && parseThemeText (settingsFile.storedThemeJson(), json).wasOk() && applyThemeJson (json, nullptr)
            && findUnreadablePaletteText().isEmpty())
        {
            themeName = "custom";
        }
        else
        {
            applyDarkTheme();
            themeName = "dark";
        }
    }

    if (before == paletteSnapshot())
        return;

    // This editor's children, and any editor already open, were built in the colours
    // found before.
    auto editors = openEditors();
    editors.addIfNotAlreadyThere (this);

    for (auto* editor : editors)
    {
        editor->themeName = themeName;
        editor->settingsPanel.setSelectedTheme (themeName);
        carryStoredColours (editor->content, before);
        editor->takePaletteColours();
    }
}

void Editor::selectTheme (const juce::String& id)
{
    const auto ok = applyBuiltInTheme (id);

    if (! ok)
        applyDarkTheme();

    saveThemeSelection (! ok ? juce::String ("dark") : id == "untitled" ? juce::String ("velvetReactor") : id, {});
    settingsPanel.setThemeMessage ({}, false);
    showThemeInOpenEditors();
}

void Editor::chooseThemeJson()
{
    prepareThemesFolder();

    auto chooser =
        std::make_shared<juce::FileChooser> ("Import Vorlans theme", themesFolder(), "*.json", true, false, nullptr);
    auto handler = themeFileAnswerHandler();

    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [chooser, handler] (const juce::FileChooser& answered) { handler (answered.getResult()); });
}

std::function<void (const juce::File&)> Editor::themeFileAnswerHandler()
{
    juce::Component::SafePointer<Editor> safeThis (this);

    return [safeThis] (const juce::File& file)
    {
        // A cancelled dialog answers with no file.
        if (safeThis != nullptr && file != juce::File())
            safeThis->loadThemeFile (file);
    };
}

void Editor::revealThemesFolder()
{
    prepareThemesFolder();
    themesFolder().revealToUser();
}

bool Editor::loadThemeFile (const juce::File& file)
{
    juce::String text;
    juce::var json;
    auto result = readThemeFile (file, text);

    if (result.wasOk())
        result = parseThemeText (text, json);

    if (result.wasOk() && json.getDynamicObject() == nullptr)
        result = juce::Result::fail ("the file holds no JSON object");

    if (result.failed())
    {
        settingsPanel.setThemeMessage ("Not imported: " + result.getErrorMessage(), true);
        return false;
    }

    const auto before = paletteSnapshot();
    int rejected = 0;
    applyThemeJson (json, nullptr, &rejected);

    if (const auto unreadable = findUnreadablePaletteText(); unreadable.isNotEmpty())
    {
        restorePalette (before);
        settingsPanel.setThemeMessage ("Not imported: " + unreadable, true);
        return false;
    }

    // Only the colours as read are kept, not the file's text: the next start reads back
    // exactly this palette.
    saveThemeSelection ("custom", paletteThemeJson());
    settingsPanel.setThemeMessage (rejected > 0 ? rejectedColoursText (rejected) : juce::String(), rejected > 0);
    showThemeInOpenEditors();
    return true;
}

void Editor::saveThemeSelection (const juce::String& id, const juce::String& jsonText)
{
    themeName = id;
    settingsFile.saveThemeSelection (themeName, jsonText);
    settingsPanel.setSelectedTheme (themeName);
}

void Editor::showThemeInOpenEditors()
{
    for (auto* editor : openEditors())
    {
        if (editor != this)
        {
            editor->themeName = themeName;
            editor->settingsPanel.setSelectedTheme (themeName);
        }

        recolourChildren (editor->content);
        editor->takePaletteColours();
    }
}

void Editor::takePaletteColours()
{
    // The look-and-feel's colours reach JUCE's own parts (a combo box's text, text fields,
    // menus and alerts); widgets that keep palette colours read them again on the change.
    lookAndFeel.applyPalette();
    sendLookAndFeelChange();
    settingsPanel.applyPaletteColours();
    followGroundOpacity();
    repaint();

    // What the window draws around the editor takes its colours from the same look (in the
    // stand-alone program, the title bar with its buttons): it is repainted too, not only
    // at the window's next resize.
    if (auto* window = getTopLevelComponent(); window != this)
        window->repaint();
}

void Editor::followGroundOpacity()
{
    // An editor that covers its area lets the window skip painting what lies beneath it
    // (in the stand-alone program, the window's own title bar) at each repaint of a moving
    // part. A theme's ground may be translucent, and then the window shows through.
    setOpaque (Palette::bg.ground.isOpaque());
}

void Editor::connectSettingsPanel()
{
    settingsPanel.onClose = [this] { setViewMode (View::synth); };
    settingsPanel.onScaleChanged = [this] (float scale)
    {
        setDisplayScale (scale);
        settingsPanel.setScale (displayScale);
    };
    settingsPanel.onTooltipsChanged = [this] (bool on) { setShowTooltips (on); };
    settingsPanel.onRevealUserPresets = [] { UserPresetActions::revealUserPresetFolder(); };
    settingsPanel.onThemeSelected = [this] (juce::String id) { selectTheme (id); };
    settingsPanel.onImportTheme = [this] { chooseThemeJson(); };
    settingsPanel.onRevealThemes = [this] { revealThemesFolder(); };
    settingsPanel.onThemeFileDropped = [this] (const juce::File& file) { loadThemeFile (file); };
}

void Editor::joinOpenEditors()
{
    openEditors().addIfNotAlreadyThere (this);

    // Windows of their own (alerts, file dialogs) have no editor above them and take JUCE's
    // default look: it is an open editor's, in the theme's colours.
    juce::LookAndFeel::setDefaultLookAndFeel (&lookAndFeel);
}

void Editor::leaveOpenEditors()
{
    auto& editors = openEditors();
    editors.removeAllInstancesOf (this);

    if (&juce::LookAndFeel::getDefaultLookAndFeel() == &lookAndFeel)
        juce::LookAndFeel::setDefaultLookAndFeel (editors.isEmpty() ? nullptr : &editors.getLast()->lookAndFeel);
}
} // namespace vorlans::ui
