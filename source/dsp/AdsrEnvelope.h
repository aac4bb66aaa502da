#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

#include <algorithm>

namespace vorlans
{
/** An ADSR with the stages, rates and interface of juce::ADSR, except that new settings never
    step the level. juce::ADSR recomputes its release rate from the sustain level whenever it is
    given settings, and drops to silence when that rate is 0 (sustain 0), so a note-on over a
    tail or a knob moved during the release ended the sound with a step. Here a release runs on
    from the level it has reached: new settings change only its remaining length, and only when
    the release time itself changes. A new sustain level reached while sustaining (or by a decay
    that it now lies above) is approached over 5 ms instead of jumped to. */
struct AdsrEnvelope
{
    using Parameters = juce::ADSR::Parameters;

    AdsrEnvelope() noexcept
    {
        attackRate = rateFor (1.0f, parameters.attack);
        decayRate = rateFor (1.0f - parameters.sustain, parameters.decay);
    }

    void setSampleRate (double newRate) noexcept
    {
        jassert (newRate > 0.0);
        sampleRate = newRate;
    }

    void setParameters (const Parameters& newParameters) noexcept
    {
        const bool releaseTimeChanged = newParameters.release != parameters.release;
        const bool sustainChanged = newParameters.sustain != parameters.sustain;
        parameters = newParameters;
        attackRate = rateFor (1.0f, parameters.attack);
        decayRate = rateFor (1.0f - parameters.sustain, parameters.decay);

        if (state == State::release)
        {
            if (releaseTimeChanged)
                startRelease();

            return;
        }

        if ((state == State::attack && attackRate <= 0.0f)
            || (state == State::decay && (decayRate <= 0.0f || level <= parameters.sustain)))
        {
            nextStage();

            if (state == State::sustain && level != parameters.sustain)
                glideToSustain();
        }
        else if (state == State::sustain && sustainChanged)
        {
            glideToSustain();
        }
    }

    const Parameters& getParameters() const noexcept { return parameters; }
    bool isActive() const noexcept { return state != State::idle; }
    /** The level of the last sample, where a note-on continues from. */
    float currentLevel() const noexcept { return level; }
    /** True in the sustain stage once at its level, where every sample is the sustain level
        until the next call. */
    bool isSustaining() const noexcept { return state == State::sustain && glideLeft == 0; }

    void reset() noexcept
    {
        level = 0.0f;
        state = State::idle;
        glideLeft = 0;
    }

    /** Starts the attack from the current level. */
    void noteOn() noexcept
    {
        glideLeft = 0;

        if (attackRate > 0.0f)
        {
            state = State::attack;
        }
        else if (decayRate > 0.0f)
        {
            level = 1.0f;
            state = State::decay;
        }
        else
        {
            level = parameters.sustain;
            state = State::sustain;
        }
    }

    void noteOff() noexcept
    {
        if (state != State::idle)
            startRelease();
    }

    float getNextSample() noexcept
    {
        switch (state)
        {
            case State::idle: return 0.0f;

            case State::attack:
                level += attackRate;

                if (level >= 1.0f)
                {
                    level = 1.0f;
                    nextStage();
                }

                break;

            case State::decay:
                level -= decayRate;

                if (level <= parameters.sustain)
                {
                    level = parameters.sustain;
                    nextStage();
                }

                break;

            case State::sustain:
                if (glideLeft > 0 && --glideLeft > 0)
                    level += glideStep;
                else
                    level = parameters.sustain;

                break;

            case State::release:
                level -= releaseRate;

                if (level <= 0.0f)
                    reset();

                break;
        }

        return level;
    }

    /** Moves on as `samples` calls of getNextSample() would. */
    void skip (int samples) noexcept
    {
        // Sustaining, every call sets the sustain level and nothing else.
        if (samples > 0 && isSustaining())
        {
            level = parameters.sustain;
            return;
        }

        for (int n = 0; n < samples && state != State::idle; ++n)
            getNextSample();
    }

private:
    enum class State
    {
        idle,
        attack,
        decay,
        sustain,
        release
    };

    float rateFor (float distance, float seconds) const noexcept
    {
        return seconds > 0.0f ? (float) (distance / (seconds * sampleRate)) : -1.0f;
    }

    /** Moves from the level reached to the sustain level in a straight line over 5 ms. */
    void glideToSustain() noexcept
    {
        glideLeft = std::max (1, (int) (sampleRate * 0.005 + 0.5));
        glideStep = (parameters.sustain - level) / (float) glideLeft;
    }

    /** The release from the level reached, over the release time; no time ends at once. */
    void startRelease() noexcept
    {
        glideLeft = 0;

        if (parameters.release > 0.0f)
        {
            releaseRate = (float) (level / (parameters.release * sampleRate));
            state = State::release;
        }
        else
        {
            reset();
        }
    }

    void nextStage() noexcept
    {
        if (state == State::attack)
            state = decayRate > 0.0f ? State::decay : State::sustain;
        else if (state == State::decay)
            state = State::sustain;
    }

    State state = State::idle;
    Parameters parameters;
    double sampleRate = 44100.0;
    float level = 0.0f, attackRate = 0.0f, decayRate = 0.0f, releaseRate = 0.0f;
    float glideStep = 0.0f;
    int glideLeft = 0;
};
} // namespace vorlans
