#include "ui/presets/UserPresets.h"

#include "processor/PresetName.h"
#include "shared/GuardedXml.h"
#include "shared/OutsideFile.h"
#include "ui/wiring/SettingsFile.h"

#include <clocale>
#include <cwctype>
#include <locale.h>

namespace vorlans::ui
{
namespace
{
const juce::String userSourcePrefix ("user:");

/** Letters and digits of every script, whatever locale the host process runs in: JUCE's
    test follows the process locale, which is "C" unless the host sets one, and then takes
    only ASCII letters. */
bool isLetterOrDigit (juce::juce_wchar c)
{
    if (c < 0x80)
        return juce::CharacterFunctions::isLetterOrDigit (c);

    static const locale_t unicode = newlocale (LC_CTYPE_MASK, "C.UTF-8", (locale_t) nullptr);

    if (unicode != (locale_t) nullptr)
        return iswalnum_l ((wint_t) c, unicode) != 0;

    // Without the table, keep what lies above the Latin-1 signs: any file system takes it.
    return c >= 0xc0 && c != 0xd7 && c != 0xf7;
}

bool keptInFileName (juce::juce_wchar c)
{
    return isLetterOrDigit (c) || c == ' ' || c == '-' || c == '.' || c == '_';
}

/** The longest start of the text that fits in the byte count as UTF-8, whole characters only. */
juce::String cutToUtf8Bytes (const juce::String& text, int maxBytes)
{
    juce::String result;
    int bytes = 0;

    for (auto p = text.getCharPointer(); ! p.isEmpty(); ++p)
    {
        const auto c = *p;
        const auto size = (int) juce::CharPointer_UTF8::getBytesRequiredFor (c);

        if (bytes + size > maxBytes)
            break;

        result += juce::String::charToString (c);
        bytes += size;
    }

    return result;
}

/** Text in UTF-16, as some editors save it: a byte-order mark, or a NUL beside the first
    character. UTF-8 text has neither. */
bool isUtf16 (const unsigned char* data, std::size_t size)
{
    if (size < 2)
        return false;

    return (data[0] == 0xff && data[1] == 0xfe) || (data[0] == 0xfe && data[1] == 0xff) || data[0] == 0 || data[1] == 0;
}

/** The naming alert, whose keyboard goes on to the name field: JUCE's alert keeps it for
    itself, so typed text went nowhere until the user clicked into the field. */
class NameAlert : public juce::AlertWindow
{
public:
    using juce::AlertWindow::AlertWindow;

