#include "ui/frame/Editor.h"

#include "ui/widgets/controls/KnobWidget.h"
#include "ui/widgets/matrix/KnobRegistry.h"

#include "support/EditorFixture.h"
#include "support/FindChild.h"
#include "support/RepaintCounter.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <memory>
#include <set>
#include <typeinfo>
#include <utility>
#include <vector>

using namespace vorlans::ui;
using vorlans::ui::views::SingleCanvasView;
using vorlans::ui::widgets::StatusFooter;

namespace
{
/** A repaint counter on every component of a tree. A counter keeps a request from reaching
    the parent, so each count is the component's own requests: the areas a window would
    paint again. */
class RepaintCounts
{
public:
    explicit RepaintCounts (juce::Component& root) { attach (root); }

    void reset()
    {
        for (auto& [component, counter] : counters)
            counter->count = 0;
    }

    int of (juce::Component& component) const
    {
        for (const auto& [c, counter] : counters)
            if (c == &component)
                return counter->count;

        return 0;
    }

    /** The components that asked for a repaint since the last reset, other than those
        allowed, one line each with its count. */
    juce::StringArray repaintedBesides (const std::set<juce::Component*>& allowed) const
    {
        juce::StringArray lines;

        for (const auto& [component, counter] : counters)
            if (counter->count > 0 && allowed.count (component) == 0)
                lines.add (describe (*component) + ": " + juce::String (counter->count));

        return lines;
    }

private:
    void attach (juce::Component& component)
    {
        counters.emplace_back (&component, &RepaintCounter::attach (component));

        for (auto* child : component.getChildren())
            attach (*child);
    }

    static juce::String describe (juce::Component& component)
    {
        const auto title = component.getTitle().isNotEmpty() ? component.getTitle() : component.getName();
        return juce::String (findchild_detail::typeName (typeid (component))) + " \"" + title + "\"";
    }

    std::vector<std::pair<juce::Component*, RepaintCounter*>> counters;
};

struct EditorRepaints : EditorFixture
{
    /** The wired knob of this editor's page on a modulation destination. */
    widgets::KnobWidget& knobOn (int destination)
    {
        for (const auto& entry : matrix::knobRegistry())
            if (entry.processor == &processor() && entry.destinationIndex == destination
                && editor->isParentOf (entry.knob.get()))
                return *dynamic_cast<widgets::KnobWidget*> (entry.knob.get());

        ADD_FAILURE() << "no knob on destination " << destination;
        return *dynamic_cast<widgets::KnobWidget*> (matrix::knobRegistry().front().knob.get());
    }

    juce::Component& lfoPreview() { return findChild<SingleCanvasView> (*editor, "canvas").getLfoCard().getPreview(); }

    /** Slot 2 moves the cutoff with a fast, deep LFO. */
    void moveTheCutoffWithTheLfo()
    {
        setChoice ("mod2Source", 5);
        setChoice ("mod2Dest", 1);
        edit ("mod2Amount", 0.9f);
        edit ("lfo1Depth", 1.0f);
        edit ("lfo1Rate", 0.6f);
    }

    /** Runs the editor's refresh tick by tick, after a block of audio each when `playing`,
        while the message loop runs the editor's clock (on its own timer, with no window
        here), until `ticks` ticks have run and the LFO preview (at 30 Hz, above every other
        display) has moved `frames` times. */
    void run (int ticks, int frames, bool playing)
    {
        int ticked = 0;
        const auto done = ProcessorHarness::pumpUntil (
            [&]
            {
                if (playing)
                    harness.process();

                editor->refresh();
                ++ticked;
                return ticked >= ticks && counts->of (lfoPreview()) >= frames;
            });

        ASSERT_TRUE (done) << "the editor's clock did not run";
    }

    std::unique_ptr<RepaintCounts> counts;
};
} // namespace

TEST_F (EditorRepaints, AnEditorNobodyTouchesRepaintsOnlyTheMovingLfoPreview)
{
    open();
    counts = std::make_unique<RepaintCounts> (*editor);

    // The first ticks show what the editor opened with.
    run (5, 2, false);
    counts->reset();
    run (20, 15, false);

    EXPECT_EQ (counts->repaintedBesides ({ &lfoPreview() }).joinIntoString ("\n"), "");
}

