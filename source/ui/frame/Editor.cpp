#include "ui/frame/Editor.h"

#include "processor/PresetName.h"
#include "shared/Palette.h"
#include "ui/look/FocusRing.h"
#include "ui/presets/UserPresets.h"
#include "ui/widgets/matrix/KnobRegistry.h"
#include "ui/wiring/RoutingSummary.h"

namespace vorlans::ui
{
namespace
{
constexpr int refreshHz = 20;
constexpr int parameterPollHz = 30;
constexpr int tooltipDelayMs = 500;
// JUCE's own tooltip poll runs every 123 ms; ten times a second is every third of the frame
// clock's 30 Hz wakes, so the tooltips add none.
constexpr int tooltipPollHz = 10;
constexpr double aspectRatio = 1.48;

const juce::Rectangle<int> headerBounds { 24, 24, 1284, 96 };
const juce::Rectangle<int> footerBounds { 24, 780, 1284, 96 };
const juce::Rectangle<int> canvasBounds { 24, 132, 1284, 636 };
const juce::Rectangle<int> browserBounds { 24, 0, 1284, 900 };
const juce::Rectangle<int> settingsBounds { 888, 132, 420, 636 };
const juce::Rectangle<int> matrixBounds { 24, 308, 1284, 460 };

// The refresh ticks during which an editor that has just appeared asks for the keyboard.
constexpr int focusAttemptTicks = refreshHz;

/** Visible in a window, minimised or not: unlike isShowing(), it asks the window system
    nothing (on X11 whether a window is minimised is a round trip to the server). */
bool isInAVisibleWindow (const juce::Component& component)
{
    for (auto* c = &component; c != nullptr; c = c->getParentComponent())
        if (! c->isVisible())
            return false;

    return component.getPeer() != nullptr;
}

/** The key press matches when its key code or its character is one of the two. */
bool keyIs (const juce::KeyPress& key, juce::juce_wchar first, juce::juce_wchar second)
{
    const auto code = key.getKeyCode();
    const auto character = key.getTextCharacter();
    return code == (int) first || code == (int) second || character == first || character == second;
}
} // namespace

//==============================================================================
Editor::Editor (VorlansAudioProcessor& p)
    : Editor (p, Setup { vorlans::presets::Catalogue::loadEmbedded(), nullptr })
{}

Editor::Editor (VorlansAudioProcessor& p, Setup setup)
    : juce::AudioProcessorEditor (p),
      processor (p),
      catalogue (std::move (setup.catalogue)),
      presetStepper (p, catalogue),
      userPresets (p, std::move (setup.presetDialogs)),
      header (p),
      footer (p.apvts),
      matrixSlideOut (p)
{
    // A click anywhere on the editor gives it the keyboard, so the shortcuts work at once.
    setWantsKeyboardFocus (true);
    setLookAndFeel (&lookAndFeel);
    addAndMakeVisible (content);
    content.addAndMakeVisible (header);
    content.addAndMakeVisible (footer);

    canvas = std::make_unique<views::SingleCanvasView> (processor);
    browser = std::make_unique<views::BrowseView> (processor, catalogue);

    // The parts are found by these IDs from outside, not through members.
    content.setComponentID ("content");
    header.setComponentID ("header");
    footer.setComponentID ("footer");
    canvas->setComponentID ("canvas");
    browser->setComponentID ("browser");
    matrixSlideOut.setComponentID ("matrixSlideOut");
    settingsPanel.setComponentID ("settingsPanel");
    destinationMarks.setComponentID ("destinationMarks");

    content.addAndMakeVisible (*canvas);
    content.addChildComponent (*browser);
    content.addChildComponent (matrixSlideOut);
    matrixSlideOut.onClose = [this] { setViewMode (View::synth); };

    content.addChildComponent (settingsPanel);
    connectSettingsPanel();
    content.addAndMakeVisible (destinationMarks);
    notice.setBubbleComponentID ("notice");
    reportSettingsFile();

    displayScale = snapDisplayScale (settingsFile.storedDisplayScale());
    applyStoredTheme();
    followGroundOpacity();
    joinOpenEditors();
    setShowTooltips (settingsFile.storedShowTooltips());
    debugGridEnabled = debugGridRequested ("VORLANS_DEBUG_GRID");

    const auto smallest = scaledDesignSize (scaleTable.front());
    const auto largest = scaledDesignSize (scaleTable.back());
    constrainer.setSizeLimits (smallest.x, smallest.y, largest.x, largest.y);
    constrainer.setFixedAspectRatio (aspectRatio);
    setConstrainer (&constrainer);
    setResizable (true, true);

    const auto size = scaledDesignSize (displayScale);
    setSize (size.x, size.y);
    placeContent();

    header.onPreviousPreset = [this] { loadPresetAt (getPresetNumber() - 1); };
    header.onNextPreset = [this] { loadPresetAt (getPresetNumber() + 1); };
    header.onBrowse = [this] { setViewMode (View::browse); };
    header.onSettings = [this] { setViewMode (View::settings); };
    header.presetNav.onRename = [this] (juce::String name)
    {
        // The strip shows the name with the dirty mark, and renaming starts from that text;
        // the mark is not part of the name.
        if (lastPresetDirty && name.endsWith (" *"))
            name = name.dropLastCharacters (2).trimEnd();

        name = cleanPresetName (name);

        if (name.isNotEmpty())
            processor.setPresetName (name);

        refreshPresetDisplay();
    };

    browser->onClose = [this] { setViewMode (View::synth); };
    browser->onPresetLoaded = [this] (juce::String xmlFileName)
    {
        syncPresetNumber (xmlFileName);

        const auto* entry = catalogue.findByXml (xmlFileName);
        processor.setPresetInfo (entry != nullptr ? entry->displayName : juce::String(),
                                 VorlansAudioProcessor::factoryPresetSource (xmlFileName));
        refreshPresetDisplay();
    };

    footer.onToggleMatrix = [this] { setViewMode (viewMode == View::matrix ? View::synth : View::matrix); };

    userPresets.onIdentityChanged = [this] { refreshPresetDisplay(); };
    userPresets.onLoadRefused = [this] (const juce::String& text) { showNotice (header.presetNav, text); };
    header.presetNav.onSave = [this] { userPresets.saveCurrentPreset (false); };
    header.presetNav.onSaveAs = [this] { userPresets.saveCurrentPreset (true); };
    header.presetNav.onLoadFromFile = [this] { userPresets.loadPresetFromFile(); };
    header.presetNav.onRevealUserFolder = [] { UserPresetActions::revealUserPresetFolder(); };

    // Clicks anywhere inside come here too, to hand the keyboard back from empty space.
    addMouseListener (this, true);
    juce::Desktop::getInstance().addFocusChangeListener (this);

    presetStepper.syncWithProcessor();
    refreshPresetDisplay();

    settingsPanel.setShowTooltips (showTooltips);
    settingsPanel.setSelectedTheme (themeName);

    setViewMode (View::synth);

    laidOut = true;

    if (! settingsReport.isEmpty())
        showNotice (header, settingsReport.joinIntoString ("\n"));

    processor.setTimerDrivenByEditor (true);
    frameClock.add (VorlansAudioProcessor::timerHz, [this] { processor.timerCallback(); });
    frameClock.add (refreshHz, [this] { refresh(); });
    frameClock.add (parameterPollHz, [this] { parameterPoll.poll(); });
    frameClock.add (widgets::LfoPreviewStrip::frameRate, [this] { canvas->getLfoCard().getPreview().step(); });
    frameClock.add (tooltipPollHz,
                    [this]
                    {
                        if (tooltipWindow != nullptr)
                            tooltipWindow->poll();
                    });
}

Editor::~Editor()
{
    processor.setTimerDrivenByEditor (false);
    leaveOpenEditors();
    juce::Desktop::getInstance().removeFocusChangeListener (this);
    removeMouseListener (this);
    setLookAndFeel (nullptr);

    // The resize corner holds the constrainer: remove it before letting the constrainer go.
    // The members then go in reverse order: the settings file (which writes any unsaved
    // change), the constrainer, then the views and panels.
    setResizable (false, false);
    setConstrainer (nullptr);
}

void Editor::revealInMatrix (int destination)
{
    setViewMode (View::matrix);
    matrixSlideOut.revealDestination (destination);
}

void Editor::destinationHovered (int destination)
{
    // The open matrix covers the page's knobs, whose own pulse cannot be seen there.
    if (viewMode == View::matrix)
        destinationMarks.show (destination, matrixBounds);
    else
        repaint();
}

//==============================================================================
void Editor::placeContent()
{
    content.setBounds (0, 0, designWidth, designHeight);
    content.setTransform (juce::AffineTransform::scale (displayScale));
}

void Editor::setViewMode (View view)
{
    // A value from outside the four views changes nothing.
    if (view != View::synth && view != View::browse && view != View::settings && view != View::matrix)
        return;

    // A view that goes while it holds the keyboard would hand it to the first control that
    // takes it, the header's previous-preset button: the editor holds it instead, so the key
    // that closed the view does not go on to step a preset.
    const auto leaving = [this, view] (juce::Component& panel, View shownIn)
    { return view != shownIn && panel.hasKeyboardFocus (true); };

    if ((leaving (*browser, View::browse) || leaving (settingsPanel, View::settings)
         || leaving (matrixSlideOut, View::matrix))
        && isShowing())
        grabKeyboardFocus();

    canvas->setVisible (view != View::browse);
    canvas->setMatrixOpen (view == View::matrix);

    browser->setVisible (view == View::browse);
    settingsPanel.setVisible (view == View::settings);
    matrixSlideOut.setVisible (view == View::matrix);

    if (view == View::settings)
    {
        settingsPanel.toFront (false);
        settingsPanel.setScale (displayScale);
        settingsPanel.setShowTooltips (showTooltips);
        settingsPanel.setSelectedTheme (themeName);
    }
    else if (view == View::matrix)
    {
        matrixSlideOut.toFront (false);
    }

    footer.setVisible (view != View::browse);
    footer.setMatrixOpen (view == View::matrix);

    if (view != View::matrix)
        destinationMarks.clear();

    // Focus can only move to a component that is on screen.
    juce::Component* focusTarget = view == View::browse     ? static_cast<juce::Component*> (browser.get())
                                   : view == View::settings ? static_cast<juce::Component*> (&settingsPanel)
                                   : view == View::matrix   ? static_cast<juce::Component*> (&matrixSlideOut)
                                                            : nullptr;

    if (focusTarget != nullptr && focusTarget->isShowing())
        focusTarget->grabKeyboardFocus();

    viewMode = view;
    settingsPanel.setBounds (settingsBounds);
    repaint();
}

void Editor::setDisplayScale (float scale)
{
    displayScale = juce::jmin (snapDisplayScale (scale), largestScale);
    saveDisplayScale();

    const auto size = scaledDesignSize (displayScale);
    setSize (size.x, size.y);
    placeContent();
    settingsPanel.setScale (displayScale);

    // The program's own window has grown from its top-left corner with the editor: it comes
    // back onto the screen it is on.
    keepOwnWindowOnScreen();
}

void Editor::fitScalesToScreen (juce::Rectangle<int> screenArea, juce::BorderSize<int> frame)
{
    fittedScreenArea = screenArea;
    fittedFrame = frame;
    largestScale = largestScaleFitting (screenArea, frame);

    const auto smallest = scaledDesignSize (scaleTable.front());
    const auto largest = scaledDesignSize (largestScale);
    constrainer.setSizeLimits (smallest.x, smallest.y, largest.x, largest.y);
    settingsPanel.setLargestScale (largestScale);

    if (displayScale > largestScale)
        setDisplayScale (largestScale);
}

void Editor::followScreen()
{
    auto* window = getTopLevelComponent();

    if (window == nullptr || ! window->isOnDesktop())
        return;

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds());

