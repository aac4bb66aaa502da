/*
 * Tests DriveThumbnail, a small plot of the drive shaper's transfer curve that also edits the
 * "drive" parameter. Its static transferValue is compared with a DriveShaper fed a steady input
 * until it settles, for the soft, diode and fold modes. The fixture builds the thumbnail on the
 * processor's parameter tree at 172 by 34. The mouse tests cover two paths, each recorded as a
 * single begin/set/end gesture. A vertical drag maps 200 pixels to the whole normalised range. A
 * double-click opens a text field whose typed decibel value is clamped on Return and dropped on
 * Escape. Other tests cover off-thread automation, a tree without the parameters, tiny sizes and
 * rendered artefacts.
 */
#include "ui/widgets/displays/DriveThumbnail.h"

#include "dsp/DriveShaper.h"
#include "shared/Palette.h"

#include "support/AllocationCounter.h"
#include "support/BareParameterTree.h"
#include "support/GestureRecorder.h"
#include "support/MouseEvents.h"
#include "support/PixelChecks.h"
#include "support/RepaintCounter.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <thread>

using namespace vorlans;
using vorlans::ui::widgets::DriveThumbnail;

namespace
{
struct ThumbnailTest : ::testing::Test
{
    ThumbnailTest() { thumbnail.setSize (172, 34); }

    juce::RangedAudioParameter& drive() { return *apvts.getParameter ("drive"); }
    // Reads the parameter back in decibels, the unit the typed-value rows are written in.
    float driveDb() { return drive().convertFrom0to1 (drive().getValue()); }

    void setDb (float decibels) { drive().setValueNotifyingHost (drive().convertTo0to1 (decibels)); }
    void setMode (int mode)
    {
        auto& p = *apvts.getParameter ("driveMode");
        p.setValueNotifyingHost (p.convertTo0to1 ((float) mode));
    }

    void typeAndReturn (const juce::String& text)
    {
        // The double-click lands inside the 172 by 34 box, and a click count of 2 is what opens
        // the field.
        thumbnail.mouseDoubleClick (mouseEventAt (thumbnail, { 80.0f, 17.0f }, leftButton(), 2));
        ASSERT_NE (thumbnail.getEditor(), nullptr);
        thumbnail.getEditor()->setText (text, false);
        thumbnail.getEditor()->onReturnKey();
        // The closed field is removed later on the message thread, so draining lets that happen
        // before the checks.
        ProcessorHarness::drainMessages();
    }

    ProcessorHarness harness;
    juce::AudioProcessorValueTreeState& apvts = harness.processor.apvts;
    DriveThumbnail thumbnail { apvts };
};

/** The engine's own output for one steady input. */
float engineCurve (int mode, double gain, double input)
{
    DriveShaper shaper;
    shaper.prepare (96000.0);
    // Mode and previous mode are set alike, so the shaper starts already in the mode under test.
    shaper.mode = shaper.prevMode = mode;
    shaper.amount = (float) gain;
    // A steady input for as long as the fold's filters reach back: its anti-aliasing then sees
    // no step.
    for (int n = 0; n < 4 * DriveShaper::foldLatency; ++n)
        shaper.process ((float) input);

    return shaper.process ((float) input);
}
} // namespace

TEST (DriveThumbnailCurves, DiodeAndFoldAreTheEnginesOwnAndSoftIsItsTanhScaledToFullScale)
{
    for (const double decibels : { 0.5, 3.0, 6.0, 12.0, 18.0, 24.0 })
    {
        // Decibels to linear gain: 6 dB gives about 1.995 and 24 dB about 15.85.
        const auto gain = std::pow (10.0, decibels / 20.0);

        for (int i = 0; i < 96; i += 5)
        {
            // i steps 0, 5, …, 95, so u covers both ends: -1 at i = 0 and exactly 1 at i = 95.
            const auto u = 2.0 * i / 95.0 - 1.0;

            EXPECT_NEAR (DriveThumbnail::transferValue (1, gain, u), engineCurve (1, gain, u), 1.0e-6)
                << "diode at " << decibels << " dB, u " << u;
            EXPECT_NEAR (DriveThumbnail::transferValue (2, gain, u), engineCurve (2, gain, u), 1.0e-5)
                << "fold at " << decibels << " dB, u " << u;

            // The engine's soft curve is tanh(g u) / g: the picture scales it so that full
            // scale stays full scale.
            EXPECT_NEAR (DriveThumbnail::transferValue (0, gain, u), engineCurve (0, gain, u) * gain / std::tanh (gain),
                         1.0e-5)
                << "soft at " << decibels << " dB, u " << u;
        }

        // Both ends of the scaled soft curve are tanh(g) / tanh(g) in magnitude, so they land on
        // ±1 at every gain.
        EXPECT_NEAR (DriveThumbnail::transferValue (0, gain, 1.0), 1.0, 1.0e-9);
        EXPECT_NEAR (DriveThumbnail::transferValue (0, gain, -1.0), -1.0, 1.0e-9);
    }
}

