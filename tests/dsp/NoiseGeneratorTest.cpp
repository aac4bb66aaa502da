/*
 * Tests a seeded noise source with three colours (0 white, 1 pink, 2 brown), where any other
 * colour gives silence. Its output is checked against exact xorshift values, simple statistics and
 * spectra measured with signal_analysis. The helpers build a prepared generator, draw samples from
 * it in order and turn blocks of spectra into a slope in dB per octave. prepare reseeds the state
 * and clears the pink filter memory, so every comparison starts from a known point. The last group
 * replays each generator in a local sample-by-sample model and requires fill and fillPair to match
 * it bit for bit.
 */
#include "dsp/NoiseGenerator.h"

#include "support/SignalAnalysis.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <vector>

using namespace vorlans;

namespace
{
// Colour is set before prepare. The default 44.1 kHz rate is the one octaveSlopeDb assumes,
// because it passes 44100 to bandPower.
NoiseGenerator makeNoise (int colour, std::uint32_t seed = NoiseGenerator::leftSeed, double rate = 44100.0)
{
    NoiseGenerator noise;
    noise.colour = colour;
    noise.prepare (rate, seed);
    return noise;
}

// Each sample comes from next(), so a second call continues the same sequence rather than
// restarting it.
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
    // A single generator feeds all 16 blocks, so every spectrum comes from fresh samples of one
    // continuous sequence.
    auto noise = makeNoise (colour);
    double low = 0.0, high = 0.0;

    for (int block = 0; block < 16; ++block)
    {
        const auto spectrum = signal_analysis::powerSpectrum (render (noise, 1 << 14));
        // An octave band from f to 2f is f wide, so dividing its power by the lower edge gives
        // power per hertz and makes bands of different widths comparable.
        low += signal_analysis::bandPower (spectrum, 44100.0, lowBand, 2.0 * lowBand) / lowBand;
        // For example, lowBand 100 with 6 octaves puts the upper band at 6400 to 12800 Hz.
        const double highBand = lowBand * std::pow (2.0, octaves);
        high += signal_analysis::bandPower (spectrum, 44100.0, highBand, 2.0 * highBand) / highBand;
    }

    // The summed densities' ratio in dB, spread over the octave count, is the slope per octave:
    // about 0 for white, -3 for pink and -6 for brown.
    return 10.0 * std::log10 (high / low) / octaves;
}
} // namespace

TEST (NoiseGenerator, WhiteIsTheXorshiftStateReadAsASignedFraction)
{
    // Three consecutive outputs per seed, so a change to the shifts, their order or the scaling
    // moves every value.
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
        // Colour 0 returns the scaled state with no filtering, so the values follow from the
        // recurrence alone.
        auto noise = makeNoise (0, row.seed);
        EXPECT_FLOAT_EQ (noise.next(), row.first) << std::hex << row.seed;
        EXPECT_FLOAT_EQ (noise.next(), row.second) << std::hex << row.seed;
        EXPECT_FLOAT_EQ (noise.next(), row.third) << std::hex << row.seed;
    }

    // A generator that was never prepared starts from the construction seed.
    NoiseGenerator fresh;
    // A default-constructed generator must begin exactly where one prepared with constructionSeed
    // begins.
    EXPECT_FLOAT_EQ (fresh.next(), rows[2].first);
}

