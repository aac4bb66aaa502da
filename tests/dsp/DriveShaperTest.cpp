#include "dsp/DriveShaper.h"

#include "support/FadeChecks.h"
#include "support/SameBits.h"
#include "support/SampleRates.h"
#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <memory>
#include <random>
#include <vector>

using namespace vorlans;

namespace
{
float amountForDb (float db)
{
    return std::pow (10.0f, db / 20.0f);
}

DriveShaper makeShaper (int mode, float amount)
{
    DriveShaper shaper;
    shaper.prepare (internalRate);
    shaper.mode = shaper.prevMode = mode;
    shaper.amount = amount;
    return shaper;
}
} // namespace

TEST (DriveShaper, ZeroDecibelsPassesEveryCurveUnchanged)
{
    for (const float amount : { 1.0f, 1.0000005f, 0.5f, 0.0f })
        for (const int mode : { 0, 1, 2, 7, -1 })
            for (const float x : { -3.0f, -0.5f, 0.0f, 0.25f, 1.0f, 10.0f })
            {
                auto shaper = makeShaper (mode, amount);
                shaper.prevInput = 0.9f;
                EXPECT_EQ (shaper.shape (mode, x), x) << "mode " << mode << " amount " << amount;
                EXPECT_EQ (shaper.process (x), x) << "mode " << mode << " amount " << amount;
            }

    // An unknown curve passes the signal even with drive.
    EXPECT_EQ (makeShaper (5, 10.0f).shape (5, 0.3f), 0.3f);
}

TEST (DriveShaper, CurvesHitTheirReferencePoints)
{
    struct Row
    {
        int mode;
        float amount, previous, x, expected, tolerance;
    };

    const Row rows[] = {
        { 0, 10.0f, 0.0f, 1.0f, 0.1f, 1.0e-5f },             // tanh(10) / 10
        { 0, 10.0f, 0.0f, 0.01f, 0.0099668f, 1.0e-6f },      // small signals at unity gain
        { 0, 15.85f, 0.0f, -2.0f, -1.0f / 15.85f, 1.0e-5f }, // saturates at -1/a
        { 2, 2.0f, 0.5f, 0.5f, -0.2455f, 1.0e-4f },          // a2 = 7: 0.7 sin(3.5) for a constant input
        { 2, 2.0f, 0.0f, 0.5f, 0.7f * (1.0f - std::cos (3.5f)) / 3.5f, 1.0e-5f }, // the mean of sin over the step
    };

    for (const auto& row : rows)
    {
        auto shaper = makeShaper (row.mode, row.amount);
        shaper.prevInput = row.previous;
        EXPECT_NEAR (shaper.shape (row.mode, row.x), row.expected, row.tolerance)
            << "mode " << row.mode << " amount " << row.amount << " x " << row.x;
    }
}

TEST (DriveShaper, DiodeIsAsymmetric)
{
    // The weaker reverse branch shows most where the solved diode voltage v = a x / 2 is small.
    for (const float db : { 3.0f, 6.0f, 12.0f, 24.0f })
    {
        const auto shaper = makeShaper (1, amountForDb (db));

        for (const float v : { 0.005f, 0.02f, 0.05f })
        {
            const float x = 2.0f * v / shaper.amount;
            const float positive = std::abs (shaper.shape (1, x));
            const float negative = std::abs (shaper.shape (1, -x));
            EXPECT_GT (std::abs (positive - negative), 0.2f * std::max (positive, negative)) << db << " dB, v " << v;
        }
    }
}

TEST (DriveShaper, DiodeSolvesItsDiodePairAtEveryLevel)
{
    // y + 0.1 (exp (y / 26 mV) - 0.7 exp (-y / 26 mV)) = v, with the output 0.9 * 2 / a * y times
    // the slope at rest: the curve saturates instead of passing loud signals at 0.9 times their level.
    for (const float db : { 1.0f, 6.0f, 12.0f, 24.0f })
    {
        const auto shaper = makeShaper (1, amountForDb (db));

        for (const float x :
             { -10.0f, -2.0f, -1.0f, -0.3f, -0.05f, -0.01f, 0.0f, 0.01f, 0.05f, 0.3f, 1.0f, 2.0f, 10.0f })
        {
            const double v = 0.5 * shaper.amount * x;
            const double y = shaper.shape (1, x) * shaper.amount / (1.8 * DriveShaper::diodeRestSlope);
            const double residual = y + 0.1 * (std::exp (y / 0.026) - 0.7 * std::exp (-y / 0.026)) - v;
            EXPECT_NEAR (residual, 0.0, 1.0e-3 * std::max (1.0, std::abs (v))) << db << " dB, x " << x;
            EXPECT_LT (std::abs (y), 0.25) << db << " dB, x " << x;
        }
    }
}

