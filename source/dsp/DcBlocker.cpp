/*
 * Clamps the DC blocker's corner to the stored rate and derives its one-pole coefficient from it.
 */
#include "dsp/DcBlocker.h"

#include <algorithm>
#include <cmath>

namespace vorlans
{
void DcBlocker::onePoleCoefficient (float cutoffHz) noexcept
{
    const float upper = rate > 0.0 ? 0.45f * (float) rate : 20000.0f;
    cutoff = std::min (std::max (cutoffHz, 0.0f), upper);
    // At 44100 Hz and 10 Hz this gives exp(-0.0014248), about 0.99858.
    coefficient = rate > 0.0 ? (float) std::exp (-6.283185307179586 * cutoff / rate) : 0.0f;
}
} // namespace vorlans
