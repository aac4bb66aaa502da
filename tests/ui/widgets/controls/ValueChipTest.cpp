/*
 * Tests ValueChip, a display bound to one parameter of the processor's tree that paints value
 * text, caption and a modulation mark. The chip changes its parameter by drag, wheel, arrow keys,
 * click and a typed entry. BoundChip builds a real processor, a chip on one parameter and a
 * GestureRecorder on that parameter. Its hostSets and hostSetsPlain move the value as a host
 * would, then drain messages so the chip's posted refresh has run. Most tests act on the chip and
 * check the resulting value and that the action formed exactly one begin…end gesture.
 */
#include "ui/widgets/controls/ValueChip.h"

#include "shared/Palette.h"

#include "support/GestureRecorder.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"
#include "support/QueuedRefreshes.h"
#include "support/Tombstone.h"
#include "support/Utf8.h"

#include <gtest/gtest.h>

#include <array>
#include <memory>
#include <thread>

using namespace vorlans;
using vorlans::ui::widgets::ValueChip;

namespace
{
/** A chip bound to a real parameter of a real processor, with the host's view of that
    parameter recorded. */
struct BoundChip
{
    // The initialisers rely on declaration order: harness is built before chip and recorder, which
    // both read harness.processor.
    explicit BoundChip (const juce::String& parameterId, const juce::String& caption = {})
        : id (parameterId),
          chip (std::make_unique<ValueChip> (harness.processor.apvts, parameterId, caption)),
          recorder ({ harness.processor.apvts.getParameter (parameterId) })
    {}

    juce::RangedAudioParameter& parameter() { return *harness.processor.apvts.getParameter (id); }

    /** Sets the normalised value as the host would, then forgets what was recorded. */
    void hostSets (float normalised)
    {
        parameter().setValueNotifyingHost (normalised);
        ProcessorHarness::drainMessages();
        recorder.events.clear();
    }

    // Takes a value in the parameter's own units, such as dB or semitones, and converts it to 0–1
    // before setting it.
    void hostSetsPlain (float plain) { hostSets (parameter().convertTo0to1 (plain)); }

    float value() { return parameter().getValue(); }
    juce::String gestures() const { return recorder.kindsFor (id); }

    juce::String id;
    ProcessorHarness harness;
    std::unique_ptr<ValueChip> chip;
    GestureRecorder recorder;
};

// Builds drop details that carry description as the dragged item, with source as its component and
// a fixed position of (10, 10).
juce::DragAndDropTarget::SourceDetails dragOf (const juce::var& description, juce::Component& source)
{
    return { description, &source, { 10, 10 } };
}
} // namespace

//==============================================================================
TEST (ValueChip, AnUnboundChipHasItsSizeFocusCursorAndHelp)
{
    // A default-constructed chip has no parameter, so its value text is empty while its size,
    // focus, help text and value bar are already set.
    ValueChip chip;
    EXPECT_EQ (chip.getWidth(), 87);
    EXPECT_EQ (chip.getHeight(), 44);
    EXPECT_TRUE (chip.getWantsKeyboardFocus());
    EXPECT_EQ (chip.getHelpText(), "Drag vertically, use arrow keys, or double-click to type a value.");
    EXPECT_TRUE (chip.showsValueBar());
    EXPECT_EQ (chip.getValueText(), "");
}

// For a choice parameter, the row's text is replaced by the current choice name in capitals, so
// the filterModel row's empty string is never compared. The second check stops any row from
// passing with empty text.
TEST (ValueChip, ValueTextFollowsTheRulesOfTheBoundParameter)
{
    const struct
    {
        const char* id;
        float plain;
        juce::String expected;
    } rows[] = {
        { "octave", 0.0f, "-2" },
        { "filterModel", 0.0f, "" },
        { "legato", 0.0f, "OFF" },
        { "legato", 1.0f, "ON" },
        { "noiseLevel", -90.0f, utf8 ("\xe2\x88\x92\xe2\x88\x9e dB") },
        { "filterCutoff", 5000.0f, "5.00 kHz" },
        { "osc1Semitone", 7.0f, "+7 st" },
        { "lfo1Rate", 1.0f, "1.00 Hz" },
        // No rule of its own and JUCE's text is only digits: two decimals.
        { "driveMix", 0.5f, "0.50" },
    };

    for (const auto& row : rows)
    {
        BoundChip bound (row.id);
        bound.hostSetsPlain (row.plain);
        auto expected = row.expected;

        if (auto* choice = dynamic_cast<juce::AudioParameterChoice*> (&bound.parameter()))
            expected = choice->getCurrentChoiceName().toUpperCase();

        EXPECT_EQ (bound.chip->getValueText(), expected) << row.id;
        EXPECT_TRUE (expected.isNotEmpty()) << row.id;
    }
}

