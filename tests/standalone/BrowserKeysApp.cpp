// A small application that shows the editor on its preset browser in a real window, for a
// script to drive with the pointer and keys under a virtual display. Every 100 ms it writes
// what it shows to the file named on its command line: the editor's screen position, the
// view, the preset source and the browser's rows.

#include "ui/frame/Editor.h"
#include "ui/views/browser/PresetList.h"

using namespace vorlans;

namespace
{
/** The component with this ID at any depth under the root, as a T; null when there is none. */
template <typename T>
T* findDescendant (juce::Component& root, const juce::String& id)
{
    for (auto* child : root.getChildren())
    {
        if (child->getComponentID() == id)
            if (auto* found = dynamic_cast<T*> (child))
                return found;

        if (auto* found = findDescendant<T> (*child, id))
            return found;
    }

    return nullptr;
}

class BrowserKeysApp : public juce::JUCEApplication, private juce::Timer
{
public:
    const juce::String getApplicationName() override { return "VorlansBrowserKeys"; }
    const juce::String getApplicationVersion() override { return "1"; }

    void initialise (const juce::String& commandLine) override
    {
        report = juce::File (commandLine.unquoted());
        processor = std::make_unique<VorlansAudioProcessor>();
        processor->setRateAndBufferSizeDetails (48000.0, 512);
        processor->prepareToPlay (48000.0, 512);

        editor = std::make_unique<vorlans::ui::Editor> (*processor);
        window = std::make_unique<juce::DocumentWindow> ("Vorlans browser", juce::Colours::black, 0);
        window->setUsingNativeTitleBar (false);
        window->setContentNonOwned (editor.get(), true);
        window->setTopLeftPosition (40, 40);
        window->setVisible (true);

        editor->setViewMode (vorlans::ui::Editor::View::browse);
        startTimer (100);
    }

    void shutdown() override
    {
        stopTimer();
        window.reset();
        editor.reset();
        processor.reset();
    }

private:
    void timerCallback() override
    {
        juce::String text;
        const auto origin = editor->getScreenPosition();
        text << "origin " << origin.x << " " << origin.y << "\n"
             << "view " << (int) editor->getViewMode() << "\n"
             << "source " << processor->getPresetSource() << "\n";

        // The browser's list sits in the editor's content, found by their component IDs.
        if (auto* content = editor->findChildWithID ("content"))
            if (auto* browser = content->findChildWithID ("browser"))
                if (auto* list = findDescendant<vorlans::ui::views::browser::PresetList> (*browser, "list"))
                    for (const auto* preset : list->rows)
                        text << "row " << preset->xml << "\n";

        report.replaceWithText (text, false, false, "\n");
    }

    juce::File report;
    std::unique_ptr<VorlansAudioProcessor> processor;
    std::unique_ptr<vorlans::ui::Editor> editor;
    std::unique_ptr<juce::DocumentWindow> window;
};
} // namespace

// The plug-in's shared code forbids START_JUCE_APPLICATION; this is what it expands to.
juce::JUCEApplicationBase* juce_CreateApplication();
juce::JUCEApplicationBase* juce_CreateApplication()
{
    return new BrowserKeysApp();
}

int main (int argc, char* argv[])
{
    juce::JUCEApplicationBase::createInstance = &juce_CreateApplication;
    return juce::JUCEApplicationBase::main (argc, (const char**) argv);
}
