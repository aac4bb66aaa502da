#include "dsp/NoiseGenerator.h"

#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <vector>

namespace
{
NoiseGenerator makeNoise (int colour, std::uint32_t seed = NoiseGenerator::leftSeed, double rate = 44100.0)
{
    NoiseGenerator noise;
    noise.colour = colour;
    noise.prepare (rate, seed);
    return noise;
}

std::vector<float> render (NoiseGenerator& noise, size_t count)
{
    std::vector<float> out (count);

    for (auto& v : out)
        v = noise.next();

    return out;
}

// Band power per octave, averaged over several spectra.
double octaveSlopeDb (int colour, double lowBand, double octaves)
{
    auto noise = makeNoise (colour);
    double low = 0.0, high = 0.0;

    for (int block = 0; block < 16; ++block)
    {
        const auto spectrum = signal_analysis::powerSpectrum (render (noise, 1 << 14));
        low += signal_analysis::bandPower (spectrum, 44100.0, lowBand, 2.0 * lowBand) / lowBand;
        const double highBand = lowBand * std::pow (2.0, octaves);
        high += signal_analysis::bandPower (spectrum, 44100.0, highBand, 2.0 * highBand) / highBand;
    }

    return 10.0 * std::log10 (high / low) / octaves;
}
} // namespace

TEST (NoiseGenerator, WhiteIsTheXorshiftStateReadAsASignedFraction)
{
    struct Row
    {
        std::uint32_t seed;
        float first, second, third;
    };

    // 32-bit xorshift (13, 17, 5), the state read as a signed integer times 2^-31.
    const Row rows[] = {
        { NoiseGenerator::leftSeed, -0.493656971f, 0.553264173f, -0.450051319f },
        { NoiseGenerator::rightSeed, -0.121589820f, -0.118001510f, 0.065560026f },
        { NoiseGenerator::constructionSeed, -0.792495587f, 0.499286111f, -0.527643877f },
    };

    for (const auto& row : rows)
    {
        auto noise = makeNoise (0, row.seed);
        EXPECT_FLOAT_EQ (noise.next(), row.first) << std::hex << row.seed;
        EXPECT_FLOAT_EQ (noise.next(), row.second) << std::hex << row.seed;
        EXPECT_FLOAT_EQ (noise.next(), row.third) << std::hex << row.seed;
    }

    // A generator that was never prepared starts from the construction seed.
    NoiseGenerator fresh;
    EXPECT_FLOAT_EQ (fresh.next(), rows[2].first);
}

TEST (NoiseGenerator, FirstColouredSamplesFollowTheWhite)
{
    for (const auto seed : { NoiseGenerator::leftSeed, NoiseGenerator::rightSeed })
    {
        auto white = makeNoise (0, seed);
        auto pink = makeNoise (1, seed);
        auto brown = makeNoise (2, seed);
        const float w = white.next();

        const float pinkSum = 0.0555179f + 0.0750759f + 0.153852f + 0.3104856f + 0.5329522f - 0.016898f + 0.5362f;
        EXPECT_NEAR (pink.next(), w * pinkSum * 0.11f, 1.0e-6f) << std::hex << seed;
        EXPECT_NEAR (brown.next(), w * (brown.brownCoeff + 0.02f), 1.0e-7f) << std::hex << seed;
    }

    EXPECT_NEAR (makeNoise (2).brownCoeff, 2.0 * M_PI * 16.0 / 44100.0, 1.0e-7);
    EXPECT_FLOAT_EQ (makeNoise (2, NoiseGenerator::leftSeed, 0.5).brownCoeff, 1.0f);
}

TEST (NoiseGenerator, SequenceRestartsFromItsSeedAtEveryPrepare)
{
    NoiseGenerator noise;
    EXPECT_EQ (noise.state, 0xC0FFEE13u);

    noise.prepare (44100.0, NoiseGenerator::leftSeed);
    const auto first = render (noise, 64);
    noise.colour = 1;
    render (noise, 1000);
    noise.colour = 0;
    noise.prepare (48000.0, NoiseGenerator::leftSeed);
    EXPECT_EQ (render (noise, 64), first);

    for (float b : noise.pink)
        EXPECT_EQ (b, 0.0f);

    auto right = makeNoise (0, NoiseGenerator::rightSeed);
    EXPECT_NE (render (right, 64), first);
}

TEST (NoiseGenerator, WhiteIsUniformOverMinusOneToOne)
{
    auto noise = makeNoise (0);
    double sum = 0.0, squares = 0.0;
    const int count = 1 << 20;

    for (int i = 0; i < count; ++i)
    {
        const float v = noise.next();
        ASSERT_GE (v, -1.0f);
        ASSERT_LE (v, 1.0f);
        sum += v;
        squares += (double) v * v;
    }

    EXPECT_NEAR (sum / count, 0.0, 0.005);
    EXPECT_NEAR (squares / count, 1.0 / 3.0, 0.005);
    EXPECT_NEAR (octaveSlopeDb (0, 200.0, 5.0), 0.0, 0.5);
}

TEST (NoiseGenerator, PinkFallsThreeAndBrownSixDecibelsPerOctave)
{
    EXPECT_NEAR (octaveSlopeDb (1, 100.0, 6.0), -3.0, 0.5);
    EXPECT_NEAR (octaveSlopeDb (2, 40.0, 2.0), -6.0, 1.0);

    auto pink = makeNoise (1);
    auto brown = makeNoise (2);

    for (int i = 0; i < 1 << 20; ++i)
    {
        ASSERT_LE (std::abs (pink.next()), 1.5f);
        ASSERT_LE (std::abs (brown.next()), 1.0f);
    }
}

TEST (NoiseGenerator, UnknownColourIsSilentButAdvances)
{
    auto reference = makeNoise (0);
    reference.next();
    const float second = reference.next();

    auto noise = makeNoise (3);
    EXPECT_EQ (noise.next(), 0.0f);
    noise.colour = 0;
    EXPECT_EQ (noise.next(), second);
}

TEST (NoiseGenerator, BrownStaysClampedAtAnyRate)
{
    for (const double rate : { -5.0, 0.0, 1.0, 100.0, 44100.0, 1.0e7 })
    {
        auto noise = makeNoise (2, NoiseGenerator::rightSeed, rate);
        EXPECT_GE (noise.brownCoeff, 0.0f);
        EXPECT_LE (noise.brownCoeff, 1.0f);

        for (int i = 0; i < 100000; ++i)
        {
            const float v = noise.next();
            ASSERT_TRUE (std::isfinite (v));
            ASSERT_LE (std::abs (v), 1.0f) << "rate " << rate;
        }
    }
}
