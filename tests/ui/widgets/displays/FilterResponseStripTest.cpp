/*
 * Checks FilterResponseStrip in three ways: its static responseLevel model of four filter shapes,
 * the mapping of frequency and level onto a plot area, and the 96-point curve and drag handle it
 * builds from the filterCutoff, filterReso and filterModel parameters. The StripTest fixture owns
 * a ProcessorHarness and builds a 172 by 126 strip on the harness's parameter tree. It then drains
 * pending messages so the strip has read the parameters before a test starts. Tests write
 * parameters through setReal and drain messages again, then compare the curve, the handle or
 * rendered pixels with values computed from the same mappings. Mouse tests call mouseDown,
 * mouseDrag and mouseUp directly and record begin, set and end gestures for each parameter.
 */
#include "ui/widgets/displays/FilterResponseStrip.h"

#include "shared/Palette.h"
#include "ui/look/ColourThemes.h"

#include "support/AllocationCounter.h"
#include "support/BareParameterTree.h"
#include "support/GestureRecorder.h"
#include "support/MouseEvents.h"
#include "support/PaletteGuard.h"
#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

#include <cmath>
#include <iterator>
#include <thread>

using namespace vorlans;
using vorlans::ui::widgets::FilterResponseStrip;

namespace
{
// Model numbers as passed to responseLevel and written, as a float, to the filterModel parameter.
enum Model
{
    ladder = 0,
    diode = 1,
    state = 2,
    phase = 3
};

// Turns a linear gain into decibels so the expected levels in the tables can be written as gains;
// a gain of 1/sqrt(2) gives about -3.01.
double decibels (double gain)
{
    return 20.0 * std::log10 (gain);
}

// Collects the first point of every path element; for the strip's curve, which the tests expect to
// hold 96 elements, that is one point per sampled frequency.
std::vector<juce::Point<float>> pointsOf (const juce::Path& path)
{
    std::vector<juce::Point<float>> points;
    juce::Path::Iterator it (path);

    while (it.next())
        points.emplace_back (it.x1, it.y1);

    return points;
}

// Members are built in declaration order: the harness first, then the reference to its tree, then
// the strip that reads that tree, so reordering them would hand the strip a tree not yet built.
struct StripTest : ::testing::Test
{
    StripTest()
    {
        // At 172 by 126 the plot area is (8, 8, 156, 94), and the expected coordinates in the
        // tests below are worked out from that.
        strip.setSize (172, 126);
        ProcessorHarness::drainMessages();
    }

    juce::RangedAudioParameter& parameter (const juce::String& id) { return *apvts.getParameter (id); }

    // Converts a real value (Hz for the cutoff, a model number for filterModel) into the
    // parameter's normalised 0 to 1 range before notifying the host.
    void setReal (const juce::String& id, float value)
    {
        auto& p = parameter (id);
        p.setValueNotifyingHost (p.convertTo0to1 (value));
    }

    // Reads the cutoff back in Hz by converting the normalised value through the parameter's
    // range.
    float cutoff() { return parameter ("filterCutoff").convertFrom0to1 (parameter ("filterCutoff").getValue()); }
    // Returns the normalised value unconverted; the tests treat resonance as running from 0 to 1,
    // so the two readings agree.
    float resonance() { return parameter ("filterReso").getValue(); }

    void press (juce::Point<float> at) { strip.mouseDown (mouseEventAt (strip, at, leftButton())); }
    void drag (juce::Point<float> from, juce::Point<float> to)
    {
        strip.mouseDrag (mouseEventAt (strip, to, leftButton(), 1, from));
    }
    void release (juce::Point<float> from, juce::Point<float> to)
    {
        // The release carries no pressed buttons, as a real mouse-up would.
        strip.mouseUp (mouseEventAt (strip, to, {}, 1, from));
    }

    ProcessorHarness harness;
    juce::AudioProcessorValueTreeState& apvts = harness.processor.apvts;
    FilterResponseStrip strip { apvts };
};
} // namespace

