/*
 * Checks FilterModel and its four models: 0 ladder, 1 diode, 2 state and 3 phase, with other
 * numbers passing the signal. makeFilter prepares a filter at one cutoff and scales each model's
 * feedback k from a single resonance value; gainDb measures steady tone gain. Responses are
 * compared against the trapezoidal one-pole magnitude, double-precision equations of every model,
 * and a float stage-by-stage cascade. Other tests cover cutoff clamping per model rate, crossfades
 * on model change and finite output under hostile settings. The last tests check that coefficient
 * changes act on the next sample and that Pair runs two sides bit-identically to each side alone.
 */
#include "dsp/FilterModel.h"

#include "support/FadeChecks.h"
#include "support/SampleRates.h"
#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <random>
#include <vector>

using namespace vorlans;

namespace
{
// Setting model and prevModel equal leaves no crossfade pending. The resonance factors 3.95, 4.2,
// 2.5 and 0.95 are repeated in referenceModel and in the change lambda below, so all three must
// stay in step.
FilterModel makeFilter (int model, float cutoff, float resonance = 0.0f, double rate = internalRate)
{
    FilterModel filter;
    filter.prepare (rate);
    filter.model = filter.prevModel = model;
    filter.updateCoefficients (cutoff);
    filter.ladder.k = 3.95f * resonance;
    filter.diode.k = 4.2f * resonance;
    filter.state.k = 2.5f * resonance;
    filter.phase.k = 0.95f * resonance;
    return filter;
}

double gainDb (FilterModel& filter, double frequency, double rate = internalRate)
{
    // The lambda runs the live filter, so its state carries from one measurement into the next.
    return signal_analysis::toneGainDb ([&] (float x) { return filter.process (x); }, frequency, rate);
}

// A trapezoidal one-pole has exactly the analogue magnitude on the prewarped frequency axis.
double onePoleDb (double frequency, double cutoff, double rate)
{
    // With frequency equal to cutoff the ratio is 1, giving -10 log10 2 = -3.01 dB. Four such
    // stages give the -12.04 dB checked below.
    const double ratio = std::tan (M_PI * frequency / rate) / std::tan (M_PI * cutoff / rate);
    return -10.0 * std::log10 (1.0 + ratio * ratio);
}
} // namespace

TEST (FilterModel, LadderWithoutResonanceIsAPlainFourPoleLowpass)
{
    const double cutoff = 1000.0;

    // Unity at DC, -12 dB at the cutoff, 24 dB per octave above, -3 dB near 0.435 of the cutoff.
    for (const double ratio : { 0.05, 0.25, 0.435, 0.5, 1.0, 2.0, 4.0, 8.0 })
    {
        auto filter = makeFilter (0, (float) cutoff);
        const double frequency = cutoff * ratio;
        // With zero resonance the ladder is four equal one-poles, so its dB response is four times
        // one stage's.
        EXPECT_NEAR (gainDb (filter, frequency), 4.0 * onePoleDb (frequency, cutoff, internalRate), 0.05)
            << frequency << " Hz";
    }

    auto filter = makeFilter (0, (float) cutoff);
    EXPECT_NEAR (gainDb (filter, cutoff), -12.04, 0.05);
    // -3 dB over four poles is -0.75 dB each, so ratio² = 10^0.075 − 1 ≈ 0.1885 and the ratio is ≈
    // 0.434 of the prewarped cutoff.
    EXPECT_NEAR (gainDb (filter, 0.435 * cutoff), -3.0, 0.1);
    const double octaveSlope = gainDb (filter, 8.0 * cutoff) - gainDb (filter, 4.0 * cutoff);
    EXPECT_NEAR (octaveSlope, -24.0, 1.0);

    float y = 0.0f;

    // 20000 samples of constant 0.3 let the four stages settle, checking unity gain at DC.
    for (int i = 0; i < 20000; ++i)
        y = filter.process (0.3f);

    EXPECT_NEAR (y, 0.3f, 1.0e-4f);
}