// Small signals pass every curve near 0.9 to 1 of their level at any drive: the diode's solved
// voltage is scaled back by its slope at rest instead of passing at about -18 dB.
TEST (DriveShaper, SmallSignalsPassEveryCurveNearTheirOwnLevel)
{
    struct Row
    {
        int mode;
        float gain;
    };

    const Row rows[] = { { 0, 1.0f }, { 1, 0.9f }, { 2, 0.7f * 7.0f } };

    for (const auto& row : rows)
        for (const float db : { 0.5f, 6.0f, 12.0f, 24.0f })
        {
            auto shaper = makeShaper (row.mode, amountForDb (db));
            const float x = 1.0e-3f / shaper.amount;
            // The fold's own slope grows with its drive: 0.7 a2 for a2 = (a - 1) 6 + 1, read with a
            // steady input so its anti-aliasing average is the curve itself.
            const float expected = row.mode == 2 ? 0.7f * ((shaper.amount - 1.0f) * 6.0f + 1.0f) : row.gain;
            shaper.prevInput = x;
            const float up = shaper.shape (row.mode, x);
            shaper.prevInput = -x;
            const float slope = (up - shaper.shape (row.mode, -x)) / (2.0f * x);
            EXPECT_NEAR (slope, expected, 0.02f * expected) << "mode " << row.mode << " at " << db << " dB";
        }
}

// Crossing 0 dB in either direction fades between the bypass and the curve, with no step.
TEST (DriveShaper, CrossingZeroDecibelsFadesWithoutAStep)
{
    for (const int mode : { 0, 1, 2 })
        for (const bool leaving : { true, false })
        {
            SCOPED_TRACE (testing::Message()
                          << "mode " << mode << (leaving ? " leaving" : " entering") << " the bypass");
            auto shaper = makeShaper (mode, leaving ? 1.0f : amountForDb (0.5f));
            auto sine = [] (int n) { return 0.9f * (float) std::sin (2.0 * M_PI * 55.0 * n / internalRate); };
            float previous = 0.0f, naturalStep = 0.0f;
            int n = 0;

            for (; n < 2000; ++n)
            {
                const float y = shaper.process (sine (n));
                naturalStep = std::max (naturalStep, std::abs (y - previous));
                previous = y;
            }

            // The amount ramps over 5 ms as the engine's smoother moves it.
            const float from = shaper.amount, to = leaving ? amountForDb (0.5f) : 1.0f;
            float largestStep = 0.0f;

            for (int i = 0; i < 2 * shaper.fadeSteps; ++i, ++n)
            {
                shaper.amount = from + (to - from) * std::min (1.0f, (float) (i + 1) / (float) shaper.fadeSteps);
                const float y = shaper.process (sine (n));
                largestStep = std::max (largestStep, std::abs (y - previous));
                previous = y;
            }

            EXPECT_LT (largestStep, 1.5f * naturalStep);

            // Once faded, it is the plain curve (or the plain bypass): what a shaper that has
            // stood at the final amount all along gives for the same inputs.
            auto settled = makeShaper (mode, shaper.amount);

            for (int k = n - 24; k < n; ++k)
                settled.process (sine (k));

            EXPECT_FLOAT_EQ (shaper.process (sine (n)), settled.process (sine (n)));
        }
}

