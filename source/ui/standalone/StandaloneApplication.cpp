// The stand-alone program's application object. It is JUCE's own stand-alone application
// but for the settings file and the keyboard. JUCE's keeps ~/.config/Vorlans.settings, with
// no option to move it, while the program keeps its settings in the shared file inside its
// own folder; the wrapper's keys go there through a merging settings object, so its save at
// exit keeps what the editor and the browser wrote meanwhile, and the file is never read by
// JUCE's own unguarded readers. And its window keeps the
// keyboard for itself when activated, where the editor's shortcuts cannot hear it.

#include <juce_core/system/juce_TargetPlatform.h>

#if JucePlugin_Build_Standalone && JUCE_USE_CUSTOM_PLUGIN_STANDALONE_APP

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
        mainWindow = std::make_unique<StandaloneWindow> (
            getApplicationName(),
            juce::LookAndFeel::getDefaultLookAndFeel().findColour (juce::ResizableWindow::backgroundColourId),
            settings.get(), false);
        mainWindow->setVisible (true);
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
        if (mainWindow != nullptr)
            mainWindow->pluginHolder->savePluginState();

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
            quit();
        }
    }

private:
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