TEST (FilterModel, ResonanceRaisesAPeakNearTheCutoff)
{
    const double cutoff = 2000.0;

    // Only the three cascade models are checked here; the phase model has its own test.
    for (const int model : { 0, 1, 2 })
    {
        auto flat = makeFilter (model, (float) cutoff, 0.0f);
        auto resonant = makeFilter (model, (float) cutoff, 0.85f);

        double peakDb = -1000.0, peakFrequency = 0.0;

        // Sweeps 0.25 to 2 times the cutoff in 2% steps, keeping the loudest point.
        for (double f = 0.25 * cutoff; f <= 2.0 * cutoff; f *= 1.02)
        {
            const double g = gainDb (resonant, f);

            if (g > peakDb)
            {
                peakDb = g;
                peakFrequency = f;
            }
        }

        const double passband = gainDb (resonant, 0.1 * cutoff);
        // The peak must stand 8 dB above the passband at a tenth of the cutoff, lie within 30% of
        // the cutoff, and be 8 dB above the same model without resonance.
        EXPECT_GT (peakDb - passband, 8.0) << "model " << model;
        EXPECT_GT (peakFrequency, 0.7 * cutoff) << "model " << model;
        EXPECT_LT (peakFrequency, 1.3 * cutoff) << "model " << model;
        EXPECT_GT (peakDb, gainDb (flat, peakFrequency) + 8.0) << "model " << model;
    }
}

TEST (FilterModel, StateAndDiodeModelsKeepTheirOwnLevels)
{
    // "state": 0.85 times the four-pole lowpass.
    auto state = makeFilter (2, 1000.0f);
    // 20 log10 0.85 ≈ -1.41 dB added to the four-pole response.
    EXPECT_NEAR (gainDb (state, 100.0), 20.0 * std::log10 (0.85) + 4.0 * onePoleDb (100.0, 1000.0, internalRate), 0.05);
    EXPECT_NEAR (gainDb (state, 1000.0), 20.0 * std::log10 (0.85) - 12.04, 0.05);

    // "diode": the 30 Hz low-cut takes 0.6 of the low end away, so DC comes out at 0.38.
    auto diode = makeFilter (1, 5000.0f);
    float y = 0.0f;

    // At DC the stages pass 1 and the 30 Hz smoother also settles at 1, so the output is (1 − 0.6)
    // × 0.95 = 0.38.
    for (int i = 0; i < 88200; ++i)
        y = diode.process (1.0f);

    EXPECT_NEAR (y, 0.38f, 1.0e-3f);
    // At 1 kHz the slow low-cut state contributes little, leaving the 0.95 trim over four poles at
    // 5 kHz.
    EXPECT_NEAR (gainDb (diode, 1000.0), 20.0 * std::log10 (0.95) + 4.0 * onePoleDb (1000.0, 5000.0, internalRate),
                 0.05);
}

TEST (FilterModel, PhaseModelPassesDcAndNotchesAroundTheCutoff)
{
    const double cutoff = 1000.0;
    auto filter = makeFilter (3, (float) cutoff);

    float y = 0.0f;

    // Each first-order allpass passes DC unchanged, so half dry plus half wet gives back 0.5.
    for (int i = 0; i < 20000; ++i)
        y = filter.process (0.5f);

    EXPECT_NEAR (y, 0.5f, 1.0e-4f);

    double deepest = 0.0, deepestAt = 0.0;

    // Notches fall where the six allpasses together shift the phase by 180 degrees and cancel the
    // dry half.
    for (double f = 0.25 * cutoff; f <= 4.0 * cutoff; f *= 1.01)
    {
        const double g = gainDb (filter, f);

        if (g < deepest)
        {
            deepest = g;
            deepestAt = f;
        }
    }

    EXPECT_LT (deepest, -25.0);
    EXPECT_GT (deepestAt, 0.5 * cutoff);
    EXPECT_LT (deepestAt, 2.0 * cutoff);
    EXPECT_NEAR (gainDb (filter, 30.0), 0.0, 0.2);
}