// The fold's output is its curve smoothed over the last two inputs: for a steady input the
// curve itself, and for inputs along a line the curve's mean over the last two steps' span.
TEST (DriveShaper, FoldSmoothsItsCurveOverTheLastTwoSteps)
{
    const float a = 2.0f; // a2 = 7
    // Near 0.4 a float's step is 2^-25, which u = 7 x turns into about 2.1e-7; 41 of them make 0.86e-5.
    const float smallStepX = 41.0f * std::ldexp (1.0f, -25);

    struct Row
    {
        const char* name;
        float x, x1, x2;
        double expected;
    };

    // Along a line from u2 to u0 the second-order smoothing is the curve's mean weighted by a
    // triangle over [u2, u0]: 1 / w² times the integral of (w - |u - c|) 0.7 sin (u), c the
    // middle and w the half width, which is 0.7 sin (c) 2 (1 - cos w) / w².
    const auto triangleMean = [] (double u0, double u2)
    {
        const double c = 0.5 * (u0 + u2), w = 0.5 * (u0 - u2);
        return 0.7 * std::sin (c) * 2.0 * (1.0 - std::cos (w)) / (w * w);
    };

    const Row rows[] = {
        { "steady", 0.5f, 0.5f, 0.5f, 0.7 * std::sin (3.5) },
        { "rising along a line", 0.3f, 0.2f, 0.1f, triangleMean (2.1, 0.7) },
        { "falling along a line", -0.1f, 0.05f, 0.2f, triangleMean (-0.7, 1.4) },
        { "a tiny step up and back", 0.4f, 0.40000001f, 0.4f, 0.7 * std::sin (2.8) },
        // Steps in u of 0.86e-5 and 1.7e-5, either side of the step below which the quotients
        // give way to their limits; where the quotients still hold, their differences are
        // smallest against the values they are taken from.
        { "rising in steps just under the limits' threshold", 0.4f + 2.0f * smallStepX, 0.4f + smallStepX, 0.4f, 0.0 },
        { "rising in steps just over the limits' threshold", 0.4f + 4.0f * smallStepX, 0.4f + 2.0f * smallStepX, 0.4f,
          0.0 },
    };

    for (const auto& row : rows)
    {
        // Rows along a line whose mean is left 0 take it from their inputs as floats.
        const double a2 = 7.0;
        const double expected = row.expected != 0.0 ? row.expected : triangleMean (a2 * row.x, a2 * row.x2);
        EXPECT_NEAR (DriveShaper::foldSample (row.x, row.x1, row.x2, a), expected, 2.0e-6) << row.name;
    }
}

// In the band the voice keeps, the fold aliases at least 25 dB below its first-order form (the
// curve's mean over each single step at the shaper's own rate), which itself aliases far less
// than the plain curve.
TEST (DriveShaper, FoldAntiAliasingLowersAliasing)
{
    struct Row
    {
        float db, level;
        double frequency;
    };

    // Settings whose folds reach past the internal rate's Nyquist frequency.
    const Row rows[] = { { 6.0f, 0.9f, 11001.3 }, { 3.0f, 0.8f, 15001.3 }, { 12.0f, 0.8f, 7001.3 },
                         { 12.0f, 0.8f, 3321.7 }, { 18.0f, 0.8f, 3321.7 }, { 24.0f, 0.9f, 1046.5 },
                         { 24.0f, 0.6f, 2637.0 } };

    for (const auto& row : rows)
    {
        auto shaper = makeShaper (2, amountForDb (row.db));
        auto firstOrderForm = makeShaper (2, amountForDb (row.db));
        std::vector<float> smoothed (1 << 16), firstOrder (1 << 16);

        for (size_t n = 0; n < smoothed.size(); ++n)
        {
            const float x = row.level * (float) std::sin (2.0 * M_PI * row.frequency * (double) n / internalRate);
            smoothed[n] = shaper.process (x);
            firstOrder[n] = firstOrderForm.shape (2, x);
            firstOrderForm.prevInput = x;
        }

        // In the band the voice keeps: what lands above it goes with the decimation to the host rate.
        const auto aliasesDb = [&row] (const std::vector<float>& x)
        { return signal_analysis::inharmonicEnergyDb (x, row.frequency, internalRate, 20.0, 20000.0); };
        const double withAntiAliasing = aliasesDb (smoothed);
        const double firstOrderOnly = aliasesDb (firstOrder);
        EXPECT_LT (withAntiAliasing, firstOrderOnly - 25.0)
            << row.db << " dB, level " << row.level << ", " << row.frequency << " Hz: " << withAntiAliasing
            << " against " << firstOrderOnly;
    }
}