    if (display == nullptr || display->userArea.isEmpty())
        return;

    // What the window adds around the editor: its own title bar and borders, and the
    // frame the window manager draws.
    const auto editorArea = getScreenBounds();
    const auto windowArea = window->getScreenBounds();
    juce::BorderSize<int> frame (editorArea.getY() - windowArea.getY(), editorArea.getX() - windowArea.getX(),
                                 windowArea.getBottom() - editorArea.getBottom(),
                                 windowArea.getRight() - editorArea.getRight());

    if (auto* peer = window->getPeer())
        if (const auto native = peer->getFrameSizeIfPresent())
            frame = { frame.getTop() + native->getTop(), frame.getLeft() + native->getLeft(),
                      frame.getBottom() + native->getBottom(), frame.getRight() + native->getRight() };

    if (display->userArea != fittedScreenArea || frame != fittedFrame)
    {
        fitScalesToScreen (display->userArea, frame);

        // A window of the program's own that was placed for a larger size comes back onto
        // the screen.
        keepOwnWindowOnScreen();
    }
}

void Editor::keepOwnWindowOnScreen()
{
    // A host's window is the host's to place.
    auto* window = dynamic_cast<juce::ResizableWindow*> (getTopLevelComponent());

    if (window == nullptr || ! window->isOnDesktop())
        return;

    const auto* display = juce::Desktop::getInstance().getDisplays().getDisplayForRect (window->getScreenBounds());

    if (display == nullptr || display->userArea.isEmpty())
        return;

    // The frame the window manager draws around the window has to fit as well.
    juce::BorderSize<int> nativeFrame;

    if (auto* peer = window->getPeer())
        if (const auto native = peer->getFrameSizeIfPresent())
            nativeFrame = *native;

    const auto outer = nativeFrame.addedTo (window->getBounds());
    const auto kept = outer.constrainedWithin (display->userArea);

    if (kept != outer)
        window->setBounds (nativeFrame.subtractedFrom (kept));
}