TEST_F (EditorRepaints, AHeldNoteRepaintsTheKnobsWhoseLiveDotMovesAndNoOther)
{
    // Slot 1 keeps the default preset's velocity on amp; slot 2 moves the cutoff with a
    // fast, deep LFO; slot 3 holds osc 1's DCW still at the note's velocity.
    moveTheCutoffWithTheLfo();
    setChoice ("mod3Source", 1);
    setChoice ("mod3Dest", 4);
    edit ("mod3Amount", 0.9f);
    ProcessorHarness::drainMessages();

    open();
    counts = std::make_unique<RepaintCounts> (*editor);
    auto& cutoff = knobOn (1);
    auto& dcw = knobOn (4);

    harness.send (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100));
    run (5, 2, true);
    EXPECT_TRUE (cutoff.isModulated());
    EXPECT_TRUE (dcw.isModulated());
    EXPECT_GT (dcw.getLiveModulation(), 0.5) << "the note's velocity shows on the DCW knob";

    counts->reset();
    const auto cutoffBefore = cutoff.getLiveModulation();
    run (20, 15, true);

    EXPECT_NE (cutoff.getLiveModulation(), cutoffBefore) << "the LFO moves the cutoff's live dot";
    EXPECT_GE (counts->of (cutoff), 10) << "the cutoff knob repaints as its dot moves";
    EXPECT_EQ (counts->of (dcw), 0) << "a held velocity does not move";

    // The footer's CPU readout follows the load of the blocks played.
    auto& footer = findChild<StatusFooter> (*editor, "footer");
    EXPECT_EQ (counts->repaintedBesides ({ &cutoff, &lfoPreview(), &footer }).joinIntoString ("\n"), "");
}

TEST_F (EditorRepaints, OneClockDrivesTheEditorAndNothingInItRunsATimerOfItsOwn)
{
    EXPECT_TRUE (processor().isTimerRunning()) << "a processor without an editor keeps its own timer";
    open();

    std::function<void (juce::Component&)> check = [&] (juce::Component& component)
    {
        if (auto* timer = dynamic_cast<juce::Timer*> (&component); timer != nullptr && timer->isTimerRunning())
            ADD_FAILURE() << typeid (component).name() << " \"" << component.getTitle() << "\" runs a timer";

        for (auto* child : component.getChildren())
            check (*child);
    };
    check (*editor);
    EXPECT_FALSE (processor().isTimerRunning()) << "the editor's clock runs the processor's work";

    editor.reset();
    EXPECT_TRUE (processor().isTimerRunning()) << "and hands it back when it closes";
}

TEST_F (EditorRepaints, TheProcessorsTimerRunsAgainOnlyOnceItsLastEditorCloses)
{
    open();
    auto second = std::make_unique<Editor> (processor());
    ASSERT_FALSE (processor().isTimerRunning());

    editor.reset();
    EXPECT_FALSE (processor().isTimerRunning()) << "the second editor's clock still runs the processor's work";

    open();
    second.reset();
    EXPECT_FALSE (processor().isTimerRunning()) << "closed in the other order";

    editor.reset();
    EXPECT_TRUE (processor().isTimerRunning()) << "the last editor hands it back";
}

TEST_F (EditorRepaints, SixtyFramesOfTheClockMoveTheLfoPreviewThirtyTimesAndRefreshTheKnobsTwenty)
{
    // A triangle never stands still, so every refresh moves the cutoff's live dot.
    moveTheCutoffWithTheLfo();
    setChoice ("lfo1Shape", 1);
    ProcessorHarness::drainMessages();

    open();
    counts = std::make_unique<RepaintCounts> (*editor);
    auto& cutoff = knobOn (1);
    harness.send (juce::MidiMessage::noteOn (1, 40, (juce::uint8) 100));

    // Frames by hand, with no message loop: the clock's own timer does not run meanwhile.
    const auto start = juce::Time::getMillisecondCounterHiRes() + 1000.0;
    editor->runClockFrame (start);
    counts->reset();

    for (int frame = 1; frame <= FrameClock::baseHz; ++frame)
    {
        harness.process();
        editor->runClockFrame (start + frame * 1000.0 / FrameClock::baseHz);
    }

    EXPECT_EQ (counts->of (lfoPreview()), 30);
    EXPECT_EQ (counts->of (cutoff), 20);
}

TEST_F (EditorRepaints, TheEditorCoversItsAreaSoTheWindowBeneathIsNotPaintedAgain)
{
    // A window paints what lies beneath a repainted part unless an opaque component covers
    // it; an editor that says it is opaque must then fill every pixel itself.
    auto& e = open();
    ASSERT_TRUE (e.isOpaque()) << "the Dark theme's ground is opaque";

    juce::Image image (juce::Image::ARGB, e.getWidth(), e.getHeight(), true);
    {
        juce::Graphics g (image);
        e.paintEntireComponent (g, false);
    }

    int uncovered = 0;

    for (int y = 0; y < image.getHeight(); ++y)
        for (int x = 0; x < image.getWidth(); ++x)
            if (image.getPixelAt (x, y).getAlpha() != 255)
                ++uncovered;

    EXPECT_EQ (uncovered, 0) << "pixels the opaque editor left for the window to fill";

    // A theme whose ground is translucent lets the window show through, and back.
    const auto veil = home.folder.getChildFile ("veil.json");
    ASSERT_TRUE (veil.replaceWithText (R"({ "name": "Veil", "bg": { "ground": "#80102030" } })"));
    ASSERT_TRUE (e.loadThemeFile (veil));
    EXPECT_FALSE (e.isOpaque());

    e.selectTheme ("dark");
    EXPECT_TRUE (e.isOpaque());
}
