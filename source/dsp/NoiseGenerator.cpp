#include "dsp/NoiseGenerator.h"

#include <algorithm>
#include <cmath>

namespace vorlans
{
namespace
{
float brownCoefficient (double rate) noexcept
{
    return std::clamp ((float) (6.283185307179586 * 16.0 / std::max (rate, 1.0)), 0.0f, 1.0f);
}
} // namespace

void NoiseGenerator::prepare (double newRate, std::uint32_t seed) noexcept
{
    rate = newRate;
    state = seed;
    pink.fill (0.0f);
    brown = 0.0f;
    brownCoeff = brownCoefficient (newRate);

    // The brown step y += (w - y) c + w k is a one-pole low-pass of the white w with input gain
    // c + k, whose output power (c + k)^2 / (2c - c^2) grows with the rate as c shrinks. k is
    // chosen so that the power is the one at 48 kHz, where k is 0.02.
    const double c = brownCoeff, reference = brownCoefficient (48000.0);
    const double power = (reference + 0.02) * (reference + 0.02) / (2.0 * reference - reference * reference);
    brownWhite = c > 0.0 ? (float) std::max (0.0, std::sqrt (power * (2.0 * c - c * c)) - c) : 0.02f;
}
} // namespace vorlans