void Editor::stepDisplayScale (int direction)
{
    for (size_t i = 0; i < scaleTable.size(); ++i)
    {
        if (! juce::approximatelyEqual (displayScale, scaleTable[i]))
            continue;

        const auto next = (int) i + direction;

        if (next >= 0 && next < (int) scaleTable.size())
            setDisplayScale (scaleTable[(size_t) next]);

        return;
    }
}

void Editor::saveDisplayScale()
{
    settingsFile.saveDisplayScale (displayScale);
}

void Editor::setShowTooltips (bool on)
{
    showTooltips = on;

    if (on)
    {
        tooltipWindow = std::make_unique<ClockedTooltipWindow> (*this, tooltipDelayMs);
        tooltipWindow->setComponentID ("tooltips");
    }
    else
        tooltipWindow.reset();

    settingsFile.saveShowTooltips (on);

    settingsPanel.setShowTooltips (on);
}

void Editor::showNotice (juce::Component& near, const juce::String& text)
{
    notice.show (text, near);
}

void Editor::reportSettingsFile()
{
    auto* file = settingsFile.getFile();

    if (file == nullptr)
        return;

    // The panel's own controls made the change while it is open; else it came from a key, the
    // window's size or another part, and the header is where the settings are reached from.
    file->onWriteFailed = [this] (const juce::String& why)
    {
        const auto text = "Settings not saved: " + why + ". The settings file keeps what it held before.";

        // Until the parts are laid out, there is nothing to show it beside.
        if (! laidOut)
            settingsReport.addIfNotAlreadyThere (text);
        else
            showNotice (viewMode == View::settings ? static_cast<juce::Component&> (settingsPanel)
                                                   : static_cast<juce::Component&> (header),
                        text);
    };

    settingsReport.addArray (file->getRefusalsAtOpening());
}