// Once lfo1Sync is on, the rate's normalised value picks a tempo division instead of a frequency.
// 0 gives "1/1", 1 gives "1/32" and one third gives "1/4", while 0.04 and 0.95 still read as the
// division at their nearer end.
TEST (ValueChip, LfoRateShowsASyncDivisionWhileSyncIsOn)
{
    BoundChip bound ("lfo1Rate");
    auto* sync = dynamic_cast<juce::AudioParameterChoice*> (bound.harness.processor.apvts.getParameter ("lfo1Sync"));
    ASSERT_NE (sync, nullptr);
    EXPECT_EQ (bound.chip->getValueText(), "1.00 Hz") << "at its default, sync off";

    // convertTo0to1 (1.0f) selects the sync choice with index 1.
    sync->setValueNotifyingHost (sync->convertTo0to1 (1.0f));

    const struct
    {
        float normalised;
        const char* expected;
    } rows[] = { { 0.0f, "1/1" }, { 1.0f, "1/32" }, { 1.0f / 3.0f, "1/4" }, { 0.95f, "1/32" }, { 0.04f, "1/1" } };

    for (const auto& row : rows)
    {
        bound.hostSets (row.normalised);
        EXPECT_EQ (bound.chip->getValueText(), row.expected) << row.normalised;
    }
}

// outputGain starts at −6 dB, which the formatter shows as "gain -6.0". The tooltip carries the
// same text after its "output: " prefix. A null formatter brings back the unit text with its
// Unicode minus.
TEST (ValueChip, AFormatterOverridesTheTextsAndAnEmptyOneRestoresThem)
{
    BoundChip bound ("outputGain");
    bound.chip->setFormatter ([] (double value) { return "gain " + juce::String (value, 1); });
    EXPECT_EQ (bound.chip->getValueText(), "gain -6.0");
    EXPECT_EQ (bound.chip->getTooltip(), "output: gain -6.0");

    bound.chip->setFormatter (nullptr);
    EXPECT_EQ (bound.chip->getValueText(), utf8 ("\xe2\x88\x92"
                                                 "6.0 dB"));
}

// The title is the label if one is set, otherwise the caption, otherwise a name from the
// parameter, otherwise the raw id. setLabel changes only the title, never the painted caption. A
// missing parameter leaves the tooltip as the id, a colon and empty value text.
TEST (ValueChip, NameTitleAndTooltipComeFromLabelCaptionParameterOrId)
{
    ProcessorHarness harness;
    auto& tree = harness.processor.apvts;

    ValueChip named (tree, "glideTime", "GLIDE");
    EXPECT_EQ (named.getTitle(), "GLIDE");
    EXPECT_EQ (named.getTooltip(), "GLIDE: 0 ms");
    EXPECT_EQ (named.getDescription(), "0 ms");

    named.setLabel ("Glide time");
    EXPECT_EQ (named.getTitle(), "Glide time");
    EXPECT_EQ (named.getCaption(), "GLIDE") << "the painted caption stays";

    ValueChip byParameter (tree, "glideTime", {});
    EXPECT_EQ (byParameter.getTitle(), "glide");

    ValueChip missing (tree, "noSuchParameter", {});
    EXPECT_EQ (missing.getTitle(), "noSuchParameter");
    EXPECT_EQ (missing.getTooltip(), "noSuchParameter: ");
}

//==============================================================================
TEST (ValueChip, DragArithmeticCoversTheRangeIn200PixelsOr2000WithShift)
{
    // The expected value is start + pixels up / 200, or / 2000 with Shift, clamped to [0, 1]. So
    // 0.5 dragged 50 px down gives 0.25, 200 px with Shift gives 0.1, and 0.9 + 0.5 stops at 1.
    // The press adds no set and each of the two drag events adds one, even when clamped, hence
    // "begin set set end".
    const struct
    {
        float start;
        float pixelsUp;
        bool shift;
        float expected;
    } rows[] = {
        { 0.0f, 200.0f, false, 1.0f },  { 0.0f, 100.0f, false, 0.5f },  { 0.0f, 2000.0f, true, 1.0f },
        { 0.0f, 200.0f, true, 0.1f },   { 0.5f, -50.0f, false, 0.25f }, { 0.9f, 100.0f, false, 1.0f },
        { 0.1f, -500.0f, false, 0.0f }, { 1.0f, 1.0f, false, 1.0f },
    };

    for (const auto& row : rows)
    {
        BoundChip bound ("filterReso");
        bound.hostSets (row.start);
        const auto mods = leftButton (row.shift ? juce::ModifierKeys::shiftModifier : 0);
        const juce::Point<float> from (40.0f, 22.0f);
        const juce::Point<float> to (40.0f, 22.0f - row.pixelsUp);

        press (*bound.chip, from, mods);
        // The halfway event only adds a set; the full-range rows show that the final position
        // alone decides the value.
        dragTo (*bound.chip, from, { 40.0f, 22.0f - row.pixelsUp * 0.5f }, mods);
        dragTo (*bound.chip, from, to, mods);
        release (*bound.chip, to, mods);

        EXPECT_NEAR (bound.value(), row.expected, 1e-5f)
            << row.start << " up " << row.pixelsUp << " shift " << row.shift;
        EXPECT_EQ (bound.gestures(), "begin set set end") << "one gesture per drag";
    }
}

