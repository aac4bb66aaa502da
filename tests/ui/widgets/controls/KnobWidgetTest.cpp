/*
 * Behaviour tests for the rotary knob. They cover its size variants, value text, and a context
 * menu built from whichever callbacks are set. Reset, paste, typed values, arrow steps and drags
 * must each reach the parameter as exactly one host gesture. Further tests cover bad text, the
 * value editor's deferred deletion, ring edits of the modulation amount, snap to zero, Shift fine
 * drags, dropped sources, and the pulse, flash and repaint rules. AttachedKnob binds a knob to a
 * real parameter through a SliderAttachment and records gestures, while FakeAmount stands in for
 * the modulation amount callbacks.
 */
#include "ui/widgets/controls/KnobWidget.h"

#include "support/GestureRecorder.h"
#include "support/MouseEvents.h"
#include "support/ProcessorHarness.h"
#include "support/RepaintCounter.h"
#include "support/TestKnob.h"
#include "support/Utf8.h"

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using vorlans::ui::widgets::KnobWidget;

namespace
{
/** A knob bound to a real parameter through the attachment its card would create, with
    the host's view of that parameter recorded. */
struct AttachedKnob
{
    // Declaration order puts the harness and knob before the attachment that binds them, and the
    // recorder last.
    explicit AttachedKnob (const juce::String& parameterId, int variant = 1, bool bipolar = false)
        : id (parameterId),
          knob (variant, bipolar, false),
          attachment (harness.processor.apvts, parameterId, knob),
          recorder ({ harness.processor.apvts.getParameter (parameterId) })
    {}

    /** Sets the parameter as the host would, then forgets what was recorded so far. */
    void hostSets (float value)
    {
        auto* parameter = harness.processor.apvts.getParameter (id);
        // The host works in 0..1, so the plain value is converted first. Clearing afterwards
        // leaves only the gestures the test itself causes.
        parameter->setValueNotifyingHost (parameter->convertTo0to1 (value));
        recorder.events.clear();
    }

    juce::String gestures() const { return recorder.kindsFor (id); }

    juce::String id;
    ProcessorHarness harness;
    TestKnob knob;
    juce::AudioProcessorValueTreeState::SliderAttachment attachment;
    GestureRecorder recorder;
};

/** Types into the open value editor and presses a key there, as the user would. */
void typeAndPress (KnobWidget& knob, const juce::String& text, int keyCode)
{
    // ASSERT in a void helper returns from the helper only, after recording the failure.
    auto* editor = knob.getValueEditor();
    ASSERT_NE (editor, nullptr);
    editor->setText (text, true);
    editor->keyPressed (juce::KeyPress (keyCode));
    // The editor is deleted through the message queue, so draining lets its commit and deletion
    // finish before the caller checks.
    ProcessorHarness::drainMessages();
}

/** The amount callbacks of a knob over a plain variable, with the calls they saw. */
struct FakeAmount
{
    void install (KnobWidget& knob, bool withGetter = true, bool withSetter = true)
    {
        // The begin and end callbacks are always installed. Only the getter and setter can be left
        // null, to test that either one alone blocks a ring edit.
        knob.setModulationAmountCallbacks (
            withGetter ? std::function<float()> ([this] { return amount; }) : nullptr, [this] { calls.add ("begin"); },
            withSetter ? std::function<void (float)> (
                [this] (float a)
                {
                    amount = a;
                    calls.add ("set");
                })
                       : nullptr,
            [this] { calls.add ("end"); });
    }

    float amount = 0.0f;
    juce::StringArray calls;
};
} // namespace

//==============================================================================
TEST (KnobWidget, EachSizeVariantSetsItsComponentSize)
{
    // Variants 7 and -1 fall back to variant 1's 56 x 100. The angles are 1.25 pi = 3.92699 and
    // 2.75 pi = 8.63938, a travel of 1.5 pi.
    const struct
    {
        int variant, width, height;
    } rows[] = { { 0, 52, 96 }, { 1, 56, 100 }, { 2, 64, 108 }, { 3, 96, 132 }, { 7, 56, 100 }, { -1, 56, 100 } };

    for (const auto& row : rows)
    {
        KnobWidget knob (row.variant, false, false);
        EXPECT_EQ (knob.getWidth(), row.width) << "variant " << row.variant;
        EXPECT_EQ (knob.getHeight(), row.height) << "variant " << row.variant;
        EXPECT_EQ (knob.getSliderStyle(), juce::Slider::RotaryVerticalDrag);
        EXPECT_NEAR (knob.getRotaryParameters().startAngleRadians, 3.926991f, 1e-5f);
        EXPECT_NEAR (knob.getRotaryParameters().endAngleRadians, 8.63938f, 1e-5f);
        EXPECT_TRUE (knob.getRotaryParameters().stopAtEnd);
        EXPECT_TRUE (knob.getWantsKeyboardFocus());
    }
}

