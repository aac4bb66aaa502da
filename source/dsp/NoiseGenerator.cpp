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

    // Pink, for the draw rate R against R0 (48 kHz): each positive pole p0 becomes p0^(R0 / R),
    // which keeps its corner in hertz; the white's density per hertz falls as 1 / R, so each gain
    // g0 becomes g0 (1 - p) / (1 - p0) sqrt (R / R0), which keeps the branch's density below its
    // corner. The white terms and the negative pole (at the Nyquist frequency) take sqrt (R / R0).
    constexpr double kelletPoles[5] { 0.99886, 0.99332, 0.969, 0.8665, 0.55 };
    constexpr double kelletGains[5] { 0.0555179, 0.0750759, 0.153852, 0.3104856, 0.5329522 };
    const double referenceDraws = 48000.0 * drawsPerHostSample;
    const double draws = std::max (newRate, 1.0) * drawsPerHostSample;
    const double ratio = referenceDraws / draws, density = std::sqrt (draws / referenceDraws);

    for (std::size_t k = 0; k < 5; ++k)
    {
        const double pole = std::pow (kelletPoles[k], ratio);
        pinkPoles[k] = (float) pole;
        pinkGains[k] = (float) (kelletGains[k] * (1.0 - pole) / (1.0 - kelletPoles[k]) * density);
    }

    pinkNegativeGain = (float) (0.016898 * density);
    pinkWhite = (float) (0.5362 * density);
    pinkDelayedWhite = (float) (0.115926 * density);
}
} // namespace vorlans