// The wheel moves 0.01 per unit of deltaY, so 0.5 gives +0.005 and −1 gives −0.01. Arrow keys move
// 0.01, or 0.001 with Shift, with up and right raising and down and left lowering. All results
// clamp to [0, 1], so 0.995 + 0.01 ends at 1.
TEST (ValueChip, WheelAndArrowKeysNudgeByTheirStepsAsOneGestureEach)
{
    using KP = juce::KeyPress;
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);

    const struct
    {
        const char* name;
        float start;
        std::function<void (ValueChip&)> act;
        float expected;
    } rows[] = {
        { "wheel up", 0.5f, [] (ValueChip& c) { wheel (c, 0.5f); }, 0.505f },
        { "wheel down", 0.5f, [] (ValueChip& c) { wheel (c, -1.0f); }, 0.49f },
        { "wheel at the top", 1.0f, [] (ValueChip& c) { wheel (c, 1.0f); }, 1.0f },
        { "up", 0.5f, [] (ValueChip& c) { c.keyPressed (KP (KP::upKey)); }, 0.51f },
        { "right", 0.5f, [] (ValueChip& c) { c.keyPressed (KP (KP::rightKey)); }, 0.51f },
        { "down", 0.5f, [] (ValueChip& c) { c.keyPressed (KP (KP::downKey)); }, 0.49f },
        { "left", 0.5f, [] (ValueChip& c) { c.keyPressed (KP (KP::leftKey)); }, 0.49f },
        { "shift up", 0.5f, [shift] (ValueChip& c) { c.keyPressed (KP (KP::upKey, shift, 0)); }, 0.501f },
        { "shift down", 0.5f, [shift] (ValueChip& c) { c.keyPressed (KP (KP::downKey, shift, 0)); }, 0.499f },
        { "down at the bottom", 0.005f, [] (ValueChip& c) { c.keyPressed (KP (KP::downKey)); }, 0.0f },
        { "up near the top", 0.995f, [] (ValueChip& c) { c.keyPressed (KP (KP::upKey)); }, 1.0f },
    };

    for (const auto& row : rows)
    {
        BoundChip bound ("filterReso");
        bound.hostSets (row.start);
        row.act (*bound.chip);
        EXPECT_NEAR (bound.value(), row.expected, 1e-5f) << row.name;
        EXPECT_EQ (bound.gestures(), "begin set end") << row.name;
    }
}

TEST (ValueChip, EveryNudgeMovesASteppedOrChoiceParameterByAtLeastOneStep)
{
    using KP = juce::KeyPress;
    const auto shift = juce::ModifierKeys (juce::ModifierKeys::shiftModifier);
    // One notch of a mouse wheel on X11.
    constexpr float notch = 50.0f / 256.0f;

    const struct
    {
        const char* id;
        const char* gesture;
        float start;
        std::function<void (ValueChip&)> act;
        float expected;
    } rows[] = {
        { "osc1Semitone", "up", 0.0f, [] (ValueChip& c) { c.keyPressed (KP (KP::upKey)); }, 1.0f },
        { "osc1Semitone", "down", 0.0f, [] (ValueChip& c) { c.keyPressed (KP (KP::downKey)); }, -1.0f },
        { "osc1Semitone", "shift up", 3.0f, [shift] (ValueChip& c) { c.keyPressed (KP (KP::upKey, shift, 0)); }, 4.0f },
        { "osc1Semitone", "wheel up", 0.0f, [] (ValueChip& c) { wheel (c, notch); }, 1.0f },
        { "osc1Semitone", "wheel down", 0.0f, [] (ValueChip& c) { wheel (c, -notch); }, -1.0f },
        { "osc1Semitone", "up at the top", 12.0f, [] (ValueChip& c) { c.keyPressed (KP (KP::upKey)); }, 12.0f },
        { "osc2Fine", "wheel up", 0.0f, [] (ValueChip& c) { wheel (c, notch); }, 1.0f },
        { "osc2Fine", "shift down", 0.0f, [shift] (ValueChip& c) { c.keyPressed (KP (KP::downKey, shift, 0)); },
          -1.0f },
        { "subSemitone", "wheel down", 5.0f, [] (ValueChip& c) { wheel (c, -notch); }, 4.0f },
        { "octave", "wheel up", 2.0f, [] (ValueChip& c) { wheel (c, notch); }, 3.0f },
        { "octave", "wheel down", 2.0f, [] (ValueChip& c) { wheel (c, -notch); }, 1.0f },
        // A big step stays as big as it is.
        { "osc1Semitone", "four notches", 0.0f, [] (ValueChip& c) { wheel (c, 40.0f); }, 10.0f },
    };

    for (const auto& row : rows)
    {
        BoundChip bound (row.id);
        bound.hostSetsPlain (row.start);
        row.act (*bound.chip);
        const auto& p = bound.parameter();
        EXPECT_FLOAT_EQ (p.convertFrom0to1 (p.getValue()), row.expected) << row.id << " " << row.gesture;
        EXPECT_EQ (bound.gestures(), "begin set end") << row.id << " " << row.gesture;
    }
}