    void focusGained (FocusChangeType) override
    {
        if (auto* field = getTextEditor ("name"); field != nullptr && field->isShowing())
            field->grabKeyboardFocus();
    }
};
} // namespace

juce::File userPresetFolder()
{
    return programDataFolder().getChildFile ("User");
}

juce::String sanitisePresetFileName (const juce::String& name)
{
    const auto trimmed = name.trim();

    if (trimmed.isEmpty())
        return "preset";

    juce::String result;

    for (auto p = trimmed.getCharPointer(); ! p.isEmpty(); ++p)
        result += keptInFileName (*p) ? juce::String::charToString (*p) : juce::String ("_");

    // A leading dot would hide the file on Linux and in most file browsers.
    if (result.startsWithChar ('.'))
        result = "_" + result.substring (1);

    // The display name stays whole inside the file; only the file name is cut.
    return cutToUtf8Bytes (result, maxPresetFileStemBytes).trimEnd();
}

juce::File userPresetFileFor (const juce::String& displayName)
{
    return userPresetFolder().getChildFile (sanitisePresetFileName (displayName) + ".xml");
}

juce::String userPresetSource (const juce::File& file)
{
    return userSourcePrefix + file.getFullPathName();
}

bool isUserPresetSource (const juce::String& source)
{
    return source.startsWith (userSourcePrefix);
}

juce::File userPresetFileOf (const juce::String& source)
{
    const auto path = source.substring (userSourcePrefix.length());
    return juce::File::isAbsolutePath (path) ? juce::File (path) : juce::File();
}

std::unique_ptr<juce::XmlElement> readUserPresetDocument (const juce::File& file, juce::String* why)
{
    // JUCE's parser trusts its input, so a user's file meets the same guard as host state.
    const XmlLimits limits;
    juce::MemoryBlock bytes;
    juce::String problem;
    std::unique_ptr<juce::XmlElement> document;

    if (const auto read = readOutsideFile (file, limits.maxBytes, bytes); read.failed())
        problem = read.getErrorMessage();
    else if (isUtf16 (static_cast<const unsigned char*> (bytes.getData()), bytes.getSize()))
        problem = "UTF-16 text, not UTF-8";
    else
        document = parseGuardedXml (static_cast<const char*> (bytes.getData()), bytes.getSize(), problem, limits);

    if (document == nullptr)
    {
        juce::Logger::writeToLog (file.getFullPathName() + ": document refused: " + problem);

        if (why != nullptr)
            *why = problem;
    }

    return document;
}

juce::String presetNotLoadedText (const juce::File& file, const juce::String& why)
{
    juce::String reason;

    if (why.startsWith ("larger than"))
        reason = "it is larger than the " + juce::String (XmlLimits().maxBytes / 1024) + " KB a preset may take";
    else if (why.startsWith ("UTF-16"))
        reason = "it is UTF-16 text, and presets are read as UTF-8";
    else if (why.contains ("UTF-8"))
        reason = "it is not UTF-8 text (" + why + ")";
    else if (why.startsWith ("control character"))
        reason = "it holds control characters, so it is no text file (" + why + ")";
    else if (why.startsWith ("it "))
        reason = why;
    else if (why.isNotEmpty())
        reason = "it is not a preset document (" + why + ")";
    else
        reason = "it holds no Vorlans preset";

    return "\"" + file.getFileName() + "\" was not loaded: " + reason + ".";
}

juce::String userPresetDisplayName (const juce::XmlElement& document, const juce::File& file)
{
    if (document.hasAttribute ("displayName"))
        return document.getStringAttribute ("displayName");

    return file.getFileNameWithoutExtension();
}

juce::Result writeUserPresetDocument (const juce::XmlElement& document, const juce::File& file)
{
    // JUCE's default text format: the XML declaration, UTF-8 and "\r\n" line ends.
    const auto text = document.toString();

    if (! file.getParentDirectory().createDirectory())
        return juce::Result::fail ("the folder " + file.getParentDirectory().getFullPathName() + " cannot be created");

    // File::replaceWithText would not see a write that fails when the stream's buffer is
    // flushed at its end (a full disk), and would then replace the old file with a short one.
    return writeFileWhole (file, text.toRawUTF8(), text.getNumBytesAsUTF8());
}

//==============================================================================
void PresetDialogs::chooseFileToLoad (const juce::File& folder, std::function<void (juce::File)> answer)
{
    // The handler holds the chooser until the answer, then lets it go.
    auto chooser = std::make_shared<juce::FileChooser> ("Load Vorlans preset", folder, "*.xml", true, false, nullptr);

    chooser->launchAsync (juce::FileBrowserComponent::openMode | juce::FileBrowserComponent::canSelectFiles,
                          [chooser, answer = std::move (answer)] (const juce::FileChooser& finished)
                          { answer (finished.getResult()); });
}

void PresetDialogs::askForName (const juce::String& initialName, std::function<void (juce::String)> answer)
{
    auto* window = new NameAlert ("Save preset", "Name your preset", juce::MessageBoxIconType::NoIcon, nullptr);
    window->addTextEditor ("name", initialName, "Preset name:", false);

    if (auto* field = window->getTextEditor ("name"))
        field->setInputRestrictions (maxPresetNameLength);

    window->addButton ("Save", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    // The callback owns the window and deletes it with whatever answer comes.
    window->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [window, answer = std::move (answer)] (int result)
                                 {
                                     const std::unique_ptr<juce::AlertWindow> owned (window);
                                     answer (result == 1 ? owned->getTextEditorContents ("name").trim()
                                                         : juce::String());
                                 }),
                             false);

    if (auto* field = window->getTextEditor ("name"); field != nullptr && field->isShowing())
        field->grabKeyboardFocus();
}

void PresetDialogs::confirmReplace (const juce::File& file, std::function<void (bool)> answer)
{
    auto* window = new juce::AlertWindow ("Save preset",
                                          "The file \"" + file.getFileName() + "\" holds another preset.\nReplace it?",
                                          juce::MessageBoxIconType::QuestionIcon, nullptr);
    window->addButton ("Replace", 1, juce::KeyPress (juce::KeyPress::returnKey));
    window->addButton ("Cancel", 0, juce::KeyPress (juce::KeyPress::escapeKey));

    window->enterModalState (true,
                             juce::ModalCallbackFunction::create (
                                 [window, answer = std::move (answer)] (int result)
                                 {
                                     const std::unique_ptr<juce::AlertWindow> owned (window);
                                     answer (result == 1);
                                 }),
                             false);
}

void PresetDialogs::tellWriteFailed (const juce::File& file, const juce::String& reason)
{
    auto message = "The preset could not be saved to\n" + file.getFullPathName();

    if (reason.isNotEmpty())
        message << "\n(" << reason << ")";

    juce::AlertWindow::showAsync (juce::MessageBoxOptions()
                                      .withIconType (juce::MessageBoxIconType::WarningIcon)
                                      .withTitle ("Preset not saved")
                                      .withMessage (message)
                                      .withButton ("OK"),
                                  nullptr);
}
} // namespace vorlans::ui
