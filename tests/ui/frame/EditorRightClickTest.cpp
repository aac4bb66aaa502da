/*
 * Checks that the right and middle mouse buttons change nothing on editor controls that offer no
 * context menu, and that the main button on the same control does change something. Each table row
 * names a view, a lazy lookup for the control, a point inside it and a gesture. perform() replays
 * the gesture with the given buttons and then drains the message queue. everything() folds the
 * editor's visible state into one string, so comparing the string before and after a gesture
 * catches any change. After each row, open text fields and any rename are dismissed so the next
 * row starts from a closed editor.
 */
#include "ui/views/browser/DetailPanel.h"
#include "ui/views/browser/PresetList.h"
#include "ui/views/browser/SearchField.h"
#include "ui/views/browser/Sidebar.h"
#include "ui/widgets/controls/SegToggle.h"
#include "ui/widgets/displays/AdsrRow.h"
#include "ui/widgets/displays/FilterResponseStrip.h"

#include "support/EditorFixture.h"
#include "support/FindChild.h"
#include "support/MouseEvents.h"

#include <functional>

using namespace vorlans;
using vorlans::ui::Editor;
using vorlans::ui::Header;
using vorlans::ui::widgets::AdsrRow;
using vorlans::ui::widgets::FilterResponseStrip;
using vorlans::ui::widgets::SegToggle;
using vorlans::ui::widgets::SettingsPanel;
namespace browser = vorlans::ui::views::browser;

namespace
{
/** Every component under root that is a T. */
template <typename T>
std::vector<T*> descendantsOfType (juce::Component& root)
{
    // Depth-first and pre-order: a matching child is listed before its own matching descendants. A
    // match's children are still searched, so nested Ts all appear.
    std::vector<T*> found;

    for (auto* child : root.getChildren())
    {
        if (auto* match = dynamic_cast<T*> (child))
            found.push_back (match);

        // Each level of the recursion builds its own vector, and the caller copies those entries
        // after the child itself.
        for (auto* deeper : descendantsOfType<T> (*child))
            found.push_back (deeper);
    }

    return found;
}

/** The first component under root, in child order, that is a T and passes the test. */
template <typename T>
T* firstOfType (juce::Component& root, std::function<bool (T&)> test = nullptr)
{
    // Searches depth-first in child order, so a match deep in an earlier branch wins over a direct
    // child that comes later.
    for (auto* child : root.getChildren())
    {
        // A null test accepts every T. The test only ever sees components that already cast to T.
        if (auto* match = dynamic_cast<T*> (child); match != nullptr && (test == nullptr || test (*match)))
            return match;

        // The same test is passed down, so a child that is a T but fails the test does not stop
        // the search into that child's own children.
        if (auto* deeper = firstOfType<T> (*child, test))
            return deeper;
    }

    return nullptr;
}

// Turns a failed search into a std::logic_error. A row or helper that cannot reach its control
// then fails the test instead of dereferencing null.
template <typename T>
T& firstOfTypeOrFail (juce::Component& root, std::function<bool (T&)> test = nullptr)
{
    auto* found = firstOfType<T> (root, test);

    if (found == nullptr)
        throw std::logic_error ("no such component");

    return *found;
}

// Matches the component's title exactly, with juce::String's case-sensitive equality, and returns
// the first such component in depth-first order. The title is captured by value.
juce::Component& byTitle (juce::Component& root, const juce::String& title)
{
    return firstOfTypeOrFail<juce::Component> (root, [title] (juce::Component& c) { return c.getTitle() == title; });
}

// The three gestures a row can replay. perform() expands each one into a sequence of press, drag
// and release events.
enum class Gesture
{
    click,
    doubleClick,
    drag
};

// Modifier sets with only the right or only the middle button held. The main button's set comes
// from leftButton() instead.
const juce::ModifierKeys rightButton { juce::ModifierKeys::rightButtonModifier };
const juce::ModifierKeys middleButton { juce::ModifierKeys::middleButtonModifier };

// Sends events straight to the component's mouse handlers at a point in its local coordinates. It
// then drains pending messages, so anything the gesture queued has run before the caller reads the
// state.
void perform (juce::Component& c, juce::Point<float> at, Gesture gesture, juce::ModifierKeys mods)
{
    switch (gesture)
    {
        case Gesture::click:
            press (c, at, mods);
            release (c, at, mods);
            break;

        // A double-click is sent as a full first click, then a second press with click count 2,
        // the double-click callback and a second release, all at the same point.
        case Gesture::doubleClick:
            press (c, at, mods);
            release (c, at, mods);
            press (c, at, mods, 2);
            c.mouseDoubleClick (mouseEventAt (c, at, mods, 2));
            release (c, at, mods, 2);
            break;

        // The drag moves in two steps, first 10 and then 30 pixels right and up from the start. It
        // then releases at the end point, with the start point also passed to the release event.
        case Gesture::drag:
        {
            const auto to = at + juce::Point<float> (30.0f, -30.0f);
            press (c, at, mods);
            dragTo (c, at, at + juce::Point<float> (10.0f, -10.0f), mods);
            dragTo (c, at, to, mods);
            c.mouseUp (mouseEventAt (c, to, mods, 1, at, true));
            break;
        }
    }

    // Without this drain, a change the gesture only queued would land after the comparison and be
    // missed by it.
    ProcessorHarness::drainMessages();
}

// Fixture that adds one state snapshot to the editor fixture. The test compares two snapshots and
// never parses them.
struct RightClicks : EditorFixture
{
    /** Everything a click could change: every parameter, the preset's identity, the views
        on show, the editor's size and tooltips, the text fields open and the browser's own
        state. */
    juce::String everything()
    {
        juce::String text;
        int fields = 0;

        // Only visible text fields are counted, so a field the main button opens raises the count
        // even when it sets no parameter.
        for (auto* field : descendantsOfType<juce::TextEditor> (*editor))
            fields += field->isVisible() ? 1 : 0;

        // Tooltips count as on when a child named "tooltips" exists. Switching tooltips off
        // removes that window, as the tooltip tests in EditorTest expect, so its presence is what
        // matters.
        text << "size " << editor->getWidth() << " tooltips "
             << (findOptionalChild<juce::Component> (*editor, "tooltips") != nullptr ? "on" : "off") << " fields "
             << fields << " | ";

        // One raw parameter value per parameter, in processor order. Any knob, chip, cell or
        // switch that writes a parameter therefore changes the string.
        for (auto* parameter : processor().getParameters())
            text << parameter->getValue() << " ";

        text << "| " << processor().getPresetName() << " | " << processor().getPresetSource();

        // Visibility of the three overlays, so a click that switches views shows up even if it
        // writes no parameter.
        for (auto* id : { "browser", "settingsPanel", "matrixSlideOut" })
            text << " | " << id << (findChild<juce::Component> (*editor, id).isVisible() ? " on" : " off");

        // Browser state that lives outside parameters and preset identity: the selected category,
        // the selected row, the audition row, the first listed preset (which moves when the list
        // is re-sorted) and the detail panel's favourite toggle.
        auto& browserView = findChild<juce::Component> (*editor, "browser");
        const auto& list = firstOfTypeOrFail<browser::PresetList> (browserView);
        text << " | category " << firstOfTypeOrFail<browser::Sidebar> (browserView).selected << " row " << list.selected
             << " audition " << list.auditionRow << " first "
             << (list.rows.empty() ? juce::String() : list.rows.front()->xml) << " favourite "
             << (int) firstOfTypeOrFail<browser::DetailPanel> (browserView).favouriteButton.getToggleState();
        return text;
    }
};
} // namespace

