#pragma once

#include <array>
#include <cstdint>

namespace vorlans
{
/** The noise colour codes, the "noiseColour" choice indices. */
namespace NoiseColour
{
enum : int
{
    white = 0,
    pink = 1,
    brown = 2
};
} // namespace NoiseColour

/** White, pink or brown noise from a 32-bit xorshift.

    The engine draws, per host sample, one sample for after the filter and two for before it,
    from one sequence (drawsPerHostSample), and draws none while the noise level stays at zero;
    so the filters run at three times the host rate. Pink is Paul Kellet's refined filter over
    the white, its poles and gains moved with the rate so that it keeps the spectrum it has at
    48 kHz (where they are his) at every rate. Brown is a leaky integrator plus a little white,
    clamped to -1..1, its corner at 48 Hz (2 pi 16 over the host rate per draw) and its input
    scaled so that it keeps the level it has at 48 kHz at every rate. */
struct NoiseGenerator
{
    static constexpr std::uint32_t constructionSeed = 0xC0FFEE13u;
    static constexpr std::uint32_t leftSeed = 0xA1B2C3D4u;
    static constexpr std::uint32_t rightSeed = 0xD4C3B2A1u;
    static constexpr int drawsPerHostSample = 3;

    double rate = 44100.0;
    std::uint32_t state = constructionSeed;
    int colour = 0;
    std::array<float, 7> pink {};
    float brown = 0.0f;
    float brownCoeff = (float) (6.283185307179586 * 16.0 / 44100.0);
    /** The share of white added to each brown step: 0.02 at 48 kHz. */
    float brownWhite = 0.02f;
    /** The pink filter's five positive poles and their input gains, the gains of its negative
        pole, of the white itself and of the white one draw late; Kellet's at 48 kHz. */
    std::array<float, 5> pinkPoles { 0.99886f, 0.99332f, 0.969f, 0.8665f, 0.55f };
    std::array<float, 5> pinkGains { 0.0555179f, 0.0750759f, 0.153852f, 0.3104856f, 0.5329522f };
    float pinkNegativeGain = 0.016898f, pinkWhite = 0.5362f, pinkDelayedWhite = 0.115926f;

    /** Clears the filters, sets the pink filter and the brown corner for the host rate and
        restarts the sequence from seed. */
    void prepare (double newRate, std::uint32_t seed) noexcept;

    /** One sample: -1..1 for white and brown, about -1..1 for pink; 0 for an unknown colour. */
    float next() noexcept
    {
        float out;
        fill (&out, 1);
        return out;
    }

    /** count samples into out, exactly as count calls of next(). */
    void fill (float* out, int count) noexcept { fillLanes (*this, nullptr, out, nullptr, count); }

    /** count samples of each of two generators, exactly as count calls of each one's next():
        with one colour, both run side by side in the lanes of one vector. */
    static void fillPair (NoiseGenerator& a, NoiseGenerator& b, float* outA, float* outB, int count) noexcept
    {
        if (a.colour == b.colour)
        {
            fillLanes (a, &b, outA, outB, count);
            return;
        }

        a.fill (outA, count);
        b.fill (outB, count);
    }

private:
    using Lanes = float __attribute__ ((vector_size (16)));
    using LaneBits = std::uint32_t __attribute__ ((vector_size (16)));
    using LaneInts = std::int32_t __attribute__ ((vector_size (16)));

    static void fillLanes (NoiseGenerator& a, NoiseGenerator* b, float* outA, float* outB, int count) noexcept
    {
        switch (a.colour)
        {
            case NoiseColour::white: fillLanesWith<NoiseColour::white> (a, b, outA, outB, count); break;
            case NoiseColour::pink: fillLanesWith<NoiseColour::pink> (a, b, outA, outB, count); break;
            case NoiseColour::brown: fillLanesWith<NoiseColour::brown> (a, b, outA, outB, count); break;
            default: fillLanesWith<-1> (a, b, outA, outB, count); break;
        }
    }

    // Lane 0 carries a, lane 1 b when there is one; the other lanes idle.
    template <int Colour>
    static void fillLanesWith (NoiseGenerator& a, NoiseGenerator* b, float* outA, float* outB, int count) noexcept
    {
        NoiseGenerator& second = b != nullptr ? *b : a;
        LaneBits state { a.state, second.state, 0u, 0u };
        Lanes pinkState[7];

        for (std::size_t k = 0; k < 7; ++k)
            pinkState[k] = Lanes { a.pink[k], second.pink[k], 0.0f, 0.0f };

        const auto lanes = [&second, &a] (float NoiseGenerator::* field)
        { return Lanes { a.*field, second.*field, 0.0f, 0.0f }; };
        [[maybe_unused]] Lanes pinkPole[5], pinkGain[5];

        for (std::size_t k = 0; k < 5; ++k)
        {
            pinkPole[k] = Lanes { a.pinkPoles[k], second.pinkPoles[k], 0.0f, 0.0f };
            pinkGain[k] = Lanes { a.pinkGains[k], second.pinkGains[k], 0.0f, 0.0f };
        }

        [[maybe_unused]] const Lanes pinkNegativeGain = lanes (&NoiseGenerator::pinkNegativeGain);
        [[maybe_unused]] const Lanes pinkWhite = lanes (&NoiseGenerator::pinkWhite);
        [[maybe_unused]] const Lanes pinkDelayedWhite = lanes (&NoiseGenerator::pinkDelayedWhite);
        Lanes brownState { a.brown, second.brown, 0.0f, 0.0f };
        const Lanes brownCoeff { a.brownCoeff, second.brownCoeff, 0.0f, 0.0f };
        const Lanes brownWhite { a.brownWhite, second.brownWhite, 0.0f, 0.0f };

        for (int n = 0; n < count; ++n)
        {
            state ^= state << 13;
            state ^= state >> 17;
            state ^= state << 5;

            const Lanes white = __builtin_convertvector((LaneInts) state, Lanes) * 4.6566128730773926e-10f; // 2^-31
            Lanes out {};

            if constexpr (Colour == NoiseColour::white)
            {
                out = white;
            }
            else if constexpr (Colour == NoiseColour::pink)
            {
                auto& p = pinkState;

                for (std::size_t k = 0; k < 5; ++k)
                    p[k] = pinkPole[k] * p[k] + white * pinkGain[k];

                p[5] = -0.7616f * p[5] - white * pinkNegativeGain;
                out = (p[0] + p[1] + p[2] + p[3] + p[4] + p[5] + p[6] + white * pinkWhite) * 0.11f;
                p[6] = white * pinkDelayedWhite;
            }
            else if constexpr (Colour == NoiseColour::brown)
            {
                const Lanes v = brownState + (white - brownState) * brownCoeff + white * brownWhite;
                const Lanes low = v < -1.0f ? Lanes {} - 1.0f : v;
                brownState = v > 1.0f ? Lanes {} + 1.0f : low;
                out = brownState;
            }

            outA[n] = out[0];

            if (b != nullptr)
                outB[n] = out[1];
        }

        a.state = state[0];
        a.brown = brownState[0];

        for (std::size_t k = 0; k < 7; ++k)
            a.pink[k] = pinkState[k][0];

        if (b != nullptr)
        {
            b->state = state[1];
            b->brown = brownState[1];

            for (std::size_t k = 0; k < 7; ++k)
                b->pink[k] = pinkState[k][1];
        }
    }
};
} // namespace vorlans
