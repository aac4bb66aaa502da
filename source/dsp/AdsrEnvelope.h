#pragma once

#include <juce_audio_basics/juce_audio_basics.h>

/** An ADSR with the stages, rates and interface of juce::ADSR, except that new settings never
    cut a release short. juce::ADSR recomputes its release rate from the sustain level whenever
    it is given settings, and drops to silence when that rate is 0 (sustain 0), so a note-on over
    a tail or a knob moved during the release ended the sound with a step. Here a release runs on
    from the level it has reached: new settings change only its remaining length, and only when
    the release time itself changes. */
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
            nextStage();
    }

    const Parameters& getParameters() const noexcept { return parameters; }
    bool isActive() const noexcept { return state != State::idle; }
    /** True in the sustain stage, where every sample is the sustain level until the next call. */
    bool isSustaining() const noexcept { return state == State::sustain; }

    void reset() noexcept
    {
        level = 0.0f;
        state = State::idle;
    }

    /** Starts the attack from the current level. */
    void noteOn() noexcept
    {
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
            case State::idle:
                return 0.0f;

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

private:
    enum class State { idle, attack, decay, sustain, release };

    float rateFor (float distance, float seconds) const noexcept
    {
        return seconds > 0.0f ? (float) (distance / (seconds * sampleRate)) : -1.0f;
    }

    /** The release from the level reached, over the release time; no time ends at once. */
    void startRelease() noexcept
    {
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
};