// Arrow keys move a choice by one item. At either end the key is still consumed but nothing is
// written, so, unlike the stepped rows above, no gesture is recorded.
TEST (ValueChip, ArrowKeysStepAChoiceByOneItemAndNotPastItsEnds)
{
    using KP = juce::KeyPress;
    BoundChip bound ("filterModel");
    auto& choice = dynamic_cast<juce::AudioParameterChoice&> (bound.parameter());
    const auto last = choice.choices.size() - 1;

    EXPECT_TRUE (bound.chip->keyPressed (KP (KP::upKey)));
    EXPECT_EQ (choice.getIndex(), 1);
    EXPECT_EQ (bound.gestures(), "begin set end");

    bound.hostSets (choice.convertTo0to1 ((float) last));
    EXPECT_TRUE (bound.chip->keyPressed (KP (KP::rightKey)));
    EXPECT_EQ (choice.getIndex(), last);
    EXPECT_EQ (bound.gestures(), "") << "nothing changes at the last item, no gesture";

    bound.hostSets (0.0f);
    EXPECT_TRUE (bound.chip->keyPressed (KP (KP::leftKey)));
    EXPECT_EQ (choice.getIndex(), 0);
    EXPECT_EQ (bound.gestures(), "");
}

// A plain press on a bool chip toggles it at once. Space also toggles it, rather than opening the
// typed entry that Return opens on other chips.
TEST (ValueChip, BoolChipsToggleOnPressAndSpaceAndAltClickResetsInstead)
{
    BoundChip bound ("legato");

    press (*bound.chip, { 10.0f, 10.0f });
    release (*bound.chip, { 10.0f, 10.0f });
    EXPECT_EQ (bound.value(), 1.0f);
    EXPECT_EQ (bound.gestures(), "begin set end");

    bound.recorder.events.clear();
    EXPECT_TRUE (bound.chip->keyPressed (juce::KeyPress (juce::KeyPress::spaceKey)));
    EXPECT_EQ (bound.value(), 0.0f);
    EXPECT_EQ (bound.chip->getValueEditor(), nullptr) << "Space toggles a bool, it opens no entry";
    EXPECT_EQ (bound.gestures(), "begin set end");

    // Alt-click goes to the default (off) rather than toggling, from either state.
    for (float start : { 0.0f, 1.0f })
    {
        bound.hostSets (start);
        press (*bound.chip, { 10.0f, 10.0f }, leftButton (juce::ModifierKeys::altModifier));
        release (*bound.chip, { 10.0f, 10.0f }, leftButton (juce::ModifierKeys::altModifier));
        EXPECT_EQ (bound.value(), 0.0f) << "from " << start;
        EXPECT_EQ (bound.gestures(), "begin set end") << "from " << start;
    }
}

// The Alt-press resets 3 dB to the −6 dB default. The 110 px drag up that follows must not move
// the value, so it stays at −6.
TEST (ValueChip, AltClickOnAContinuousChipResetsToTheDefaultAsOneGesture)
{
    BoundChip bound ("outputGain");
    bound.hostSetsPlain (3.0f);
    press (*bound.chip, { 10.0f, 10.0f }, leftButton (juce::ModifierKeys::altModifier));
    dragTo (*bound.chip, { 10.0f, 10.0f }, { 10.0f, -100.0f }, leftButton (juce::ModifierKeys::altModifier));
    release (*bound.chip, { 10.0f, -100.0f }, leftButton (juce::ModifierKeys::altModifier));
    EXPECT_NEAR (bound.parameter().convertFrom0to1 (bound.value()), -6.0f, 1e-4f);
    EXPECT_EQ (bound.gestures(), "begin set end") << "an Alt-click starts no drag";
}

// The press opens a gesture without a set, and the wheel and the arrow key each add a set to it
// rather than opening their own.
TEST (ValueChip, AWheelOrKeyDuringADragJoinsTheDragsGesture)
{
    BoundChip bound ("filterReso");
    press (*bound.chip, { 40.0f, 22.0f });
    wheel (*bound.chip, 1.0f);
    bound.chip->keyPressed (juce::KeyPress (juce::KeyPress::upKey));
    release (*bound.chip, { 40.0f, 22.0f });
    EXPECT_EQ (bound.gestures(), "begin set set end");
}

// The press begins a gesture, the 20 px drag up adds a set, and destroying the chip supplies the
// end.
TEST (ValueChip, AChipDeletedDuringADragEndsItsGesture)
{
    BoundChip bound ("filterReso");
    press (*bound.chip, { 40.0f, 22.0f });
    dragTo (*bound.chip, { 40.0f, 22.0f }, { 40.0f, 2.0f });
    bound.chip.reset();
    EXPECT_EQ (bound.gestures(), "begin set end");
}