// The rows check the model at points where the level is known exactly. With no resonance the
// low-pass shapes fall as 1/sqrt(1 + ratio^8), so an octave above the cutoff (ratio 2) gives
// 1/sqrt(257), about -24.1 dB. At the cutoff, resonance adds the model's peak factor to 1/sqrt(2)
// as a linear gain.
TEST (FilterResponseModel, LowPassShapesMeetTheirLevelsAtAndAroundTheCutoff)
{
    struct Row
    {
        double ratio, resonance;
        int model;
        double expectedDb, tolerance;
        const char* what;
    };

    const Row rows[] = {
        { 1.0, 0.0, ladder, -3.01, 0.01, "ladder, no resonance: -3 dB at the cutoff" },
        { 1.0, 0.0, diode, -3.01, 0.01, "diode, no resonance" },
        { 1.0, 0.0, state, -3.01, 0.01, "state, no resonance" },
        { 0.02, 0.0, ladder, 0.0, 0.01, "flat far below the cutoff" },
        { 2.0, 0.0, ladder, decibels (1.0 / std::sqrt (257.0)), 0.01, "an octave above" },
        { 4.0, 0.0, ladder, decibels (1.0 / std::sqrt (65537.0)), 0.01, "two octaves above" },
        { 1.0, 1.0, ladder, decibels (1.0 / std::sqrt (2.0) + 4.0), 0.001, "ladder peak factor 4" },
        { 1.0, 1.0, diode, decibels (1.0 / std::sqrt (2.0) + 5.0), 0.001, "diode peak factor 5" },
        { 1.0, 1.0, state, decibels (1.0 / std::sqrt (2.0) + 3.25), 0.001, "state peak factor 3.25" },
        { 1.0, 0.5, ladder, decibels (1.0 / std::sqrt (2.0) + 2.0), 0.001, "half resonance, half the peak" },
        { 0.0, 1.0, ladder, 0.0, 0.001, "zero frequency: the floor of the logarithm keeps it finite" },
    };

    for (const auto& r : rows)
        EXPECT_NEAR (FilterResponseStrip::responseLevel (r.ratio, r.resonance, r.model), r.expectedDb, r.tolerance)
            << r.what;

    // Full ladder resonance at the cutoff gives 20·log10(0.7071 + 4) = 20·log10(4.7071), about
    // 13.46 dB.
    EXPECT_NEAR (FilterResponseStrip::responseLevel (1.0, 1.0, ladder), 13.5, 0.05);
    // The diode's peak factor of 5 lifts it above the ladder's 4, and the state model's 3.25 keeps
    // it below.
    EXPECT_GT (FilterResponseStrip::responseLevel (1.0, 1.0, diode),
               FilterResponseStrip::responseLevel (1.0, 1.0, ladder));
    EXPECT_LT (FilterResponseStrip::responseLevel (1.0, 1.0, state),
               FilterResponseStrip::responseLevel (1.0, 1.0, ladder));

    // An octave's fall an octave or more above the cutoff approaches 24 dB.
    const auto slope =
        FilterResponseStrip::responseLevel (4.0, 0.0, ladder) - FilterResponseStrip::responseLevel (8.0, 0.0, ladder);
    // From ratio 4 to 8 the level falls by 20·log10(sqrt(16777217 / 65537)), which is close to
    // 20·log10(16) = 24.08 dB.
    EXPECT_NEAR (slope, 24.08, 0.05);
}

