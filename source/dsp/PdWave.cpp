#include "dsp/PdWave.h"

#include <array>
#include <atomic>

namespace vorlans
{
namespace
{
constexpr int tableSize = 4096;
std::atomic<bool> gainsBuilt { false };

// RMS over one cycle sampled at tableSize points: squares summed in double, the mean
// rounded to float before the square root.
template <typename Wave>
float cycleRms (Wave&& wave)
{
    double sum = 0.0;

    for (int k = 0; k < tableSize; ++k)
    {
        const double v = wave ((float) k / (float) tableSize);
        sum += v * v;
    }

    return std::sqrt ((float) (sum / tableSize));
}

std::array<float, pdWaveCount> buildGains()
{
    // The full-dcw "saw" (m = 0.01) is the reference level.
    const float reference = cycleRms (
        [] (float b) { return std::cos (pdwave_detail::twoPi * (b + std::min (49.0f * b, (1.0f - b) * 0.4949495f))); });

    std::array<float, pdWaveCount> gains {};

    for (int type = 0; type < pdWaveCount; ++type)
    {
        const float rms = cycleRms ([type] (float p) { return pdWave (type, p, 1.0f, 16.0f); });
        gains[(size_t) type] = rms > 1.0e-6f ? reference / rms : 1.0f;
    }

    gainsBuilt.store (true);
    return gains;
}
} // namespace

const float* waveNormalisationGains() noexcept
{
    static const std::array<float, pdWaveCount> gains = buildGains();
    return gains.data();
}

bool pdwave_detail::waveNormalisationGainsBuilt() noexcept
{
    return gainsBuilt.load();
}
} // namespace vorlans
