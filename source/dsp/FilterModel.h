#pragma once

#include "dsp/Crossfade.h"
#include "dsp/StereoLanes.h"
#include "dsp/TanhFast.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <limits>

namespace vorlans
{
/** The filter model codes, the "filterModel" choice indices. */
namespace FilterKind
{
enum : int
{
    ladder = 0,
    diode = 1,
    state = 2,
    phase = 3
};
} // namespace FilterKind

/** One channel of filter holding four complete models, each with its own rate, coefficients and
    state, so a model not in use keeps its state until it is used again:
    0 "ladder": four trapezoidal one-poles in zero-delay-feedback form, tanh feedback of the
      output's state part, with input gain (1 + k/2) to hold the level up at high resonance;
    1 "diode": the same with asymmetric feedback saturation and a 30 Hz low-cut;
    2 "state": a four-pole cascade with a milder, level-holding resonance than the ladder;
    3 "phase": six first-order allpasses spread from fc/2 to 2 fc, with feedback, mixed with dry.
    The engine sets each model's k from the resonance. A model change fades from prevModel to
    model over fadeSteps (crossfadeGains), both models running. */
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
        float w0 = 0.0f, w1 = 0.0f, w2 = 0.0f, w3 = 0.0f;             // G^n / (1 + g)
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
        template <typename T>
        T stateSum (T s1, T s2, T s3, T s4) const noexcept
        {
            return (w3 * s1 + w2 * s2) + (w1 * s3 + w0 * s4);
        }
    };

    /** A four-pole cascade model: its rate, coefficients, states and derived terms. */
    struct Cascade
    {
        double rate = 44100.0;
        float g = 0.0f, k = 0.0f;
        float s1 = 0.0f, s2 = 0.0f, s3 = 0.0f, s4 = 0.0f;
        Derived d;
    };

    /** The diode model's cascade with its low-cut. */
    struct Diode : Cascade
    {
        float low = 0.0f, lowCoeff = 0.0f;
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
    Cascade ladder;
    Diode diode;
    Cascade state;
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
    float process (float x) noexcept { return fadeCounter < 1 ? processModel (model, x) : processFading (x); }

    /** process() while a model change fades, kept out of line so the usual path stays small. */
    float processFading (float x) noexcept;

    /** Brings a cascade model's derived terms up to its g and k (the engine sets k every
        sample, mostly to the same value). */
    void refreshDerived (int m) noexcept
    {
        switch (m)
        {
            case FilterKind::ladder:
                if (! ladder.d.isFor (ladder.g, ladder.k))
                {
                    ladder.d.setG (ladder.g);
                    ladder.d.forK = ladder.k;
                    ladder.d.kTerm = 1.0f + 0.5f * ladder.k;
                }
                break;

            case FilterKind::diode:
                if (! diode.d.isFor (diode.g, diode.k))
                {
                    diode.d.setG (diode.g);
                    diode.d.forK = diode.k;
                }
                break;

            case FilterKind::state:
                if (! state.d.isFor (state.g, state.k))
                {
                    state.d.setG (state.g);
                    state.d.forK = state.k;
                    state.d.kTerm = 1.0f / (1.0f + state.k * state.d.G4);
                }
                break;

            default: break;
        }
    }

    /** The two sides' filters run side by side in the lanes of one vector while they play the
        same cascade model with the same coefficients and no model fade runs; the states stay in
        the lanes from load to store, and each lane computes exactly what processModel would. */
    struct Pair
    {
        static bool canPair (const FilterModel& left, const FilterModel& right) noexcept
        {
            const int m = left.model;

            if (left.fadeCounter > 0 || right.fadeCounter > 0 || right.model != m)
                return false;

            switch (m)
            {
                case FilterKind::ladder: return left.ladder.g == right.ladder.g && left.ladder.k == right.ladder.k;
                case FilterKind::diode:
                    return left.diode.g == right.diode.g && left.diode.k == right.diode.k
                           && left.diode.lowCoeff == right.diode.lowCoeff;
                case FilterKind::state: return left.state.g == right.state.g && left.state.k == right.state.k;
                default: return false;
            }
        }

        void load (FilterModel& left, FilterModel& right) noexcept
        {
            model = left.model;
            left.refreshDerived (model);
            right.refreshDerived (model);
            forCascade (left, right,
                        [this] (const auto& l, const auto& r)
                        {
                            s1 = StereoLanes { l.s1, r.s1, 0.0f, 0.0f };
                            s2 = StereoLanes { l.s2, r.s2, 0.0f, 0.0f };
                            s3 = StereoLanes { l.s3, r.s3, 0.0f, 0.0f };
                            s4 = StereoLanes { l.s4, r.s4, 0.0f, 0.0f };
                            d = l.d;
                            k = l.k;
                        });

            low = StereoLanes { left.diode.low, right.diode.low, 0.0f, 0.0f };
            lowCoeff = left.diode.lowCoeff;
        }

        void store (FilterModel& left, FilterModel& right) const noexcept
        {
            forCascade (left, right,
                        [this] (auto& l, auto& r)
                        {
                            l.s1 = s1[0], l.s2 = s2[0], l.s3 = s3[0], l.s4 = s4[0];
                            r.s1 = s1[1], r.s2 = s2[1], r.s3 = s3[1], r.s4 = s4[1];
                        });

            left.diode.low = low[0];
            right.diode.low = low[1];
        }

        StereoLanes process (StereoLanes x) noexcept
        {
            switch (model)
            {
                case FilterKind::ladder: return ladderStep (x, s1, s2, s3, s4, d, k);
                case FilterKind::diode: return diodeStep (x, s1, s2, s3, s4, low, d, k, lowCoeff);
                default: return stateStep (x, s1, s2, s3, s4, d, k);
            }
        }

    private:
        /** Calls fn with both sides' records of the paired cascade model. */
        template <typename Fn>
        void forCascade (FilterModel& left, FilterModel& right, Fn&& fn) const noexcept
        {
            if (model == FilterKind::ladder)
                fn (left.ladder, right.ladder);
            else if (model == FilterKind::diode)
                fn (left.diode, right.diode);
            else
                fn (left.state, right.state);
        }

        int model = FilterKind::ladder;
        StereoLanes s1 {}, s2 {}, s3 {}, s4 {}, low {};
        Derived d;
        float k = 0.0f, lowCoeff = 0.0f;
    };

    /** Runs one model on x and returns its output; an unknown model passes x. */
    float processModel (int m, float x) noexcept
    {
        switch (m)
        {
            case FilterKind::ladder:
                refreshDerived (FilterKind::ladder);
                return ladderStep (x, ladder.s1, ladder.s2, ladder.s3, ladder.s4, ladder.d, ladder.k);

            case FilterKind::diode:
                refreshDerived (FilterKind::diode);
                return diodeStep (x, diode.s1, diode.s2, diode.s3, diode.s4, diode.low, diode.d, diode.k,
                                  diode.lowCoeff);

            case FilterKind::state:
                refreshDerived (FilterKind::state);
                return stateStep (x, state.s1, state.s2, state.s3, state.s4, state.d, state.k);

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

            default: return x;
        }
    }

private:
    // One sample of each cascade model, for a float or for both sides' lanes.
    template <typename T>
    static T ladderStep (T x, T& s1, T& s2, T& s3, T& s4, const Derived& d, float k) noexcept
    {
        // Without resonance the feedback term is zero: its tanh, on the sample-to-sample
        // chain, is skipped (a zero k makes the input x exactly).
        const T S = d.stateSum (s1, s2, s3, s4);
        const T in = k == 0.0f ? x : d.kTerm * x - k * tanhFast (S);
        return cascade (in, s1, s2, s3, s4, d);
    }

    template <typename T>
    static T diodeStep (T x, T& s1, T& s2, T& s3, T& s4, T& low, const Derived& d, float k, float lowCoeff) noexcept
    {
        // The negative side saturates at 0.85; picked without a branch, as S swings
        // with the resonance.
        const T S = d.stateSum (s1, s2, s3, s4);
        const T scale = pick (S >= 0.0f, 1.0f, 0.85f);
        const T invScale = pick (S >= 0.0f, 1.0f, 1.0f / 0.85f);
        const T in = k == 0.0f ? x : x - k * (scale * tanhFast (S * invScale));
        const T y4 = cascade (in, s1, s2, s3, s4, d);
        low += (y4 - low) * lowCoeff;
        return (y4 - 0.6f * low) * 0.95f;
    }

    template <typename T>
    static T stateStep (T x, T& s1, T& s2, T& s3, T& s4, const Derived& d, float k) noexcept
    {
        // Fed back through the last state alone, a sample late and at most 0.95 strong,
        // the cascade never peaked and lost 7 dB of passband. The feedback is now the
        // cascade's own zero-delay output estimate, with the input raised to hold the
        // passband:
        //   S = (G^3 s1 + G^2 s2 + G s3 + s4) / (1 + g),  u = (1 + k) x
        //   y4' = (G^4 u + S) / (1 + k G^4),  input = u - k tanh(y4')
        // With k = 2.5 res the passband stays at 0.85 and resonance 1 peaks about 11 dB
        // above it just below the cutoff, at every cutoff short of self-oscillation (k 4).
        const T S = d.stateSum (s1, s2, s3, s4);
        const T u = (1.0f + k) * x;
        const T in = k == 0.0f ? u : u - k * tanhFast ((d.G4 * u + S) * d.kTerm);
        return 0.85f * cascade (in, s1, s2, s3, s4, d);
    }

    /** Four trapezoidal one-poles in series (v = (in - s) G, y = v + s, s = y + v), each step v
        written as G^n in plus its states' part, so that only a multiply and two adds follow the
        input on the way to the next states. Kept as steps, like the serial form, so the states
        hold their precision at low cutoffs. Returns the fourth output. */
    template <typename T>
    static T cascade (T in, T& s1, T& s2, T& s3, T& s4, const Derived& d) noexcept
    {
        const T d1 = -d.G * s1;
        const T d2 = d.w1 * s1 - d.G * s2;
        const T d3 = (d.w2 * s1 + d.w1 * s2) - d.G * s3;
        const T d4 = (d.w3 * s1 + d.w2 * s2) + (d.w1 * s3 - d.G * s4);
        const T y4 = s4 + (d.G4 * in + d4);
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
    static float piOver (double rate) noexcept { return rate > 0.0 ? 3.1415927f / (float) rate : 0.0f; }
};
} // namespace vorlans