TEST (NoiseGenerator, FirstColouredSamplesFollowTheWhite)
{
    for (const auto seed : { NoiseGenerator::leftSeed, NoiseGenerator::rightSeed })
    {
        auto white = makeNoise (0, seed);
        // At 48 kHz, where the pink filter's constants are Kellet's own.
        auto pink = makeNoise (1, seed, 48000.0);
        auto brown = makeNoise (2, seed);
        // With the same seed all three generators draw the same first white value, and every
        // filter memory starts at zero.
        const float w = white.next();

        // On the first pink sample each one-pole term holds only its input gain times white, and
        // the delayed term b[6] is still zero. The output is therefore white times the six input
        // gains plus the direct term, all times 0.11.
        const float pinkSum = 0.0555179f + 0.0750759f + 0.153852f + 0.3104856f + 0.5329522f - 0.016898f + 0.5362f;
        EXPECT_NEAR (pink.next(), w * pinkSum * 0.11f, 1.0e-6f) << std::hex << seed;
        // Brown starts at zero, so the first output is white times (brownCoeff + brownWhite),
        // which is far below the clamp.
        EXPECT_NEAR (brown.next(), w * (brown.brownCoeff + brown.brownWhite), 1.0e-7f) << std::hex << seed;
    }

    // brownCoeff is 2*pi*16/rate, about 0.00228 at 44.1 kHz.
    EXPECT_NEAR (makeNoise (2).brownCoeff, 2.0 * M_PI * 16.0 / 44100.0, 1.0e-7);
    // At 0.5 Hz that formula gives about 201, so a value of 1 shows the coefficient is capped at
    // one.
    EXPECT_FLOAT_EQ (makeNoise (2, NoiseGenerator::leftSeed, 0.5).brownCoeff, 1.0f);
}

TEST (NoiseGenerator, SequenceRestartsFromItsSeedAtEveryPrepare)
{
    NoiseGenerator noise;
    EXPECT_EQ (noise.state, 0xC0FFEE13u);

    noise.prepare (44100.0, NoiseGenerator::leftSeed);
    const auto first = render (noise, 64);
    // Running pink for a while fills its filter memory and advances the state, which gives the
    // second prepare something to undo.
    noise.colour = 1;
    render (noise, 1000);
    noise.colour = 0;
    // A different rate does not change the white sequence: only the seed decides it.
    noise.prepare (48000.0, NoiseGenerator::leftSeed);
    EXPECT_EQ (render (noise, 64), first);

    // prepare also clears every pink filter term.
    for (float b : noise.pink)
        EXPECT_EQ (b, 0.0f);

    auto right = makeNoise (0, NoiseGenerator::rightSeed);
    // The two channel seeds must give different sequences, or the left and right channels would be
    // identical.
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
        // Squaring in double keeps the sum over 2^20 samples precise.
        squares += (double) v * v;
    }

    EXPECT_NEAR (sum / count, 0.0, 0.005);
    // A uniform variable on [-1, 1] has mean 0 and mean square 1/3.
    EXPECT_NEAR (squares / count, 1.0 / 3.0, 0.005);
    // The bands at 200 to 400 Hz and 6400 to 12800 Hz must carry equal power per hertz.
    EXPECT_NEAR (octaveSlopeDb (0, 200.0, 5.0), 0.0, 0.5);
}

