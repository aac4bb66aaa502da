/*
 * Tests the one-pole DC blocker: how its coefficient follows cutoff and sample rate, clamping
 * included. It checks that the blocker removes a constant, passes a 1 kHz tone at unity and cuts 2
 * Hz. It also checks that a non-finite state is cleared while a finite one is left as it is.
 */
#include "dsp/DcBlocker.h"

#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

using namespace vorlans;

TEST (DcBlocker, CoefficientFollowsCutoffAndRate)
{
    // Each row sets the rate directly, calls onePoleCoefficient, and gives the cutoff expected
    // after clamping and the coefficient exp(-2π fc / rate).
    struct Row
    {
        double rate;
        float cutoff, expectedCutoff;
        double expectedCoefficient;
    };

    // At 44100 Hz a 1 MHz cutoff is clamped to 19845, which is 0.45 of the rate. A negative cutoff
    // becomes 0, giving coefficient 1. At rate 0 the coefficient is 0 and the cutoff is capped at
    // 20000.
    const Row rows[] = {
        { 88200.0, 15.0f, 15.0f, std::exp (-2.0 * M_PI * 15.0 / 88200.0) },
        { 44100.0, 10.0f, 10.0f, std::exp (-2.0 * M_PI * 10.0 / 44100.0) },
        { 44100.0, 1.0e6f, 19845.0f, std::exp (-2.0 * M_PI * 19845.0 / 44100.0) },
        { 44100.0, -5.0f, 0.0f, 1.0 },
        { 0.0, 15.0f, 15.0f, 0.0 },
        { 0.0, 50000.0f, 20000.0f, 0.0 },
    };

    for (const auto& row : rows)
    {
        DcBlocker blocker;
        blocker.rate = row.rate;
        blocker.onePoleCoefficient (row.cutoff);
        EXPECT_FLOAT_EQ (blocker.cutoff, row.expectedCutoff) << "rate " << row.rate << " cutoff " << row.cutoff;
        EXPECT_NEAR (blocker.coefficient, row.expectedCoefficient, 1.0e-6)
            << "rate " << row.rate << " cutoff " << row.cutoff;
    }

    DcBlocker voice;
    voice.prepare (88200.0, 15.0f);
    // prepare reaches the first row's value: exp(-2π·15/88200) ≈ 0.998932.
    EXPECT_NEAR (voice.coefficient, 0.998932f, 1.0e-6f);
}

TEST (DcBlocker, RemovesDcAndPassesTheAudioBand)
{
    DcBlocker blocker;
    blocker.prepare (88200.0, 15.0f);

    float y = 0.0f;

    // One second of constant 1 at 88.2 kHz, against a 15 Hz time constant of about 10.6 ms, brings
    // the output below 1e-3.
    for (int i = 0; i < 88200; ++i)
        y = blocker.process (1.0f);

    EXPECT_LT (std::abs (y), 1.0e-3f);

    DcBlocker band;
    band.prepare (88200.0, 15.0f);
    const double gainAt1k = signal_analysis::toneGainDb ([&] (float x) { return band.process (x); }, 1000.0, 88200.0);
    EXPECT_NEAR (gainAt1k, 0.0, 0.01);
    // 2 Hz lies well under the 15 Hz cutoff, so it must fall by more than 15 dB.
    const double gainAt2 =
        signal_analysis::toneGainDb ([&] (float x) { return band.process (x); }, 2.0, 88200.0, 0.01, 88200, 88200 * 2);
    EXPECT_LT (gainAt2, -15.0);
}

// A state that is no number any more would sound for good: it is forgotten, a finite one kept.
TEST (DcBlocker, ForgetsAStateThatIsNotFiniteAndKeepsOneThatIs)
{
    DcBlocker blocker;
    blocker.prepare (48000.0, 10.0f);
    // A single NaN input poisons the stored state, so even a zero input afterwards comes out
    // non-finite.
    blocker.process (std::numeric_limits<float>::quiet_NaN());
    ASSERT_FALSE (std::isfinite (blocker.process (0.0f)));

    blocker.forgetIfNotFinite();
    EXPECT_EQ (blocker.process (0.0f), 0.0f);

    blocker.process (1.0f);
    // After a finite input, the saved x1 and y1 must survive forgetIfNotFinite unchanged.
    const float x1 = blocker.x1, y1 = blocker.y1;
    blocker.forgetIfNotFinite();
    EXPECT_EQ (blocker.x1, x1);
    EXPECT_EQ (blocker.y1, y1);
}