// With no resonance the phase model dips to about -3 dB at 0.5, 1 and 2 times the cutoff, and with
// full resonance to -20 dB, while two decades away on either side it stays at 0 dB.
TEST (FilterResponseModel, ThePhaseModelNotchesAtHalfOnceAndTwiceTheCutoff)
{
    struct Row
    {
        double ratio, resonance, expectedDb, tolerance;
    };

    const Row rows[] = {
        { 0.5, 0.0, -2.9, 0.05 }, { 1.0, 0.0, -3.3, 0.05 }, { 2.0, 0.0, -2.9, 0.05 }, { 0.5, 1.0, -20.0, 0.2 },
        { 1.0, 1.0, -20.0, 0.2 }, { 2.0, 1.0, -20.0, 0.2 }, { 0.01, 1.0, 0.0, 0.01 }, { 100.0, 1.0, 0.0, 0.01 },
    };

    for (const auto& r : rows)
        EXPECT_NEAR (FilterResponseStrip::responseLevel (r.ratio, r.resonance, phase), r.expectedDb, r.tolerance)
            << r.ratio << " x cutoff, resonance " << r.resonance;

    // Between the notches the level comes back up.
    EXPECT_GT (FilterResponseStrip::responseLevel (std::sqrt (2.0), 1.0, phase), -6.0);
}

// Sets four combinations of cutoff, resonance and model, one of them at the 20 Hz bottom of the
// range. Sampled points are checked against xForFrequency and yForLevel applied to the model.
TEST_F (StripTest, TheCurveIsTheModelSampledAtNinetySixLogSpacedFrequencies)
{
    const auto plot = strip.getPlotArea();
    // Eight pixels of margin sit on the left, top and right, with 24 below the plot for the
    // frequency labels: 172 - 16 = 156 wide and 126 - 8 - 24 = 94 high.
    EXPECT_EQ (plot, juce::Rectangle<int> (8, 8, 156, 94));

    struct Setting
    {
        float cutoff, resonance;
        int model;
    };

    for (const auto& s : { Setting { 1000.0f, 0.0f, ladder }, Setting { 250.0f, 0.7f, diode },
                           Setting { 5000.0f, 1.0f, phase }, Setting { 20.0f, 0.3f, state } })
    {
        setReal ("filterCutoff", s.cutoff);
        setReal ("filterReso", s.resonance);
        setReal ("filterModel", (float) s.model);
        ProcessorHarness::drainMessages();

        const auto points = pointsOf (strip.getCurve());
        ASSERT_EQ (points.size(), 96u);
        // The reference levels use the cutoff and resonance read back from the parameters, so any
        // rounding by the parameter ranges is the same on both sides.
        const auto fc = (double) cutoff();
        const auto r = (double) resonance();

        for (int i : { 0, 17, 50, 95 })
        {
            // Frequency i of 96 is spaced evenly on a log scale over the three decades from 20 Hz
            // to 20 kHz; i = 50 gives 20·10^(150/95), about 758 Hz.
            const auto f = std::pow (10.0, std::log10 (20.0) + i / 95.0 * 3.0);
            EXPECT_NEAR (points[(size_t) i].x, strip.xForFrequency (f), 1.0e-3f) << i;
            EXPECT_NEAR (points[(size_t) i].y,
                         strip.yForLevel (FilterResponseStrip::responseLevel (f / fc, r, s.model)), 1.0e-3f)
                << "point " << i << " at " << s.cutoff << " Hz";
        }

        // The first and last samples sit on the plot's left edge (8) and right edge (8 + 156 =
        // 164).
        EXPECT_FLOAT_EQ (points.front().x, 8.0f);
        EXPECT_FLOAT_EQ (points.back().x, 164.0f);
    }
}