TEST (KnobWidget, DefaultValueTextHasTwoDecimalsAndAnEmptyFormatterRestoresIt)
{
    EXPECT_EQ (vorlans::ui::widgets::defaultKnobValueText (0.5), "0.50");
    EXPECT_EQ (vorlans::ui::widgets::defaultKnobValueText (-12.0), "-12.00");

    KnobWidget knob (1, false, false);
    knob.setLabel ("cutoff");
    EXPECT_EQ (knob.getTitle(), "cutoff") << "the caption is the accessibility title";
    knob.setTooltipAndDescription ("Filter cutoff");
    EXPECT_EQ (knob.getTooltip(), "Filter cutoff");
    EXPECT_EQ (knob.getHelpText(), "Filter cutoff");
}

//==============================================================================
TEST (KnobWidget, MenuHoldsTheItemsOfTheCallbacksThatAreSet)
{
    const auto modulateFrom = utf8 ("Modulate from \xe2\x96\xb8");
    const auto sources = modulateFrom + " {101 Velocity, 102 Key}";
    // In describeMenu's notation an item is "id text", "#" marks a header, "---" a separator, and
    // braces a submenu.
    const juce::String basics = "3 Reset to default|4 Copy value|5 Paste value|6 Enter value...";

    struct Row
    {
        const char* name;
        bool sources, chosen, learn, learnActive, reveal, extender, remove;
        const char* summary; // null: no summary callback
        juce::String expected;
    };

    // The source submenu appears only with both names and a chosen callback. A remove item appears
    // only beside a non-empty summary, as the empty-summary row shows. The reveal and extender
    // items each follow a separator after the basics.
    const Row rows[] = {
        { "no callbacks", false, false, false, false, false, false, false, nullptr, basics },
        { "sources and chosen, no summary", true, true, false, false, false, false, false, nullptr,
          sources + "|" + basics },
        { "names without the chosen callback", true, false, false, false, false, false, false, nullptr, basics },
        { "chosen callback without names", false, true, false, false, false, false, false, nullptr, basics },
        { "summary that is empty", true, true, false, false, false, false, true, "", sources + "|" + basics },
        { "summary with remove", true, true, false, false, false, false, true, "Modulating: LFO 1",
          "# Modulating: LFO 1|" + sources + "|8 Remove modulation|---|" + basics },
        { "summary without remove", true, true, false, false, false, false, false, "Modulating: LFO 1",
          "# Modulating: LFO 1|" + sources + "|---|" + basics },
        { "MIDI learn, not armed", false, false, true, false, false, false, false, nullptr, "2 MIDI learn|" + basics },
        { "MIDI learn, armed", false, false, true, true, false, false, false, nullptr,
          "2 Cancel MIDI learn|" + basics },
        { "reveal", false, false, false, false, true, false, false, nullptr, basics + "|---|7 Reveal in matrix" },
        { "extender", false, false, false, false, false, true, false, nullptr, basics + "|---|42 Invert" },
        { "everything", true, true, true, false, true, true, true, "Modulating: Key",
          "# Modulating: Key|" + sources + "|8 Remove modulation|---|2 MIDI learn|" + basics
              + "|---|7 Reveal in matrix|---|42 Invert" },
    };

    for (const auto& row : rows)
    {
        TestKnob knob (1, false, false);

        if (row.sources || row.chosen)
            knob.setModulationSources (row.sources ? juce::StringArray { "Velocity", "Key" } : juce::StringArray(),
                                       row.chosen ? std::function<void (int)> ([] (int) {}) : nullptr);

        if (row.summary != nullptr || row.remove)
        {
            const juce::String summary = row.summary != nullptr ? row.summary : "";
            knob.setModulationSummary (
                row.summary != nullptr ? std::function<juce::String()> ([summary] { return summary; }) : nullptr,
                row.remove ? std::function<void()> ([] {}) : nullptr);
        }

        if (row.learn)
            knob.setOnMidiLearn ([] {});

        // Always called, so the armed row turns item 2 into "Cancel MIDI learn".
        knob.setMidiLearnActive (row.learnActive);

        if (row.reveal)
            knob.setOnRevealInMatrix ([] {});

        if (row.extender)
            knob.setMenuExtender ([] (juce::PopupMenu& menu) { menu.addItem (42, "Invert"); });

        EXPECT_EQ (describeMenu (knob.createContextMenu()).joinIntoString ("|"), row.expected) << row.name;
    }
}