void Editor::tellSettingsFileProblems (const juce::StringArray& lines)
{
    const auto before = settingsReport.size();

    for (const auto& line : lines)
        settingsReport.addIfNotAlreadyThere (line);

    if (settingsReport.size() > before)
        showNotice (header, settingsReport.joinIntoString ("\n"));
}

//==============================================================================
void Editor::loadPresetAt (int number)
{
    if (presetStepper.loadPresetAt (number))
        refreshPresetDisplay();
}

void Editor::syncPresetNumber (const juce::String& xmlFileName)
{
    presetStepper.syncPresetNumber (xmlFileName);
}

void Editor::refreshPresetDisplay()
{
    // A user's preset has no place among the factory presets, even when it carries a
    // factory preset's name; a factory preset shows the place of the one loaded.
    if (isUserPresetSource (processor.getPresetSource()))
    {
        header.presetNav.setUserPreset();
    }
    else
    {
        presetStepper.syncWithProcessor();
        header.setPresetPosition (getPresetNumber(), presetStepper.presetCount());
    }

    auto name = presetStepper.currentDisplayName();

    // What is shown is what the timer compares against, so a load and an edit between two
    // ticks still bring the mark back.
    lastPresetDirty = processor.presetDirty.load();

    if (lastPresetDirty && name.isNotEmpty())
        name << widgets::PresetNavStrip::dirtyMark();

    header.setPresetName (name);
}