TEST (DriveThumbnailCurves, AtZeroDecibelsEveryCurveIsTheDiagonalAsTheEnginePassesTheSignal)
{
    for (int mode = 0; mode < 3; ++mode)
        for (const double u : { -1.0, -0.4, 0.0, 0.3, 1.0 })
        {
            // At unity gain both the picture and the engine must pass the input through unchanged,
            // in every mode.
            EXPECT_NEAR (DriveThumbnail::transferValue (mode, 1.0, u), u, 1.0e-7) << mode;
            EXPECT_NEAR (engineCurve (mode, 1.0, u), u, 1.0e-7) << mode;
        }
}

TEST (DriveThumbnailCurves, TheDiodeCurveIsLopsidedAndTheFoldFoldsBack)
{
    const auto gain = std::pow (10.0, 12.0 / 20.0);
    // Zero input giving a negative output shows an offset, and the unequal sum of the two ends
    // shows asymmetry.
    EXPECT_LT (DriveThumbnail::transferValue (1, gain, 0.0), 0.0) << "below the centre line at zero input";
    EXPECT_GT (std::abs (DriveThumbnail::transferValue (1, gain, 1.0) + DriveThumbnail::transferValue (1, gain, -1.0)),
               1.0e-3)
        << "the two branches carry different weights";

    // 24 dB: the fold's argument reaches (g - 1) 6 + 1, past several half turns.
    const auto fold = std::pow (10.0, 24.0 / 20.0);
    int turns = 0;
    double previous = DriveThumbnail::transferValue (2, fold, -1.0);
    double previousSlope = 0.0;

    for (int i = 1; i < 400; ++i)
    {
        const auto v = DriveThumbnail::transferValue (2, fold, -1.0 + 2.0 * i / 399.0);
        const auto slope = v - previous;
        // A negative product of successive differences means the curve changed direction. The
        // first step cannot count, because previousSlope starts at zero.
        turns += slope * previousSlope < 0.0 ? 1 : 0;
        previousSlope = slope;
        previous = v;
    }

    EXPECT_GT (turns, 10);
}

TEST_F (ThumbnailTest, AVerticalDragIsOneGestureAnd200PixelsCoverTheRange)
{
    // Each drag below is measured from the press point, not from the previous drag, and applied to
    // the value held at the press.
    drive().setValueNotifyingHost (0.5f);
    GestureRecorder recorder { &drive() };
    const juce::Point<float> from (80.0f, 17.0f);

    thumbnail.mouseDown (mouseEventAt (thumbnail, from, leftButton()));
    // 40 pixels up from 0.5 adds 40 / 200 = 0.2, giving 0.7. 100 up reaches 1 exactly, and 180 up
    // would be 1.4, so it holds at 1.
    thumbnail.mouseDrag (mouseEventAt (thumbnail, from.translated (0.0f, -40.0f), leftButton(), 1, from));
    EXPECT_NEAR (drive().getValue(), 0.7f, 1.0e-6f);
    thumbnail.mouseDrag (mouseEventAt (thumbnail, from.translated (0.0f, -100.0f), leftButton(), 1, from));
    EXPECT_NEAR (drive().getValue(), 1.0f, 1.0e-6f);
    thumbnail.mouseDrag (mouseEventAt (thumbnail, from.translated (0.0f, -180.0f), leftButton(), 1, from));
    EXPECT_NEAR (drive().getValue(), 1.0f, 1.0e-6f) << "stays at the end";
    // 150 pixels down gives 0.5 - 0.75 = -0.25, which clamps to 0.
    thumbnail.mouseDrag (mouseEventAt (thumbnail, from.translated (0.0f, 150.0f), leftButton(), 1, from));
    EXPECT_NEAR (drive().getValue(), 0.0f, 1.0e-6f);
    thumbnail.mouseUp (mouseEventAt (thumbnail, from.translated (0.0f, 150.0f), {}, 1, from));

    // One begin at the press, one set for each of the four drags (even the clamped repeat), and
    // one end at the release.
    EXPECT_EQ (recorder.kindsFor ("drive"), "begin set set set set end");
    EXPECT_FALSE (thumbnail.isDragging());
}

