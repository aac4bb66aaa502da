#pragma once

#include <juce_core/juce_core.h>

#include <cmath>
#include <limits>

/** The LFO's waveform codes, the "lfo1Shape" choice indices. */
namespace LfoShape
{
enum : int { sine = 0, triangle = 1, square = 2, sampleAndHold = 3 };
}

/** The LFO: phase in cycles, advanced once per host sample; a free rate in Hz or a tempo
    division in beats; a phase offset in cycles; sample-and-hold draws a new value at every wrap
    (and when it is chosen or restarted) from its own generator. */
struct LfoState
{
    double rate = 44100.0;
    float inverseRate = 1.0f / 44100.0f;
    float phase = 0.0f;
    float increment = 0.0f;
    float freeRate = 1.0f;
    float tempo = 120.0f;
    float phaseOffset = 0.0f;
    float heldValue = 0.0f;
    int shape = LfoShape::sine;
    float divisionBeats = 0.5f;
    bool tempoSync = false;
    juce::Random random { 0xC0FFEE };

    /** Sets the host rate, restarts at phase 0 with nothing held and re-seeds the generator. */
    void prepare (double hostRate) noexcept
    {
        rate = hostRate;
        inverseRate = hostRate > 0.0 ? (float) (1.0 / hostRate) : 0.0f;
        phase = 0.0f;
        heldValue = 0.0f;
        updateIncrement();
        random.setSeed (0x10F010F);
    }

    /** The increment per host sample from the sync flag, division, tempo and free rate. */
    void updateIncrement() noexcept
    {
        // Called every sample; the synced rate's two divisions only when tempo or division moved.
        if (tempoSync && (tempo != syncedFor.tempo || divisionBeats != syncedFor.beats))
            syncedFor = { tempo, divisionBeats, divisionBeats > 0.0f ? tempo / 60.0f / divisionBeats : 0.0f };

        const float cyclesPerSecond = tempoSync ? syncedFor.cyclesPerSecond : freeRate;
        increment = cyclesPerSecond * inverseRate;
    }

    /** Takes a shape; choosing sample-and-hold draws a fresh value at once. */
    void setShape (int newShape) noexcept
    {
        if (newShape == shape)
            return;

        shape = newShape;

        if (shape == LfoShape::sampleAndHold)
            drawHeldValue();
    }

    /** Back to phase 0: sample-and-hold starts from a fresh value, the others from nothing held. */
    void restart() noexcept
    {
        phase = 0.0f;
        heldValue = 0.0f;

        if (shape == LfoShape::sampleAndHold)
            drawHeldValue();
    }

    /** The value at the current phase (plus offset), -1..1; then the phase advances. */
    float tick() noexcept
    {
        const float value = valueNow();
        advance();
        return value;
    }

    /** Moves on one sample as tick() does, for when nobody reads the value. */
    void advance() noexcept
    {
        phase += increment;

        if (phase >= 1.0f)
        {
            phase -= std::floor (phase);

            if (shape == LfoShape::sampleAndHold)
                drawHeldValue();
        }
    }

private:
    struct SyncedRate
    {
        float tempo = std::numeric_limits<float>::quiet_NaN();
        float beats = std::numeric_limits<float>::quiet_NaN();
        float cyclesPerSecond = 0.0f;
    };

    SyncedRate syncedFor;

    float valueNow() const noexcept
    {
        // Sample-and-hold does not read the phase.
        if (shape != LfoShape::sine && shape != LfoShape::triangle && shape != LfoShape::square)
            return heldValue;

        float u = phase + phaseOffset;
        u -= std::floor (u);

        switch (shape)
        {
            case LfoShape::sine:     return std::sin (6.2831855f * u);
            case LfoShape::triangle: return u < 0.5f ? 4.0f * u - 1.0f : 3.0f - 4.0f * u;
            default:                 return u < 0.5f ? 1.0f : -1.0f;
        }
    }

    void drawHeldValue() noexcept { heldValue = 2.0f * random.nextFloat() - 1.0f; }
};