TEST (FilterModel, CutoffIsClampedPerModelRate)
{
    struct Row
    {
        double rate;
        float cutoff, expected;
    };

    // The cutoff is clamped to 20 Hz .. 0.45 × rate: 44100 gives 19845 and 88200 gives 39690. At
    // rate 30 the upper bound of 13.5 is applied after the 20 Hz floor, so 13.5 wins.
    const Row rows[] = { { 44100.0, 30000.0f, 19845.0f }, { 44100.0, 5.0f, 20.0f },        { 88200.0, 5.0f, 20.0f },
                         { 88200.0, 30000.0f, 30000.0f }, { 88200.0, 50000.0f, 39690.0f }, { 30.0, 1000.0f, 13.5f } };

    for (const auto& row : rows)
    {
        FilterModel filter;
        filter.prepare (row.rate);
        filter.updateCoefficients (row.cutoff);
        // The trapezoidal gain is tan(π × clamped cutoff / rate).
        const float g = std::tan (3.1415927f * row.expected / (float) row.rate);
        EXPECT_NEAR (filter.ladder.g, g, g * 2.0e-6f) << row.rate << " Hz rate, cutoff " << row.cutoff;
        EXPECT_NEAR (filter.diode.g, g, g * 2.0e-6f);
        EXPECT_NEAR (filter.state.g, g, g * 2.0e-6f);
        EXPECT_FLOAT_EQ (filter.phase.fc, row.expected);
        // The low-cut coefficient is 2π·30/rate capped at 1; at rate 30 it would be 6.28, so it
        // becomes 1.
        EXPECT_FLOAT_EQ (filter.diode.lowCoeff, std::min (188.49556f / (float) row.rate, 1.0f));
    }

    // Each model keeps its own rate.
    FilterModel mixed;
    mixed.prepare (88200.0);
    // Only the state model's rate is changed after prepare, so it clamps at 19845 while the ladder
    // keeps 30000.
    mixed.state.rate = 44100.0;
    mixed.updateCoefficients (30000.0f);
    EXPECT_NEAR (mixed.ladder.g, std::tan (3.1415927f * 30000.0f / 88200.0f), 1.0e-5f);
    EXPECT_NEAR (mixed.state.g, std::tan (3.1415927f * 19845.0f / 44100.0f), 2.0e-5f);
}

TEST (FilterModel, ModelChangeCrossfadesWithoutAStep)
{
    auto filter = makeFilter (0, 1500.0f, 0.5f);
    // At internalRate the crossfade lasts 441 samples.
    EXPECT_EQ (filter.fadeSteps, 441);

    auto sine = [] (int n) { return 0.5f * (float) std::sin (2.0 * M_PI * 220.0 * n / internalRate); };
    float previous = 0.0f;
    int n = 0;

    for (; n < 4000; ++n)
        previous = filter.process (sine (n));

    // changeModel keeps the old model as prevModel and restarts fadeCounter at fadeSteps.
    filter.changeModel (3);
    EXPECT_EQ (filter.prevModel, 0);
    EXPECT_EQ (filter.fadeCounter, 441);

    // The phase model alone from the same moment: after the fade both must agree.
    auto target = makeFilter (3, 1500.0f, 0.5f);
    float largestStep = 0.0f;

    for (int i = 0; i < 441; ++i, ++n)
    {
        const float y = filter.process (sine (n));
        target.process (sine (n));
        largestStep = std::max (largestStep, std::abs (y - previous));
        previous = y;
    }

    // A 220 Hz sine of 0.5 moves at most 0.008 per sample.
    EXPECT_LT (largestStep, 0.02f);
    EXPECT_EQ (filter.fadeCounter, 0);

    // Bit equality requires the faded-in model to have run every fade sample from the same
    // starting state as target.
    for (int i = 0; i < 100; ++i, ++n)
        ASSERT_EQ (filter.process (sine (n)), target.process (sine (n)));

    // The ladder kept its state while unused.
    EXPECT_NE (filter.ladder.s4, 0.0f);
}

TEST (FilterModel, CrossfadeGainsKeepTheLevelAndUnknownModelsPassTheSignal)
{
    EXPECT_EQ (makeFilter (7, 1000.0f).process (0.25f), 0.25f);

    struct Row
    {
        int from, to;
        float fromOutput, toOutput;
    };

    // Fed 1: an unknown model passes it; the ladder of a filter without a rate has g = 0 and
    // gives 0. Two passing models stay at 1 throughout the fade; the others show which side
    // fades out.
    const Row rows[] = { { 7, 9, 1.0f, 1.0f }, { 7, 0, 1.0f, 0.0f }, { 0, 7, 0.0f, 1.0f } };

    for (const auto& row : rows)
    {
        SCOPED_TRACE (testing::Message() << "model " << row.from << " -> " << row.to);
        // Rate 0 makes the ladder's g zero, so the ladder outputs 0 for an input of 1.
        auto filter = makeFilter (row.from, 1000.0f, 0.0f, 0.0);
        // A shorter fade keeps the level check quick.
        filter.fadeSteps = 100;
        filter.changeModel (row.to);
        expectLevelKeepingFade ([&] (float x) { return filter.process (x); }, 100, row.fromOutput, row.toOutput);
    }
}

