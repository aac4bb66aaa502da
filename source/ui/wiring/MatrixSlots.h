#pragma once

#include "processor/VorlansAudioProcessor.h"

#include <array>

namespace vorlans::ui::matrix
{
/** The matrix's four slots as a timer reads them many times a second: the slots'
    parameters and the engine's published slot outputs are found once, at construction,
    and every read takes their current values without a look-up, a lock or an allocation.
    A slot whose source or destination parameter is missing or not a choice reads as
    empty. The processor outlives it. Message thread only. */
class MatrixSlots
{
public:
    static constexpr int slotCount = 4;

    struct Slot
    {
        int source = 0;
        int destination = 0;
        float amount = 0.0f;
        /** The engine's output of the slot as last rendered: amount times curved source. */
        float output = 0.0f;

        bool isActive() const noexcept { return source > 0 && destination > 0; }
    };

    explicit MatrixSlots (VorlansAudioProcessor& processor);

    VorlansAudioProcessor& getProcessor() const noexcept { return processor; }

    /** Slot 1 to 4 as it is now; any other number reads as empty. */
    Slot read (int slot) const;
    /** The first slot whose destination is this one and whose source is not off; 0 when none. */
    int firstSlotOn (int destination) const;
    /** The slots with both a source and a destination. */
    int activeCount() const;
    /** The amount parameter of slot 1 to 4; null for any other number or a missing one. */
    juce::RangedAudioParameter* amountParameter (int slot) const;

private:
    struct Parameters
    {
        juce::AudioParameterChoice* source = nullptr;
        juce::AudioParameterChoice* destination = nullptr;
        juce::RangedAudioParameter* amount = nullptr;
    };

    VorlansAudioProcessor& processor;
    std::array<Parameters, slotCount> parameters;
};
} // namespace vorlans::ui::matrix