// Frequency maps on a log scale from 20 Hz at x 8 to 20 kHz at x 164, and level maps linearly from
// +12 dB at y 8 to -36 dB at y 102. Values outside either range land on the nearest edge.
TEST_F (StripTest, AxesMapTheirEndsToThePlotEdgesAndClampBeyond)
{
    EXPECT_FLOAT_EQ (strip.xForFrequency (20.0), 8.0f);
    EXPECT_FLOAT_EQ (strip.xForFrequency (20000.0), 164.0f);
    EXPECT_FLOAT_EQ (strip.xForFrequency (5.0), 8.0f);
    EXPECT_FLOAT_EQ (strip.xForFrequency (0.0), 8.0f);
    EXPECT_FLOAT_EQ (strip.xForFrequency (40000.0), 164.0f);
    // The geometric mean of 20 Hz and 20 kHz, about 632.5 Hz, lands halfway across: 8 + 156 / 2 =
    // 86.
    EXPECT_NEAR (strip.xForFrequency (std::sqrt (20.0 * 20000.0)), 86.0f, 1.0e-3f);
    EXPECT_FLOAT_EQ (strip.yForLevel (12.0), 8.0f);
    EXPECT_FLOAT_EQ (strip.yForLevel (-36.0), 102.0f);
    EXPECT_FLOAT_EQ (strip.yForLevel (40.0), 8.0f);
    EXPECT_FLOAT_EQ (strip.yForLevel (-80.0), 102.0f);
    // 0 dB lies 36 dB of the 48 dB span above the bottom, so it sits 0.75 of the 94 px height
    // above y 102.
    EXPECT_FLOAT_EQ (strip.yForLevel (0.0), 102.0f - 94.0f * 0.75f);
}

// The handle's x follows the cutoff through xForFrequency. Its y follows the resonance linearly,
// with 0 at the plot's bottom and 1 at its top, so 0.25 gives 102 - 23.5 = 78.5.
TEST_F (StripTest, TheHandleSitsAtTheCutoffAndTheResonance)
{
    setReal ("filterCutoff", 1000.0f);
    setReal ("filterReso", 0.25f);
    ProcessorHarness::drainMessages();

    const auto handle = strip.getHandlePosition();
    EXPECT_NEAR (handle.x, strip.xForFrequency (1000.0), 1.0e-3f);
    EXPECT_NEAR (handle.y, 102.0f - 94.0f * 0.25f, 1.0e-3f);

    // At 10 by 10 the margins leave no plot, so the handle falls back to the origin and no curve
    // is built.
    strip.setSize (10, 10);
    EXPECT_EQ (strip.getHandlePosition(), juce::Point<float>()) << "an empty plot";
    EXPECT_TRUE (strip.getCurve().isEmpty());
}

// A press within 8 px of the handle starts a drag. Each drag then maps the pointer's position
// straight onto cutoff and resonance, rather than the handle plus the pointer's offset, so targets
// outside the plot clamp to the ends of both ranges.
TEST_F (StripTest, ADragOnTheHandleIsOneGesturePerParameterAndReachesTheEdgesOfBothRanges)
{
    auto& cutoffParameter = parameter ("filterCutoff");
    auto& resonanceParameter = parameter ("filterReso");
    setReal ("filterCutoff", 1000.0f);
    setReal ("filterReso", 0.5f);
    ProcessorHarness::drainMessages();

    GestureRecorder recorder { &cutoffParameter, &resonanceParameter };
    const auto handle = strip.getHandlePosition();
    const auto start = handle.translated (3.0f, -4.0f); // within 8 px
    press (start);
    EXPECT_TRUE (strip.isDragging());

    struct Step
    {
        juce::Point<float> to;
        float hertz, resonance;
        float tolerance;
    };

    // The middle target (86, 55) is halfway along both axes: 632.5 Hz, and (102 - 55) / 94 = 0.5
    // resonance.
    const Step steps[] = {
        { { 0.0f, 200.0f }, 20.0f, 0.0f, 1.0e-3f },   // left of and below the plot
        { { 172.0f, -30.0f }, 20000.0f, 1.0f, 0.5f }, // right of and above it
        { { 86.0f, 55.0f }, 632.5f, 0.5f, 0.5f },     // the middle of both axes
        { { 8.0f, 102.0f }, 20.0f, 0.0f, 1.0e-3f },   // the plot's bottom-left corner
    };

    for (const auto& s : steps)
    {
        drag (start, s.to);
        EXPECT_NEAR (cutoff(), s.hertz, s.tolerance) << s.to.toString();
        EXPECT_NEAR (resonance(), s.resonance, 1.0e-3f) << s.to.toString();
    }

    release (start, steps[3].to);
    EXPECT_FALSE (strip.isDragging());
    // Each parameter gets one gesture for the whole drag: a single begin, one set per drag step
    // and a single end on release.
    EXPECT_EQ (recorder.kindsFor ("filterCutoff"), "begin set set set set end");
    EXPECT_EQ (recorder.kindsFor ("filterReso"), "begin set set set set end");

    // After the release a drag moves nothing.
    drag (start, { 120.0f, 20.0f });
    // The cutoff still holds the last step's 20 Hz.
    EXPECT_NEAR (cutoff(), 20.0f, 1.0e-3f);
}