TEST (FilterModel, StaysFiniteForAnyFiniteInputCutoffResonanceAndRate)
{
    std::mt19937 random (7);
    std::uniform_real_distribution<float> unit (0.0f, 1.0f);
    // -1, 0 and 1 are rates the filter must survive without producing NaN.
    const double rates[] = { -1.0, 0.0, 1.0, 8000.0, 44100.0, 88200.0, 192000.0, 768000.0 };

    for (int trial = 0; trial < 400; ++trial)
    {
        const double rate = rates[trial % 8];
        auto filter = makeFilter (trial % 4, 1000.0f, unit (random), rate);
        // Input scale ranges from 10^-3 to 10^5.
        const float scale = std::pow (10.0f, unit (random) * 8.0f - 3.0f);

        for (int i = 0; i < 3000; ++i)
        {
            if (i % 100 == 0)
                filter.updateCoefficients (std::pow (10.0f, unit (random) * 6.0f));

            if (i % 700 == 0)
                filter.changeModel ((int) (unit (random) * 4.0f));

            const float y = filter.process ((unit (random) * 2.0f - 1.0f) * scale);
            ASSERT_TRUE (std::isfinite (y)) << "trial " << trial << " rate " << rate;
        }
    }
}

namespace
{
/** The four models' equations with resonance, evaluated in double straight from their
    definitions: G = g / (1 + g) and one trapezoidal stage v = (in - s) G, y = v + s, s = y + v. */
std::vector<double> referenceModel (int model, double cutoff, double resonance, const std::vector<float>& input)
{
    const double rate = internalRate;
    // The same clamp as the filter: 20 Hz up to 0.45 of the rate.
    const double fc = std::min (std::max (cutoff, 20.0), 0.45 * rate);
    const double g = std::tan (M_PI * fc / rate);
    const double G = g / (1.0 + g);
    double s[4] = {}, z[6] = {}, a[6] = {};
    double low = 0.0, feedback = 0.0;

    // The six allpass corners are h·b^i, running from half the cutoff to twice it. At 1500 Hz that
    // is 750 to 3000 Hz, with b = 4^0.2 ≈ 1.32.
    const double h = 0.5 * fc;
    const double b = std::pow (2.0 * fc / std::max (1.0, h), 0.2);

    for (int i = 0; i < 6; ++i)
    {
        const double t = std::tan (M_PI * std::min (std::max (std::pow (b, i) * h, 20.0), 0.45 * rate) / rate);
        // First-order allpass coefficient from the prewarped corner.
        a[i] = (1.0 - t) / (1.0 + t);
    }

    const auto stages = [&] (double in)
    {
        for (double& state : s)
        {
            const double v = (in - state) * G;
            in = v + state;
            state = in + v;
        }

        return in;
    };

    std::vector<double> out;

    for (const float xf : input)
    {
        const double x = xf;
        // One stage gives y = G·in + s/(1+g), so four stages give G⁴x + sum. sum is therefore the
        // part of this sample's output that does not depend on x, which the feedback uses without
        // a one-sample delay.
        const double sum = (G * G * G * s[0] + G * G * s[1] + G * s[2] + s[3]) / (1.0 + g);

        switch (model)
        {
            case 0:
            {
                const double k = 3.95 * resonance;
                out.push_back (stages ((1.0 + 0.5 * k) * x - k * std::tanh (sum)));
                break;
            }
            case 1:
            {
                const double k = 4.2 * resonance;
                // The diode feedback is asymmetric: negative values saturate at 0.85 instead of 1.
                const double f = sum >= 0.0 ? std::tanh (sum) : 0.85 * std::tanh (sum / 0.85);
                const double y4 = stages (x - k * f);
                // A one-pole at 30 Hz tracks the low end; 0.6 of it is subtracted from the output.
                low += (y4 - low) * (2.0 * M_PI * 30.0 / rate);
                out.push_back ((y4 - 0.6 * low) * 0.95);
                break;
            }
            case 2:
            {
                const double k = 2.5 * resonance;
                const double u = (1.0 + k) * x;
                const double G4 = G * G * G * G;
                // (G4·u + sum)/(1 + k·G4) solves y = G4(u − k·y) + sum, the linear loop, and tanh
                // is applied to that estimate.
                out.push_back (0.85 * stages (u - k * std::tanh ((G4 * u + sum) / (1.0 + k * G4))));
                break;
            }
            default:
            {
                // The phase model's feedback is the previous sample's allpass output.
                double u = x - 0.95 * resonance * feedback;

                for (int i = 0; i < 6; ++i)
                {
                    const double y = z[i] - a[i] * u;
                    z[i] = u + a[i] * y;
                    u = y;
                }

                feedback = u;
                // Half dry plus half allpass chain produces the notches.
                out.push_back (0.5 * (u + x));
                break;
            }
        }
    }

    return out;
}
} // namespace

