#pragma once

#include "shared/ModulationIndices.h"

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace vorlans
{
/** The four-slot modulation matrix. At the start of a chunk it takes the slots as read and works
    out once which of them sound; then, once per host sample, it sums each sounding slot's source
    (squared with its sign on the "exp" curve) times its ramped amount into the slot's destination,
    in the destination's own unit. The amp destination multiplies a factor instead, which stays
    between silence and the note's own level: a bipolar source (the LFO) moves it as its 0..1
    form, (s + 1) / 2. */
class ModulationMatrix
{
public:
    static constexpr size_t slotCount = 4;
    /** The sources of one host sample: ModSource's, then the LFO with its steps edged
        (LfoState::edgedValue), which a slot moving a level reads instead. */
    static constexpr int edgedLfoSource = ModSource::count;
    static constexpr int sourceCount = ModSource::count + 1;

    /** One slot as read at the start of a chunk. */
    struct Slot
    {
        int source = 0;
        int destination = 0;
        float amount = 0.0f;
        int curve = 0;
    };

    /** What the matrix adds to each destination in one host sample, in the destination's own
        unit, and the amp destination's factor. */
    struct Modulation
    {
        float sum[ModDestination::count] {};
        float ampFactor = 1.0f;

        float operator[] (int destination) const noexcept { return sum[destination]; }
    };

    /** The amounts' ramp length in host samples. */
    void prepare (int rampLength) noexcept;
    /** Takes slot n as read; a new amount ramps there over 5 ms, like the knob it stands for. */
    void setSlot (size_t n, const Slot& slot) noexcept;
    /** Every amount at its target at once. */
    void jumpToTargets() noexcept;

    /** Finds the slots that sound in this chunk (an amount on its way to or from zero still
        sounds) and clears the sums and the slots' outputs. */
    void startChunk() noexcept;
    bool hasSoundingSlots() const noexcept { return soundingCount > 0; }
    /** A sounding slot reads the LFO. */
    bool readsLfo() const noexcept { return lfoRead; }
    /** An amount ramp is on its way. */
    bool amountsMoving() const noexcept { return amountsRamping; }
    /** No amount ramps, and every sounding slot reads a source that holds within a chunk and
        moves something other than the drift. */
    bool holdsStill() const noexcept;

    /** Steps the amounts' ramps and hands the sounding slots their amounts. */
    void stepAmounts() noexcept;
    /** Sums the sounding slots for one host sample into modulation(). */
    void evaluate (const float (&sources)[sourceCount]) noexcept;
    /** What the slots as last set add to one destination (not the amp) for these sources, with
        the amounts where their ramps are; the sums and outputs stay as they are. */
    float sumFor (int destination, const float (&sources)[sourceCount]) const noexcept;

    const Modulation& modulation() const noexcept { return sums; }
    /** Slot n's last amount times source, zero while it does not sound. */
    float output (size_t n) const noexcept { return outputs[n]; }

private:
    /** A slot that sounds in this chunk, checked once: its source and destination are known
        (an unknown source reads zero; an unknown destination takes nothing). */
    struct SoundingSlot
    {
        static constexpr int ampDestination = -1, noDestination = -2;
        size_t index = 0;
        int source = 0;
        int destination = noDestination;
        float amount = 0.0f;
        bool squared = false;
        bool bipolar = false;
    };

    std::array<Slot, slotCount> slots {};
    std::array<juce::SmoothedValue<float>, slotCount> amounts;
    std::array<SoundingSlot, slotCount> sounding {};
    size_t soundingCount = 0;
    bool amountsRamping = false;
    bool lfoRead = false;
    std::array<float, slotCount> outputs {};
    Modulation sums;
};
} // namespace vorlans