// With no parameter, mouse, wheel and double-click change nothing and open no entry. Return, Space
// and Up all return false, so JUCE offers those keys to other components.
TEST (ValueChip, WithoutItsParameterTheChipIgnoresInputAndConsumesNoKey)
{
    ProcessorHarness harness;
    ValueChip chip (harness.processor.apvts, "noSuchParameter", "X");
    EXPECT_EQ (chip.getParameter(), nullptr);
    EXPECT_EQ (chip.getValueText(), "");

    press (chip, { 10.0f, 10.0f });
    dragTo (chip, { 10.0f, 10.0f }, { 10.0f, -200.0f });
    release (chip, { 10.0f, -200.0f });
    wheel (chip, 1.0f);
    chip.mouseDoubleClick (mouseEventAt (chip, { 10.0f, 10.0f }, leftButton(), 2));

    for (int key : { juce::KeyPress::returnKey, juce::KeyPress::spaceKey, juce::KeyPress::upKey })
        EXPECT_FALSE (chip.keyPressed (juce::KeyPress (key))) << key;

    EXPECT_EQ (chip.getValueEditor(), nullptr);
}

//==============================================================================
TEST (ValueChip, TypedValuesCommitAsOneGestureAndNonNumbersChangeNothing)
{
    // The entry opens showing the chip's text, and a number with an optional unit commits clamped,
    // so "100" becomes 6 dB. Escape, non-finite input ("nan", "inf", the overflowing "1e999"),
    // words, empty text and retyping the shown text with its Unicode minus all leave −6 dB and
    // record nothing.
    const struct
    {
        const char* typed;
        int key;
        float expectedPlain;
        const char* gestures;
    } rows[] = {
        { "-12", juce::KeyPress::returnKey, -12.0f, "begin set end" },
        { "3 dB", juce::KeyPress::returnKey, 3.0f, "begin set end" },
        { "100", juce::KeyPress::returnKey, 6.0f, "begin set end" },
        { "-12", juce::KeyPress::escapeKey, -6.0f, "" },
        { "nan", juce::KeyPress::returnKey, -6.0f, "" },
        { "inf", juce::KeyPress::returnKey, -6.0f, "" },
        { "1e999", juce::KeyPress::returnKey, -6.0f, "" },
        { "loud", juce::KeyPress::returnKey, -6.0f, "" },
        { "", juce::KeyPress::returnKey, -6.0f, "" },
        { "\xe2\x88\x92"
          "6.0 dB",
          juce::KeyPress::returnKey, -6.0f, "" },
    };

    for (const auto& row : rows)
    {
        BoundChip bound ("outputGain");
        EXPECT_TRUE (bound.chip->keyPressed (juce::KeyPress (juce::KeyPress::returnKey)));
        ASSERT_NE (bound.chip->getValueEditor(), nullptr);
        EXPECT_EQ (bound.chip->getValueEditor()->getText(), utf8 ("\xe2\x88\x92"
                                                                  "6.0 dB"))
            << "the text the chip shows";

        // Rejected characters never reach the field; set the text unfiltered as a paste would.
        bound.chip->getValueEditor()->setText (utf8 (row.typed), false);
        bound.chip->getValueEditor()->keyPressed (juce::KeyPress (row.key));
        // The entry is removed by posted work, so the drain is needed before getValueEditor
        // returns null.
        ProcessorHarness::drainMessages();

        EXPECT_NEAR (bound.parameter().convertFrom0to1 (bound.value()), row.expectedPlain, 1e-4f) << row.typed;
        EXPECT_EQ (bound.gestures(), row.gestures) << row.typed;
        EXPECT_EQ (bound.chip->getValueEditor(), nullptr) << row.typed << ": the entry closes either way";
    }
}

// Return commits at once but keeps the editor alive until messages run, since the call is still
// inside the editor's own handler. The focus loss that follows must find the commit already done
// and record no second gesture.
TEST (ValueChip, TheEntryIsRemovedAfterItsOwnCallbackAndCommitsOnlyOnce)
{
    BoundChip bound ("outputGain");
    bound.chip->openValueEditor();
    auto* editor = bound.chip->getValueEditor();
    ASSERT_NE (editor, nullptr);
    EXPECT_EQ (editor->getTitle(), "output value");
    // Across the chip on the value's line, a text row high, wide enough for the widest level
    // with its unit, and no wider than the chip.
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (0, 11, 87, 22));
    // The text area inside the entry's border must be wider than "−60.0 dB" in the entry's own
    // font.
    EXPECT_GT ((float) (editor->getWidth() - editor->getBorder().getLeftAndRight()),
               editor->getFont().getStringWidthFloat (utf8 ("\xe2\x88\x92"
                                                            "60.0 dB")));

    // As the editor's own Return handler runs: it must outlive the call.
    editor->setText ("2", false);
    editor->onReturnKey();
    EXPECT_EQ (bound.chip->getValueEditor(), editor) << "not deleted inside its own callback";

    // The focus loss that follows Return must not commit a second time.
    editor->onFocusLost();
    ProcessorHarness::drainMessages();
    EXPECT_EQ (bound.chip->getValueEditor(), nullptr);
    EXPECT_EQ (bound.gestures(), "begin set end");
}

