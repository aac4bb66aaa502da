#pragma once

#include <array>
#include <cstdint>

/** The noise colour codes, the "noiseColour" choice indices. */
namespace NoiseColour
{
enum : int { white = 0, pink = 1, brown = 2 };
}

/** White, pink or brown noise from a 32-bit xorshift.

    Pink is Paul Kellet's refined filter over the white; brown is a leaky integrator with a
    16 Hz corner plus a little white, clamped to -1..1. The engine calls next() both at the host
    rate and inline in its internal-rate loop, on the same state, and not while the noise level
    stays at zero. */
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

    /** Clears the filters, sets the brown corner for the rate and restarts the sequence from seed. */
    void prepare (double newRate, std::uint32_t seed) noexcept;

    /** One sample: -1..1 for white and brown, about -1..1 for pink; 0 for an unknown colour. */
    float next() noexcept
    {
        switch (colour)
        {
            case NoiseColour::white: return nextOf<NoiseColour::white>();
            case NoiseColour::pink: return nextOf<NoiseColour::pink>();
            case NoiseColour::brown: return nextOf<NoiseColour::brown>();
            default: return nextOf<-1>();
        }
    }

    /** count samples into out, exactly as count calls of next(). */
    void fill (float* out, int count) noexcept
    {
        switch (colour)
        {
            case NoiseColour::white: fillWith<NoiseColour::white> (out, count); break;
            case NoiseColour::pink: fillWith<NoiseColour::pink> (out, count); break;
            case NoiseColour::brown: fillWith<NoiseColour::brown> (out, count); break;
            default: fillWith<-1> (out, count); break;
        }
    }

private:
    template <int Colour>
    void fillWith (float* out, int count) noexcept
    {
        for (int n = 0; n < count; ++n)
            out[n] = nextOf<Colour>();
    }

    template <int Colour>
    float nextOf() noexcept
    {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;

        const float white = (float) (std::int32_t) state * 4.6566128730773926e-10f; // 2^-31

        if constexpr (Colour == NoiseColour::white)
        {
            return white;
        }
        else if constexpr (Colour == NoiseColour::pink)
        {
            // Written as one loop so the six independent poles share vector instructions;
            // the last one's subtraction is the same as adding the negated gain.
            constexpr float poles[6] = { 0.99886f, 0.99332f, 0.969f, 0.8665f, 0.55f, -0.7616f };
            constexpr float gains[6] = { 0.0555179f, 0.0750759f, 0.153852f, 0.3104856f, 0.5329522f, -0.016898f };
            auto& b = pink;

            for (std::size_t k = 0; k < 6; ++k)
                b[k] = poles[k] * b[k] + white * gains[k];

            const float out = (b[0] + b[1] + b[2] + b[3] + b[4] + b[5] + b[6] + white * 0.5362f) * 0.11f;
            b[6] = white * 0.115926f;
            return out;
        }
        else if constexpr (Colour == NoiseColour::brown)
        {
            const float v = brown + (white - brown) * brownCoeff + white * 0.02f;
            brown = v < -1.0f ? -1.0f : (v > 1.0f ? 1.0f : v);
            return brown;
        }
        else
        {
            return 0.0f;
        }
    }
};