// A press 9 px from the handle lies beyond the 8 px reach, so no drag starts. The drag and release
// that follow change no parameter and open no gesture.
TEST_F (StripTest, APressAwayFromTheHandleDoesNothing)
{
    setReal ("filterCutoff", 1000.0f);
    setReal ("filterReso", 0.0f);
    ProcessorHarness::drainMessages();

    GestureRecorder recorder { &parameter ("filterCutoff"), &parameter ("filterReso") };
    const auto handle = strip.getHandlePosition();
    press (handle.translated (9.0f, 0.0f));
    drag (handle, { 150.0f, 10.0f });
    release (handle, { 150.0f, 10.0f });

    EXPECT_TRUE (recorder.events.empty());
    EXPECT_NEAR (cutoff(), 1000.0f, 0.5f);
}

// Destroying a strip in the middle of a drag still ends both gestures, so no begin is left without
// its end.
TEST_F (StripTest, AStripDeletedMidDragClosesItsGestures)
{
    GestureRecorder recorder { &parameter ("filterCutoff"), &parameter ("filterReso") };

    {
        // This second strip on the same tree starts at the default parameter values; its single
        // drag to (60, 40) records one set for each parameter.
        FilterResponseStrip other (apvts);
        other.setSize (172, 126);
        other.mouseDown (mouseEventAt (other, other.getHandlePosition(), leftButton()));
        other.mouseDrag (mouseEventAt (other, { 60.0f, 40.0f }, leftButton()));
    }

    EXPECT_EQ (recorder.kindsFor ("filterCutoff"), "begin set end");
    EXPECT_EQ (recorder.kindsFor ("filterReso"), "begin set end");
}

// Parameter changes made off the message thread must not allocate on that thread. The strip picks
// them up later, and the curve and handle end at the last value written.
TEST_F (StripTest, AutomationOnAnotherThreadAllocatesNothingThereAndTheTimerRebuildsTheCurve)
{
    setReal ("filterCutoff", 200.0f);
    ProcessorHarness::drainMessages();
    const auto before = strip.getCurve().toString();

    auto& p = parameter ("filterCutoff");
    std::size_t allocations = 0;

    // Enough changes to cross any growth step of the message queue, had they posted.
    std::thread automation (
        [&]
        {
            ScopedAllocationCounter counter;

            // Makes 301 writes, from 200 Hz up to 200 + 26·300 = 8000 Hz.
            for (int i = 0; i <= 300; ++i)
                p.setValueNotifyingHost (p.convertTo0to1 (200.0f + 26.0f * (float) i));

            allocations = counter.count();
        });
    automation.join();

    EXPECT_EQ (allocations, 0u);
    // Runs the message loop until the curve differs from the 200 Hz curve, which requires the
    // strip's periodic rebuild to have run.
    ProcessorHarness::pumpUntil ([&] { return strip.getCurve().toString() != before; });
    EXPECT_NE (strip.getCurve().toString(), before);
    // The handle shows the final 8000 Hz, not an intermediate value.
    EXPECT_NEAR (strip.getHandlePosition().x, strip.xForFrequency (8000.0), 1.0e-3f);
}

