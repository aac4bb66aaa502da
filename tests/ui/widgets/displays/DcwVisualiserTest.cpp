/*
 * Checks that DcwVisualiser draws the engine's own pdWave function for one oscillator. It holds a
 * 128-sample reference curve at depth zero and a shaped curve at the oscillator's depth, both
 * matching pdWave at phase i / 128 with a last argument of 16. The fixture writes the wave choice
 * and depth through the host-notifying path before each display is built. The shown wave is
 * expected to reflect the values set before construction. refresh() reports whether it recomputed,
 * and the free function makeCurvePath and the painted pixels are checked separately.
 */
#include "ui/widgets/displays/DcwVisualiser.h"

#include "dsp/PdWave.h"
#include "shared/Palette.h"

#include "support/PixelChecks.h"
#include "support/ProcessorHarness.h"

#include <gtest/gtest.h>

using namespace vorlans;
using vorlans::ui::widgets::DcwVisualiser;

namespace
{
struct DcwVisualiserTest : ::testing::Test
{
    void setWave (int oscillator, int index)
    {
        auto* wave =
            dynamic_cast<juce::AudioParameterChoice*> (apvts.getParameter ("osc" + juce::String (oscillator) + "Wave"));
        // setValueNotifyingHost takes a normalised value, so the choice index goes through the
        // parameter's own range first.
        wave->setValueNotifyingHost (wave->convertTo0to1 ((float) index));
    }

    void setDepth (int oscillator, float depth)
    {
        // The depth is written as a normalised value, and the curve checks compare against pdWave
        // at the same number.
        apvts.getParameter ("osc" + juce::String (oscillator) + "DcwDepth")->setValueNotifyingHost (depth);
    }

    ProcessorHarness harness;
    juce::AudioProcessorValueTreeState& apvts = harness.processor.apvts;
};
} // namespace

TEST_F (DcwVisualiserTest, DrawsTheEnginesOwnWaveFunctionWithAndWithoutDistortion)
{
    struct Row
    {
        int wave;
        float depth;
    };

    // Wave 0 at depth zero is the case where the shaped and reference curves should coincide; the
    // other rows mix waves and depths in no particular order.
    const Row rows[] = { { 0, 0.0f }, { 0, 0.38f }, { 2, 0.7f }, { 5, 0.5f }, { 6, 1.0f }, { 9, 0.25f }, { 8, 0.9f } };

    for (const auto& r : rows)
    {
        setWave (2, r.wave);
        setDepth (2, r.depth);
        DcwVisualiser display (apvts, 2);

        for (int i : { 0, 1, 17, 32, 64, 100, 127 })
        {
            // Phase runs over [0, 1) and never reaches 1: sample 127 sits at 127 / 128 =
            // 0.9921875.
            const auto phase = (float) i / 128.0f;
            // Exact float equality: the display must call the same function with the same
            // arguments, not an approximation of it.
            EXPECT_EQ (display.getReferenceCurve()[(size_t) i], pdWave (r.wave, phase, 0.0f, 16.0f))
                << "wave " << r.wave << " sample " << i;
            EXPECT_EQ (display.getShapedCurve()[(size_t) i], pdWave (r.wave, phase, r.depth, 16.0f))
                << "wave " << r.wave << " at depth " << r.depth << ", sample " << i;
        }

        EXPECT_EQ (display.getReferenceCurve().size(), 128u);
        EXPECT_EQ (display.getShownWave(), r.wave);
    }
}

TEST_F (DcwVisualiserTest, RecomputesOnAWaveChangeOrADepthMoveOfAtLeastFiveThousandths)
{
    setWave (1, 0);
    setDepth (1, 0.5f);
    DcwVisualiser display (apvts, 1);
    EXPECT_FALSE (display.refresh()) << "nothing moved since construction";

    struct Step
    {
        int wave;
        float depth;
        bool recomputes;
        float shownDepth;
    };

    // Small moves add up against the last computed depth, not the last read one.
    const Step steps[] = {
        { 0, 0.503f, false, 0.5f },   { 0, 0.5045f, false, 0.5f }, { 0, 0.506f, true, 0.506f },
        { 0, 0.502f, false, 0.506f }, { 3, 0.502f, true, 0.502f }, { 3, 0.496f, true, 0.496f },
    };

    // Trace from 0.5: 0.503 and 0.5045 are within 0.005, so there is no recompute. 0.506 is 0.006
    // away, so it recomputes. 0.502 is 0.004 from 0.506, so it does not. The wave change
    // recomputes at any depth. 0.496 is 0.006 below 0.502, so it recomputes.
    for (const auto& s : steps)
    {
        setWave (1, s.wave);
        setDepth (1, s.depth);
        EXPECT_EQ (display.refresh(), s.recomputes) << "wave " << s.wave << " depth " << s.depth;
        EXPECT_FLOAT_EQ (display.getShownDepth(), s.shownDepth);
    }

    EXPECT_EQ (display.getShapedCurve()[10], pdWave (3, 10.0f / 128.0f, 0.496f, 16.0f));
}

