/*
 * Tests ControlSmoothers' ramps. A cutoff target within float rounding of the current value starts
 * no ramp. Ramps land exactly on their targets after the length given to reset. The four filter
 * envelope values can be advanced by a chunk of samples at once.
 */
#include "dsp/ControlSmoothers.h"

#include <gtest/gtest.h>

#include <cmath>

using namespace vorlans;

TEST (ControlSmoothers, ACutoffWithinRoundingOfItsTargetStartsNoRamp)
{
    ControlSmoothers s;
    s.reset (240);
    s.setCutoffTarget (1000.0f);
    s.jumpToTargets();

    // nextafter gives the next float above 1000, the smallest possible change; it is ignored and
    // the target stays 1000, whereas 1001 starts a ramp.
    s.setCutoffTarget (std::nextafter (1000.0f, 2000.0f));
    EXPECT_FALSE (s.cutoff.isSmoothing());
    EXPECT_EQ (s.cutoff.getTargetValue(), 1000.0f);

    s.setCutoffTarget (1001.0f);
    EXPECT_TRUE (s.cutoff.isSmoothing());
    EXPECT_TRUE (s.anyMoving());
}

TEST (ControlSmoothers, RampsSettleAtTheirTargetsAfterTheirLength)
{
    ControlSmoothers s;
    s.reset (4);
    s.setTarget (ControlSmoothers::stereoWidth, 1.0f);
    EXPECT_FALSE (s.settledAtZero (ControlSmoothers::stereoWidth));
    // noiseGain was never given a target, so it sits at zero.
    EXPECT_TRUE (s.settledAtZero (ControlSmoothers::noiseGain));

    for (int i = 0; i < 4; ++i)
        s.next (ControlSmoothers::stereoWidth);

    EXPECT_FALSE (s.anyMoving());
    EXPECT_EQ (s[ControlSmoothers::stereoWidth].getCurrentValue(), 1.0f);

    s.setTarget (ControlSmoothers::stereoWidth, 0.0f);
    s.jumpToTargets();
    EXPECT_TRUE (s.settledAtZero (ControlSmoothers::stereoWidth));
}

TEST (ControlSmoothers, TheFilterEnvelopeSkipsAChunkAtATime)
{
    ControlSmoothers s;
    s.reset (8);
    s.setTarget (ControlSmoothers::filterAttack, 0.8f);
    s.setTarget (ControlSmoothers::filterDecay, 1.6f);
    s.setTarget (ControlSmoothers::filterSustain, 0.4f);
    s.setTarget (ControlSmoothers::filterRelease, 0.8f);

    // With a ramp length of 8, skipping 4 samples from zero puts each value half way: 0.8 becomes
    // 0.4 and 1.6 becomes 0.8.
    s.skipFilterEnvelope (4);
    const auto half = s.filterEnvelopeNow();
    EXPECT_FLOAT_EQ (half.attack, 0.4f);
    EXPECT_FLOAT_EQ (half.decay, 0.8f);
    EXPECT_FLOAT_EQ (half.sustain, 0.2f);
    EXPECT_FLOAT_EQ (half.release, 0.4f);

    s.skipFilterEnvelope (4);
    EXPECT_FLOAT_EQ (s.filterEnvelopeNow().decay, 1.6f);
    EXPECT_FALSE (s.anyMoving());
}
