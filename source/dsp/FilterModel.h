#pragma once

#include "dsp/Crossfade.h"
#include "dsp/TanhRounded.h"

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
        sets k every sample, mostly to the same value. The products keep the per-sample
        expressions' order, so the output does not change by a bit. */
    struct Derived
    {
        float forG = std::numeric_limits<float>::quiet_NaN();
        float forK = std::numeric_limits<float>::quiet_NaN();
        float inv = 0.0f, G = 0.0f, G2 = 0.0f, G3 = 0.0f, G4 = 0.0f;
        float kTerm = 0.0f; // per model: the input gain, or the estimate's denominator

        bool isFor (float g, float k) const noexcept { return g == forG && k == forK; }

        void setG (float g) noexcept
        {
            inv = 1.0f / (1.0f + g);
            G = g * inv;
            G2 = G * G;
            G3 = G2 * G;
            G4 = G2 * G2;
            forG = g;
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
        if (fadeCounter < 1)
            return processModel (model, x);

        const auto gains = equalPowerGains (fadeCounter, fadeSteps);
        const float fresh = processModel (model, x);
        const float old = processModel (prevModel, x);
        --fadeCounter;

        return gains.fadeOut * old + gains.fadeIn * fresh;
    }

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
                const float G = d.G;
                const float S = (d.G3 * f.s1 + d.G2 * f.s2 + G * f.s3 + f.s4) * d.inv;
                const float in = f.k == 0.0f ? x : d.kTerm * x - f.k * tanhRounded (S);
                return stage (stage (stage (stage (in, f.s1, G), f.s2, G), f.s3, G), f.s4, G);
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

                const float G = d.G;
                const float S = (d.G3 * f.s1 + d.G2 * f.s2 + G * f.s3 + f.s4) * d.inv;
                const auto feedback = [&] { return S >= 0.0f ? tanhRounded (S) : 0.85f * tanhRounded (S / 0.85f); };
                const float in = f.k == 0.0f ? x : x - f.k * feedback();
                const float y4 = stage (stage (stage (stage (in, f.s1, G), f.s2, G), f.s3, G), f.s4, G);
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
                    d.kTerm = 1.0f + f.k * d.G2 * d.G2;
                }

                const float G = d.G;
                const float S = (d.G3 * f.s1 + d.G2 * f.s2 + G * f.s3 + f.s4) * d.inv;
                const float u = (1.0f + f.k) * x;
                const float in = f.k == 0.0f ? u : u - f.k * tanhRounded ((d.G4 * u + S) / d.kTerm);
                return 0.85f * stage (stage (stage (stage (in, f.s1, G), f.s2, G), f.s3, G), f.s4, G);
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
    // Trapezoidal one-pole lowpass, zero-delay-feedback form.
    static float stage (float in, float& s, float G) noexcept
    {
        const float v = (in - s) * G;
        const float y = v + s;
        s = y + v;
        return y;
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