// Each row is tried with the right and then the middle button, expecting no change, and then with
// the main button, expecting a change. The last check proves the row reaches a live control and
// does not pass trivially.
TEST_F (RightClicks, OnlyTheMainButtonActsOnControlsThatOfferNoMenu)
{
    auto& e = open();
    auto& header = findChild<Header> (e, "header");
    auto& page = findChild<juce::Component> (e, "canvas");
    auto& browserView = findChild<juce::Component> (e, "browser");
    auto& settings = findChild<SettingsPanel> (e, "settingsPanel");
    auto& matrix = findChild<juce::Component> (e, "matrixSlideOut");
    // Default point for a row: the centre of the control's local bounds.
    const auto centre = [] (juce::Component& c) { return c.getLocalBounds().toFloat().getCentre(); };

    // A row's target and point are functions, so the control is found only after the row's view is
    // set and its prepare step has run.
    struct Row
    {
        const char* control;
        Editor::View view;
        std::function<juce::Component&()> target;
        std::function<juce::Point<float> (juce::Component&)> at;
        Gesture gesture = Gesture::click;
        // False for a control whose main-button click opens a window of the system's (a file
        // dialog), which a test cannot answer: only the other buttons are tried on it.
        bool mainButtonActs = true;
        // The right button opens the control's menu, which needs a display: only the middle
        // button is tried on it here.
        bool rightOpensMenu = false;
        // Puts the control where its main button has something to change.
        std::function<void()> prepare = nullptr;
    };

    // Short names for the two views that most rows use.
    const auto synth = Editor::View::synth;
    const auto browse = Editor::View::browse;
    // Looks up a named child of the synth page when the row runs, not when the table is built.
    const auto child = [&page] (const char* id)
    {
        return [&page, id]() -> juce::Component& { return findChild<juce::Component> (page, id); };
    };
    // Looks up a control by its title under the given root, again when the row runs.
    const auto titled = [] (juce::Component& root, const char* title)
    {
        return [&root, title]() -> juce::Component& { return byTitle (root, title); };
    };
    // One cell of a segmented toggle by index, for example cell 2 of the LFO shape toggle.
    const auto cell = [&page] (const char* id, int index)
    {
        return [&page, id, index]() -> juce::Component& { return findChild<SegToggle> (page, id).getCell (index); };
    };
    // The null pointer argument only carries the type T into the returned lambda, so a row can
    // name a browser panel type inline.
    const auto browserPanel = [&browserView] (auto* typeTag)
    {
        using T = std::remove_pointer_t<decltype (typeTag)>;
        return [&browserView]() -> juce::Component& { return firstOfTypeOrFail<T> (browserView); };
    };

    // Rows with rightOpensMenu set skip the right button. The three file-related settings buttons
    // have mainButtonActs set false, so only the other buttons are tried on them. The LEVEL row's
    // prepare step sets osc1Level to -12 in the parameter's own units, converted to its 0 to 1
    // range, so the main button has a value it can move away from.
    const Row rows[] = {
        // The header.
        { "next preset", synth, titled (header, "Next preset"), centre },
        { "previous preset", synth, titled (header, "Previous preset"), centre },
        { "BROWSE", synth, titled (header, "Browse presets"), centre },
        { "octave down", synth, titled (header, "Octave down"), centre },
        { "octave up", synth, titled (header, "Octave up"), centre },
        { "LEGATO", synth, [&header]() -> juce::Component& { return header.legatoButton; }, centre },
        { "settings", synth, titled (header, "Settings"), centre },
        { "GLIDE drag", synth, [&header]() -> juce::Component& { return header.glideChip; }, centre, Gesture::drag },
        { "tempo double-click", synth, [&header]() -> juce::Component& { return header.tempoDisplay; }, centre,
          Gesture::doubleClick },
        { "preset name (renames)", synth, [&header]() -> juce::Component& { return header.presetNav; },
          [] (juce::Component& c)
          { return dynamic_cast<ui::widgets::PresetNavStrip&> (c).nameArea().toFloat().getCentre(); },
          Gesture::click, true, true },
        // The synth page.
        { "wave cell", synth, child ("osc1/wave3"), centre },
        { "LFO shape cell", synth, cell ("lfo/shape", 2), centre },
        { "detune unit cell", synth, cell ("oscLink/unit", 1), centre },
        { "filter on/off dot", synth, child ("filter/enableDot"), centre },
        { "noise route switch", synth, child ("subAndNoise/noiseRoute"), centre, Gesture::drag },
        { "LEVEL knob double-click", synth, child ("osc1/level"),
          [] (juce::Component&) { return juce::Point<float> (26.0f, 26.0f); }, Gesture::doubleClick, true, true,
          [this] { edit ("osc1Level", processor().apvts.getParameter ("osc1Level")->convertTo0to1 (-12.0f)); } },
        { "DCW knob drag", synth, child ("osc1/dcw"),
          [] (juce::Component&) { return juce::Point<float> (26.0f, 26.0f); }, Gesture::drag, true, true },
        { "SEMI chip drag", synth, child ("osc1/semitone"), centre, Gesture::drag },
        { "SEMI chip double-click", synth, child ("osc1/semitone"), centre, Gesture::doubleClick },
        { "envelope graph", synth, child ("ampEnvelope/envelope/graph"),
          [] (juce::Component& c) { return dynamic_cast<AdsrRow&> (c).currentPoints()[1]; }, Gesture::drag },
        { "filter handle", synth, child ("filter/responseStrip"),
          [] (juce::Component& c) { return dynamic_cast<FilterResponseStrip&> (c).getHandlePosition(); },
          Gesture::drag },
        { "drive display drag", synth, child ("drive/thumbnail"), centre, Gesture::drag },
        { "drive display double-click", synth, child ("drive/thumbnail"), centre, Gesture::doubleClick },
        { "LFO display drag", synth, child ("lfo/preview"), centre, Gesture::drag },
        // The footer and the matrix.
        { "matrix button", synth,
          [&e]() -> juce::Component& { return findChild<juce::Component> (e, "footer/matrix"); }, centre },
        { "matrix close", Editor::View::matrix,
          [&matrix]() -> juce::Component& { return findChild<juce::Component> (matrix, "close"); }, centre },
        { "matrix amount bar", Editor::View::matrix,
          [&matrix]() -> juce::Component& { return findChild<juce::Component> (matrix, "slot1/amount"); }, centre,
          Gesture::drag },
        { "matrix amount double-click", Editor::View::matrix,
          [&matrix]() -> juce::Component& { return findChild<juce::Component> (matrix, "slot1/amount"); }, centre,
          Gesture::doubleClick },
        { "matrix curve cell", Editor::View::matrix,
          [&matrix]() -> juce::Component& { return findChild<SegToggle> (matrix, "slot1/curve").getCell (1); },
          centre },
        { "matrix slot clear", Editor::View::matrix,
          [&matrix]() -> juce::Component& { return findChild<juce::Component> (matrix, "slot1/clear"); }, centre },
        // The settings panel.
        { "settings close", Editor::View::settings, [&settings]() -> juce::Component& { return settings.closeButton; },
          centre },
        { "scale 75%", Editor::View::settings, [&settings]() -> juce::Component& { return settings.scaleButtons[0]; },
          centre },
        { "tooltips off", Editor::View::settings,
          [&settings]() -> juce::Component& { return settings.tooltipsOffButton; }, centre },
        { "import theme", Editor::View::settings,
          [&settings]() -> juce::Component& { return settings.importThemeButton; }, centre, Gesture::click, false },
        { "themes folder", Editor::View::settings,
          [&settings]() -> juce::Component& { return settings.themesFolderButton; }, centre, Gesture::click, false },
        { "reveal user presets", Editor::View::settings,
          [&settings]() -> juce::Component& { return settings.revealUserPresetsButton; }, centre, Gesture::click,
          false },
        // The browser.
        { "category", browse, browserPanel ((browser::Sidebar*) nullptr),
          [] (juce::Component&) { return juce::Point<float> (100.0f, 84.0f + 44.0f + 22.0f); } },
        { "preset row", browse, browserPanel ((browser::PresetList*) nullptr),
          [] (juce::Component&) { return juce::Point<float> (200.0f, 84.0f + 96.0f + 48.0f); } },
        { "AUDITION", browse, browserPanel ((browser::PresetList*) nullptr),
          [] (juce::Component&) { return juce::Point<float> (530.0f, 84.0f + 48.0f); } },
        { "preset row double-click", browse, browserPanel ((browser::PresetList*) nullptr),
          [] (juce::Component&) { return juce::Point<float> (200.0f, 84.0f + 96.0f + 48.0f); }, Gesture::doubleClick },
        { "sort", browse,
          [&browserView]() -> juce::Component&
          { return firstOfTypeOrFail<browser::PresetList> (browserView).sortButton; },
          centre },
        { "favourite", browse, titled (browserView, "Favourite preset"), centre },
        { "LOAD", browse, titled (browserView, "LOAD"), centre },
        { "close browser", browse, titled (browserView, "Close browser"), centre },
    };

    for (const auto& row : rows)
    {
        // Every failure in this iteration is tagged with the row's control name.
        SCOPED_TRACE (row.control);
        // The view is set first so its controls are visible before the target is looked up.
        e.setViewMode (row.view);

        if (row.prepare != nullptr)
            row.prepare();

        // The prepare edit and the view change settle here, before the first baseline string is
        // taken.
        ProcessorHarness::drainMessages();

        auto& target = row.target();
        // The point is worked out from the control that was just looked up, for example the
        // envelope graph's second point or the filter handle's current position.
        const auto at = row.at (target);
        // A control that is not on its view could pass every no-change check while testing
        // nothing, so the whole test stops here. In a test the editor is not placed on the
        // desktop, where isShowing can be false, so the control's own visibility is accepted too.
        ASSERT_TRUE (target.isShowing() || target.isVisible()) << "the control is on its view";

        // Right button first, then middle. Each takes its own baseline, so a change made by one is
        // not blamed on the other.
        for (const auto& mods : { rightButton, middleButton })
        {
            // Skips the right button on controls whose right click opens a menu.
            if (row.rightOpensMenu && mods.isRightButtonDown())
                continue;

            const auto before = everything();
            perform (target, at, row.gesture, mods);
            // The failure message names the button that changed the state.
            EXPECT_EQ (everything(), before) << (mods.isRightButtonDown() ? "right" : "middle") << " button";
        }

        // The row reaches a control that acts: the main button changes something.
        if (row.mainButtonActs)
        {
            // The baseline is taken after the other two buttons, which the checks above have shown
            // changed nothing.
            const auto before = everything();
            perform (target, at, row.gesture, leftButton());
            EXPECT_NE (everything(), before) << "main button";
        }

        // A text field the main button opened goes again (the browser's search stays).
        for (auto* field : descendantsOfType<juce::TextEditor> (e))
            if (dynamic_cast<browser::SearchField*> (field) == nullptr && field->isVisible() && field->onEscapeKey)
                field->onEscapeKey();

        // The preset-name row's main-button click starts a rename. Cancelling it keeps the name
        // unchanged for the rows that follow.
        if (header.presetNav.getRenameEditor() != nullptr)
            header.presetNav.cancelRename();

        // Lets the dismissals settle before the next row sets its view.
        ProcessorHarness::drainMessages();
    }
}