TEST (FilterModel, EveryModelFollowsItsEquationsWithResonance)
{
    // A loud, bright input that drives the feedback saturation of every model.
    std::mt19937 random (3);
    std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
    std::vector<float> input (3000);

    for (size_t n = 0; n < input.size(); ++n)
        input[n] = 1.5f * (float) std::sin (2.0 * M_PI * 110.0 * (double) n / internalRate) + noise (random);

    for (const int model : { 0, 1, 2, 3 })
        for (const float resonance : { 0.0f, 0.4f, 0.9f })
        {
            auto filter = makeFilter (model, 1500.0f, resonance);
            const auto expected = referenceModel (model, 1500.0, resonance, input);

            for (size_t n = 0; n < input.size(); ++n)
                ASSERT_NEAR (filter.process (input[n]), expected[n], 2.0e-4)
                    << "model " << model << " resonance " << resonance << " sample " << n;
        }
}

TEST (FilterModel, CutoffAndResonanceChangesTakeEffectOnTheNextSample)
{
    // Each model keeps what it derives from the cutoff and resonance between samples. After a
    // change it must run exactly as a copy that derives everything afresh from the same state.
    struct Row
    {
        const char* name;
        float cutoff;
        float resonance;
    };

    const Row rows[] = {
        { "resonance only", 900.0f, 0.8f },
        { "cutoff only", 2500.0f, 0.3f },
        { "both", 300.0f, 0.95f },
        { "neither", 900.0f, 0.3f },
    };

    std::mt19937 random (5);
    std::uniform_real_distribution<float> noise (-1.0f, 1.0f);

    for (const int model : { 0, 1, 2, 3 })
        for (const auto& row : rows)
        {
            SCOPED_TRACE (testing::Message() << "model " << model << ", " << row.name);
            auto filter = makeFilter (model, 900.0f, 0.3f);

            for (int i = 0; i < 500; ++i)
                filter.process (noise (random));

            const auto change = [&] (FilterModel& f)
            {
                f.updateCoefficients (row.cutoff);
                f.ladder.k = 3.95f * row.resonance;
                f.diode.k = 4.2f * row.resonance;
                f.state.k = 2.5f * row.resonance;
                f.phase.k = 0.95f * row.resonance;
            };

            // fresh clears the cached derivations d and rebuilds the allpass corners, so equality
            // shows filter refreshes everything it caches as soon as settings change. The
            // "neither" row checks that a change to the same values alters nothing.
            auto fresh = filter;
            fresh.ladder.d = {};
            fresh.diode.d = {};
            fresh.state.d = {};
            change (filter);
            change (fresh);
            fresh.updateAllpasses();

            for (int i = 0; i < 500; ++i)
            {
                const float x = noise (random);
                ASSERT_EQ (filter.process (x), fresh.process (x)) << "sample " << i;
            }
        }
}

TEST (FilterModel, PhaseModelTakesTheCutoffSetWhileAnotherModelPlayed)
{
    // The allpass corners are derived only when the phase model runs; switching to it must
    // still use the last cutoff, not the one it last ran at.
    for (const float cutoff : { 2500.0f, 40.0f, 9000.0f })
    {
        auto filter = makeFilter (0, 900.0f, 0.5f);
        auto fresh = makeFilter (3, cutoff, 0.5f);

        for (int i = 0; i < 200; ++i)
        {
            // The cutoff moves while only the ladder runs, so the phase model does not see these
            // changes.
            filter.updateCoefficients (900.0f + 10.0f * (float) i);
            filter.process (0.1f);
        }

        filter.updateCoefficients (cutoff);
        filter.process (0.1f);
        // Switching with model and prevModel equal skips the fade, so the very first phase sample
        // must already use the latest cutoff.
        filter.model = filter.prevModel = 3;

        for (int i = 0; i < 300; ++i)
        {
            const float x = 0.5f * (float) std::sin (0.05 * i);
            ASSERT_EQ (filter.process (x), fresh.process (x)) << cutoff << " Hz, sample " << i;
        }
    }
}

