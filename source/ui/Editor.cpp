/*
 * Builds the editor's component tree inside `content`, a component kept at the 1332 x 900 design
 * size and scaled as a whole by an affine transform, so every child uses fixed design coordinates.
 * A display scale is always snapped to the four-entry table. It is set from the stored setting,
 * from window drags through the constrainer, from Ctrl shortcuts and from resized(). setViewMode
 * switches visibility and keyboard focus among the four views. Callbacks from the header, browser
 * and footer lead to preset loads, view changes and header updates, and a 20 Hz timer polls the
 * processor for the footer values and the dirty flag. Two process-wide matrix hooks point at the
 * most recently constructed editor through a SafePointer and are cleared when an editor is
 * destroyed.
 */
#include "ui/Editor.h"

#include "shared/Palette.h"
#include "ui/widgets/matrix/KnobRegistry.h"
#include "ui/wiring/MatrixHooks.h"
#include "ui/wiring/RoutingSummary.h"

#include <cmath>

namespace vorlans::ui
{
namespace
{
// Ticks per second passed to startTimerHz; each tick runs timerCallback.
constexpr int refreshHz = 20;
constexpr int tooltipDelayMs = 500;
// Equal to designWidth / designHeight: 1332 / 900 = 1.48.
constexpr double aspectRatio = 1.48;

// The rectangles below are in design coordinates inside `content`, with 24-pixel margins: x from
// 24 to 1308, and the footer ends at 876.
const juce::Rectangle<int> headerBounds { 24, 24, 1284, 96 };
const juce::Rectangle<int> footerBounds { 24, 780, 1284, 96 };
const juce::Rectangle<int> canvasBounds { 24, 132, 1284, 636 };
// The browser spans the full height because the footer is hidden while it is shown.
const juce::Rectangle<int> browserBounds { 24, 0, 1284, 900 };
// Right-aligned (888 + 420 = 1308) and as tall as the canvas, from 132 to 768, so the panel sits
// beside the page.
const juce::Rectangle<int> settingsBounds { 888, 132, 420, 636 };
// Ends at 768 like the canvas, so the slide-out covers the lower part of the page.
const juce::Rectangle<int> matrixBounds { 24, 308, 1284, 460 };

// Averages the width and height ratios before snapping. For example, 1665 x 1125 gives 1.25 for
// both and snaps to 1.25, while 1400 x 900 gives (1.051 + 1.0) / 2 ≈ 1.026 and snaps to 1.0.
float snapForSize (int width, int height)
{
    return snapDisplayScale ((float) (((double) width / Editor::designWidth + (double) height / Editor::designHeight) / 2.0));
}

/** The key press matches when its key code or its character is one of the two. */
bool keyIs (const juce::KeyPress& key, juce::juce_wchar first, juce::juce_wchar second)
{
    // Both the key code and the typed character are compared, so either report of the key matches;
    // passing the same character twice tests a single key.
    const auto code = key.getKeyCode();
    const auto character = key.getTextCharacter();
    return code == (int) first || code == (int) second || character == first || character == second;
}
} // namespace

//==============================================================================
float snapDisplayScale (float scale)
{
    // The search starts from the smallest entry (0.75), which is also what a NaN scale ends with.
    auto best = Editor::scaleTable.front();
    auto distance = std::abs (scale - best);

    // Strictly nearer only: a tie keeps the smaller entry, and NaN never compares nearer.
    for (auto entry : Editor::scaleTable)
    {
        // For example, 0.875 is 0.125 from both 0.75 and 1.0; the strict comparison keeps 0.75.
        if (distance > std::abs (scale - entry))
        {
            best = entry;
            distance = std::abs (scale - entry);
        }
    }

    return best;
}

//==============================================================================
void Editor::SnapScaleConstrainer::checkBounds (juce::Rectangle<int>& bounds, const juce::Rectangle<int>& previousBounds,
                                                const juce::Rectangle<int>& limits, bool isStretchingTop, bool isStretchingLeft,
                                                bool isStretchingBottom, bool isStretchingRight)
{
    // The base class first applies the size limits and the fixed aspect ratio, and the result is
    // then snapped to a table size. For example, a drag to 1500 x 1014 averages about 1.126, which
    // lies nearer 1.25 than 1.0, so the window becomes 1665 x 1125.
    juce::ComponentBoundsConstrainer::checkBounds (bounds, previousBounds, limits, isStretchingTop, isStretchingLeft,
                                                   isStretchingBottom, isStretchingRight);

    const auto scale = snapForSize (bounds.getWidth(), bounds.getHeight());
    // setSize keeps the top-left corner, so the edge adjustments below are needed when the left or
    // top edge is dragged.
    bounds.setSize (juce::roundToInt (designWidth * scale), juce::roundToInt (designHeight * scale));

    // A drag of the left or top edge keeps the opposite edge where it was.
    if (isStretchingLeft && ! isStretchingRight)
        bounds.setX (previousBounds.getRight() - bounds.getWidth());

    if (isStretchingTop && ! isStretchingBottom)
        bounds.setY (previousBounds.getBottom() - bounds.getHeight());
}

//==============================================================================
Editor::Editor (VorlansAudioProcessor& p)
    : juce::AudioProcessorEditor (p),
      processor (p),
      catalogue (vorlans::presets::Catalogue::loadEmbedded()),
      presetStepper (p, catalogue),
      presetNumber (presetStepper.presetNumber),
      header (p),
      footer (p.apvts),
      matrixSlideOut (p)
{
    // A click anywhere on the editor gives it the keyboard, so the shortcuts work at once.
    setWantsKeyboardFocus (true);
    // Cleared to nullptr in the destructor before the lookAndFeel member is destroyed.
    setLookAndFeel (&lookAndFeel);
    // Every other child goes inside `content`, so placeContent's transform scales them all
    // together.
    addAndMakeVisible (content);
    content.addAndMakeVisible (header);
    content.addAndMakeVisible (footer);

    canvas = std::make_unique<views::SingleCanvasView> (processor);
    browser = std::make_unique<views::BrowseView> (processor, catalogue);
    content.addAndMakeVisible (*canvas);
    // The browser and the slide-out are added hidden; the setViewMode(0) call at the end decides
    // what is visible.
    content.addChildComponent (*browser);
    content.addChildComponent (matrixSlideOut);
    matrixSlideOut.onClose = [this] { setViewMode (0); };

    content.addChildComponent (settingsPanel);
    connectSettingsPanel();

    // Snapping the stored value means an off-table setting still opens at one of the four sizes.
    displayScale = snapDisplayScale (settingsFile.storedDisplayScale());
    applyStoredTheme();
    joinOpenEditors();
    setShowTooltips (settingsFile.storedShowTooltips());
    debugGridEnabled = debugGridRequested ("VORLANS_DEBUG_GRID");

    // The limits run from 999 x 675 (scale 0.75) to 1998 x 1350 (scale 1.5).
    const auto smallest = scaledDesignSize (scaleTable.front());
    const auto largest = scaledDesignSize (scaleTable.back());
    constrainer.setSizeLimits (smallest.x, smallest.y, largest.x, largest.y);
    constrainer.setFixedAspectRatio (aspectRatio);
    setConstrainer (&constrainer);
    setResizable (true, true);

    const auto size = scaledDesignSize (displayScale);
    setSize (size.x, size.y);
    // Runs after setSize so the content transform matches the scale just applied.
    placeContent();

    // presetNumber refers to the stepper's own position, so these read its current value at the
    // time of the click.
    header.onPreviousPreset = [this] { loadPresetAt (presetNumber - 1); };
    header.onNextPreset = [this] { loadPresetAt (presetNumber + 1); };
    header.onBrowse = [this] { setViewMode (1); };
    header.onSettings = [this] { setViewMode (2); };
    header.presetNav.onRename = [this] (juce::String name)
    {
        processor.setPresetName (name);
        refreshPresetDisplay();
    };

    browser->onClose = [this] { setViewMode (0); };
    // The preset number is synced first. When the catalogue has no entry for the file, the preset
    // gets an empty display name.
    browser->onPresetLoaded = [this] (juce::String xmlFileName)
    {
        syncPresetNumber (xmlFileName);

        const auto* entry = catalogue.findByXml (xmlFileName);
        processor.setPresetInfo (entry != nullptr ? entry->displayName : juce::String(),
                                 VorlansAudioProcessor::factoryPresetSource (xmlFileName));
        refreshPresetDisplay();
    };

    // The same footer control opens the matrix and, while it is open, returns to the synth page.
    footer.onToggleMatrix = [this] { setViewMode (viewMode == 3 ? 0 : 3); };

    // With several editors open the hooks serve the most recently opened one.
    juce::Component::SafePointer<Editor> safeThis (this);
    // The slot number passed to the hook is ignored; any reveal opens view 3.
    matrix::revealInMatrixHook() = [safeThis] (int)
    {
        if (safeThis != nullptr)
            safeThis->setViewMode (3);
    };
    // While view 3 is open no repaint is requested for a hover.
    matrix::destinationHoverHook() = [safeThis] (int)
    {
        if (safeThis != nullptr && safeThis->viewMode != 3)
            safeThis->repaint();
    };

    // Brings the stepper's position in line with the processor before the header first shows it.
    presetStepper.syncWithProcessor();
    refreshPresetDisplay();

    settingsPanel.setShowTooltips (showTooltips);
    settingsPanel.setSelectedTheme (themeName);

    // Called once the children exist, so visibility, footer state and viewMode all start from view
    // 0.
    setViewMode (0);
    startTimerHz (refreshHz);
}

Editor::~Editor()
{
    leaveOpenEditors();
    setLookAndFeel (nullptr);
    // Both hooks are emptied so they no longer capture this editor.
    matrix::revealInMatrixHook() = nullptr;
    matrix::destinationHoverHook() = nullptr;
    // The resize corner holds the constrainer: remove it before letting the constrainer go.
    // The members then go in reverse order: the constrainer, the settings file (which writes
    // any unsaved change), then the views and panels.
    setResizable (false, false);
    setConstrainer (nullptr);
}

//==============================================================================
juce::Point<int> Editor::scaledDesignSize (float scale)
{
    // For example, scale 0.75 gives 999 x 675.
    return { juce::roundToInt (designWidth * scale), juce::roundToInt (designHeight * scale) };
}

void Editor::placeContent()
{
    // The content stays at design size, and only its transform changes with the scale, so the
    // child bounds set in resized() never depend on the scale.
    content.setBounds (0, 0, designWidth, designHeight);
    content.setTransform (juce::AffineTransform::scale (displayScale));
}

void Editor::setViewMode (int mode)
{
    // Out-of-range modes change nothing, viewMode included.
    if (mode < 0 || mode > 3)
        return;

    // The canvas stays visible in views 2 and 3, which lie over or beside it, and is hidden only
    // under the browser.
    canvas->setVisible (mode != 1);
    canvas->setMatrixOpen (mode == 3);

    browser->setVisible (mode == 1);
    settingsPanel.setVisible (mode == 2);
    matrixSlideOut.setVisible (mode == 3);

    if (mode == 2)
    {
        // Brought to the front without taking focus, which is handled once for all views below.
        settingsPanel.toFront (false);
        settingsPanel.setScale (displayScale);
        settingsPanel.setShowTooltips (showTooltips);
        settingsPanel.setSelectedTheme (themeName);
    }
    else if (mode == 3)
    {
        matrixSlideOut.toFront (false);
    }

    footer.setVisible (mode != 1);
    footer.setMatrixOpen (mode == 3);

    // Focus can only move to a component that is on screen.
    juce::Component* focusTarget = mode == 1 ? static_cast<juce::Component*> (browser.get())
                                 : mode == 2 ? static_cast<juce::Component*> (&settingsPanel)
                                 : mode == 3 ? static_cast<juce::Component*> (&matrixSlideOut)
                                             : nullptr;

    // View 0 has no focus target, so focus stays where it is.
    if (focusTarget != nullptr && focusTarget->isShowing())
        focusTarget->grabKeyboardFocus();

    // viewMode is assigned only after the switch, so code run during the switch still sees the
    // previous view.
    viewMode = mode;
    settingsPanel.setBounds (settingsBounds);
    repaint();
}

void Editor::setDisplayScale (float scale)
{
    // displayScale is stored before setSize, so the resized() it triggers computes the same scale
    // and neither saves again nor stores a different one.
    displayScale = snapDisplayScale (scale);
    saveDisplayScale();

    const auto size = scaledDesignSize (displayScale);
    setSize (size.x, size.y);
    placeContent();
    settingsPanel.setScale (displayScale);
}

void Editor::stepDisplayScale (int direction)
{
    // Only an exact table entry can be stepped from. For example, 1.0 with +1 becomes 1.25, and
    // 1.5 with +1 stays, because the index is out of range.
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

    // The window belongs to this editor and shows tips after 500 ms.
    if (on)
        tooltipWindow = std::make_unique<juce::TooltipWindow> (this, tooltipDelayMs);
    else
        tooltipWindow.reset();

    // Saved on every call, including the constructor's call with the stored value.
    settingsFile.saveShowTooltips (on);

    settingsPanel.setShowTooltips (on);
}

//==============================================================================
void Editor::loadPresetAt (int number)
{
    // The header is refreshed only when the stepper reports that it loaded a preset.
    if (presetStepper.loadPresetAt (number))
        refreshPresetDisplay();
}

void Editor::syncPresetNumber (const juce::String& xmlFileName)
{
    presetStepper.syncPresetNumber (xmlFileName);
}

void Editor::refreshPresetDisplay()
{
    header.setPresetPosition (presetNumber, presetStepper.presetCount());
    auto name = presetStepper.currentDisplayName();

    // What is shown is what the timer compares against, so a load and an edit between two
    // ticks still bring the mark back.
    lastPresetDirty = processor.presetDirty.load();

    // An empty name gets no mark, so the header never shows a lone " *".
    if (lastPresetDirty && name.isNotEmpty())
        name << " *";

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
    // Escape is consumed only outside view 0; on the synth page it returns false and the key goes
    // on to other handlers.
    if (key.isKeyCode (juce::KeyPress::escapeKey) && viewMode != 0)
    {
        setViewMode (0);
        return true;
    }

    const auto modifiers = key.getModifiers();

    // Every remaining shortcut needs Ctrl; anything else is reported as unhandled.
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

    // Ctrl+0 returns to scale 1.0 (1332 x 900) whatever the current scale is.
    if (keyIs (key, '0', '0'))
    {
        setDisplayScale (1.0f);
        return true;
    }

    // Only the grid toggle also needs Shift; it repaints so the overlay appears or disappears at
    // once.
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
    const auto scale = snapForSize (getWidth(), getHeight());

    // A new scale is stored, saved and passed to the settings panel. Clearing sizeCorrectedFrom
    // lets a later off-step size be corrected again.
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

    // For example, a host size of 1400 x 900 snaps to 1.0 with a target of 1332 x 900. The size is
    // recorded and a correction is queued. If the host then gives 1400 x 900 again, it equals
    // sizeCorrectedFrom and nothing is queued.
    if (current != target && current != sizeCorrectedFrom)
    {
        sizeCorrectedFrom = current;
        juce::Component::SafePointer<Editor> safeThis (this);

        // The correction is queued rather than made inside resized(); the SafePointer skips it if
        // the editor has gone by then.
        juce::MessageManager::callAsync ([safeThis]
        {
            if (safeThis != nullptr)
                safeThis->setDisplayScale (safeThis->displayScale);
        });
    }

    // Children get the same design rectangles every time; only the content's transform follows the
    // size.
    placeContent();
    header.setBounds (headerBounds);
    footer.setBounds (footerBounds);

    if (canvas != nullptr)
        canvas->setBounds (canvasBounds);

    if (browser != nullptr)
        browser->setBounds (browserBounds);

    settingsPanel.setBounds (settingsBounds);
    matrixSlideOut.setBounds (matrixBounds);
}

void Editor::timerCallback()
{
    header.refreshTransport();
    matrix::refreshKnobModulation (processor);

    footer.setSampleRate (processor.getSampleRate());
    // The footer is always given one voice.
    footer.setVoiceCount (1);
    footer.setCpuLoad (processor.cpuLoadPercent.load());
    footer.setRoutingText (matrix::modulationCountText (processor));

    // The header is rebuilt only when the flag differs from what it last showed.
    if (processor.presetDirty.load() != lastPresetDirty)
        refreshPresetDisplay();
}
} // namespace vorlans::ui
