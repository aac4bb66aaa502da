/*
 * Keeps the engine's control ramps: reset sets every ramp's length, the targets are set per chunk,
 * and the voice reads them back by stepping or jumping. The cutoff only gets a new target when it
 * differs beyond float rounding. The filter envelope's four ramps are read together and moved on a
 * chunk at a time.
 */
#include "dsp/ControlSmoothers.h"

#include <cmath>
#include <limits>

namespace vorlans
{
namespace
{
/** Equal within the rounding of the larger value, or as close as the smallest normal float. */
bool approximatelyEqual (float a, float b) noexcept
{
    // Infinities count as equal only to the same infinity, and a NaN is never equal to anything.
    if (! (std::isfinite (a) && std::isfinite (b)))
        return a == b;

    const float diff = std::abs (a - b);
    // For 1000 and 1000.0001, epsilon times 1000 is about 1.2e-4, so they count as equal.
    return diff <= std::numeric_limits<float>::min()
           || diff <= std::numeric_limits<float>::epsilon() * std::max (std::abs (a), std::abs (b));
}
} // namespace

void ControlSmoothers::reset (int rampLength) noexcept
{
    for (auto& smoother : linear)
        smoother.reset (rampLength);

    cutoff.reset (rampLength);
    autoMakeup.reset (rampLength);
}

void ControlSmoothers::jumpToTargets() noexcept
{
    for (auto& smoother : linear)
        smoother.setCurrentAndTargetValue (smoother.getTargetValue());

    cutoff.setCurrentAndTargetValue (cutoff.getTargetValue());
    autoMakeup.setCurrentAndTargetValue (autoMakeup.getTargetValue());
}

void ControlSmoothers::setCutoffTarget (float hz) noexcept
{
    // A change within rounding would otherwise start a fresh 5 ms ramp toward nearly the same
    // value.
    if (! approximatelyEqual (hz, cutoff.getTargetValue()))
        cutoff.setTargetValue (hz);
}

bool ControlSmoothers::anyMoving() const noexcept
{
    for (const auto& smoother : linear)
        if (smoother.isSmoothing())
            return true;

    return cutoff.isSmoothing() || autoMakeup.isSmoothing();
}

bool ControlSmoothers::settledAtZero (Smoother s) const noexcept
{
    const auto& smoother = linear[(size_t) s];
    return ! smoother.isSmoothing() && smoother.getTargetValue() == 0.0f;
}

juce::ADSR::Parameters ControlSmoothers::filterEnvelopeNow() const noexcept
{
    return { linear[filterAttack].getCurrentValue(), linear[filterDecay].getCurrentValue(),
             linear[filterSustain].getCurrentValue(), linear[filterRelease].getCurrentValue() };
}

void ControlSmoothers::skipFilterEnvelope (int samples) noexcept
{
    // Relies on filterAttack through filterRelease being consecutive in the enum.
    for (int s = filterAttack; s <= filterRelease; ++s)
        linear[(size_t) s].skip (samples);
}
} // namespace vorlans