// Escape posts the first entry's removal. The second entry, opened before that work runs, must
// still be the chip's entry once the queue is drained.
TEST (ValueChip, ANewEntryOpenedBeforeTheOldOneIsRemovedSurvives)
{
    BoundChip bound ("outputGain");
    bound.chip->openValueEditor();
    bound.chip->getValueEditor()->onEscapeKey();
    bound.chip->openValueEditor();
    auto* second = bound.chip->getValueEditor();
    ProcessorHarness::drainMessages();
    EXPECT_EQ (bound.chip->getValueEditor(), second);
    EXPECT_NE (second, nullptr);
}

// Return leaves a deferred removal pending, and two host changes leave refreshes queued. The chip
// is buried before any of it runs, and untouched() checks that none of it reached the buried chip.
TEST (ValueChip, LateAnswersAfterTheChipIsGoneAreIgnored)
{
    BoundChip bound ("outputGain");
    bound.chip.reset();

    // The entry's removal deferred by Return, and the refreshes of the value it set.
    Tombstone<ValueChip> grave (bound.harness.processor.apvts, "outputGain", juce::String());
    grave->openValueEditor();
    grave->getValueEditor()->onReturnKey();
    leaveRefreshesWaiting (bound.parameter(), 0.3f, 0.4f);
    grave.bury();
    runWhatWasWaiting (bound.parameter(), 0.5f);
    EXPECT_TRUE (grave.untouched()) << "the posted refresh and the deferred removal found no chip";
}

// Two host changes land before a single drain, and the tooltip ends on the last one, 1 dB,
// prefixed by the caption.
TEST (ValueChip, HostChangesReachTheTooltipOnTheMessageThread)
{
    BoundChip bound ("outputGain", "OUT");
    EXPECT_EQ (bound.chip->getTooltip(), utf8 ("OUT: \xe2\x88\x92"
                                               "6.0 dB"));

    bound.parameter().setValueNotifyingHost (bound.parameter().convertTo0to1 (0.0f));
    bound.parameter().setValueNotifyingHost (bound.parameter().convertTo0to1 (1.0f));
    ProcessorHarness::drainMessages();
    EXPECT_EQ (bound.chip->getTooltip(), "OUT: 1.0 dB");

    // The LFO rate's chip also follows the sync switch.
    BoundChip rate ("lfo1Rate");
    auto* sync = rate.harness.processor.apvts.getParameter ("lfo1Sync");
    // Only the sync switch changes, yet after the drain the rate's text becomes a division and the
    // tooltip repeats it after "lfo 1 rate: ".
    sync->setValueNotifyingHost (sync->convertTo0to1 (1.0f));
    ProcessorHarness::drainMessages();
    EXPECT_TRUE (rate.chip->getValueText().startsWith ("1/")) << rate.chip->getValueText();
    EXPECT_EQ (rate.chip->getTooltip(), "lfo 1 rate: " + rate.chip->getValueText());
}

//==============================================================================
TEST (ValueChip, DroppedSourcesFillAFreeSlotAndMarkTheChip)
{
    BoundChip master ("outputGain");
    auto& tree = master.harness.processor.apvts;
    // Reads the current index of a matrix choice parameter by id.
    auto index = [&tree] (const juce::String& id)
    { return dynamic_cast<juce::AudioParameterChoice*> (tree.getParameter (id))->getIndex(); };

    // Slot 1 carries velocity to amp by default: free it so all four slots are free.
    tree.getParameter ("mod1Source")->setValueNotifyingHost (0.0f);

    // Any non-empty string description is accepted, whether or not it names a source. The drop
    // then fills the first free matrix slot with a source, this chip's destination and an amount
    // of 0.35, and reports that source as the chip's mark, painted along the bottom edge.
    juce::Component source;
    EXPECT_TRUE (master.chip->isInterestedInDragSource (dragOf ("lfo1", source)));
    EXPECT_TRUE (master.chip->isInterestedInDragSource (dragOf ("anything", source)));
    EXPECT_FALSE (master.chip->isInterestedInDragSource (dragOf (5, source))) << "an int description is refused";
    EXPECT_FALSE (master.chip->isInterestedInDragSource (dragOf ("", source)));

    master.chip->itemDragEnter (dragOf ("lfo1", source));
    master.chip->itemDropped (dragOf ("lfo1", source));
    EXPECT_EQ (index ("mod1Source"), 5);
    EXPECT_EQ (index ("mod1Dest"), 19);
    auto* amount = tree.getParameter ("mod1Amount");
    EXPECT_NEAR (amount->convertFrom0to1 (amount->getValue()), 0.35f, 1e-6f);
    EXPECT_EQ (master.chip->getModulationSource(), "lfo1");

    const auto image = renderComponent (*master.chip, Palette::bg.surface);
    EXPECT_TRUE (pixelNear (image.getPixelAt (40, 43), Palette::source.lfo1))
        << "the bottom edge carries the source colour";

    // A source that names nothing writes nothing, and the mark still shows the routing.
    const auto before = tree.copyState().toXmlString();
    // "wobble" is a string, so the chip accepts it. The tree is compared as XML before and after
    // to prove nothing was written, and the mark still reports the earlier routing.
    master.chip->itemDropped (dragOf ("wobble", master.chip.operator*()));
    EXPECT_EQ (tree.copyState().toXmlString(), before);
    EXPECT_EQ (master.chip->getModulationSource(), "lfo1");
}

