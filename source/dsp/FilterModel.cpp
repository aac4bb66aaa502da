/*
 * Out-of-line parts of one filter channel: preparing every model for a rate, zeroing their states,
 * and the crossfade that runs the old and new model together after a change.
 */
#include "dsp/FilterModel.h"

#include "dsp/Crossfade.h"

namespace vorlans
{
void FilterModel::prepare (double rate) noexcept
{
    ladder.rate = rate;
    diode.rate = rate;
    state.rate = rate;
    phase.rate = rate;
    fadeSteps = fiveMillisecondSteps (rate);
    clear();
    // phase.fc is the last cutoff, clamped for the old rate; updateCoefficients clamps it again
    // for the new one.
    updateCoefficients (phase.fc);
}

void FilterModel::clear() noexcept
{
    ladder.s1 = ladder.s2 = ladder.s3 = ladder.s4 = 0.0f;
    diode.s1 = diode.s2 = diode.s3 = diode.s4 = 0.0f;
    diode.low = 0.0f;
    state.s1 = state.s2 = state.s3 = state.s4 = 0.0f;
    phase.feedback = 0.0f;
    phase.z.fill (0.0f);
    fadeCounter = 0;
}

float FilterModel::processFading (float x) noexcept
{
    const auto gains = crossfadeGains (fadeCounter, fadeSteps);
    const float fresh = processModel (model, x);
    const float old = processModel (prevModel, x);
    // Counts down from fadeSteps; below 1, process() returns to the single-model path.
    --fadeCounter;

    return gains.fadeOut * old + gains.fadeIn * fresh;
}
} // namespace vorlans