//==============================================================================
void Editor::paint (juce::Graphics& g)
{
    g.fillAll (Palette::bg.ground);
}

void Editor::paintOverChildren (juce::Graphics& g)
{
    drawDebugGrid (g);
}

void Editor::drawDebugGrid (juce::Graphics& g)
{
    if (debugGridEnabled)
        paintDebugGrid (g, displayScale);
}

bool Editor::keyPressed (const juce::KeyPress& key)
{
    if (key.isKeyCode (juce::KeyPress::escapeKey) && viewMode != View::synth)
    {
        setViewMode (View::synth);
        return true;
    }

    const auto modifiers = key.getModifiers();

    if (! modifiers.isCtrlDown())
        return false;

    if (keyIs (key, '=', '+'))
    {
        stepDisplayScale (1);
        return true;
    }

    if (keyIs (key, '-', '_'))
    {
        stepDisplayScale (-1);
        return true;
    }

    if (keyIs (key, '0', '0'))
    {
        setDisplayScale (1.0f);
        return true;
    }

    if (modifiers.isShiftDown() && keyIs (key, 'G', 'g'))
    {
        debugGridEnabled = ! debugGridEnabled;
        repaint();
        return true;
    }

    return false;
}

void Editor::resized()
{
    const auto scale = snapDisplayScaleForSize (getWidth(), getHeight());

    if (! juce::approximatelyEqual (scale, displayScale))
    {
        displayScale = scale;
        saveDisplayScale();
        settingsPanel.setScale (displayScale);
        sizeCorrectedFrom = {};
    }

    // A size off the four steps is corrected once, later; a host that keeps that size
    // anyway is left with it rather than asked again and again.
    const auto target = scaledDesignSize (displayScale);
    const juce::Point<int> current (getWidth(), getHeight());

    if (current != target && current != sizeCorrectedFrom)
    {
        sizeCorrectedFrom = current;
        juce::Component::SafePointer<Editor> safeThis (this);

        juce::MessageManager::callAsync (
            [safeThis]
            {
                if (safeThis != nullptr)
                    safeThis->setDisplayScale (safeThis->displayScale);
            });
    }

    placeContent();
    header.setBounds (headerBounds);
    footer.setBounds (footerBounds);

    if (canvas != nullptr)
        canvas->setBounds (canvasBounds);

    if (browser != nullptr)
        browser->setBounds (browserBounds);

    settingsPanel.setBounds (settingsBounds);
    matrixSlideOut.setBounds (matrixBounds);
    destinationMarks.setBounds (content.getLocalBounds());
}