TEST (DriveShaper, CurveChangeCrossfadesWithoutAStep)
{
    const float amount = amountForDb (18.0f);
    auto shaper = makeShaper (0, amount);
    EXPECT_EQ (shaper.fadeSteps, 441);

    auto sine = [] (int n) { return 0.6f * (float) std::sin (2.0 * M_PI * 110.0 * n / internalRate); };
    float previous = 0.0f;
    int n = 0;

    for (; n < 500; ++n)
        previous = shaper.process (sine (n));

    shaper.changeMode (2);
    EXPECT_EQ (shaper.prevMode, 0);
    EXPECT_EQ (shaper.fadeCounter, 441);

    // The new curve alone, fed the same input, for comparison once the fade has run.
    auto target = makeShaper (2, amount);
    target.prevInput = sine (n - 1);

    float largestStep = 0.0f, largestNaturalStep = 0.0f, previousTarget = target.shape (2, sine (n - 1));

    for (int i = 0; i < 441; ++i, ++n)
    {
        const float y = shaper.process (sine (n));
        const float t = target.process (sine (n));
        largestStep = std::max (largestStep, std::abs (y - previous));
        largestNaturalStep = std::max (largestNaturalStep, std::abs (t - previousTarget));
        previous = y;
        previousTarget = t;
    }

    EXPECT_LT (largestStep, largestNaturalStep + 0.01f);

    for (int i = 0; i < 100; ++i, ++n)
        ASSERT_EQ (shaper.process (sine (n)), target.process (sine (n)));
}

TEST (DriveShaper, CrossfadeGainsKeepTheLevel)
{
    struct Row
    {
        int from, to;
        float fromOutput, toOutput;
    };

    // Fed 1 at a = 4: an unknown curve passes it, "soft" gives tanh(4) / 4. Two passing curves
    // stay at 1 throughout the fade; the others show which side fades out.
    const float soft = std::tanh (4.0f) / 4.0f;
    const Row rows[] = { { 8, 9, 1.0f, 1.0f }, { 8, 0, 1.0f, soft }, { 0, 8, soft, 1.0f } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "mode " << row.from << " -> " << row.to);
        auto shaper = makeShaper (row.from, 4.0f);
        shaper.fadeSteps = 100;
        shaper.changeMode (row.to);
        expectLevelKeepingFade ([&] (float x) { return shaper.process (x); }, 100, row.fromOutput, row.toOutput);
    }
}

TEST (DriveShaper, StaysFiniteForAnyFiniteInput)
{
    std::mt19937 random (99);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);

    for (int trial = 0; trial < 300; ++trial)
    {
        auto shaper = makeShaper (trial % 3, amountForDb (unit (random) * 30.0f));
        const float scale = std::pow (10.0f, unit (random) * 8.0f - 3.0f);

        for (int i = 0; i < 2000; ++i)
        {
            if (i % 500 == 0)
                shaper.changeMode ((int) (unit (random) * 4.0f));

            const float x = (unit (random) * 2.0f - 1.0f) * scale;
            const float y = shaper.process (x);
            ASSERT_TRUE (std::isfinite (y)) << "trial " << trial << " x " << x;
            ASSERT_LE (std::abs (y), std::max (1.5f, std::abs (x) * 1.5f)) << "trial " << trial << " x " << x;
        }
    }
}

TEST (DriveShaper, ProcessGivesExactlyTheCurveAsTheAmountAndInputMove)
{
    // process() reuses the fold's last sine and quotient while the amount holds; any reuse
    // across a changed amount, a repeated input or a cleared state shows as a bit that differs
    // from the fold worked out afresh for every sample.
    struct Row
    {
        const char* name;
        int amountHold;  // samples per amount value
        int inputRepeat; // samples per input value
    };

    const Row rows[] = {
        { "steady amount", 100000, 1 },
        { "amount moving every sample", 1, 1 },
        { "amount moving every third sample", 3, 1 },
        { "repeated inputs", 7, 4 },
    };

    for (const int mode : { 0, 1, 2 })
        for (const auto& row : rows)
        {
            SCOPED_TRACE (testing::Message() << "mode " << mode << ", " << row.name);
            auto shaper = makeShaper (mode, amountForDb (12.0f));
            auto fresh = shaper;
            fresh.foldFromScratch = true;
            std::mt19937 random (11);
            std::uniform_real_distribution<float> unit (0.0f, 1.0f);
            float x = 0.0f;

            for (int n = 0; n < 3000; ++n)
            {
                if (n % row.amountHold == 0)
                    shaper.amount = fresh.amount = amountForDb (3.0f + 21.0f * unit (random));

                if (n % row.inputRepeat == 0)
                    x = 1.6f * unit (random) - 0.8f;

                if (n == 1500)
                {
                    shaper.clear();
                    fresh.clear();
                }

                const float expected = mode == 2 ? fresh.process (x) : shaper.shape (mode, x);
                ASSERT_TRUE (sameBits (shaper.process (x), expected)) << "sample " << n;
            }
        }
}