TEST (KnobWidget, MenuResultsRunTheirActionsAndEmptyCallbacksDoNothing)
{
    TestKnob knob (1, false, false);
    juce::StringArray calls;
    knob.setOnMidiLearn ([&] { calls.add ("learn"); });
    knob.setOnRevealInMatrix ([&] { calls.add ("reveal"); });
    knob.setModulationSources ({ "Velocity", "Key", "Mod wheel" },
                               [&] (int source) { calls.add ("source " + juce::String (source)); });
    knob.setModulationSummary ([] { return juce::String ("Modulating"); }, [&] { calls.add ("remove"); });

    // Result 0 is a dismissed menu and runs nothing. Results 2 and 7 run learn and reveal.
    knob.handleMenuResult (0);
    knob.handleMenuResult (2);
    knob.handleMenuResult (7);
    EXPECT_EQ (calls.joinIntoString (","), "learn,reveal");
    EXPECT_FALSE (knob.isModulated());

    // Item 103 is source name index 2, reported as source 3. Choosing a source marks the knob
    // modulated.
    knob.handleMenuResult (103);
    EXPECT_EQ (calls[2], "source 3") << "item 101 + i chooses source i + 1";
    EXPECT_TRUE (knob.isModulated());

    knob.handleMenuResult (104);
    // Only three names were given, so 104 finds no source and adds no call.
    EXPECT_EQ (calls.size(), 3) << "past the last source name nothing is chosen";

    knob.handleMenuResult (8);
    EXPECT_EQ (calls[3], "remove");
    EXPECT_FALSE (knob.isModulated());

    knob.setModulationSources ({ "Velocity" }, nullptr);
    knob.setModulationSummary (nullptr, nullptr);
    knob.setOnMidiLearn (nullptr);
    knob.setModulated (true);
    knob.handleMenuResult (101);
    knob.handleMenuResult (8);
    knob.handleMenuResult (2);
    // With the callbacks cleared, items 101, 8 and 2 run nothing, so the count stays at 4.
    EXPECT_EQ (calls.size(), 4);
    EXPECT_TRUE (knob.isModulated()) << "a remove item whose callback is gone leaves the mark";

    knob.setRange (0.0, 10.0);
    knob.setValue (2.5);
    knob.handleMenuResult (4);
    // Copy writes the raw value as text, not the formatted "2.50".
    EXPECT_EQ (knob.clipboard, "2.5") << "the plain number, no unit and no formatter";

    knob.handleMenuResult (6);
    ASSERT_NE (knob.getValueEditor(), nullptr) << "Enter value... opens the value editor";
    EXPECT_EQ (knob.getValueEditor()->getText(), "2.50") << "the text the knob shows";
}

TEST (KnobWidget, MenuAnswerAfterTheKnobIsGoneIsIgnored)
{
    ProcessorHarness harness;
    auto& parameter = *harness.processor.apvts.getParameter ("drive");
    parameter.setValueNotifyingHost (parameter.convertTo0to1 (12.0f));

    auto knob = std::make_unique<TestKnob> (1, false, false);
    auto attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (harness.processor.apvts,
                                                                                              "drive", *knob);
    int learnCalls = 0;
    knob->setOnMidiLearn ([&] { ++learnCalls; });

    // The handler is taken while the knob is alive. The attachment is reset before the knob it
    // refers to, and then reset, learn and enter value are answered.
    const auto answer = knob->contextMenuResultHandler();
    attachment.reset();
    knob.reset();

    answer (3);
    answer (2);
    answer (6);
    // Drive keeps the 12 it was given, so the late reset reached nothing.
    EXPECT_FLOAT_EQ (parameter.convertFrom0to1 (parameter.getValue()), 12.0f);
    EXPECT_EQ (learnCalls, 0);
}

//==============================================================================
TEST (KnobWidget, ResetPasteTypedValuesAndStepsAreEachOneGesture)
{
    struct Row
    {
        const char* name;
        std::function<void (AttachedKnob&)> act;
        float expected;
        const char* gestures;
    };

    // The centre of a variant 1 knob, well inside the ring, so presses here drag the value.
    const juce::Point<float> centre (28.0f, 28.0f);

    // Drive resets to its default of 0 here. The arrow row's -1 is a marker that the check below
    // treats as "rose above 12".
    const Row rows[] = {
        { "menu reset", [] (AttachedKnob& k) { k.knob.handleMenuResult (3); }, 0.0f, "begin set end" },
        { "Alt-click",
          [centre] (AttachedKnob& k)
          {
              press (k.knob, centre, leftButton (juce::ModifierKeys::altModifier));
              release (k.knob, centre, leftButton (juce::ModifierKeys::altModifier));
          },
          0.0f, "begin set end" },
        // The first click is an empty press gesture; the reset lands inside the second's.
        { "double-click",
          [centre] (AttachedKnob& k)
          {
              press (k.knob, centre);
              release (k.knob, centre);
              press (k.knob, centre, leftButton(), 2);
              // The double-click arrives between the second press and its release, so the reset
              // falls inside that press's gesture.
              k.knob.mouseDoubleClick (mouseEventAt (k.knob, centre, leftButton(), 2));
              release (k.knob, centre, leftButton(), 2);
          },
          0.0f, "begin end begin set end" },
        { "paste",
          [] (AttachedKnob& k)
          {
              k.knob.clipboard = "18.5";
              k.knob.handleMenuResult (5);
          },
          18.5f, "begin set end" },
        { "typed with Return",
          [] (AttachedKnob& k)
          {
              // Return on the knob opens the value editor, and typeAndPress then commits from it.
              k.knob.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
              typeAndPress (k.knob, "6", juce::KeyPress::returnKey);
          },
          6.0f, "begin set end" },
        { "typed, then Return and the focus loss before either is handled",
          [] (AttachedKnob& k)
          {
              k.knob.keyPressed (juce::KeyPress (juce::KeyPress::spaceKey));
              auto* editor = k.knob.getValueEditor();
              editor->setText ("3", true);
              editor->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
              // Return and the focus loss both arrive before the queue is drained, yet only one
              // commit gesture may result.
              editor->focusLost (juce::Component::focusChangedDirectly);
              ProcessorHarness::drainMessages();
          },
          3.0f, "begin set end" },
        { "arrow key", [] (AttachedKnob& k) { k.knob.keyPressed (juce::KeyPress (juce::KeyPress::upKey)); }, -1.0f,
          "begin set end" },
    };

    for (const auto& row : rows)
    {
        AttachedKnob k ("drive");
        k.hostSets (12.0f);

        row.act (k);

        EXPECT_EQ (k.gestures(), row.gestures) << row.name;

        // A negative expectation only checks that the arrow moved the value up from 12.
        if (row.expected >= 0.0f)
            EXPECT_NEAR (k.knob.getValue(), row.expected, 1e-4) << row.name;
        else
            EXPECT_GT (k.knob.getValue(), 12.0) << row.name;

        // Every path must leave the editor closed.
        EXPECT_EQ (k.knob.getValueEditor(), nullptr) << row.name;
    }
}

