#pragma once

// Controls moved on a held note and how the change sounds: the step where a control jumps
// against the steps around it, a stepped LFO's worst step on a level, and the level through the
// fade between two paths. The sound tests hold each under its limit; the preset report prints
// them for anyone to see.

#include "support/PresetPhrase.h"
#include "support/VoiceRenderer.h"

#include <algorithm>
#include <cmath>
#include <functional>
#include <vector>

namespace control_moves
{
/** The largest step within a few milliseconds of an event against the largest step in the
    50 ms on either side of that stretch: about 1 for a natural edge, 3 or more for a click. */
inline double clickRatio (const VoiceRenderer& r, long long at)
{
    const auto step = [] (const std::vector<float>& x, long long from, long long to)
    { return analysis::largestStep (x, (size_t) std::max<long long> (from, 0), (size_t) std::max<long long> (to, 0)); };

    double worst = 0.0;

    for (const auto* x : { &r.left, &r.right })
    {
        const auto near0 = at - r.milliseconds (1), near1 = at + r.milliseconds (6);
        const float jump = step (*x, near0, near1);
        const float others =
            std::max (step (*x, near0 - r.milliseconds (50), near0), step (*x, near1, near1 + r.milliseconds (50)));
        worst = std::max (worst, others > 0.0f ? (double) jump / others : (jump > 0.0f ? 1.0e9 : 0.0));
    }

    return worst;
}

using Patch = std::function<void (VoiceRenderer&)>;

/** A patch, and one control moved on its held note. */
struct Move
{
    const char* name;
    Patch patch, move;
};

/** What a musician moves on a held note: envelope sustain, a matrix amount and the switches of
    the oscillator mix, auto make-up and sub mode. */
inline const std::vector<Move>& heldNoteMoves()
{
    static const std::vector<Move> moves = {
        { "amp sustain down", [] (VoiceRenderer& r) { r.set ("ampDecay", 0.02f); },
          [] (VoiceRenderer& r) { r.set ("ampSustain", 0.0f); } },
        { "amp sustain up",
          [] (VoiceRenderer& r)
          {
              r.set ("ampDecay", 0.02f);
              r.set ("ampSustain", 0.1f);
          },
          [] (VoiceRenderer& r) { r.set ("ampSustain", 1.0f); } },
        { "velocity to amp amount", [] (VoiceRenderer& r) { r.route (1, 1, 3, -1.0f); },
          [] (VoiceRenderer& r) { r.set ("mod1Amount", 1.0f); } },
        { "mod wheel to output amount",
          [] (VoiceRenderer& r)
          {
              r.route (2, 3, 19, 0.0f);
              r.at (0, juce::MidiMessage::controllerEvent (1, 1, 127));
          },
          [] (VoiceRenderer& r) { r.set ("mod2Amount", -0.5f); } },
        { "mix to ring",
          [] (VoiceRenderer& r)
          {
              r.set ("osc2Level", 0.0f);
              r.set ("osc2Detune", 7.0f);
              r.set ("filterEnabled", 0.0f);
          },
          [] (VoiceRenderer& r) { r.set ("mode", 1.0f); } },
        { "auto make-up on",
          [] (VoiceRenderer& r)
          {
              r.set ("drive", 12.0f);
              r.set ("filterEnabled", 0.0f);
          },
          [] (VoiceRenderer& r) { r.set ("driveAutoMakeup", 1.0f); } },
        { "sub mode sine to pd",
          [] (VoiceRenderer& r)
          {
              r.set ("osc1Level", -60.0f);
              r.set ("subLevel", 0.0f);
              r.set ("filterEnabled", 0.0f);
          },
          [] (VoiceRenderer& r) { r.set ("subMode", 1.0f); } },
    };

    return moves;
}

/** Sets the patch, holds the note for 40 blocks of 512 samples, makes the move at the block
    boundary and plays on for afterMs; tells where the move came. */
inline long long playMove (const Move& m, VoiceRenderer& r, int note, int velocity, double afterMs)
{
    m.patch (r);
    r.noteOn (0, note, velocity);
    r.render (512 * 40);
    const auto change = r.position;
    m.move (r);
    r.render (r.milliseconds (afterMs));
    return change;
}

/** Holds A2 in 512-sample blocks, makes the move at a block boundary and tells the click ratio
    there (the renderer is kept for further looks). */
inline double clickRatioOf (const Move& m, VoiceRenderer& r)
{
    return clickRatio (r, playMove (m, r, 45, 40, 200.0));
}

inline double clickRatioOf (const Move& m)
{
    VoiceRenderer r (48000.0, 512);
    return clickRatioOf (m, r);
}

/** A square or sample-and-hold LFO routed to a level. */
struct SteppedLfo
{
    const char* name;
    int shape, destination;
    float amount;
};

inline const std::vector<SteppedLfo>& steppedLfos()
{
    static const std::vector<SteppedLfo> rows = { { "square to amp", 2, 3, 0.8f },
                                                  { "sample-and-hold to amp", 3, 3, -0.8f },
                                                  { "square to output", 2, 19, 0.5f },
                                                  { "sample-and-hold to osc1 level", 3, 8, -0.4f } };
    return rows;
}

struct LfoTake
{
    double clickRatio; // the worst step of the held note against the steps around it
    double swingDb;    // loudest against quietest 10 ms of it
};

/** Holds A2 for a second with the LFO at 6 Hz, full depth. */
inline LfoTake playSteppedLfo (const SteppedLfo& row)
{
    VoiceRenderer r (48000.0, 512);
    r.set ("lfo1Shape", (float) row.shape);
    r.set ("lfo1Rate", 6.0f);
    r.set ("lfo1Depth", 1.0f);
    r.route (2, 5, row.destination, row.amount);
    r.noteOn (0, 45, 127);
    r.render (r.milliseconds (1200));

    const auto from = (size_t) r.milliseconds (100), length = (size_t) r.milliseconds (1000);
    const auto held = analysis::slice (r.left, from, length);
    double quietest = 1.0e9, loudest = 0.0;

    for (size_t at = 0; at + (size_t) r.milliseconds (10) <= held.size(); at += (size_t) r.milliseconds (10))
    {
        const double level = analysis::rms (analysis::slice (held, at, (size_t) r.milliseconds (10)));
        quietest = std::min (quietest, level);
        loudest = std::max (loudest, level);
    }

    return { phrase::worstClick (held, (size_t) r.milliseconds (50)).ratio, phrase::decibels (loudest / quietest) };
}

/** Switches between two paths that carry the same signal: filter models, drive curves, the drive
    before or after the filter, the sub before the drive or after the filter, and the drive off
    its 0 dB bypass. */
inline const std::vector<Move>& pathSwitches()
{
    static const std::vector<Move> moves = {
        { "ladder to phase filter", [] (VoiceRenderer&) {}, [] (VoiceRenderer& r) { r.set ("filterModel", 3.0f); } },
        { "soft to fold at 1 dB", [] (VoiceRenderer& r) { r.set ("drive", 1.0f); },
          [] (VoiceRenderer& r) { r.set ("driveMode", 2.0f); } },
        { "drive before to after the filter",
          [] (VoiceRenderer& r)
          {
              r.set ("drive", 3.0f);
              r.set ("filterCutoff", 5000.0f);
          },
          [] (VoiceRenderer& r) { r.set ("drivePosition", 1.0f); } },
        { "sub before the drive to after the filter",
          [] (VoiceRenderer& r)
          {
              r.set ("osc1Level", -60.0f);
              r.set ("subLevel", 0.0f);
              r.set ("subOctave", 3.0f);
          },
          [] (VoiceRenderer& r) { r.set ("subRouting", 1.0f); } },
        { "drive bypass to 0.5 dB", [] (VoiceRenderer&) {}, [] (VoiceRenderer& r) { r.set ("drive", 0.5f); } },
    };

    return moves;
}

/** Holds A4, makes the switch at a block boundary and tells how far the loudest period during
    the 5 ms fade rises over the loudest period in the 30 ms before and 35 ms after it, in dB. */
inline double crossfadeRiseDb (const Move& m)
{
    VoiceRenderer r (48000.0, 512);
    const auto change = playMove (m, r, 69, 127, 100.0);

    const auto period = (long long) std::lround (48000.0 / 440.0);
    double steady = 0.0, during = 0.0;

    for (long long at = change - r.milliseconds (30); at < change + r.milliseconds (40); at += 8)
    {
        const double level = analysis::rms (analysis::slice (r.left, (size_t) at, (size_t) period));
        const bool fading = at + period > change && at < change + r.milliseconds (5);
        (fading ? during : steady) = std::max (fading ? during : steady, level);
    }

    return phrase::decibels (during / steady);
}
} // namespace control_moves
