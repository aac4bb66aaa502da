// The stand-alone program's application object. It is JUCE's own stand-alone application
// but for the settings file and the keyboard. JUCE's keeps ~/.config/Vorlans.settings, with
// no option to move it, while the program keeps its settings in the shared file inside its
// own folder; the wrapper's keys go there through a merging settings object, so its save at
// exit keeps what the editor and the browser wrote meanwhile, and the file is never read by
// JUCE's own unguarded readers. What that object could not read is told in the editor, and
// the settings are saved while the window is still open, so a save that fails (a full disk)
// can be told and tried again before the program ends. And its window keeps the keyboard for
// itself when activated, where the editor's shortcuts cannot hear it.

#include <juce_core/system/juce_TargetPlatform.h>

#if JucePlugin_Build_Standalone && JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP

    #include "ui/frame/Editor.h"
    #include "ui/wiring/SettingsFile.h"

    #include <juce_audio_plugin_client/juce_audio_plugin_client.h>
    #include <juce_audio_utils/juce_audio_utils.h>
    #include <juce_audio_plugin_client/Standalone/juce_StandaloneFilterWindow.h>

namespace vorlans::ui
{
namespace
{
/** JUCE's stand-alone window, handing the keyboard on to the editor whenever the window
    itself gets it (as it is activated): the editor's shortcuts answer at once, and a key
    pressed just then is not lost on the window. */
class StandaloneWindow : public juce::StandaloneFilterWindow
{
public:
    using juce::StandaloneFilterWindow::StandaloneFilterWindow;

    void focusGained (FocusChangeType) override
    {
        if (auto* processor = getAudioProcessor())
            if (auto* editor = processor->getActiveEditor(); editor != nullptr && editor->isShowing())
                editor->grabKeyboardFocus();
    }

    /** In place of JUCE's save and quit: the application saves first. */
    std::function<void()> onCloseRequested;

    void closeButtonPressed() override
    {
        if (onCloseRequested != nullptr)
            onCloseRequested();
        else
            juce::StandaloneFilterWindow::closeButtonPressed();
    }
};

class StandaloneApplication : public juce::JUCEApplication
{
public:
    const juce::String getApplicationName() override { return JucePlugin_Name; }
    const juce::String getApplicationVersion() override { return JucePlugin_VersionString; }
    bool moreThanOneInstanceAllowed() override { return true; }
    void anotherInstanceStarted (const juce::String&) override {}

    void initialise (const juce::String&) override
    {
        settings = openSettingsFile();
        auto window = std::make_unique<StandaloneWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            settings.get(), false);
        window->onCloseRequested = [this] { quitSavingSettings(); };
        window->setVisible (true);

        // The wrapper read the file first: a file it refused was moved aside before the
        // editor opened, and only this object knows of it.
        if (auto* processor = window->getAudioProcessor())
            if (auto* editor = dynamic_cast<Editor*> (processor->getActiveEditor()))
                editor->tellSettingsFileProblems (settings->getRefusalsAtOpening());

        mainWindow = std::move (window);
    }

    void shutdown() override
    {
        // The window first (its position, the editor, the processor), then the settings.
        // The keys the window and the wrapper set as they go are written in one pass.
        {
            const SettingsFile::Batch oneWrite (*settings);
            mainWindow = nullptr;
        }

        settings = nullptr;
    }

    void systemRequestedQuit() override
    {
        if (juce::ModalComponentManager::getInstance()->cancelAllModalComponents())
        {
            juce::Timer::callAfterDelay (100,
                                         []
                                         {
                                             if (auto* app = juce::JUCEApplicationBase::getInstance())
                                                 app->systemRequestedQuit();
                                         });
        }
        else
        {
            quitSavingSettings();
        }
    }

private:
    /** Saves what the wrapper keeps (the sound, the audio set-up, the window's position) in
        one write, and quits once it is in the file. When it cannot be written, the file keeps
        what it held, and the user is asked to try again or to quit without it. */
    void quitSavingSettings()
    {
        if (mainWindow == nullptr || settings == nullptr)
        {
            quit();
            return;
        }

        {
            const SettingsFile::Batch oneWrite (*settings);
            mainWindow->pluginHolder->savePluginState();
            mainWindow->pluginHolder->saveAudioDeviceState();
            settings->setValue ("windowX", mainWindow->getX());
            settings->setValue ("windowY", mainWindow->getY());
        }

        if (! settings->hasUnwrittenChanges())
        {
            quit();
            return;
        }

        const auto why = settings->getWriteProblem().isNotEmpty() ? settings->getWriteProblem()
                                                                  : juce::String ("another program kept it locked");
        auto* alert = new juce::AlertWindow ("Settings not saved",
                                             "The settings could not be written to\n"
                                                 + settings->getFile().getFullPathName() + "\n(" + why
                                                 + ").\n\nThe file keeps what it held before: the sound, the "
                                                   "audio set-up and the window position as they are now are "
                                                   "not in it.",
                                             juce::MessageBoxIconType::WarningIcon, nullptr);
        alert->addButton ("Try again", 1, juce::KeyPress (juce::KeyPress::returnKey));
        alert->addButton ("Quit", 0, juce::KeyPress (juce::KeyPress::escapeKey));

        // The callback owns the window and deletes it with whatever answer comes.
        alert->enterModalState (true,
                                juce::ModalCallbackFunction::create (
                                    [this, alert] (int result)
                                    {
                                        const std::unique_ptr<juce::AlertWindow> owned (alert);

                                        if (result == 1)
                                            quitSavingSettings();
                                        else
                                            quit();
                                    }),
                                false);
    }

    std::unique_ptr<SettingsFile> settings;
    std::unique_ptr<juce::StandaloneFilterWindow> mainWindow;
};
} // namespace
} // namespace vorlans::ui

juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new vorlans::ui::StandaloneApplication();
}

#endif