TEST_F (DcwVisualiserTest, EachOscillatorsDisplayReadsItsOwnParameters)
{
    setWave (1, 4);
    setWave (2, 7);
    DcwVisualiser first (apvts, 1), second (apvts, 2);
    EXPECT_EQ (first.getShownWave(), 4);
    EXPECT_EQ (second.getShownWave(), 7);
}

TEST_F (DcwVisualiserTest, WithoutItsParametersTheCurvesStayFlat)
{
    // The test expects the display to find no parameters for oscillator 3, so it shows wave -1 and
    // never recomputes.
    DcwVisualiser display (apvts, 3);
    EXPECT_FALSE (display.refresh());
    EXPECT_EQ (display.getShownWave(), -1);

    for (float v : display.getShapedCurve())
        EXPECT_EQ (v, 0.0f);
}

TEST (DcwCurvePath, SpreadsTheSamplesAcrossAndClampsThem)
{
    std::vector<float> samples (128, 0.0f);
    samples[0] = 1.0f;
    samples[127] = -3.0f;
    // With these arguments the x span is 10 to 137, the centre line is at 50, and a full-scale
    // sample sits 34 units away from it.
    const auto path = vorlans::ui::widgets::makeCurvePath (samples, 10.0f, 137.0f, 50.0f, 40.0f);
    const auto bounds = path.getBounds();

    EXPECT_FLOAT_EQ (bounds.getX(), 10.0f);
    EXPECT_FLOAT_EQ (bounds.getRight(), 137.0f);
    EXPECT_FLOAT_EQ (bounds.getY(), 50.0f - 34.0f);
    EXPECT_FLOAT_EQ (bounds.getBottom(), 50.0f + 34.0f) << "-3 clamps to -1";
}

TEST (DcwCurvePath, FewerThanTwoSamplesGiveAnEmptyPath)
{
    EXPECT_TRUE (vorlans::ui::widgets::makeCurvePath ({}, 0.0f, 100.0f, 50.0f, 40.0f).isEmpty());
    EXPECT_TRUE (vorlans::ui::widgets::makeCurvePath ({ 0.5f }, 0.0f, 100.0f, 50.0f, 40.0f).isEmpty());
}

TEST_F (DcwVisualiserTest, PaintsBothCurvesOverTheCentreLineInItsBox)
{
    setWave (1, 0);
    setDepth (1, 0.8f);
    DcwVisualiser display (apvts, 1);
    display.setSize (172, 126);

    const auto image = renderComponent (display, Palette::bg.surface);
    writeArtefactPng (image, "dcw-display-saw-80.png");

    EXPECT_GT (pixelsNear (image, image.getBounds(), Palette::accent.primary, 40), 100) << "the shaped curve";
    // The undistorted curve is sought as tertiary text colour at 72% alpha over the panel colour,
    // inside a box inset by 4 pixels, with a tight tolerance of 12.
    const auto reference = composed (Palette::bg.panel, { Palette::text.tertiary.withAlpha (0.72f) });
    EXPECT_GT (pixelsNear (image, { 4, 4, 164, 118 }, reference, 12), 20) << "the undistorted curve";
}

TEST_F (DcwVisualiserTest, BelowTwelvePixelsOnlyTheBoxIsDrawn)
{
    setDepth (1, 1.0f);
    DcwVisualiser display (apvts, 1);

    // Too narrow, too short, and empty: no shaped-curve colour may appear in any of them.
    for (auto size : { juce::Point<int> (11, 96), juce::Point<int> (96, 11), juce::Point<int> (0, 0) })
    {
        display.setSize (size.x, size.y);
        const auto image = renderComponent (display, Palette::bg.surface);
        EXPECT_EQ (pixelsNear (image, image.getBounds(), Palette::accent.primary, 40), 0) << size.toString();
    }
}