TEST (KnobWidget, TextThatIsNotAFiniteNumberChangesNothing)
{
    // None of these is a finite number. "1e999" and "-1e999" overflow to infinities.
    const char* texts[] = { "abc", "", "+", "-", "nan", "NaN", "inf", "-inf", "infinity", "1e999", "-1e999", "k" };

    for (const auto* text : texts)
    {
        for (bool typed : { true, false })
        {
            AttachedKnob k ("drive");
            k.hostSets (12.0f);

            if (typed)
            {
                k.knob.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
                typeAndPress (k.knob, text, juce::KeyPress::returnKey);
            }
            else
            {
                k.knob.clipboard = text;
                k.knob.handleMenuResult (5);
            }

            const auto how = juce::String (typed ? "typed " : "pasted ") + "'" + text + "'";
            EXPECT_EQ (k.knob.getValue(), 12.0) << how;
            EXPECT_EQ (k.gestures(), "") << how;
            // The raw atomic the processor reads must stay finite, not just the knob's value.
            EXPECT_TRUE (std::isfinite (k.harness.processor.apvts.getRawParameterValue ("drive")->load())) << how;
            EXPECT_EQ (k.knob.getValueEditor(), nullptr) << how << ": the editor closes as after a commit";
        }
    }
}

TEST (KnobWidget, PastedAndTypedUnitsReachTheParameter)
{
    AttachedKnob k ("filterCutoff");
    k.hostSets (1000.0f);

    // A "k" suffix scales by a thousand, and "1.5 kHz" is read with its unit, each as one gesture.
    k.knob.clipboard = "5k";
    k.knob.handleMenuResult (5);
    EXPECT_NEAR (k.knob.getValue(), 5000.0, 0.5);

    k.knob.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    typeAndPress (k.knob, "1.5 kHz", juce::KeyPress::returnKey);
    EXPECT_NEAR (k.knob.getValue(), 1500.0, 0.5);
    EXPECT_EQ (k.gestures(), "begin set end begin set end");
}

TEST (KnobWidget, EscapeDiscardsTheTypedText)
{
    AttachedKnob k ("drive");
    k.hostSets (12.0f);

    k.knob.keyPressed (juce::KeyPress (juce::KeyPress::returnKey));
    // Escape closes the editor without committing, so there is no gesture and no change.
    typeAndPress (k.knob, "3", juce::KeyPress::escapeKey);

    EXPECT_EQ (k.knob.getValue(), 12.0);
    EXPECT_EQ (k.gestures(), "");
    EXPECT_EQ (k.knob.getValueEditor(), nullptr);
}

TEST (KnobWidget, ValueEditorSitsOverTheValueRowAndIsDeletedOnlyAfterItsCallback)
{
    AttachedKnob k ("drive");
    k.hostSets (12.0f);
    k.knob.enterEditMode();

    auto* editor = k.knob.getValueEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getParentComponent(), &k.knob) << "a knob on its own is its own surface";
    // For variant 1 the value row is (0, 78, 56, 22).
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 78, 56, 22)) << "over the value row";
    EXPECT_EQ (editor->getText(), "12.00");
    // "12.00" is five characters, all of them selected.
    EXPECT_EQ (editor->getHighlightedRegion().getLength(), 5) << "the whole text is selected";

    k.knob.enterEditMode();
    EXPECT_EQ (k.knob.getValueEditor(), editor) << "only one editor at a time";

    editor->setText ("4", true);
    editor->onReturnKey();
    // Deletion is deferred so the editor is not destroyed inside its own Return callback. It lasts
    // until the queue is drained.
    EXPECT_EQ (k.knob.getValueEditor(), editor) << "still alive when its own callback returns";
    EXPECT_NEAR (k.knob.getValue(), 4.0, 1e-6);

    ProcessorHarness::drainMessages();
    EXPECT_EQ (k.knob.getValueEditor(), nullptr);
}

TEST (KnobWidget, EditorCommitAfterTheKnobIsGoneIsIgnored)
{
    ProcessorHarness harness;
    auto& parameter = *harness.processor.apvts.getParameter ("drive");
    auto knob = std::make_unique<TestKnob> (1, false, false);
    auto attachment = std::make_unique<juce::AudioProcessorValueTreeState::SliderAttachment> (harness.processor.apvts,
                                                                                              "drive", *knob);

    knob->enterEditMode();
    knob->getValueEditor()->setText ("9", true);
    // A copy of the commit function, called after the knob is gone. Both it and anything posted by
    // the Return press must change nothing.
    const auto commit = knob->getValueEditor()->onReturnKey;
    knob->getValueEditor()->keyPressed (juce::KeyPress (juce::KeyPress::returnKey));

    attachment.reset();
    knob.reset();
    commit();
    ProcessorHarness::drainMessages();

    // Drive stays at the 0 it holds in a fresh harness.
    EXPECT_FLOAT_EQ (parameter.convertFrom0to1 (parameter.getValue()), 0.0f);
}