TEST (NoiseGenerator, PinkFallsThreeAndBrownSixDecibelsPerOctave)
{
    EXPECT_NEAR (octaveSlopeDb (1, 100.0, 6.0), -3.0, 0.5);
    // Brown is measured over only two octaves from 40 Hz, with twice the tolerance given to pink.
    EXPECT_NEAR (octaveSlopeDb (2, 40.0, 2.0), -6.0, 1.0);

    auto pink = makeNoise (1);
    auto brown = makeNoise (2);

    for (int i = 0; i < 1 << 20; ++i)
    {
        // Pink may exceed 1 through its filter gain but must stay within 1.5. Brown is clamped to
        // 1 by its own update.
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
    // Colour 3 yields silence but still advances the xorshift state. Switching back to colour 0
    // therefore gives the sequence's second value, not its first.
    EXPECT_EQ (noise.next(), 0.0f);
    noise.colour = 0;
    EXPECT_EQ (noise.next(), second);
}

TEST (NoiseGenerator, BrownStaysClampedAtAnyRate)
{
    // Negative, zero and extreme rates are included. brownCoeff must land in [0, 1] at each of
    // them, and the output must stay finite and within 1.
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

namespace
{
// The generator written out one sample at a time, for the vector form to match bit for bit.
struct ReferenceNoise
{
    std::uint32_t state;
    int colour;
    float pink[7] {};
    float brown = 0.0f;
    float brownCoeff, brownWhite;

    float next()
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        // Reading the state as a signed 32-bit integer and scaling by 2^-31 maps it into [-1, 1).
        const float white = (float) (std::int32_t) state * 4.6566128730773926e-10f;

        if (colour == 0)
            return white;

        if (colour == 1)
        {
            auto* b = pink;
            // Six leaky integrators with different poles are summed into a pink approximation.
            // b[5] has a negative pole and a subtracted input.
            b[0] = 0.99886f * b[0] + white * 0.0555179f;
            b[1] = 0.99332f * b[1] + white * 0.0750759f;
            b[2] = 0.969f * b[2] + white * 0.153852f;
            b[3] = 0.8665f * b[3] + white * 0.3104856f;
            b[4] = 0.55f * b[4] + white * 0.5329522f;
            b[5] = -0.7616f * b[5] - white * 0.016898f;
            // b[6] is read before it is rewritten, so it adds the previous sample's white times
            // 0.115926, a one-sample delay.
            const float out = (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362f) * 0.11f;
            b[6] = white * 0.115926f;
            return out;
        }

        if (colour == 2)
        {
            // A one-pole step towards white with coefficient brownCoeff, plus an extra
            // white*brownWhite. The clamped result becomes the next sample's state.
            const float v = brown + (white - brown) * brownCoeff + white * brownWhite;
            brown = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
            return brown;
        }

        // Any other colour returns silence, but only after the state has advanced.
        return 0.0f;
    }
};

ReferenceNoise referenceFor (const NoiseGenerator& noise)
{
    // Pink memory and the brown level start at zero, as they do after prepare. The other fields
    // are copied from the prepared generator.
    return { noise.state, noise.colour, {}, 0.0f, noise.brownCoeff, noise.brownWhite };
}
} // namespace

TEST (NoiseGenerator, SingleAndPairedRunsMatchTheSampleBySampleFormBitForBit)
{
    // Colour pairs: alike (side by side in one vector) and different (each on its own), with an
    // unknown colour that must stay silent while its sequence moves on.
    const struct
    {
        int left, right;
    } rows[] = { { 0, 0 }, { 1, 1 }, { 2, 2 }, { 1, 2 }, { 5, 5 }, { 0, 5 } };

    for (const auto& row : rows)
    {
        // Both channels run at 48 kHz, each with its own seed.
        auto left = makeNoise (row.left, NoiseGenerator::leftSeed, 48000.0);
        auto right = makeNoise (row.right, NoiseGenerator::rightSeed, 48000.0);
        auto refLeft = referenceFor (left);
        auto refRight = referenceFor (right);
        std::vector<float> outLeft (3000), outRight (3000);

        // A paired run, single samples, a single run, and a paired run again: the state carries over.
        NoiseGenerator::fillPair (left, right, outLeft.data(), outRight.data(), 1000);

        // Single next() calls in the middle must continue from wherever the paired run stopped.
        for (size_t n = 1000; n < 1500; ++n)
        {
            outLeft[n] = left.next();
            outRight[n] = right.next();
        }

        // Separate fill calls over 700 samples, followed by a second pair run of 800.
        left.fill (outLeft.data() + 1500, 700);
        right.fill (outRight.data() + 1500, 700);
        NoiseGenerator::fillPair (left, right, outLeft.data() + 2200, outRight.data() + 2200, 800);

        // The references run one unbroken sequence of 3000 samples. Any sample lost or repeated at
        // a boundary between the four kinds of run shows up here as a mismatch.
        for (size_t n = 0; n < outLeft.size(); ++n)
        {
            const float l = refLeft.next(), r = refRight.next();
            // memcmp compares bit patterns, so even a zero of the other sign counts as a mismatch.
            ASSERT_EQ (std::memcmp (&outLeft[n], &l, sizeof l), 0)
                << "colours " << row.left << "/" << row.right << ", left sample " << n;
            ASSERT_EQ (std::memcmp (&outRight[n], &r, sizeof r), 0)
                << "colours " << row.left << "/" << row.right << ", right sample " << n;
        }

        // The states must also agree after all 3000 samples, not only the outputs.
        EXPECT_EQ (left.state, refLeft.state);
        EXPECT_EQ (right.state, refRight.state);
    }
}

// Brown noise has one level at every rate: 0.02 of white per step at 48 kHz, and whatever keeps
// the integrator's output power where it is there at the other rates.
TEST (NoiseGenerator, BrownNoiseKeepsItsLevelAtEveryRate)
{
    // At 48 kHz the extra white step is exactly 0.02.
    EXPECT_EQ (makeNoise (2, NoiseGenerator::leftSeed, 48000.0).brownWhite, 0.02f);

    const auto levelDb = [] (double rate)
    {
        auto noise = makeNoise (2, NoiseGenerator::leftSeed, rate);
        double sum = 0.0;
        // Twenty seconds of samples at each rate.
        const int count = (int) (20.0 * rate);

        for (int n = 0; n < count; ++n)
        {
            const double y = noise.next();
            sum += y * y;
        }

        // Mean square power in dB.
        return 10.0 * std::log10 (sum / count);
    };

    const double reference = levelDb (48000.0);

    for (const double rate : { 22050.0, 44100.0, 96000.0, 192000.0 })
        EXPECT_NEAR (levelDb (rate), reference, 0.3) << rate << " Hz";
}

// Pink noise has one spectrum at every rate, its lowest octaves included: the engine draws it
// three times per host sample, and its filter follows the rate so that its corners stay where
// they are at 48 kHz.
TEST (NoiseGenerator, PinkNoiseKeepsItsSpectrumAtEveryRate)
{
    // Power per hertz in the two-octave bands from 16 Hz to 16 kHz, in dB.
    const auto octavesDb = [] (double hostRate)
    {
        auto noise = makeNoise (1, NoiseGenerator::leftSeed, hostRate);
        // Consecutive next() calls stand this far apart in time, so the spectrum is read at the
        // draw rate, not at the host rate.
        const double drawRate = hostRate * NoiseGenerator::drawsPerHostSample;
        // Five two-octave bands: 16 to 64, 64 to 256, 256 to 1024, 1024 to 4096 and 4096 to 16384
        // Hz.
        std::vector<double> power (5, 0.0);

        for (int block = 0; block < 8; ++block)
        {
            // Eight blocks of 2^19 samples give the lowest band enough resolution.
            const auto spectrum = signal_analysis::powerSpectrum (render (noise, 1 << 19));

            for (size_t k = 0; k < power.size(); ++k)
            {
                // For k = 2 the band starts at 16 * 16 = 256 Hz.
                const double from = 16.0 * std::pow (4.0, (double) k);
                // Dividing by the lower edge gives a value proportional to power per hertz,
                // because each band is three times its lower edge wide.
                power[k] += signal_analysis::bandPower (spectrum, drawRate, from, 4.0 * from) / from;
            }
        }

        for (auto& p : power)
            p = 10.0 * std::log10 (p);

        return power;
    };

    const auto reference = octavesDb (48000.0);

    for (const double rate : { 44100.0, 96000.0, 192000.0 })
    {
        const auto octaves = octavesDb (rate);

        for (size_t k = 0; k < octaves.size(); ++k)
            EXPECT_NEAR (octaves[k], reference[k], 0.5) << rate << " Hz, band from " << 16 * (1 << (2 * k)) << " Hz";
    }
}
