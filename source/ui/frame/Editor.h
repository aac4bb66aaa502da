#pragma once

#include "presets/PresetCatalogue.h"
#include "processor/VorlansAudioProcessor.h"
#include "ui/frame/ClockedTooltipWindow.h"
#include "ui/frame/DebugGrid.h"
#include "ui/frame/DisplayScale.h"
#include "ui/frame/Header.h"
#include "ui/look/LookAndFeel.h"
#include "ui/presets/PresetStepper.h"
#include "ui/presets/UserPresetActions.h"
#include "ui/settings/EditorSettings.h"
#include "ui/views/browser/BrowseView.h"
#include "ui/views/SingleCanvasView.h"
#include "ui/widgets/matrix/DestinationMarks.h"
#include "ui/widgets/matrix/MatrixSlideOut.h"
#include "ui/widgets/panels/SettingsPanel.h"
#include "ui/widgets/bars/StatusFooter.h"
#include "ui/widgets/controls/Notice.h"
#include "ui/wiring/MatrixHooks.h"
#include "ui/wiring/FrameClock.h"
#include "ui/wiring/MatrixSlots.h"
#include "ui/wiring/ParameterRefresh.h"

#include <array>
#include <functional>
#include <memory>

namespace vorlans::ui
{
/** The plug-in editor. It lays the header, footer, synth page, browser and the two side
    panels out on a fixed 1332 x 900 design surface scaled as a whole, switches between
    the four views, answers the keyboard shortcuts, refreshes the footer, the preset
    display and the wired knobs' modulation marks 20 times a second and keeps the editor's
    preferences in the settings file. One frame clock drives that refresh, the LFO preview,
    the tooltips and the poll of parameter changes made on other threads. */
class Editor : public juce::AudioProcessorEditor,
               public juce::DragAndDropContainer,
               public matrix::MatrixHooks,
               public widgets::NoticeBoard,
               private juce::FocusChangeListener
{
public:
    /** What the window shows: the synth page; the preset browser over the whole window;
        the settings panel beside the page; the matrix slide-out over the page. */
    enum class View
    {
        synth,
        browse,
        settings,
        matrix
    };

    /** What the editor works with besides its processor: the factory preset catalogue and
        the windows its user-preset actions ask through. The processor's editor factory
        takes the defaults. */
    struct Setup
    {
        vorlans::presets::Catalogue catalogue;
        std::unique_ptr<PresetDialogs> presetDialogs;
    };

    explicit Editor (VorlansAudioProcessor& processor);
    Editor (VorlansAudioProcessor& processor, Setup setup);
    ~Editor() override;

    void setViewMode (View view);
    View getViewMode() const noexcept { return viewMode; }
    /** Snaps, stores, saves and applies a display scale, at most the largest that fits the
        screen. */
    void setDisplayScale (float scale);
    float getDisplayScale() const noexcept { return displayScale; }

    /** Offers only the scales that fit the screen area: the settings panel disables the
        others, the keys and window drags stop below them, and a larger scale in use shrinks
        to the largest that fits. */
    void fitScalesToScreen (juce::Rectangle<int> screenArea, juce::BorderSize<int> frame);
    /** Loads the factory preset at this 1-based catalogue position (clamped to the catalogue).
        A preset that cannot be read leaves parameters, identity and position as they were. */
    void loadPresetAt (int number);
    /** The 1-based catalogue position the previous and next buttons step from: that of the
        current factory preset, or of the last one after a user preset. */
    int getPresetNumber() const noexcept { return presetStepper.getPresetNumber(); }
    /** Pushes the preset position and name, with " *" while dirty, to the header. */
    void refreshPresetDisplay();
    /** Creates or removes the tooltip window and remembers the choice. */
    void setShowTooltips (bool on);

    /** Adds lines to what the editor told, under the header, of its settings file's reading
        when it opened (the stand-alone program reads the file before the editor does), each
        line once. */
    void tellSettingsFileProblems (const juce::StringArray& lines);

    /** Shows what a part refused or could not save, and why, beside the part: one notice at
        a time (component ID "notice"), which goes after its reading time or on a click. */
    void showNotice (juce::Component& near, const juce::String& text) override;

    /** The theme list's choice: a built-in theme id; an id not in the table gives the Dark
        theme. Every open editor shows it at once. */
    void selectTheme (const juce::String& id);
    /** The id of the theme in use: a built-in theme's, or "custom" for an imported one. */
    const juce::String& getThemeName() const noexcept { return themeName; }
    /** Imports a theme file as the custom theme. A file that is refused (missing, too
        large, not UTF-8, not a JSON object) changes nothing, and the settings panel says
        why. Returns whether the theme was imported. */
    bool loadThemeFile (const juce::File& file);
    /** What the import dialog's answer goes to: the file is loaded while this editor is
        open and ignored once it has closed, as a host may close it with the dialog up. */
    std::function<void (const juce::File&)> themeFileAnswerHandler();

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
    /** Whether the layout grid (Ctrl+Shift+G, or VORLANS_DEBUG_GRID at opening) is drawn. */
    bool isDebugGridShown() const noexcept { return debugGridEnabled; }
    /** Runs one frame of the editor's clock at this time in milliseconds
        (juce::Time::getMillisecondCounterHiRes), as its timer does, for a caller that runs
        frames itself with no message loop. */
    void runClockFrame (double nowMs) { frameClock.tick (nowMs); }

private:
    VorlansAudioProcessor& processor;
    // Declared before every part of the window, so it outlives all that paint with it.
    LookAndFeel lookAndFeel;

    vorlans::presets::Catalogue catalogue;
    PresetStepper presetStepper;
    /** Loading, saving and showing user presets, for the preset menu and the settings panel. */
    UserPresetActions userPresets;

    // The parts of the window, each with a component ID of its own (the tooltip window's is
    // "tooltips"), declared in this order for their lifetimes.
    std::unique_ptr<ClockedTooltipWindow> tooltipWindow;
    juce::Component content;
    Header header;
    widgets::StatusFooter footer;
    widgets::SettingsPanel settingsPanel;
    widgets::MatrixSlideOut matrixSlideOut;
    /** Where the open matrix covers a hovered row's knobs, it marks them over the panel. */
    widgets::DestinationMarks destinationMarks;
    std::unique_ptr<views::SingleCanvasView> canvas;
    std::unique_ptr<views::BrowseView> browser;
    /** What was refused or not saved; it lies on the design surface above every part. */
    widgets::Notice notice { content };

    View viewMode = View::synth;
    float displayScale = 1.0f;
    bool showTooltips = true;
    bool debugGridEnabled = false;
    juce::String themeName { "dark" };
    SnapScaleConstrainer constrainer;

    void drawDebugGrid (juce::Graphics& g);
    void saveDisplayScale();
    /** Takes the position of the catalogue entry with this XML file name; no match changes nothing. */
    void syncPresetNumber (const juce::String& xmlFileName);
    /** Opens the import dialog in the theme folder, which is created with its template
        the first time. */
    void chooseThemeJson();
    void revealThemesFolder();
    /** Remembers the theme id, with the custom theme's text when there is one. */
    void saveThemeSelection (const juce::String& id, const juce::String& jsonText);

    /** Opens this editor's matrix view with the rows of the destination marked. */
    void revealInMatrix (int destination) override;
    void destinationHovered (int destination) override;

    void placeContent();
    /** Tells of what the settings file's read left out, and of each write that fails. */
    void reportSettingsFile();
    void applyStoredTheme();
    void connectSettingsPanel();
    void joinOpenEditors();
    void leaveOpenEditors();
    /** After a theme reached the process-wide palette: every open editor takes its id,
        recolours its children and repaints. */
    void showThemeInOpenEditors();
    void takePaletteColours();
    /** The editor is opaque while the theme's ground, which it fills, is. */
    void followGroundOpacity();
    void stepDisplayScale (int direction);
    void takeKeyboardFocusWhenShown();
    /** Checks the screen the editor's window is on and fits the scales to it when the
        screen or the window's frame changed. */
    void followScreen();
    /** Moves the program's own window (not a host's) by as little as it takes to lie on
        the screen it is on, its frame included. */
    void keepOwnWindowOnScreen();

    void globalFocusChanged (juce::Component* focusedComponent) override;

    bool lastPresetDirty = false;
    // What the settings file's opening and the first writes had to tell, told once the parts
    // are laid out.
    bool laidOut = false;
    juce::StringArray settingsReport;
    /** The largest scale offered on the screen the editor is on. */
    float largestScale = scaleTable.back();
    EditorSettings settingsFile;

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

    /** Declared last, so that it stops before anything it drives goes. */
    FrameClock frameClock { *this };

    JUCE_DECLARE_NON_COPYABLE_WITH_LEAK_DETECTOR (Editor)
};

} // namespace vorlans::ui