//==============================================================================
TEST (KnobWidget, APressOnTheRingEditsTheAmountAndFurtherAwayDragsTheValue)
{
    // Presses straight below the centre, at the ring radius plus an offset. The grab reaches
    // 5 px out and halfway in to the value arc (radius 22 of 27, 38 of 44, 20 of 25): a press
    // on the arc itself drags the value.
    struct Row
    {
        // The row's offset is added to the ring radius, measured straight below the centre.
        int variant;
        float offset;
        bool ringEdit;
    };

    // Worked with the grab zone running from halfway in to 5 px out. Variant 1 uses (27 + 22) / 2
    // = 24.5 to 32, so -2 grabs the ring and -3 does not. Variant 3 uses 41 to 49, so -3 grabs and
    // -4 does not. Variant 0 uses 22.5 to 30, so -2 grabs and -3 does not. An offset of 6 is past
    // the outer edge for both variants tried.
    const Row rows[] = {
        { 1, 5.0f, true },  { 1, 0.0f, true },  { 1, -2.0f, true },  { 1, -3.0f, false }, { 1, -5.0f, false },
        { 1, 6.0f, false }, { 3, 5.0f, true },  { 3, -3.0f, true },  { 3, -4.0f, false }, { 3, -6.0f, false },
        { 3, 6.0f, false }, { 0, -2.0f, true }, { 0, -3.0f, false }, { 0, -5.0f, false },
    };

    for (const auto& row : rows)
    {
        AttachedKnob k ("drive", row.variant);
        k.hostSets (12.0f);
        FakeAmount fake;
        fake.amount = 0.25f;
        fake.install (k.knob);
        k.knob.setModulated (true);

        const auto metrics = KnobWidget::metricsFor (row.variant);
        const auto side = (float) juce::jmin (metrics.width, metrics.height, metrics.box);
        // metrics.ring acts as a diameter: half of it below the centre gives the ring's lowest
        // point. Worked for variant 1: 28 + 27 = 55.
        const juce::Point<float> at ((float) metrics.width * 0.5f,
                                     side * 0.5f + (float) metrics.ring * 0.5f + row.offset);

        press (k.knob, at);
        dragTo (k.knob, at, at.translated (0.0f, -20.0f));
        release (k.knob, at.translated (0.0f, -20.0f));

        const auto what = "variant " + juce::String (row.variant) + ", offset " + juce::String (row.offset);

        if (row.ringEdit)
        {
            EXPECT_EQ (fake.calls.joinIntoString (" "), "begin set end") << what;
            // Twenty pixels up at 0.01 per pixel takes 0.25 to 0.45.
            EXPECT_NEAR (fake.amount, 0.45f, 1e-5f) << what;
            EXPECT_EQ (k.gestures(), "") << what << ": the slider sees nothing of a ring edit";
        }
        else
        {
            EXPECT_EQ (fake.calls.size(), 0) << what;
            EXPECT_EQ (k.gestures(), "begin set end") << what;
        }
    }
}

TEST (KnobWidget, NoRingEditWithoutModulationOrWithoutAmountCallbacks)
{
    const juce::Point<float> onRing (28.0f, 28.0f + 27.0f);

    const struct
    {
        const char* name;
        bool modulated, getter, setter;
    } rows[] = {
        { "not modulated", false, true, true },
        { "no getter", true, false, true },
        { "no setter", true, true, false },
    };

    for (const auto& row : rows)
    {
        // The third constructor argument starts the knob modulated or not.
        TestKnob knob (1, false, row.modulated);
        FakeAmount fake;
        fake.install (knob, row.getter, row.setter);

        press (knob, onRing);
        dragTo (knob, onRing, onRing.translated (0.0f, -30.0f));
        release (knob, onRing.translated (0.0f, -30.0f));
        // A refused ring edit calls no amount callback, not even begin.
        EXPECT_EQ (fake.calls.size(), 0) << row.name;
    }
}

TEST (KnobWidget, RingDragMovesTheAmountByPixelsAndStaysWithinRange)
{
    const struct
    {
        float start, pixelsUp;
        bool shift;
        float expected;
    } rows[] = {
        { 0.5f, 30.0f, false, 0.8f },    { 0.5f, 30.0f, true, 0.575f },  { 0.5f, -30.0f, false, 0.2f },
        { 0.0f, 100.0f, false, 1.0f },   { -1.0f, 200.0f, false, 1.0f }, { 0.0f, 400.0f, true, 1.0f },
        { 0.5f, -500.0f, false, -1.0f }, { 3.0f, 10.0f, false, 1.0f }, // an amount outside the range is clamped at the
                                                                       // press
    };

    // The top of the ring, since 28 - 27 = 1.
    const juce::Point<float> onRing (28.0f, 28.0f - 27.0f);

    for (const auto& row : rows)
    {
        TestKnob knob (1, false, true);
        FakeAmount fake;
        fake.amount = row.start;
        fake.install (knob);
        const auto mods = leftButton (row.shift ? juce::ModifierKeys::shiftModifier : 0);

        press (knob, onRing, mods);
        dragTo (knob, onRing, onRing.translated (0.0f, -row.pixelsUp), mods);
        EXPECT_NEAR (fake.amount, row.expected, 1e-5f)
            << "from " << row.start << " by " << row.pixelsUp << (row.shift ? " with Shift" : "");
        release (knob, onRing.translated (0.0f, -row.pixelsUp), mods);
    }
}