TEST_F (ThumbnailTest, TypedValuesAreClampedAndCommittedAsOneGesture)
{
    struct Row
    {
        const char* text;
        float expectedDb;
    };

    // "30" clamps to the 24 dB top and "-3" to 0. Unparseable "abc" commits 0 rather than keeping
    // the old value. A trailing unit and leading spaces are accepted.
    const Row rows[] = { { "12", 12.0f },    { "30", 24.0f }, { "abc", 0.0f },
                         { "6.5 dB", 6.5f }, { "-3", 0.0f },  { "  18.25", 18.25f } };

    for (const auto& r : rows)
    {
        // Starting each row from 9 dB means every expected result differs from the start, so each
        // row records a set.
        setDb (9.0f);
        GestureRecorder recorder { &drive() };
        typeAndReturn (r.text);

        EXPECT_NEAR (driveDb(), r.expectedDb, 1.0e-4f) << r.text;
        EXPECT_EQ (recorder.kindsFor ("drive"), "begin set end") << r.text;
        EXPECT_EQ (thumbnail.getEditor(), nullptr) << r.text;
        EXPECT_EQ (thumbnail.getNumChildComponents(), 0) << "the closed field is gone, " << r.text;
    }
}

TEST_F (ThumbnailTest, TheFieldOpensOnTheValueInPlaceAndEscapeWritesNothing)
{
    setDb (12.0f);
    thumbnail.mouseDoubleClick (mouseEventAt (thumbnail, { 80.0f, 17.0f }, leftButton(), 2));
    auto* editor = thumbnail.getEditor();
    ASSERT_NE (editor, nullptr);
    // The field shows one decimal with all of it selected, so typing replaces the value. Its
    // bounds are inset 4 pixels at the sides and 6 at the top and bottom of the 172 by 34 box.
    EXPECT_EQ (editor->getText(), "12.0");
    EXPECT_EQ (editor->getHighlightedRegion(), juce::Range<int> (0, 4));
    EXPECT_EQ (editor->getBounds(), juce::Rectangle<int> (4, 6, 164, 22));
    EXPECT_TRUE (editor->isVisible());

    GestureRecorder recorder { &drive() };
    editor->setText ("3", false);
    editor->onEscapeKey();
    ProcessorHarness::drainMessages();

    // Escape must not even begin a gesture, not just leave the value unchanged.
    EXPECT_TRUE (recorder.events.empty());
    EXPECT_NEAR (driveDb(), 12.0f, 1.0e-4f);
    EXPECT_EQ (thumbnail.getEditor(), nullptr);
}

TEST_F (ThumbnailTest, ReturnThenTheLossOfFocusCommitsOnceAndTheFieldOutlivesItsOwnCallback)
{
    setDb (2.0f);
    GestureRecorder recorder { &drive() };
    thumbnail.mouseDoubleClick (mouseEventAt (thumbnail, { 80.0f, 17.0f }, leftButton(), 2));
    auto* editor = thumbnail.getEditor();
    editor->setText ("20", false);

    // Both run inside the field's own handlers; the field must still exist when they return.
    editor->onReturnKey();
    // After Return the field is only hidden; it still exists, so the focus-loss handler below can
    // run on it.
    EXPECT_FALSE (editor->isVisible());
    // A focus loss after a committed Return must not commit a second time.
    editor->onFocusLost();
    EXPECT_NEAR (driveDb(), 20.0f, 1.0e-4f);
    EXPECT_EQ (recorder.kindsFor ("drive"), "begin set end");

    ProcessorHarness::drainMessages();
    // Only once the queued removal runs does the thumbnail drop the field.
    EXPECT_EQ (thumbnail.getNumChildComponents(), 0);
}

TEST_F (ThumbnailTest, ASecondDoubleClickReplacesTheOpenField)
{
    thumbnail.mouseDoubleClick (mouseEventAt (thumbnail, { 80.0f, 17.0f }, leftButton(), 2));
    auto* first = thumbnail.getEditor();
    thumbnail.mouseDoubleClick (mouseEventAt (thumbnail, { 80.0f, 17.0f }, leftButton(), 2));
    EXPECT_NE (thumbnail.getEditor(), nullptr);
    // The old field may linger until the messages drain; afterwards exactly one visible field
    // remains.
    EXPECT_NE (thumbnail.getEditor(), first);
    ProcessorHarness::drainMessages();

    int visible = 0;
    for (auto* child : thumbnail.getChildren())
        visible += child->isVisible() ? 1 : 0;

    EXPECT_EQ (visible, 1);
}

