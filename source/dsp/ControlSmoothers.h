#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <array>

namespace vorlans
{
/** The engine's 5 ms ramps of its continuous controls: 33 linear ones (Smoother), the cutoff's
    multiplicative one and the auto make-up share. Their targets are set at the start of a chunk;
    the voice steps each once per host sample, but the filter envelope's four, which skip a chunk
    at a time. */
class ControlSmoothers
{
public:
    /** The linearly smoothed values. */
    enum Smoother
    {
        osc1Gain,
        osc2Gain,
        subGain,
        drive,
        detuneCents,
        detuneHz,
        stereoWidth,
        osc1Dcw,
        osc2Dcw,
        drift,
        subDcw,
        resonance,
        filterEnvAmount,
        outputGain,
        modWheel,
        aftertouch,
        pitchBend,
        lfoRate,
        lfoDepth,
        lfoPhase,
        noiseGain,
        noiseRouting,
        osc1PulseWidth,
        osc2PulseWidth,
        driveMakeup,
        filterAttack,
        filterDecay,
        filterSustain,
        filterRelease,
        driveMix,
        filterOn,
        osc1Pitch,
        osc2Pitch,
        count
    };

    using Linear = juce::SmoothedValue<float>;
    using Multiplicative = juce::SmoothedValue<float, juce::ValueSmoothingTypes::Multiplicative>;

    /** Every ramp's length in host samples; the values stay where they are. */
    void reset (int rampLength) noexcept;
    /** Every ramp at its target at once. */
    void jumpToTargets() noexcept;

    void setTarget (Smoother s, float value) noexcept { linear[(size_t) s].setTargetValue (value); }
    /** A new ramp only for a cutoff that differs by more than rounding from the target. */
    void setCutoffTarget (float hz) noexcept;

    float next (Smoother s) noexcept { return linear[(size_t) s].getNextValue(); }
    const Linear& operator[] (Smoother s) const noexcept { return linear[(size_t) s]; }

    /** True while any ramp, the cutoff's and the make-up share's included, is on its way. */
    bool anyMoving() const noexcept;
    /** Settled at exactly zero; targets only change between chunks, so this holds for a chunk. */
    bool settledAtZero (Smoother s) const noexcept;

    /** The filter envelope's settings where their ramps are now. */
    juce::ADSR::Parameters filterEnvelopeNow() const noexcept;
    /** Moves the filter envelope's ramps on by a chunk. */
    void skipFilterEnvelope (int samples) noexcept;

    Multiplicative cutoff { 1.0f };
    /** Auto make-up as a share from 0 (off) to 1 (on), ramped like a knob. */
    Linear autoMakeup;

private:
    std::array<Linear, count> linear;
};
} // namespace vorlans