TEST (DriveShaper, PairGivesEachSideExactlyWhatItGivesAlone)
{
    // The pair runs both sides in lanes only on the fold's steady path; every other case, and
    // every switch between them, must leave outputs and states as two separate shapers would.
    struct Row
    {
        const char* name;
        int mode;
        float rightDbOffset; // the right side's amount differs by this many dB
        int amountHold;      // samples per amount value
        int inputRepeat;     // samples per input value (a repeat is a step too small for the quotient)
        bool crossBypass;    // amounts around 0 dB
        bool changeCurve;    // curve changes, which fade
    };

    const Row rows[] = {
        { "steady fold", 2, 0.0f, 100000, 1, false, false },
        { "fold, amount moving every second sample", 2, 0.0f, 2, 1, false, false },
        { "fold, sides at different amounts", 2, 1.5f, 5, 1, false, false },
        { "fold, repeated inputs", 2, 0.0f, 50, 3, false, false },
        { "fold crossing 0 dB", 2, 0.0f, 40, 1, true, false },
        { "curve changes", 2, 0.0f, 30, 1, false, true },
        { "soft", 0, 0.0f, 7, 1, false, false },
        { "diode", 1, 0.0f, 7, 1, false, false },
    };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        auto left = makeShaper (row.mode, amountForDb (12.0f));
        auto right = makeShaper (row.mode, amountForDb (12.0f));
        auto aloneLeft = left;
        auto aloneRight = right;
        std::mt19937 random (23);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        float xl = 0.0f, xr = 0.0f;

        for (int n = 0; n < 4000; ++n)
        {
            if (n % row.amountHold == 0)
            {
                const float db = row.crossBypass ? 0.4f * unit (random) - 0.2f : 3.0f + 21.0f * unit (random);
                left.amount = aloneLeft.amount = amountForDb (db);
                right.amount = aloneRight.amount = amountForDb (db + row.rightDbOffset);
            }

            if (row.changeCurve && n % 500 == 250)
            {
                const int next = (left.mode + 1) % 3;
                for (auto* s : { &left, &right, &aloneLeft, &aloneRight })
                    s->changeMode (next);
            }

            if (n % row.inputRepeat == 0)
            {
                xl = 1.6f * unit (random) - 0.8f;
                xr = n == 3000 ? std::numeric_limits<float>::quiet_NaN() : 1.6f * unit (random) - 0.8f;
            }

            const StereoLanes both = DriveShaper::processPair (left, right, stereoLanes (xl, xr));
            ASSERT_TRUE (sameBits (both[0], aloneLeft.process (xl))) << "sample " << n;
            ASSERT_TRUE (sameBits (both[1], aloneRight.process (xr))) << "sample " << n;
        }
    }
}