// The mark is read from the matrix, not from drops: the chip reports the source of the
// lowest-numbered slot that targets its destination, and updates whenever the matrix changes.
TEST (ValueChip, TheSourceMarkShowsTheMatrixRoutingAsItIs)
{
    BoundChip sub ("subLevel");
    auto& tree = sub.harness.processor.apvts;
    // Writes a slot's source and destination as choice indices, then drains so the chips' posted
    // refreshes run before the next check.
    const auto setSlot = [&tree] (int slot, int source, int destination)
    {
        for (const auto& [part, value] : { std::pair { "Source", source }, { "Dest", destination } })
        {
            auto* parameter = tree.getParameter ("mod" + juce::String (slot) + part);
            parameter->setValueNotifyingHost (parameter->convertTo0to1 ((float) value));
        }

        ProcessorHarness::drainMessages();
    };
    const auto markPixel = [] (ValueChip& chip)
    { return renderComponent (chip, Palette::bg.surface).getPixelAt (40, 43); };

    EXPECT_EQ (sub.chip->getModulationSource(), "") << "the default preset routes nothing to the sub";
    EXPECT_FALSE (pixelNear (markPixel (*sub.chip), Palette::source.modwheel, 40));

    // Routed from a matrix row, without any drop on the chip.
    setSlot (3, 3, 6);
    EXPECT_EQ (sub.chip->getModulationSource(), "modwheel");
    EXPECT_TRUE (pixelNear (markPixel (*sub.chip), Palette::source.modwheel));

    // A chip made afterwards (the editor opened again) shows it from the start.
    ValueChip reopened (tree, "subLevel", {});
    EXPECT_EQ (reopened.getModulationSource(), "modwheel");

    // Another source on the slot, a second slot behind the first, then the slot cleared.
    setSlot (3, 7, 6);
    EXPECT_EQ (sub.chip->getModulationSource(), "dcw2Env");
    setSlot (4, 5, 6);
    EXPECT_EQ (sub.chip->getModulationSource(), "dcw2Env") << "the first slot on the destination counts";
    setSlot (3, 0, 6);
    // A slot given source 0 no longer counts (the comment above calls it cleared), so slot 4
    // behind it now decides the mark.
    EXPECT_EQ (sub.chip->getModulationSource(), "lfo1");
    // Moving slot 4 to another destination leaves nothing routed to the sub, so the source is
    // empty and no mark is painted.
    setSlot (4, 5, 1);
    EXPECT_EQ (sub.chip->getModulationSource(), "");
    EXPECT_FALSE (pixelNear (markPixel (*sub.chip), Palette::source.lfo1, 40)) << "no mark once nothing routes here";
}

// Every slot gets the last source and destination 3, so none is free. The drop writes nothing and
// shows a notice, whose bubble is placed on the chip's parent, here header.
TEST (ValueChip, ADropThatFindsEverySlotTakenSaysWhy)
{
    BoundChip master ("outputGain");
    auto& tree = master.harness.processor.apvts;

    for (int n = 1; n <= 4; ++n)
    {
        tree.getParameter ("mod" + juce::String (n) + "Source")->setValueNotifyingHost (1.0f);
        auto* destination = tree.getParameter ("mod" + juce::String (n) + "Dest");
        destination->setValueNotifyingHost (destination->convertTo0to1 (3.0f));
    }

    juce::Component header, source;
    header.setSize (600, 200);
    header.addAndMakeVisible (*master.chip);
    master.chip->setTopLeftPosition (300, 100);
    const auto before = tree.copyState().toXmlString();

    master.chip->itemDropped (dragOf ("lfo1", source));
    EXPECT_EQ (tree.copyState().toXmlString(), before);
    EXPECT_TRUE (master.chip->getNotice().getText().startsWith ("All four matrix slots are in use."));
    ASSERT_NE (master.chip->getNotice().getBubble(), nullptr);
    EXPECT_EQ (master.chip->getNotice().getBubble()->getParentComponent(), &header);

    master.chip.reset();
    // header held only the chip and the notice bubble, so a count of 0 means both were removed
    // when the chip was destroyed.
    EXPECT_EQ (header.getNumChildComponents(), 0) << "the message goes with its chip";
}