namespace
{
/** The three cascade models as they were first written in float: one stage after another
    (v = (in - s) G, y = v + s, s = y + v) with tanh rounded from double. */
struct SerialCascade
{
    int model = 0;
    double rate = internalRate;
    float g = 0.0f, k = 0.0f, s[4] {}, low = 0.0f;

    void setCutoff (float fc)
    {
        // Dividing π by the rate first gives a rounding order of its own, which the 5e-6 bound
        // must absorb.
        g = std::tan (3.1415927f / (float) rate * std::min (std::max (fc, 20.0f), 0.45f * (float) rate));
    }

    float stages (float in)
    {
        const float G = g / (1.0f + g);

        for (float& state : s)
        {
            const float v = (in - state) * G;
            in = v + state;
            state = in + v;
        }

        return in;
    }

    float process (float x)
    {
        const float inv = 1.0f / (1.0f + g);
        const float G = g * inv;
        // The same input-free part of the cascade output as sum in referenceModel, in float.
        const float S = (G * G * G * s[0] + G * G * s[1] + G * s[2] + s[3]) * inv;

        switch (model)
        {
            case 0: return stages ((1.0f + 0.5f * k) * x - k * tanhRounded (S));
            case 1:
            {
                const float f = S >= 0.0f ? tanhRounded (S) : 0.85f * tanhRounded (S / 0.85f);
                const float y4 = stages (x - k * f);
                // Clamped to 0..1, matching diode.lowCoeff in the clamping test.
                low += (y4 - low) * std::clamp (188.49556f / (float) rate, 0.0f, 1.0f);
                return (y4 - 0.6f * low) * 0.95f;
            }
            default:
            {
                const float u = (1.0f + k) * x;
                const float G4 = G * G * G * G;
                return 0.85f * stages (u - k * tanhRounded ((G4 * u + S) / (1.0f + k * G4)));
            }
        }
    }
};
} // namespace

TEST (FilterModel, CascadeModelsMatchTheStageByStageForm)
{
    // The cascades solve their four stages from the input at once and take a float tanh; they
    // must stay within float rounding of the stage-by-stage form, also near self-oscillation,
    // at the cutoff's ends and while the cutoff moves every other sample.
    struct Row
    {
        float cutoff;
        float resonance;
        bool moving;
    };

    // Near the top cutoff with resonance the ladder rings at almost half the rate and any
    // rounding grows, in either form, so it is checked with less resonance there.
    const Row rows[] = {
        { 20.0f, 0.0f, false },    { 300.0f, 0.5f, false }, { 1500.0f, 0.85f, false }, { 6000.0f, 0.95f, false },
        { 40000.0f, 0.3f, false }, { 200.0f, 0.85f, true }, { 2000.0f, 1.0f, true },
    };

    std::mt19937 random (9);
    std::uniform_real_distribution<float> noise (-0.3f, 0.3f);
    std::vector<float> input (4000);

    for (size_t n = 0; n < input.size(); ++n)
        input[n] = 1.2f * (float) std::sin (2.0 * M_PI * 87.0 * (double) n / internalRate) + noise (random);

    for (const int model : { 0, 1, 2 })
        for (const auto& row : rows)
        {
            SCOPED_TRACE (testing::Message() << "model " << model << ", " << row.cutoff << " Hz, resonance "
                                             << row.resonance << (row.moving ? ", moving" : ""));
            auto filter = makeFilter (model, row.cutoff, row.resonance);
            SerialCascade reference;
            reference.model = model;
            // Takes k from the filter itself so the reference uses the exact float feedback
            // amount.
            reference.k = model == 0 ? filter.ladder.k : (model == 1 ? filter.diode.k : filter.state.k);
            reference.setCutoff (row.cutoff);
            double worst = 0.0;

            for (size_t n = 0; n < input.size(); ++n)
            {
                if (row.moving && n % 2 == 0)
                {
                    // The cutoff swings ±50% slowly and is updated every other sample in both
                    // forms.
                    const float cutoff = row.cutoff * (1.0f + 0.5f * (float) std::sin (0.003 * (double) n));
                    filter.updateCoefficients (cutoff);
                    reference.setCutoff (cutoff);
                }

                worst = std::max (worst, (double) std::abs (filter.process (input[n]) - reference.process (input[n])));
            }

            // 5e-6 is a few float ulps at an amplitude near 1.5.
            EXPECT_LE (worst, 5.0e-6); // the input peaks near 1.5
        }
}

