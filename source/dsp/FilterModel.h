#pragma once

#include "dsp/Crossfade.h"
#include "dsp/TanhFast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

/** The filter model codes, the "filterModel" choice indices. */
namespace FilterKind
{
enum : int { ladder = 0, diode = 1, state = 2, phase = 3 };
}

/** One channel of filter holding four complete models, each with its own rate, coefficients and
    state, so a model not in use keeps its state until it is used again:
    0 "ladder": four trapezoidal one-poles in zero-delay-feedback form, tanh feedback of the
      output's state part, with input gain (1 + k/2) to hold the level up at high resonance;
    1 "diode": the same with asymmetric feedback saturation and a 30 Hz low-cut;
    2 "state": a four-pole cascade with a milder, level-holding resonance than the ladder;
    3 "phase": six first-order allpasses spread from fc/2 to 2 fc, with feedback, mixed with dry.
    The engine sets each model's k from the resonance. A model change fades from prevModel to
    model with equal power over fadeSteps, both models running. */
struct FilterModel
{
    /** What a four-pole cascade derives from g and k, kept until either changes: the engine
        sets k every sample, mostly to the same value. Solved for its input, stage n of the
        cascade puts out G^n in plus a weighted sum of the states (weights G^m / (1 + g)), so
        all four outputs follow from the input at once instead of one stage after another. */
    struct Derived
    {
        float forG = std::numeric_limits<float>::quiet_NaN();
        float forK = std::numeric_limits<float>::quiet_NaN();
        float G = 0.0f, G2 = 0.0f, G3 = 0.0f, G4 = 0.0f;
        float w0 = 0.0f, w1 = 0.0f, w2 = 0.0f, w3 = 0.0f; // G^n / (1 + g)
        float twoG1 = 0.0f, twoG2 = 0.0f, twoG3 = 0.0f, twoG4 = 0.0f; // 2 G^n
        float kTerm = 0.0f; // per model: the input gain, or the estimate's reciprocal denominator

        bool isFor (float g, float k) const noexcept { return g == forG && k == forK; }

        void setG (float g) noexcept
        {
            const float inv = 1.0f / (1.0f + g);
            G = g * inv;
            G2 = G * G;
            G3 = G2 * G;
            G4 = G2 * G2;
            w0 = inv;
            w1 = G * inv;
            w2 = G2 * inv;
            w3 = G3 * inv;
            twoG1 = 2.0f * G;
            twoG2 = 2.0f * G2;
            twoG3 = 2.0f * G3;
            twoG4 = 2.0f * G4;
            forG = g;
        }

        /** The fourth stage's output less its input's part: the feedback estimate. */
        float stateSum (float s1, float s2, float s3, float s4) const noexcept
        {
            return (w3 * s1 + w2 * s2) + (w1 * s3 + w0 * s4);
        }
    };

    struct Ladder
    {
        double rate = 44100.0;
        float g = 0.0f, k = 0.0f;
        float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
        Derived d;
    };

    struct Diode
    {
        double rate = 44100.0;
        float g = 0.0f, k = 0.0f;
        float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
        float low = 0.0f, lowCoeff = 0.0f;
        Derived d;
    };

    struct State
    {
        double rate = 44100.0;
        float g = 0.0f, k = 0.0f;
        float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
        Derived d;
    };

    struct Phase
    {
        double rate = 44100.0;
        float fc = 1000.0f, k = 0.0f, feedback = 0.0f;
        std::array<float, 6> a {}, z {};
        bool allpassesPending = false; // a[] still to be derived from fc, when the model next runs
    };

    int model = 0;
    int prevModel = 0;
    Ladder ladder;
    Diode diode;
    State state;
    Phase phase;
    int fadeSteps = 1;
    int fadeCounter = 0;

    /** Gives every model the rate, clears all states, sets the 5 ms fade length and recomputes
        the coefficients for the last cutoff. */
    void prepare (double rate) noexcept;

    /** Zeroes every model's state and stops a running fade. */
    void clear() noexcept;

    /** Switches to another model with a crossfade; nothing happens when it is already current. */
    void changeModel (int newModel) noexcept
    {
        if (newModel == model)
            return;

        prevModel = model;
        model = newModel;
        fadeCounter = fadeSteps;
    }

    /** Recomputes the models' coefficients for a cutoff fc in Hz, clamped per model to
        20 Hz .. 0.45 of its rate; the phase model's allpasses follow when it next runs. */
    void updateCoefficients (float fc) noexcept
    {
        ladder.g = std::tan (piOver (ladder.rate) * clampCutoff (fc, ladder.rate));
        diode.g = diode.rate == ladder.rate ? ladder.g : std::tan (piOver (diode.rate) * clampCutoff (fc, diode.rate));
        diode.lowCoeff = diode.rate > 0.0 ? std::clamp (188.49556f / (float) diode.rate, 0.0f, 1.0f) : 0.0f;
        state.g = state.rate == ladder.rate ? ladder.g : std::tan (piOver (state.rate) * clampCutoff (fc, state.rate));

        // The six allpass corners cost more than the rest together; with a moving cutoff they
        // would be recomputed every sample while another model plays, so they wait until used.
        phase.fc = clampCutoff (fc, phase.rate);
        phase.allpassesPending = true;
    }

    /** Derives the phase model's allpass coefficients from its cutoff, spread from fc/2 to 2 fc. */
    void updateAllpasses() noexcept
    {
        const float f = phase.fc;
        const float h = 0.5f * f;
        const float spacing = f > 0.0f ? std::pow (2.0f * f / std::max (1.0f, h), 0.2f) : 1.0f;
        const float upper = 0.45f * (float) phase.rate;
        float corner = h;

        for (auto& a : phase.a)
        {
            const float t = std::tan (piOver (phase.rate) * std::min (std::max (corner, 20.0f), upper));
            a = (1.0f - t) / (1.0f + t);
            corner *= spacing;
        }

        phase.allpassesPending = false;
    }