TEST (DriveShaper, BlockGivesExactlyWhatSampleBySampleGives)
{
    // The block works the fold's steady samples a stretch at a time; every sample outside the
    // common form (repeated inputs, huge or non-finite ones, a moved amount), every switch to
    // and from the other paths, and every stretch boundary must leave the outputs, the dry and
    // the state as process() does.
    struct Row
    {
        const char* name;
        int mode;
        int amountHold;  // samples per amount value
        int inputRepeat; // samples per input value
        bool crossBypass;
        bool changeCurve;
        float level;      // input peak
        bool nearPoints; // now and then a sample's two points a hair apart, its next one not
    };

    const Row rows[] = {
        { "steady fold", 2, 100000, 1, false, false, 0.8f, false },
        { "fold, amount moving every sample", 2, 1, 1, false, false, 0.8f, false },
        { "fold, amount moving every third sample", 2, 3, 1, false, false, 0.8f, false },
        { "fold, repeated inputs", 2, 50, 4, false, false, 0.8f, false },
        { "fold, two points a hair apart", 2, 100000, 1, false, false, 0.05f, true },
        { "fold, inputs past the lanes' range", 2, 100, 1, false, false, 3.0e4f, false },
        { "fold crossing 0 dB", 2, 40, 1, true, false, 0.8f, false },
        { "curve changes", 2, 30, 1, false, true, 0.8f, false },
        { "soft", 0, 7, 1, false, false, 0.8f, false },
        { "diode", 1, 7, 1, false, false, 0.8f, false },
    };

    const int blockLengths[] = { 1, 7, 256, 257, 600, 3 };

    for (const bool twoLanes : { false, true })
    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << row.name << (twoLanes ? ", two lanes" : ""));
        auto blocked = makeShaper (row.mode, amountForDb (12.0f));
        auto single = blocked;
        blocked.foldInTwoLanes = twoLanes;
        std::mt19937 random (31);
        std::uniform_real_distribution<float> unit (0.0f, 1.0f);
        std::vector<float> x (4500), amounts (x.size()), wet (x.size()), dry (x.size());
        const auto room = std::make_unique<DriveShaper::FoldStretch>();
        float level = 0.0f, input = 0.0f;

        for (size_t n = 0; n < x.size(); ++n)
        {
            if (n % (size_t) row.amountHold == 0)
                level = amountForDb (row.crossBypass ? 0.4f * unit (random) - 0.2f : 3.0f + 21.0f * unit (random));

            if (n % (size_t) row.inputRepeat == 0)
                input = row.level * (2.0f * unit (random) - 1.0f);

            amounts[n] = level;
            x[n] = n == 2500 ? std::numeric_limits<float>::quiet_NaN() : input;
        }

        // The point half way between the inputs three and four back lands on the third back
        // when that input is the rest of the interpolation over 1 - 2 t3 (t3 the tap beside
        // the middle), all the others as they are: then sample m + 3's two points are nearly
        // one, and the sample after it takes that tiny step as the one before its own.
        if (row.nearPoints)
            for (size_t m = 20; m + 3 < x.size(); m += 10)
            {
                const auto& t = DriveShaper::foldHalfbandTaps;
                const double rest = 2.0 * ((double) t[0] * (x[m + 3] + x[m - 4]) + (double) t[1] * (x[m + 2] + x[m - 3])
                                           + (double) t[2] * (x[m + 1] + x[m - 2]) + (double) t[3] * x[m - 1]);
                x[m] = (float) (rest / (1.0 - 2.0 * (double) t[3]));
            }

        size_t start = 0;

        for (int b = 0; start < x.size(); ++b)
        {
            const size_t length = std::min ((size_t) blockLengths[b % std::size (blockLengths)], x.size() - start);

            if (row.changeCurve && b % 9 == 4)
                for (auto* s : { &blocked, &single })
                    s->changeMode ((s->mode + 1) % 3);

            if (b == 40)
                for (auto* s : { &blocked, &single })
                    s->clear();

            blocked.processBlock (x.data() + start, amounts.data() + start, wet.data() + start, dry.data() + start,
                                  (int) length, *room);

            for (size_t n = start; n < start + length; ++n)
            {
                single.amount = amounts[n];
                const float expected = single.process (x[n]);
                ASSERT_TRUE (sameBits (wet[n], expected)) << "sample " << n << ": " << wet[n] << " against " << expected;
                ASSERT_TRUE (sameBits (dry[n], single.alignedDry())) << "sample " << n;
            }

            start += length;
        }

        // Both go on alike from here, whichever way the next samples come.
        EXPECT_TRUE (sameBits (blocked.prevInput, single.prevInput));
        EXPECT_EQ (blocked.amount, single.amount);

        for (int n = 0; n < 100; ++n)
        {
            const float next = 0.3f * (float) std::sin (0.1 * n);
            ASSERT_TRUE (sameBits (blocked.process (next), single.process (next))) << "after, sample " << n;
        }
    }
}
