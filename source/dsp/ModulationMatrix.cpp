#include "dsp/ModulationMatrix.h"

#include <cmath>

namespace vorlans
{
namespace
{
/** How far a full-scale matrix contribution moves each destination (amp excepted). */
constexpr float destinationScale[ModDestination::count] = {
    0.0f,   // off
    48.0f,  // cutoff, semitones
    24.0f,  // drive, dB
    1.0f,   // amp (a factor of its own)
    1.0f,   // osc1 dcw
    1.0f,   // osc2 dcw
    60.0f,  // sub level, dB
    48.0f,  // pitch, semitones
    60.0f,  // osc1 level, dB
    60.0f,  // osc2 level, dB
    100.0f, // osc2 detune, cents
    20.0f,  // osc2 detune hz
    180.0f, // osc2 phase, degrees
    1.0f,   // sub dcw
    1.0f,   // resonance
    48.0f,  // filter env, semitones
    1.0f,   // drift
    20.0f,  // lfo1 rate, Hz
    1.0f,   // lfo1 depth
    24.0f,  // output, dB
    60.0f,  // noise level, dB
    0.45f,  // osc1 pw
    0.45f,  // osc2 pw
};

/** The destinations that set a level, where a stepped LFO would click. */
bool movesALevel (int destination) noexcept
{
    switch (destination)
    {
        case ModDestination::amp:
        case ModDestination::subLevel:
        case ModDestination::osc1Level:
        case ModDestination::osc2Level:
        case ModDestination::output:
        case ModDestination::noiseLevel: return true;
        default: return false;
    }
}
} // namespace

void ModulationMatrix::prepare (int rampLength) noexcept
{
    for (auto& amount : amounts)
        amount.reset (rampLength);
}

void ModulationMatrix::setSlot (size_t n, const Slot& slot) noexcept
{
    slots[n] = slot;
    amounts[n].setTargetValue (slot.amount);
}

void ModulationMatrix::jumpToTargets() noexcept
{
    for (auto& amount : amounts)
        amount.setCurrentAndTargetValue (amount.getTargetValue());
}

void ModulationMatrix::startChunk() noexcept
{
    soundingCount = 0;
    amountsRamping = false;
    lfoRead = false;

    // The slots that sound, as they are evaluated every sample; the others put out zero.
    for (size_t n = 0; n < slots.size(); ++n)
    {
        const auto& slot = slots[n];
        const auto& amount = amounts[n];
        amountsRamping = amountsRamping || amount.isSmoothing();
        const bool sounds =
            slot.source != 0 && slot.destination != 0 && (amount.getTargetValue() != 0.0f || amount.isSmoothing());
        lfoRead = lfoRead || (sounds && slot.source == ModSource::lfo1);
        outputs[n] = 0.0f;

        if (! sounds)
            continue;

        auto& active = sounding[soundingCount++];
        active.index = n;
        // An unknown source reads the "off" source, which is zero.
        active.source = slot.source > 0 && slot.source < ModSource::count ? slot.source : ModSource::off;

        if (active.source == ModSource::lfo1 && movesALevel (slot.destination))
            active.source = edgedLfoSource;

        active.destination =
            slot.destination == ModDestination::amp
                ? SoundingSlot::ampDestination
                : (slot.destination > 0 && slot.destination < ModDestination::count ? slot.destination
                                                                                    : SoundingSlot::noDestination);
        active.amount = amount.getCurrentValue();
        active.squared = slot.curve == 1;
        active.bipolar = slot.source == ModSource::lfo1;
    }

    // Each sample's evaluation resets only what the sounding slots write.
    sums = {};
}

bool ModulationMatrix::holdsStill() const noexcept
{
    for (const auto& amount : amounts)
        if (amount.isSmoothing())
            return false;

    for (const auto& slot : slots)
    {
        // Amounts hold still here (checked above).
        const bool sounds = slot.source != 0 && slot.destination != 0 && slot.amount != 0.0f;
        const bool holds = slot.source == ModSource::velocity || slot.source == ModSource::key
                           || slot.source == ModSource::modWheel || slot.source == ModSource::aftertouch;

        if (sounds && (! holds || slot.destination == ModDestination::drift))
            return false;
    }

    return true;
}

void ModulationMatrix::stepAmounts() noexcept
{
    float next[slotCount];

    for (size_t n = 0; n < amounts.size(); ++n)
        next[n] = amounts[n].getNextValue();

    for (size_t k = 0; k < soundingCount; ++k)
        sounding[k].amount = next[sounding[k].index];
}

void ModulationMatrix::evaluate (const float (&sources)[sourceCount]) noexcept
{
    // Without a sounding slot the sums stay at the zeros set for the chunk.
    if (soundingCount == 0)
        return;

    sums.ampFactor = 1.0f;

    for (size_t k = 0; k < soundingCount; ++k)
        if (sounding[k].destination >= 0)
            sums.sum[sounding[k].destination] = 0.0f;

    for (size_t k = 0; k < soundingCount; ++k)
    {
        const auto& slot = sounding[k];
        float s = sources[slot.source];

        if (slot.squared)
            s *= std::abs (s);

        const float a = slot.amount;
        outputs[slot.index] = a * s;

        if (slot.destination == SoundingSlot::ampDestination)
        {
            const float magnitude = std::abs (a);
            const float level = slot.bipolar ? 0.5f * (s + 1.0f) : s;
            sums.ampFactor *= (1.0f - magnitude) + magnitude * (a >= 0.0f ? level : 1.0f - level);
        }
        else if (slot.destination >= 0)
        {
            sums.sum[slot.destination] += a * s * destinationScale[slot.destination];
        }
    }
}

float ModulationMatrix::sumFor (int destination, const float (&sources)[sourceCount]) const noexcept
{
    if (destination <= 0 || destination >= ModDestination::count || destination == ModDestination::amp)
        return 0.0f;

    float sum = 0.0f;

    for (size_t n = 0; n < slots.size(); ++n)
    {
        const auto& slot = slots[n];

        if (slot.destination != destination || slot.source <= 0 || slot.source >= ModSource::count)
            continue;

        float s = sources[slot.source];

        if (slot.curve == 1)
            s *= std::abs (s);

        sum += amounts[n].getCurrentValue() * s * destinationScale[destination];
    }

    return sum;
}
} // namespace vorlans
