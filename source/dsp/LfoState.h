#pragma once

#include <juce_core/juce_core.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace vorlans
{
/** The LFO's waveform codes, the "lfo1Shape" choice indices. */
namespace LfoShape
{
enum : int
{
    sine = 0,
    triangle = 1,
    square = 2,
    sampleAndHold = 3
};
} // namespace LfoShape

/** The LFO: phase in cycles, advanced once per host sample; a free rate in Hz or a tempo
    division in beats; a phase offset in cycles; sample-and-hold draws a new value at every wrap
    (and when it is chosen or restarted) from its own generator.

    Beside its value it keeps an edged one for what moves a level: the square's and
    sample-and-hold's steps there take 1.5 ms along a smoothstep, where a step of the level
    would click. The other shapes have no steps, and their edged value is their value. */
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
        edge = {};
        edge.steps = std::max (1, (int) (hostRate * 0.0015 + 0.5));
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

    /** Drops the step the edged value is on its way through: the next tick() starts it at its
        own value. A note from silence starts so, not from where the last note's LFO stopped. */
    void startEdgeAfresh() noexcept { edge.fresh = true; }

    /** The value the next tick() gives, -1..1, without advancing. */
    float peek() const noexcept { return valueNow(); }

    /** The value at the current phase (plus offset), -1..1; then the phase advances. The edged
        value of the same sample is then edgedValue(). */
    float tick() noexcept
    {
        const float value = valueNow();
        followEdge (value);
        advance();
        return value;
    }

    /** The value of the last tick() with its steps spread over 1.5 ms. */
    float edgedValue() const noexcept { return edge.value; }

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

    /** A step of the value being spread: from `from` to `to` along a smoothstep over `steps`. */
    struct Edge
    {
        float value = 0.0f, from = 0.0f, to = 0.0f;
        int left = 0, steps = 1;
        bool fresh = false;
    };

    Edge edge;

    void followEdge (float value) noexcept
    {
        if ((shape != LfoShape::square && shape != LfoShape::sampleAndHold) || edge.fresh)
        {
            edge.value = edge.to = value;
            edge.left = 0;
            edge.fresh = false;
            return;
        }

        // A new step starts from wherever the edge is, even half way through the last one.
        if (value != edge.to)
        {
            edge.from = edge.value;
            edge.to = value;
            edge.left = edge.steps;
        }

        if (edge.left > 0)
        {
            const float t = 1.0f - (float) --edge.left / (float) edge.steps;
            edge.value = edge.from + (edge.to - edge.from) * (3.0f - 2.0f * t) * t * t;
        }
        else
        {
            edge.value = edge.to;
        }
    }

    float valueNow() const noexcept
    {
        // Sample-and-hold does not read the phase.
        if (shape != LfoShape::sine && shape != LfoShape::triangle && shape != LfoShape::square)
            return heldValue;

        float u = phase + phaseOffset;
        u -= std::floor (u);

        switch (shape)
        {
            case LfoShape::sine: return std::sin (6.2831855f * u);
            case LfoShape::triangle: return u < 0.5f ? 4.0f * u - 1.0f : 3.0f - 4.0f * u;
            default: return u < 0.5f ? 1.0f : -1.0f;
        }
    }

    void drawHeldValue() noexcept { heldValue = 2.0f * random.nextFloat() - 1.0f; }
};
} // namespace vorlans