    /** One filtered sample, crossfading models while a model change runs. */
    float process (float x) noexcept
    {
        return fadeCounter < 1 ? processModel (model, x) : processFading (x);
    }

    /** process() while a model change fades, kept out of line so the usual path stays small. */
    float processFading (float x) noexcept;

    /** Runs one model on x and returns its output; an unknown model passes x. */
    float processModel (int m, float x) noexcept
    {
        switch (m)
        {
            case FilterKind::ladder:
            {
                auto& f = ladder;
                auto& d = f.d;

                if (! d.isFor (f.g, f.k))
                {
                    d.setG (f.g);
                    d.forK = f.k;
                    d.kTerm = 1.0f + 0.5f * f.k;
                }

                // Without resonance the feedback term is zero: its tanh, on the sample-to-sample
                // chain, is skipped (a zero k makes the input x exactly).
                const float S = d.stateSum (f.s1, f.s2, f.s3, f.s4);
                const float in = f.k == 0.0f ? x : d.kTerm * x - f.k * tanhFast (S);
                return cascade (in, f.s1, f.s2, f.s3, f.s4, d);
            }

            case FilterKind::diode:
            {
                auto& f = diode;
                auto& d = f.d;

                if (! d.isFor (f.g, f.k))
                {
                    d.setG (f.g);
                    d.forK = f.k;
                }

                // The negative side saturates at 0.85; picked without a branch, as S swings
                // with the resonance.
                const float S = d.stateSum (f.s1, f.s2, f.s3, f.s4);
                const float scale = S >= 0.0f ? 1.0f : 0.85f;
                const float invScale = S >= 0.0f ? 1.0f : 1.0f / 0.85f;
                const float in = f.k == 0.0f ? x : x - f.k * (scale * tanhFast (S * invScale));
                const float y4 = cascade (in, f.s1, f.s2, f.s3, f.s4, d);
                f.low += (y4 - f.low) * f.lowCoeff;
                return (y4 - 0.6f * f.low) * 0.95f;
            }

            case FilterKind::state:
            {
                // Fed back through the last state alone, a sample late and at most 0.95 strong,
                // the cascade never peaked and lost 7 dB of passband. The feedback is now the
                // cascade's own zero-delay output estimate, with the input raised to hold the
                // passband:
                //   S = (G^3 s1 + G^2 s2 + G s3 + s4) / (1 + g),  u = (1 + k) x
                //   y4' = (G^4 u + S) / (1 + k G^4),  input = u - k tanh(y4')
                // With k = 2.5 res the passband stays at 0.85 and resonance 1 peaks about 11 dB
                // above it just below the cutoff, at every cutoff short of self-oscillation (k 4).
                auto& f = state;
                auto& d = f.d;

                if (! d.isFor (f.g, f.k))
                {
                    d.setG (f.g);
                    d.forK = f.k;
                    d.kTerm = 1.0f / (1.0f + f.k * d.G4);
                }

                const float S = d.stateSum (f.s1, f.s2, f.s3, f.s4);
                const float u = (1.0f + f.k) * x;
                const float in = f.k == 0.0f ? u : u - f.k * tanhFast ((d.G4 * u + S) * d.kTerm);
                return 0.85f * cascade (in, f.s1, f.s2, f.s3, f.s4, d);
            }

            case FilterKind::phase:
            {
                auto& f = phase;

                if (f.allpassesPending)
                    updateAllpasses();

                float u = x - f.k * f.feedback;

                for (size_t i = 0; i < 6; ++i)
                {
                    const float y = f.z[i] - f.a[i] * u;
                    f.z[i] = u + f.a[i] * y;
                    u = y;
                }

                f.feedback = u;
                return 0.5f * (u + x);
            }

            default:
                return x;
        }
    }

private:
    /** Four trapezoidal one-poles in series (v = (in - s) G, y = v + s, s = y + v), each step v
        written as G^n in plus its states' part, so that only a multiply and two adds follow the
        input on the way to the next states. Kept as steps, like the serial form, so the states
        hold their precision at low cutoffs. Returns the fourth output. */
    static float cascade (float in, float& s1, float& s2, float& s3, float& s4, const Derived& d) noexcept
    {
        const float d1 = -d.G * s1;
        const float d2 = d.w1 * s1 - d.G * s2;
        const float d3 = (d.w2 * s1 + d.w1 * s2) - d.G * s3;
        const float d4 = (d.w3 * s1 + d.w2 * s2) + (d.w1 * s3 - d.G * s4);
        const float y4 = s4 + (d.G4 * in + d4);
        // 2 v = 2 G^n in + 2 d, exactly, as doubling does not round.
        s1 += d.twoG1 * in + (d1 + d1);
        s2 += d.twoG2 * in + (d2 + d2);
        s3 += d.twoG3 * in + (d3 + d3);
        s4 += d.twoG4 * in + (d4 + d4);
        return y4;
    }

    static float clampCutoff (float fc, double rate) noexcept
    {
        return std::min (std::max (fc, 20.0f), 0.45f * (float) rate);
    }

    // pi / rate, or 0 for a rate that is not positive (the coefficients then hold still).
    static float piOver (double rate) noexcept
    {
        return rate > 0.0 ? 3.1415927f / (float) rate : 0.0f;
    }
};