// glideTime has no matrix destination, so a drop on it neither writes to the tree nor sets a mark.
TEST (ValueChip, ADropOnAChipWithoutDestinationWritesNothingAndShowsNoMark)
{
    BoundChip glide ("glideTime");
    auto& tree = glide.harness.processor.apvts;
    const auto before = tree.copyState().toXmlString();

    juce::Component source;
    glide.chip->itemDropped (dragOf ("lfo1", source));
    EXPECT_EQ (glide.chip->getModulationSource(), "");
    EXPECT_EQ (tree.copyState().toXmlString(), before);
}

TEST (ValueChip, ACaptionThatDoesNotFitStacksOnATallChipAndIsDroppedOnALowOne)
{
    // At 87 by 44 px the caption is stacked above the value. At 30 px high the chip must paint
    // exactly like one without a caption. At 200 px wide, caption and value share one centred
    // line, so the top 12 rows hold no caption pixels.
    BoundChip bound ("osc1Semitone", "SEMI");
    bound.hostSetsPlain (12.0f);
    ValueChip uncaptioned (bound.harness.processor.apvts, "osc1Semitone", {});

    const auto render = [] (ValueChip& chip, int width, int height)
    {
        chip.setSize (width, height);
        return renderComponent (chip, Palette::bg.surface);
    };

    // Pixels of a colour left of the step arrows, in a band of rows.
    const auto count = [] (const juce::Image& image, int top, int bottom, juce::Colour colour) {
        return pixelsNear (image, { 0, top, image.getWidth() - 20, bottom - top }, colour, 12);
    };

    const auto stacked = render (*bound.chip, 87, 44);
    EXPECT_GT (count (stacked, 0, 20, Palette::text.secondary), 3) << "the caption sits in the top row";
    EXPECT_EQ (count (stacked, 0, 20, Palette::control.text), 0) << "the value does not";
    EXPECT_GT (count (stacked, 22, 44, Palette::control.text), 3) << "the value sits below the caption";

    EXPECT_TRUE (samePixels (render (*bound.chip, 87, 30), render (uncaptioned, 87, 30), { 0, 0, 87, 30 }))
        << "a low chip drops the caption";

    const auto wide = render (*bound.chip, 200, 44);
    EXPECT_GT (count (wide, 0, 44, Palette::text.secondary), 3) << "a wide chip shows caption and value side by side";
    EXPECT_EQ (count (wide, 0, 12, Palette::text.secondary), 0) << "on one line, vertically centred";
}

// The press on filterReso opens a gesture, and rebinding closes it without a set. The release then
// ends nothing on outputGain. Afterwards, changes to filterReso no longer reach the chip, while
// changes to outputGain do.
TEST (ValueChip, RebindingEndsTheOldDragAndMovesTheListener)
{
    BoundChip bound ("filterReso");
    auto& tree = bound.harness.processor.apvts;
    auto* gain = tree.getParameter ("outputGain");
    GestureRecorder gainRecorder ({ gain });

    press (*bound.chip, { 40.0f, 22.0f });
    bound.chip->bindParameter (tree, "outputGain", "OUT");
    EXPECT_EQ (bound.gestures(), "begin end") << "the old parameter's gesture is closed";

    release (*bound.chip, { 40.0f, 22.0f });
    EXPECT_EQ (gainRecorder.kindsFor ("outputGain"), "") << "the release ends nothing on the new one";

    bound.parameter().setValueNotifyingHost (0.9f);
    gain->setValueNotifyingHost (gain->convertTo0to1 (2.0f));
    ProcessorHarness::drainMessages();
    EXPECT_EQ (bound.chip->getTooltip(), "OUT: 2.0 dB");
}

// The thread sets −60 + 0.6 · i dB for i from 0 to 100, ending on 0 dB. The chip updates only on
// the message thread, so right after join the tooltip still reads −6 dB, and the loop then waits
// up to 2000 ms for "0.0 dB".
TEST (ValueChip, ChangesFromAnotherThreadArriveOnTheMessageThread)
{
    BoundChip bound ("outputGain", "OUT");
    auto& parameter = bound.parameter();

    std::thread automation (
        [&parameter]
        {
            for (int i = 0; i <= 100; ++i)
                parameter.setValueNotifyingHost (parameter.convertTo0to1 (-60.0f + 0.6f * (float) i));
        });
    automation.join();

    EXPECT_EQ (bound.chip->getTooltip(), utf8 ("OUT: \xe2\x88\x92"
                                               "6.0 dB"))
        << "nothing touched on the automation thread";

    // The message thread picks the change up within a frame or so.
    const auto deadline = juce::Time::getMillisecondCounter() + 2000;

    while (bound.chip->getTooltip() != "OUT: 0.0 dB" && juce::Time::getMillisecondCounter() < deadline)
        ProcessorHarness::pumpMessages (5);

    EXPECT_EQ (bound.chip->getTooltip(), "OUT: 0.0 dB");
}