TEST (FilterModel, SidesRunSideBySideExactlyAsEachAlone)
{
    // Two sides with different inputs and states; the pair must give each side's bits, hand
    // the states back exactly, and refuse what it cannot run side by side.
    const struct
    {
        int model;
        float cutoff, resonance;
    } rows[] = {
        { FilterKind::ladder, 900.0f, 0.0f }, { FilterKind::ladder, 2500.0f, 0.9f },
        { FilterKind::diode, 300.0f, 0.85f }, { FilterKind::diode, 40.0f, 1.0f },
        { FilterKind::state, 1200.0f, 0.6f }, { FilterKind::state, 39000.0f, 0.3f },
    };

    std::mt19937 random (7);
    std::uniform_real_distribution<float> sample (-1.5f, 1.5f);

    for (const auto& row : rows)
    {
        auto left = makeFilter (row.model, row.cutoff, row.resonance);
        auto right = makeFilter (row.model, row.cutoff, row.resonance);
        // Copies made before any run, fed the same inputs outside the pair, serve as the
        // reference.
        auto aloneLeft = left, aloneRight = right;

        for (int run = 0; run < 4; ++run)
        {
            // Settings change between runs, as the engine changes them between host samples.
            const float cutoff = row.cutoff * (1.0f + 0.3f * (float) run);
            for (auto* f : { &left, &right, &aloneLeft, &aloneRight })
                f->updateCoefficients (cutoff);

            // canPair must still hold after both sides get identical coefficients.
            ASSERT_TRUE (FilterModel::Pair::canPair (left, right)) << "model " << row.model;
            FilterModel::Pair pair;
            pair.load (left, right);

            for (int n = 0; n < 500; ++n)
            {
                // The right side gets an exact zero every seventh sample while the left gets
                // noise, so the lanes differ.
                const float xl = sample (random), xr = n % 7 == 0 ? 0.0f : sample (random);
                const StereoLanes y = pair.process (stereoLanes (xl, xr));
                const float pairLeft = y[0], pairRight = y[1];
                const float yl = aloneLeft.process (xl), yr = aloneRight.process (xr);
                // memcmp compares bits, which is stricter than == (it tells -0 from +0).
                ASSERT_EQ (std::memcmp (&yl, &pairLeft, sizeof yl), 0)
                    << "model " << row.model << " run " << run << " sample " << n;
                ASSERT_EQ (std::memcmp (&yr, &pairRight, sizeof yr), 0)
                    << "model " << row.model << " run " << run << " sample " << n;
            }

            // store runs every run and the next run reloads from left and right, so a store and
            // load round trip must lose nothing.
            pair.store (left, right);
        }

        // Handed back, each side goes on exactly as its twin that ran alone.
        for (int n = 0; n < 50; ++n)
        {
            const float x = sample (random);
            ASSERT_EQ (left.process (x), aloneLeft.process (x)) << "model " << row.model;
            // The right side is fed -x so the two sides still differ.
            ASSERT_EQ (right.process (-x), aloneRight.process (-x)) << "model " << row.model;
        }
    }

    // Not side by side: another model, other coefficients, a model fade, or the phase model.
    auto a = makeFilter (FilterKind::diode, 500.0f, 0.5f);
    auto b = makeFilter (FilterKind::ladder, 500.0f, 0.5f);
    // Pairing is refused for a different model, a 510 Hz cutoff, a 0.6 resonance, a pending model
    // fade even when both sides match, and the phase model even paired with itself.
    EXPECT_FALSE (FilterModel::Pair::canPair (a, b));
    b = makeFilter (FilterKind::diode, 510.0f, 0.5f);
    EXPECT_FALSE (FilterModel::Pair::canPair (a, b));
    b = makeFilter (FilterKind::diode, 500.0f, 0.6f);
    EXPECT_FALSE (FilterModel::Pair::canPair (a, b));
    b = a;
    b.changeModel (FilterKind::state);
    a.changeModel (FilterKind::state);
    EXPECT_FALSE (FilterModel::Pair::canPair (a, b));
    auto p = makeFilter (FilterKind::phase, 500.0f, 0.5f);
    EXPECT_FALSE (FilterModel::Pair::canPair (p, p));
}