// A change made on the message thread shows up in the curve after pending messages are drained,
// with no wait on the timer.
TEST_F (StripTest, AnEditOnTheMessageThreadRebuildsTheCurveWithoutWaitingForTheTimer)
{
    setReal ("filterCutoff", 200.0f);
    ProcessorHarness::drainMessages();
    const auto before = strip.getCurve().toString();

    setReal ("filterCutoff", 6000.0f);
    ProcessorHarness::drainMessages();
    EXPECT_NE (strip.getCurve().toString(), before);
}

// This tree lacks the strip's parameters, yet the strip must still build, draw, and take a press
// without starting a drag.
TEST (FilterResponseStripMissing, WithoutItsParametersTheStripDrawsAFlatLineAndIgnoresPresses)
{
    BareParameterTree bare;
    FilterResponseStrip strip (bare.apvts);
    strip.setSize (172, 126);
    strip.refresh();

    // Every value reads 0: a 20 Hz cutoff is not converted, so fc is 0 and the curve lies
    // far above its cutoff, at the plot's bottom.
    const auto bounds = strip.getCurve().getBounds();
    EXPECT_FLOAT_EQ (bounds.getY(), 102.0f);
    // The handle falls back to the origin, as it does for an empty plot.
    EXPECT_EQ (strip.getHandlePosition(), juce::Point<float>());

    strip.mouseDown (mouseEventAt (strip, {}, leftButton()));
    EXPECT_FALSE (strip.isDragging());
    // Rendering the strip in this state completes at its full 172 px width.
    const auto image = renderComponent (strip, Palette::bg.surface);
    EXPECT_EQ (image.getWidth(), 172);
}

// Renders each setting at twice the size and writes it out as an artefact. It then checks the
// accent-coloured handle and curve, and the label text, by counting pixels close to palette
// colours.
TEST_F (StripTest, RendersItsGridLabelsCurveAndHandle)
{
    struct Setting
    {
        float cutoff, resonance;
        int model;
        const char* file;
    };

    const Setting settings[] = {
        { 1000.0f, 0.0f, ladder, "filter-strip-ladder-1k-r0.png" },
        { 400.0f, 1.0f, diode, "filter-strip-diode-400-r100.png" },
        { 3000.0f, 0.6f, phase, "filter-strip-phase-3k-r60.png" },
    };

    for (const auto& s : settings)
    {
        setReal ("filterCutoff", s.cutoff);
        setReal ("filterReso", s.resonance);
        setReal ("filterModel", (float) s.model);
        ProcessorHarness::drainMessages();

        const auto image = renderComponent (strip, Palette::bg.surface, 2.0f);
        writeArtefactPng (image, s.file);

        const auto handle = strip.getHandlePosition() * 2.0f;
        EXPECT_TRUE (pixelNear (image.getPixelAt ((int) handle.x, (int) handle.y), Palette::accent.primary, 8))
            << s.file;
        // This is the plot area (8, 8, 156, 94) doubled; more than 100 accent pixels there show
        // that the curve was drawn.
        EXPECT_GT (pixelsNear (image, { 16, 16, 312, 188 }, Palette::accent.primary, 40), 100) << s.file;
        // This is the strip's bottom 24 px band, doubled and starting at y 204, where the
        // frequency labels are drawn.
        EXPECT_GT (pixelsNear (image, { 0, 204, 344, 48 }, Palette::text.tertiary, 60), 10) << "labels, " << s.file;
    }
}