namespace
{
/** Hands a press on a component that takes no keyboard focus to the nearest ancestor that
    does, rather than to the first control inside it. */
class NoDefaultChildTraverser : public juce::KeyboardFocusTraverser
{
public:
    juce::Component* getDefaultComponent (juce::Component* parentComponent) override
    {
        return juce::ModifierKeys::currentModifiers.isAnyMouseButtonDown()
                   ? nullptr
                   : juce::KeyboardFocusTraverser::getDefaultComponent (parentComponent);
    }
};
} // namespace

std::unique_ptr<juce::ComponentTraverser> Editor::createKeyboardFocusTraverser()
{
    // Left to itself, JUCE gives the keyboard of a press on empty space to the first
    // control it finds, the footer's matrix button, which then keeps its focus outline.
    return std::make_unique<NoDefaultChildTraverser>();
}

void Editor::mouseDown (const juce::MouseEvent& event)
{
    // Focus rings are for keyboard users: a click puts them away until the next key.
    setKeyboardNavigationActive (false);

    // A press on something that takes the keyboard keeps it there.
    for (auto* c = event.originalComponent; c != nullptr && c != this; c = c->getParentComponent())
        if (c->getWantsKeyboardFocus() || ! isParentOf (c))
            return;

    // A press on empty space: JUCE leaves the focus where it was when that lies inside the
    // pressed area. Unless the press itself moved it (the preset strip opening its rename
    // field), the editor takes it back.
    const auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused != nullptr && focused != this && focused != focusBeforePress.get())
        return;

    if (isShowing())
        grabKeyboardFocus();
}

bool Editor::keyStateChanged (bool isKeyDown)
{
    // Keys that no control used come here before JUCE moves the focus with Tab.
    if (isKeyDown)
        setKeyboardNavigationActive (true);

    return false;
}

void Editor::globalFocusChanged (juce::Component* focusedComponent)
{
    focusBeforePress = focusedComponent;

    // The window around the editor takes the keyboard whenever it is activated, and then
    // nothing would answer the shortcuts: it goes on to the editor.
    if (focusedComponent != nullptr && focusedComponent != this && focusedComponent->isParentOf (this) && isShowing())
        grabKeyboardFocus();
}

void Editor::takeKeyboardFocusWhenShown()
{
    if (! isInAVisibleWindow (*this))
    {
        focusAttempts = 0;
        return;
    }

    // Asked 20 times a second, so the window system is asked only while the editor still
    // looks for the keyboard.
    if (focusAttempts >= focusAttemptTicks || ! isShowing())
        return;

    ++focusAttempts;

    // As its window is activated, the window takes the keyboard for itself, at times more
    // than once; during the first second the editor takes it back from the window (never
    // from another control the user picked).
    auto* focused = juce::Component::getCurrentlyFocusedComponent();

    if (focused == nullptr || (focused != this && focused->isParentOf (this)))
        grabKeyboardFocus();
}

void Editor::refresh()
{
    takeKeyboardFocusWhenShown();
    followScreen();
    header.refreshTransport();
    matrix::refreshKnobModulation (matrixSlots, *this);

    footer.setSampleRate (processor.getSampleRate());
    footer.setVoiceCount (1);
    footer.setCpuLoad (processor.cpuLoadPercent.load());

    if (const auto active = matrixSlots.activeCount(); active != shownModulationCount)
    {
        shownModulationCount = active;
        footer.setRoutingText (matrix::modulationCountText (active));
    }

    if (processor.presetDirty.load() != lastPresetDirty)
        refreshPresetDisplay();
}
} // namespace vorlans::ui
