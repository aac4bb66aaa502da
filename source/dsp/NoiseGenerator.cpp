#include "dsp/NoiseGenerator.h"

#include <algorithm>

void NoiseGenerator::prepare (double newRate, std::uint32_t seed) noexcept
{
    rate = newRate;
    state = seed;
    pink.fill (0.0f);
    brown = 0.0f;
    brownCoeff = std::clamp ((float) (6.283185307179586 * 16.0 / std::max (newRate, 1.0)), 0.0f, 1.0f);
}
