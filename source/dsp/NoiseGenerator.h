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

    Pink is Paul Kellet's refined filter over the white; brown is a leaky integrator with a
    16 Hz corner plus a little white, clamped to -1..1, whose input is scaled with the rate so
    that it keeps the level it has at 48 kHz at every rate. The engine draws, per host sample, one
    sample for after the filter and two for before it, from one sequence, and draws none while
    the noise level stays at zero. */
struct NoiseGenerator
{
    static constexpr std::uint32_t constructionSeed = 0xC0FFEE13u;
    static constexpr std::uint32_t leftSeed = 0xA1B2C3D4u;
    static constexpr std::uint32_t rightSeed = 0xD4C3B2A1u;

    double rate = 44100.0;
    std::uint32_t state = constructionSeed;
    int colour = 0;
    std::array<float, 7> pink {};
    float brown = 0.0f;
    float brownCoeff = (float) (6.283185307179586 * 16.0 / 44100.0);
    /** The share of white added to each brown step: 0.02 at 48 kHz. */
    float brownWhite = 0.02f;

    /** Clears the filters, sets the brown corner for the rate and restarts the sequence from seed. */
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
                p[0] = 0.99886f * p[0] + white * 0.0555179f;
                p[1] = 0.99332f * p[1] + white * 0.0750759f;
                p[2] = 0.969f * p[2] + white * 0.153852f;
                p[3] = 0.8665f * p[3] + white * 0.3104856f;
                p[4] = 0.55f * p[4] + white * 0.5329522f;
                p[5] = -0.7616f * p[5] - white * 0.016898f;
                out = (p[0] + p[1] + p[2] + p[3] + p[4] + p[5] + p[6] + white * 0.5362f) * 0.11f;
                p[6] = white * 0.115926f;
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
