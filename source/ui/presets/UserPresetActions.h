#pragma once

#include "processor/VorlansAudioProcessor.h"
#include "ui/presets/UserPresets.h"

#include <functional>
#include <memory>

namespace vorlans::ui
{
/** What the preset menu and the settings panel do with user presets: load one from a file,
    save under the current name or a new one, and show the folder. An answer of a dialog
    that arrives once this object is gone (its editor closed) is ignored. */
class UserPresetActions
{
public:
    /** The actions ask through these dialogs; null gives the program's own windows. */
    explicit UserPresetActions (VorlansAudioProcessor& processor, std::unique_ptr<PresetDialogs> dialogs = nullptr);

    /** Called after an action gave the processor a new preset identity. */
    std::function<void()> onIdentityChanged;
    /** Called when a chosen file is not loaded, with what to tell the user. */
    std::function<void (const juce::String&)> onLoadRefused;

    /** Opens the file dialog in the user-preset folder; the chosen file is loaded. */
    void loadPresetFromFile();
    /** Loads a user preset and takes its identity. A file that is not a preset document
        changes nothing, gives false and is reported through onLoadRefused; no file (a
        cancelled dialog) changes nothing and gives false. */
    bool loadUserPresetFile (const juce::File& file);
    /** Saves under the current name, or asks for a name first. Replacing the file of
        another preset is asked first. */
    void saveCurrentPreset (bool saveAs);
    /** Writes the current parameters as a user preset and takes its identity. When the file
        cannot be written the user is told, the identity and the dirty flag stay, and the
        result is false. The name is kept as cleanPresetName gives it; with nothing left of
        it, nothing is written. */
    bool writeUserPresetFile (const juce::String& displayName);
    /** Shows the user-preset folder in the system's file browser, creating it first. */
    static void revealUserPresetFolder();

private:
    /** Writes under the name, first asking when the file belongs to another preset. */
    void saveUnderName (const juce::String& displayName);
    void identityChanged();

    /** Wraps an answer so that it reaches these actions only while they exist. */
    template <typename Answer, typename Action>
    std::function<void (Answer)> whileAlive (Action action)
    {
        return [weakThis = juce::WeakReference<UserPresetActions> (this), action = std::move (action)] (Answer answer)
        {
            if (auto* self = weakThis.get())
                action (*self, answer);
        };
    }

    VorlansAudioProcessor& processor;
    /** The file dialog and alerts the actions ask through. */
    std::unique_ptr<PresetDialogs> dialogs;

    JUCE_DECLARE_WEAK_REFERENCEABLE (UserPresetActions)
    JUCE_DECLARE_NON_COPYABLE (UserPresetActions)
};
} // namespace vorlans::ui