TEST_F (StripTest, TheHandleLeavesTheFrequencyLabelsClearInEveryThemeAndScale)
{
    // At its default (20 kHz, no resonance) the handle sits on the plot's bottom right corner,
    // above the "20K" label; at the lowest cutoff, above "20". The band below the plot, where
    // the labels are, must show the same pixels wherever the handle is.
    PaletteGuard palette;
    // Resets cutoff and resonance to their default normalised values directly, not through
    // setReal, so no range conversion is involved.
    const auto defaults = [this]
    {
        for (const auto* id : { "filterCutoff", "filterReso" })
            parameter (id).setValueNotifyingHost (parameter (id).getDefaultValue());
    };

    const float scales[] = { 0.75f, 1.0f, 1.25f, 1.5f };
    const auto cell = strip.getLocalBounds();
    // Across the top, six cells per row hold one theme each at scale 1.0. Below three such rows, a
    // row 1.5 cells high holds the palvoEraDay theme at its four scales, each 1.5 cells wide,
    // filling 4 × 1.5 = 6 cells.
    juce::Image sheet (juce::Image::ARGB, 6 * cell.getWidth(),
                       3 * cell.getHeight() + juce::roundToInt (cell.getHeight() * 1.5f), true);
    juce::Graphics g (sheet);
    int drawn = 0;

    for (const auto& theme : ui::builtInThemes())
    {
        theme.applyToPalette();

        for (size_t k = 0; k < std::size (scales); ++k)
        {
            const auto scale = scales[k];

            // The reference render puts the handle at 1000 Hz and half resonance, clear of the
            // label band.
            setReal ("filterCutoff", 1000.0f);
            setReal ("filterReso", 0.5f);
            ProcessorHarness::drainMessages();
            const auto away = renderComponent (strip, Palette::bg.surface, scale);

            // Where the labels are: around their ink below the plot, with its soft edges.
            // The curve's stroke reaches a pixel below the plot at most; the outline is left out.
            const auto belowPlot = juce::Rectangle<int> (2, strip.getPlotArea().getBottom() + 2, cell.getWidth() - 4,
                                                         cell.getHeight() - strip.getPlotArea().getBottom() - 4)
                                       .transformedBy (juce::AffineTransform::scale (scale))
                                       .getIntersection (away.getBounds());
            juce::Rectangle<int> labels;

            for (int y = belowPlot.getY(); y < belowPlot.getBottom(); ++y)
                for (int x = belowPlot.getX(); x < belowPlot.getRight(); ++x)
                    if (pixelNear (away.getPixelAt (x, y), Palette::text.tertiary, 40))
                        labels =
                            labels.isEmpty() ? juce::Rectangle<int> (x, y, 1, 1) : labels.getUnion ({ x, y, 1, 1 });

            ASSERT_FALSE (labels.isEmpty()) << theme.id << " at " << scale << ": the labels are drawn";
            // Ink whose right edge falls within 24 px (scaled) of the image's right edge shows
            // that the 20K label was found.
            ASSERT_GT (labels.getRight(), away.getWidth() - juce::roundToInt (24.0f * scale))
                << theme.id << " at " << scale << ": the 20K label is drawn";
            // Two pixels of margin around the ink take in its anti-aliased edges.
            const auto band = labels.expanded (2).getIntersection (away.getBounds());

            for (const auto lowest : { false, true })
            {
                defaults();

                if (lowest)
                    setReal ("filterCutoff", 20.0f);

                ProcessorHarness::drainMessages();
                const auto image = renderComponent (strip, Palette::bg.surface, scale);
                // Only the label band is compared, since the curve and handle differ between the
                // settings everywhere else.
                EXPECT_TRUE (samePixels (image, away, band))
                    << theme.id << " at " << scale << (lowest ? ", lowest cutoff" : ", default")
                    << ": the handle reaches into the labels";

                // drawn counts themes, so each theme's default render at scale 1.0 fills the next
                // cell of a grid six cells wide.
                if (! lowest && scale == 1.0f)
                    g.drawImageAt (image, cell.getWidth() * (drawn % 6), cell.getHeight() * (drawn / 6));

                if (! lowest && juce::String (theme.id) == "palvoEraDay")
                    g.drawImageAt (image, juce::roundToInt ((float) cell.getWidth() * 1.5f) * (int) k,
                                   3 * cell.getHeight());
            }
        }

        ++drawn;
    }

    writeArtefactPng (sheet, "filter-strip-default-every-theme.png");
}
