#pragma once

#include "presets/PresetCatalogue.h"
#include "processor/VorlansAudioProcessor.h"
#include "ui/DebugGrid.h"
#include "ui/EditorSettings.h"
#include "ui/Header.h"
#include "ui/PresetStepper.h"
#include "ui/UserPresets.h"
#include "ui/look/LookAndFeel.h"
#include "ui/views/BrowseView.h"
#include "ui/views/SingleCanvasView.h"
#include "ui/widgets/matrix/DestinationMarks.h"
#include "ui/widgets/matrix/MatrixSlideOut.h"
#include "ui/widgets/panels/SettingsPanel.h"
#include "ui/widgets/bars/StatusFooter.h"
#include "ui/wiring/MatrixHooks.h"
#include "ui/wiring/FrameClock.h"
#include "ui/wiring/MatrixSlots.h"
#include "ui/wiring/ParameterRefresh.h"

#include <array>
#include <functional>
#include <memory>

namespace vorlans::ui
{
/** The display scale table entry nearest to the value; a tie goes to the smaller entry and
    a value that is not a number gives 0.75. */
float snapDisplayScale (float scale);

/** The plug-in editor. It lays the header, footer, synth page, browser and the two side
    panels out on a fixed 1332 x 900 design surface scaled as a whole, switches between
    the four views, answers the keyboard shortcuts, refreshes the footer, the preset
    display and the wired knobs' modulation marks 20 times a second and keeps the editor's
    preferences in the settings file. One frame clock drives that refresh, the LFO preview
    and the poll of parameter changes made on other threads.

    Views: 0 synth page, 1 browser, 2 settings panel beside the page, 3 matrix slide-out
    over the page. */
class Editor : public juce::AudioProcessorEditor,
               public juce::DragAndDropContainer,
               public matrix::MatrixHooks,
               private juce::FocusChangeListener
{
public:
    static constexpr int designWidth = 1332;
    static constexpr int designHeight = 900;
    static constexpr std::array<float, 4> scaleTable { 0.75f, 1.0f, 1.25f, 1.5f };

    /** Keeps window drags on the four scaled sizes, holding the edge opposite the dragged one. */
    class SnapScaleConstrainer : public juce::ComponentBoundsConstrainer
    {
    public:
        void checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                          const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                          bool isStretchingBottom, bool isStretchingRight) override;
    };

    explicit Editor (VorlansAudioProcessor& processor);
    ~Editor() override;

    void setViewMode (int mode);
    /** Snaps, stores, saves and applies a display scale, at most the largest that fits the
        screen. */
    void setDisplayScale (float scale);

    /** The largest scale of the table whose editor, with the frame around it, fits inside
        the screen area; the smallest scale when none does. */
    static float largestScaleFitting (juce::Rectangle<int> screenArea, juce::BorderSize<int> frame);
    /** Offers only the scales that fit the screen area: the settings panel disables the
        others, the keys and window drags stop below them, and a larger scale in use shrinks
        to the largest that fits. */
    void fitScalesToScreen (juce::Rectangle<int> screenArea, juce::BorderSize<int> frame);
    /** The largest scale offered on the screen the editor is on. */
    float largestScale = scaleTable.back();
    /** Loads the factory preset at this 1-based catalogue position (clamped to the catalogue).
        A preset that cannot be read leaves parameters, identity and position as they were. */
    void loadPresetAt (int number);
    /** Takes the position of the catalogue entry with this XML file name; no match changes nothing. */
    void syncPresetNumber (const juce::String& xmlFileName);
    /** Pushes the preset position and name, with " *" while dirty, to the header. */
    void refreshPresetDisplay();
    void drawDebugGrid (juce::Graphics& g);

    void saveDisplayScale();
    /** Creates or removes the tooltip window and remembers the choice. */
    void setShowTooltips (bool on);

    /** The theme list's choice: a built-in theme id; an id not in the table gives the Dark
        theme. Every open editor shows it at once. */
    void selectTheme (const juce::String& id);
    /** Opens the import dialog in the theme folder, which is created with its template
        the first time. */
    void chooseThemeJson();
    void revealThemesFolder();
    /** Imports a theme file as the custom theme. A file that is refused (missing, too
        large, not UTF-8, not a JSON object) changes nothing, and the settings panel says
        why. Returns whether the theme was imported. */
    bool loadThemeFile (const juce::File& file);
    /** Remembers the theme id, with the custom theme's text when there is one. */
    void saveThemeSelection (const juce::String& id, const juce::String& jsonText);
    /** Gives the colours that labels and section frames keep to themselves the palette's
        values again, depth first; everything else reads the palette as it paints. */
    static void recolourChildren (juce::Component& component);
    /** What the import dialog's answer goes to: the file is loaded while this editor is
        open and ignored once it has closed, as a host may close it with the dialog up. */
    std::function<void (const juce::File&)> themeFileAnswerHandler();
    /** Opens the file dialog in the user-preset folder; the chosen file is loaded. */
    void loadPresetFromFile();
    /** Loads a user preset and takes its identity. A file that is not a preset document
        (or none: a cancelled dialog) changes nothing and gives false. */
    bool loadUserPresetFile (const juce::File& file);
    /** Saves under the current name, or asks for a name first. Replacing the file of
        another preset is asked first. */
    void saveCurrentPreset (bool saveAs);
    /** Writes the current parameters as a user preset and takes its identity. When the file
        cannot be written the user is told, the identity and the dirty flag stay, and the
        result is false. */
    bool writeUserPresetFile (const juce::String& displayName);
    /** Shows the user-preset folder in the system's file browser, creating it first. */
    void revealUserPresetFolder();