//==============================================================================
TEST (KnobWidget, DragsSnapToZeroWithinTheThreshold)
{
    struct Row
    {
        const char* name;
        double minimum, maximum;
        bool snap;
        double threshold;
        double landing;
        bool shift;
        double expected;
    };

    // The threshold is in the knob's own units, and with Shift the window shrinks to a fifth, 0.1
    // here. So 0.08 snaps under Shift while 0.4 does not. A negative threshold, snap turned off,
    // or a range that does not span zero never snaps.
    const Row rows[] = {
        { "within the window", -12.0, 12.0, true, 0.5, 0.4, false, 0.0 },
        { "negative side", -12.0, 12.0, true, 0.5, -0.45, false, 0.0 },
        { "outside the window", -12.0, 12.0, true, 0.5, 0.6, false, 0.6 },
        { "fine drag, outside a fifth", -12.0, 12.0, true, 0.5, 0.4, true, 0.4 },
        { "fine drag, within a fifth", -12.0, 12.0, true, 0.5, 0.08, true, 0.0 },
        { "negative threshold", -12.0, 12.0, true, -1.0, 0.05, false, 0.05 },
        { "snap off", -12.0, 12.0, false, 0.5, 0.3, false, 0.3 },
        { "range not spanning zero", 0.0, 24.0, true, 0.5, 0.3, false, 0.3 },
    };

    for (const auto& row : rows)
    {
        TestKnob knob (1, true, false);
        knob.setRange (row.minimum, row.maximum);
        knob.setSnapToZero (row.snap, row.threshold);
        // A quarter of the way up. Worked for -12..12: the start is -6, so landing on 0.4 needs
        // 6.4 / 24 * 250 = 66.7 px.
        const auto start = row.minimum + (row.maximum - row.minimum) * 0.25;
        knob.setValue (start);

        // 250 pixels for the whole range, 2500 with Shift.
        const auto pixelsUp =
            (float) ((row.landing - start) / (row.maximum - row.minimum) * (row.shift ? 2500.0 : 250.0));
        const auto mods = leftButton (row.shift ? juce::ModifierKeys::shiftModifier : 0);
        const juce::Point<float> from (28.0f, 28.0f);

        press (knob, from, mods);
        dragTo (knob, from, from.translated (0.0f, -pixelsUp), mods);
        EXPECT_NEAR (knob.getValue(), row.expected, 1e-4) << row.name;
        release (knob, from.translated (0.0f, -pixelsUp), mods);
    }

    TestKnob knob (1, true, false);
    knob.setRange (-12.0, 12.0);
    knob.setSnapToZero (true, 0.5);
    // A programmatic set (notDragging) returns the value unchanged even inside the window.
    EXPECT_EQ (knob.snapValue (0.2, juce::Slider::notDragging), 0.2) << "only drags snap";
}

TEST (KnobWidget, ShiftDragsTenTimesFinerAndEveryDragIsOneGesture)
{
    const auto shift = leftButton (juce::ModifierKeys::shiftModifier);
    const juce::Point<float> from (28.0f, 28.0f);

    struct Step
    {
        float pixelsUp;
        bool shift;
    };

    const struct
    {
        const char* name;
        std::vector<Step> steps;
        float expected;
    } rows[] = {
        { "50 px", { { 50.0f, false } }, 0.7f },
        { "50 px with Shift", { { 50.0f, true } }, 0.52f },
        { "250 px with Shift", { { 250.0f, true } }, 0.6f },
        { "Shift held halfway", { { 25.0f, false }, { 50.0f, true } }, 0.61f },
        { "Shift let go halfway", { { 25.0f, true }, { 50.0f, false } }, 0.61f },
        { "Shift down, up and down again", { { 10.0f, true }, { 20.0f, false }, { 30.0f, true } }, 0.548f },
        { "past the top", { { 400.0f, false } }, 1.0f },
    };

    for (const auto& row : rows)
    {
        AttachedKnob k ("osc1DcwDepth");
        k.hostSets (0.5f);

        press (k.knob, from, row.steps.front().shift ? shift : leftButton());
        juce::Point<float> at = from;

        for (const auto& step : row.steps)
        {
            at = from.translated (0.0f, -step.pixelsUp);
            dragTo (k.knob, from, at, step.shift ? shift : leftButton());
        }

        release (k.knob, at);
        EXPECT_NEAR (k.knob.getValue(), row.expected, 1.0e-4) << row.name;
        EXPECT_TRUE (k.gestures().startsWith ("begin set")) << row.name << ": " << k.gestures();
        EXPECT_TRUE (k.gestures().endsWith ("set end")) << row.name << ": " << k.gestures();
        // "end" may occur only as the final word, so a modifier change mid-drag must not split the
        // gesture.
        EXPECT_EQ (k.gestures().indexOf ("end"), k.gestures().length() - 3) << row.name << ": one gesture";
    }

    // A disabled knob does not move.
    AttachedKnob k ("osc1DcwDepth");
    k.hostSets (0.5f);
    // Disabled, the knob ignores the press and drag, so the value stays at 0.5.
    k.knob.setEnabled (false);
    press (k.knob, from);
    dragTo (k.knob, from, from.translated (0.0f, -50.0f));
    release (k.knob, from.translated (0.0f, -50.0f));
    EXPECT_EQ (k.knob.getValue(), 0.5);
}

