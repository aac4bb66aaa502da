/*
 * Carries out user-preset load and save. Dialogs answer asynchronously, and whileAlive lets each
 * answer run only while this object exists. A load reads the file, hands the document to
 * applyPresetState, and only on success sets the preset name and "user:" source. A save picks the
 * file from the name, asks before replacing another preset's file, writes the parameter XML with a
 * displayName attribute, and then takes that identity. Each identity change is reported through
 * onIdentityChanged.
 */
#include "ui/presets/UserPresetActions.h"

#include "processor/PresetName.h"

namespace vorlans::ui
{
// A null argument is replaced by the default dialogs, so dialogs is never null afterwards.
UserPresetActions::UserPresetActions (VorlansAudioProcessor& p, std::unique_ptr<PresetDialogs> d)
    : processor (p),
      dialogs (d != nullptr ? std::move (d) : std::make_unique<PresetDialogs>())
{}

void UserPresetActions::loadPresetFromFile()
{
    const auto folder = userPresetFolder();
    folder.createDirectory();

    dialogs->chooseFileToLoad (folder, whileAlive<juce::File> ([] (UserPresetActions& actions, juce::File file)
                                                               { actions.loadUserPresetFile (file); }));
}

bool UserPresetActions::loadUserPresetFile (const juce::File& file)
{
    // A cancelled chooser answers with an empty File; that gives false without calling
    // onLoadRefused.
    if (file == juce::File())
        return false;

    juce::String why;
    const auto document = readUserPresetDocument (file, &why);

    // A document the processor does not take leaves the identity too: the name of a file
    // that was never loaded would otherwise stand over the old parameters.
    if (document == nullptr || ! processor.applyPresetState (*document))
    {
        if (onLoadRefused != nullptr)
            onLoadRefused (presetNotLoadedText (file, why));

        return false;
    }

    // The displayName attribute wins over the file name, as userPresetDisplayName reads it.
    processor.setPresetInfo (userPresetDisplayName (*document, file), userPresetSource (file));
    identityChanged();
    return true;
}

void UserPresetActions::saveCurrentPreset (bool saveAs)
{
    userPresetFolder().createDirectory();

    auto name = processor.getPresetName();

    // A preset without a name is saved as "untitled", into untitled.xml.
    if (name.isEmpty())
        name = "untitled";

    if (! saveAs)
    {
        saveUnderName (name);
        return;
    }

    dialogs->askForName (name, whileAlive<juce::String> (
                                   [] (UserPresetActions& actions, juce::String typed)
                                   {
                                       // Cancel answers with an empty string, so nothing is saved.
                                       if (const auto name = cleanPresetName (typed); name.isNotEmpty())
                                           actions.saveUnderName (name);
                                   }));
}

void UserPresetActions::saveUnderName (const juce::String& displayName)
{
    const auto file = userPresetFileFor (displayName);

    // Two names can share a file ('a/b' and 'a:b'); only the preset's own file is
    // replaced without asking.
    if (file.exists() && userPresetSource (file) != processor.getPresetSource())
    {
        // The write waits for the answer; declining writes nothing and keeps the old identity.
        dialogs->confirmReplace (file, whileAlive<bool> (
                                           [displayName] (UserPresetActions& actions, bool replace)
                                           {
                                               if (replace)
                                                   actions.writeUserPresetFile (displayName);
                                           }));
        return;
    }

    // Reached when the file is absent or is the current preset's own file.
    writeUserPresetFile (displayName);
}

bool UserPresetActions::writeUserPresetFile (const juce::String& typedName)
{
    // The file keeps the name the processor keeps, so that it loads again.
    const auto displayName = cleanPresetName (typedName);

    if (displayName.isEmpty())
        return false;

    const auto file = userPresetFileFor (displayName);
    auto document = processor.getParameterStateXml();

    if (document == nullptr)
        return false;

    // The attribute keeps the whole name, even where the file name was cut or had characters
    // replaced.
    document->setAttribute ("displayName", displayName);
    const auto written = writeUserPresetDocument (*document, file);

    if (written.failed())
    {
        // On failure the identity is left unchanged.
        dialogs->tellWriteFailed (file, written.getErrorMessage());
        return false;
    }

    // The source carries the full path, so a later plain save recognises this file as the preset's
    // own.
    processor.setPresetInfo (displayName, userPresetSource (file));
    identityChanged();
    return true;
}

void UserPresetActions::revealUserPresetFolder()
{
    const auto folder = userPresetFolder();
    folder.createDirectory();
    folder.revealToUser();
}

void UserPresetActions::identityChanged()
{
    // Without a listener an identity change is simply not reported.
    if (onIdentityChanged != nullptr)
        onIdentityChanged();
}
} // namespace vorlans::ui