    /** The editor's size at a display scale. */
    static juce::Point<int> scaledDesignSize (float scale);

    void paint (juce::Graphics& g) override;
    void paintOverChildren (juce::Graphics& g) override;
    bool keyPressed (const juce::KeyPress& key) override;
    void mouseDown (const juce::MouseEvent& event) override;
    bool keyStateChanged (bool isKeyDown) override;
    std::unique_ptr<juce::ComponentTraverser> createKeyboardFocusTraverser() override;
    void resized() override;
    /** The 20 Hz refresh of the footer, the header, the knobs' modulation marks and the
        dirty mark. */
    void refresh();

    /** Opens this editor's matrix view with the rows of the destination marked. */
    void revealInMatrix (int destination) override;
    void destinationHovered (int destination) override;

    VorlansAudioProcessor& processor;
    LookAndFeel lookAndFeel;
    vorlans::presets::Catalogue catalogue;
    PresetStepper presetStepper;
    /** The stepper's position of the current preset. */
    int& presetNumber;
    std::unique_ptr<juce::TooltipWindow> tooltipWindow;
    juce::Component content;
    Header header;
    widgets::StatusFooter footer;
    widgets::SettingsPanel settingsPanel;
    widgets::MatrixSlideOut matrixSlideOut;
    /** Where the open matrix covers a hovered row's knobs, it marks them over the panel. */
    widgets::DestinationMarks destinationMarks;
    std::unique_ptr<views::SingleCanvasView> canvas;
    std::unique_ptr<views::BrowseView> browser;
    int viewMode = 0;
    bool lastPresetDirty = false;
    float displayScale = 1.0f;
    bool showTooltips = true;
    bool debugGridEnabled = false;
    juce::String themeName { "dark" };
    EditorSettings settingsFile;
    SnapScaleConstrainer constrainer;
    /** The file dialog and alerts of the user-preset operations. */
    std::unique_ptr<PresetDialogs> presetDialogs = std::make_unique<PresetDialogs>();

private:
    void placeContent();
    void applyStoredTheme();
    void connectSettingsPanel();
    void joinOpenEditors();
    void leaveOpenEditors();
    /** After a theme reached the process-wide palette: every open editor takes its id,
        recolours its children and repaints. */
    void showThemeInOpenEditors();
    void takePaletteColours();
    void stepDisplayScale (int direction);
    /** Writes under the name, first asking when the file belongs to another preset. */
    void saveUnderName (const juce::String& displayName);
    void takeKeyboardFocusWhenShown();
    /** Checks the screen the editor's window is on and fits the scales to it when the
        screen or the window's frame changed. */
    void followScreen();

    /** Wraps an answer so that it reaches this editor only while it is open. */
    template <typename Answer, typename Action>
    std::function<void (Answer)> whileOpen (Action action)
    {
        return [safeThis = juce::Component::SafePointer<Editor> (this), action = std::move (action)] (Answer answer)
        {
            if (safeThis != nullptr)
                action (*safeThis, answer);
        };
    }

    void globalFocusChanged (juce::Component* focusedComponent) override;

    // The screen area and window frame the scales were last fitted to.
    juce::Rectangle<int> fittedScreenArea;
    juce::BorderSize<int> fittedFrame;
    // Refreshes since the editor appeared; it asks for the keyboard
    // during the first second, not later.
    int focusAttempts = 0;
    // Where the keyboard focus was before the press being handled.
    juce::WeakReference<juce::Component> focusBeforePress;

    // The last size the editor was corrected from; a host that keeps that size is left alone.
    juce::Point<int> sizeCorrectedFrom;

    // What the refresh reads 20 times a second, found once; and the count of active slots
    // the footer shows, so its text is built only when the count changes.
    matrix::MatrixSlots matrixSlots { processor };
    int shownModulationCount = -1;

    ParameterRefresh::PollDriver parameterPoll;

public:
    /** Declared last, so that it stops before anything it drives goes. */
    FrameClock frameClock { *this };

private:
    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};

} // namespace vorlans::ui