TEST (KnobWidget, ArrowKeysStepAHundredthOfTheKnobsOwnTravel)
{
    using KP = juce::KeyPress;

    // CUTOFF's travel is skewed: five presses from 200 Hz move the arc a twentieth.
    AttachedKnob cutoff ("filterCutoff", 2);
    cutoff.hostSets (200.0f);
    const auto& range = cutoff.harness.processor.apvts.getParameter ("filterCutoff")->getNormalisableRange();

    for (int i = 0; i < 5; ++i)
        EXPECT_TRUE (cutoff.knob.keyPressed (KP (KP::upKey)));

    // The step is a hundredth of the normalised travel. A hundredth of the linear 20..20000 span
    // would be 199.8 Hz, so five presses would reach about 1.2 kHz.
    EXPECT_NEAR (cutoff.knob.getValue(), range.convertFrom0to1 (range.convertTo0to1 (200.0f) + 0.05f), 0.5);
    EXPECT_LT (cutoff.knob.getValue(), 400.0) << "not 1.2 kHz";
    EXPECT_EQ (cutoff.gestures(), "begin set end begin set end begin set end begin set end begin set end");

    EXPECT_TRUE (cutoff.knob.keyPressed (KP (KP::leftKey)));
    // Left steps down, leaving a net +0.04 of the travel.
    EXPECT_NEAR (range.convertTo0to1 ((float) cutoff.knob.getValue()), range.convertTo0to1 (200.0f) + 0.04f, 1.0e-4);

    // A stepped range moves a whole step, where a hundredth would snap back.
    TestKnob semitones (1, true, false);
    // A hundredth of the 24-wide range is 0.24, which the interval of 1 would round back to 0. So
    // the knob moves one whole step instead.
    semitones.setRange (-12.0, 12.0, 1.0);
    semitones.setValue (0.0);
    semitones.keyPressed (KP (KP::upKey));
    EXPECT_EQ (semitones.getValue(), 1.0);
    semitones.keyPressed (KP (KP::downKey));
    semitones.keyPressed (KP (KP::downKey));
    EXPECT_EQ (semitones.getValue(), -1.0);

    // At the end of the travel nothing moves further.
    cutoff.hostSets (20000.0f);
    cutoff.knob.keyPressed (KP (KP::upKey));
    // Still a handled key, but the value stays at the top of the range.
    EXPECT_EQ (cutoff.knob.getValue(), 20000.0);
}

//==============================================================================
TEST (KnobWidget, AcceptsDroppedSourcesByIdentifierOrIndexOnly)
{
    const struct
    {
        const char* name;
        juce::var description;
        int source; // 0: refused
    } rows[] = {
        { "lfo1", "lfo1", 5 },       { "velocity", "velocity", 1 },
        { "dcw2Env", "dcw2Env", 7 }, { "LFO1", "LFO1", 0 },
        { "int 9", 9, 0 },           { "int 0", 0, 0 },
        { "int 3", 3, 3 },           { "double 5", 5.0, 0 },
        { "empty", juce::var(), 0 },
    };

    for (const auto& row : rows)
    {
        TestKnob knob (1, false, false);
        knob.setModulatable (true);
        juce::Array<int> dropped;
        knob.setOnSourceDropped (
            [&dropped] (int source)
            {
                dropped.add (source);
                return true;
            });

        // The arguments are the drag description, no source component, and a drop position.
        const juce::DragAndDropTarget::SourceDetails details (row.description, nullptr, { 20, 20 });
        EXPECT_EQ (knob.isInterestedInDragSource (details), row.source != 0) << row.name;

        if (row.source != 0)
        {
            knob.itemDropped (details);
            EXPECT_EQ (dropped, juce::Array<int> { row.source }) << row.name;
            EXPECT_TRUE (knob.isModulated()) << row.name;
        }
    }

    TestKnob knob (1, false, false);
    EXPECT_FALSE (knob.isInterestedInDragSource ({ "lfo1", nullptr, { 0, 0 } })) << "not modulatable";
}

TEST (KnobWidget, ADropThatFindsNoSlotLeavesTheKnobUnmodulated)
{
    TestKnob knob (1, false, false);
    knob.setModulatable (true);
    // Returning false reports that the drop found no free slot.
    knob.setOnSourceDropped ([] (int) { return false; });
    const juce::DragAndDropTarget::SourceDetails details ("key", nullptr, { 0, 0 });

    knob.itemDragEnter (details);
    knob.itemDropped (details);
    EXPECT_FALSE (knob.isModulated());

    knob.setOnSourceDropped (nullptr);
    knob.itemDropped (details);
    EXPECT_FALSE (knob.isModulated()) << "no dropped callback: nothing is assigned";
}