TEST_F (ThumbnailTest, AutomationOnAnotherThreadAllocatesNothingThereAndRepaintsOnTheNextTick)
{
    thumbnail.setVisible (true);
    auto& repaints = RepaintCounter::attach (thumbnail);
    std::size_t allocations = 0;

    // Enough changes to cross any growth step of the message queue, had they posted.
    std::thread automation (
        [&]
        {
            // The count is taken across all 301 writes and must stay at zero.
            ScopedAllocationCounter counter;

            for (int i = 0; i <= 300; ++i)
                drive().setValueNotifyingHost ((float) i / 300.0f);

            allocations = counter.count();
        });
    automation.join();

    EXPECT_EQ (allocations, 0u);
    // Nothing has repainted yet, so the change is picked up later by a tick on the message thread.
    EXPECT_EQ (repaints.count, 0);
    ProcessorHarness::pumpUntil ([&] { return repaints.count > 0; });
    ProcessorHarness::pumpMessages (150); // more ticks, for repaints that should not come
    EXPECT_EQ (repaints.count, 1) << "one repaint for the whole burst";

    // An edit on the message thread repaints without waiting for the timer.
    setMode (2);
    ProcessorHarness::drainMessages();
    // The mode change on the message thread adds exactly one repaint after a drain.
    EXPECT_EQ (repaints.count, 2);
}

TEST (DriveThumbnailMissing, WithoutItsParametersItDrawsTheDiagonalAndIgnoresDragsAndDoubleClicks)
{
    BareParameterTree bare;
    DriveThumbnail thumbnail (bare.apvts);
    // Without the parameters it keeps its default size of 160 by 36.
    EXPECT_EQ (thumbnail.getWidth(), 160);
    EXPECT_EQ (thumbnail.getHeight(), 36);

    thumbnail.mouseDown (mouseEventAt (thumbnail, { 10.0f, 10.0f }, leftButton()));
    EXPECT_FALSE (thumbnail.isDragging());
    thumbnail.mouseDoubleClick (mouseEventAt (thumbnail, { 10.0f, 10.0f }, leftButton(), 2));
    EXPECT_EQ (thumbnail.getEditor(), nullptr);
    // Committing with no field open is called here only to show it returns without effect on the
    // tree.
    thumbnail.commitEdit();

    // At a scale of 2 the image is 320 by 72, so the two boxes sit near the plot's lower-left and
    // upper-right corners.
    const auto image = renderComponent (thumbnail, Palette::bg.surface, 2.0f);
    // The diagonal: ember at the lower left and the upper right of the plot.
    EXPECT_GT (pixelsNear (image, { 8, 40, 20, 24 }, Palette::accent.ember, 60), 0);
    EXPECT_GT (pixelsNear (image, { 292, 8, 20, 24 }, Palette::accent.ember, 60), 0);
}

TEST_F (ThumbnailTest, ATinyThumbnailDrawsOnlyItsBackground)
{
    setDb (12.0f);

    // Either side at 8 pixels is too small, and no curve colour may appear.
    for (const auto size : { juce::Point<int> (8, 34), juce::Point<int> (172, 8) })
    {
        thumbnail.setSize (size.x, size.y);
        const auto image = renderComponent (thumbnail, juce::Colours::black);
        EXPECT_EQ (pixelsNear (image, image.getBounds(), Palette::accent.ember, 40), 0) << size.toString();
    }
}

TEST_F (ThumbnailTest, RendersEachModeAtSeveralAmounts)
{
    struct Setting
    {
        int mode;
        float decibels;
        const char* file;
    };

    // Soft at 0 dB should draw the diagonal; fold at 24 dB draws the many turns counted above.
    const Setting settings[] = {
        { 0, 0.0f, "drive-thumb-soft-0db.png" },    { 0, 18.0f, "drive-thumb-soft-18db.png" },
        { 1, 12.0f, "drive-thumb-diode-12db.png" }, { 2, 6.0f, "drive-thumb-fold-6db.png" },
        { 2, 24.0f, "drive-thumb-fold-24db.png" },
    };

    for (const auto& s : settings)
    {
        setMode (s.mode);
        setDb (s.decibels);
        // Draining lets the mode and amount changes reach the thumbnail before it is rendered.
        ProcessorHarness::drainMessages();

        const auto image = renderComponent (thumbnail, Palette::bg.surface, 3.0f);
        writeArtefactPng (image, s.file);
        EXPECT_GT (pixelsNear (image, image.getBounds(), Palette::accent.ember, 40), 60) << s.file;
    }
}