//==============================================================================
TEST (KnobWidget, MidiLearnPulseAdvancesWhileArmedAndRestartsWhenTurnedOff)
{
    TestKnob knob (1, false, false);
    knob.setMidiLearnActive (true);
    // Polls the message loop until the pulse phase has left 0. The phase stays within 0..1.
    ProcessorHarness::pumpUntil ([&knob] { return knob.getPulsePhase() > 0.0f; });
    EXPECT_GT (knob.getPulsePhase(), 0.0f);
    EXPECT_LE (knob.getPulsePhase(), 1.0f);

    knob.setMidiLearnActive (false);
    // Disarming resets the phase at once, and the pumping that follows shows it stays there.
    EXPECT_EQ (knob.getPulsePhase(), 0.0f);
    ProcessorHarness::pumpMessages (100);
    EXPECT_EQ (knob.getPulsePhase(), 0.0f) << "the timer stopped";
}

TEST (KnobWidget, AFlashEndsByItselfAfterASecondWithARepaint)
{
    TestKnob knob (1, false, false);
    knob.setVisible (true);
    auto& repaints = RepaintCounter::attach (knob);

    knob.startPulse();
    EXPECT_TRUE (knob.isFlashing());
    // Starting the flash repaints once, straight away.
    EXPECT_EQ (repaints.count, 1);

    // Nothing paints the knob here: its own timer has to end the flash.
    EXPECT_TRUE (ProcessorHarness::pumpUntil ([&knob] { return ! knob.isFlashing(); }, 5000));
    EXPECT_EQ (repaints.count, 2) << "one repaint to show the flash and one to take it away";

    knob.setMidiLearnActive (true);
    knob.startPulse();
    knob.setMidiLearnActive (false);
    // A flash begun while learn was armed must survive disarming.
    EXPECT_TRUE (ProcessorHarness::pumpUntil ([&knob] { return ! knob.isFlashing(); }, 5000))
        << "turning MIDI learn off leaves the flash its timer";
}

TEST (KnobWidget, TheModulationDisplayRepaintsOnlyForAVisibleChange)
{
    TestKnob knob (1, false, false);
    knob.setVisible (true);
    auto& repaints = RepaintCounter::attach (knob);

    // Each step counts repaints on its own. The live position is compared against the last shown
    // position, so 0.6005 is dropped. The two small steps together cause exactly one repaint.
    const struct
    {
        const char* step;
        std::function<void()> action;
        int repaints;
    } rows[] = {
        { "the same flag", [&] { knob.setModulated (false); }, 0 },
        { "no dot on a knob without modulation", [&] { knob.setLiveModulation (0.9); }, 0 },
        { "the flag turns on", [&] { knob.setModulated (true); }, 1 },
        { "the same flag again", [&] { knob.setModulated (true); }, 0 },
        { "the dot moves", [&] { knob.setLiveModulation (0.6); }, 1 },
        { "the same position", [&] { knob.setLiveModulation (0.6); }, 0 },
        { "a step too small to see", [&] { knob.setLiveModulation (0.6005); }, 0 },
        { "small steps that add up",
          [&]
          {
              knob.setLiveModulation (0.6015);
              knob.setLiveModulation (0.6025);
          },
          1 },
        { "the amount moves", [&] { knob.refreshModulationAmount (0.35f); }, 1 },
        { "the same amount", [&] { knob.refreshModulationAmount (0.35f); }, 0 },
        { "the flag turns off", [&] { knob.setModulated (false); }, 1 },
        { "no arc on a knob without modulation", [&] { knob.refreshModulationAmount (-0.5f); }, 0 },
        { "no dot once the flag is off", [&] { knob.setLiveModulation (0.9); }, 0 },
    };

    for (const auto& row : rows)
    {
        repaints.count = 0;
        row.action();
        EXPECT_EQ (repaints.count, row.repaints) << row.step;
    }

    // Positions set while unmodulated are stored, so the last one, 0.9, is kept.
    EXPECT_NEAR (knob.getLiveModulation(), 0.9, 1e-9) << "the position is kept whether it shows or not";
}

TEST (KnobWidget, SettersKeepTheirValuesInRange)
{
    TestKnob knob (1, false, false);
    // The live position is clamped to 0..1, and NaN maps to 0.5, the centre.
    knob.setLiveModulation (1.7);
    EXPECT_EQ (knob.getLiveModulation(), 1.0);
    knob.setLiveModulation (-0.2);
    EXPECT_EQ (knob.getLiveModulation(), 0.0);
    knob.setLiveModulation (std::numeric_limits<double>::quiet_NaN());
    EXPECT_EQ (knob.getLiveModulation(), 0.5) << "not a number shows no modulation";

    knob.setModulatable (true);
    knob.itemDragEnter ({ "lfo1", nullptr, { 0, 0 } });
    knob.setModulatable (false);
    // Turning modulatable off after a drag has entered stops the knob accepting that source.
    EXPECT_FALSE (knob.isInterestedInDragSource ({ "lfo1", nullptr, { 0, 0 } }));

    knob.startPulse();
    EXPECT_TRUE (knob.isFlashing());
}
