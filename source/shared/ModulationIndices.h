#pragma once

namespace vorlans
{
/** Choice index of the matrix source parameters (mod1Source .. mod4Source). */
struct ModSource
{
    enum : int
    {
        off = 0,
        velocity = 1,
        key = 2,
        modWheel = 3,
        aftertouch = 4,
        lfo1 = 5,
        dcwEnv1 = 6,
        dcwEnv2 = 7
    };

    static constexpr int count = 8;
};

/** Choice index of the matrix destination parameters (mod1Dest .. mod4Dest). */
struct ModDestination
{
    enum : int
    {
        off = 0,
        cutoff = 1,
        drive = 2,
        amp = 3,
        osc1Dcw = 4,
        osc2Dcw = 5,
        subLevel = 6,
        pitch = 7,
        osc1Level = 8,
        osc2Level = 9,
        osc2Detune = 10,
        osc2DetuneHz = 11,
        osc2Phase = 12,
        subDcw = 13,
        resonance = 14,
        filterEnv = 15,
        drift = 16,
        lfo1Rate = 17,
        lfo1Depth = 18,
        output = 19,
        noiseLevel = 20,
        osc1Pw = 21,
        osc2Pw = 22
    };

    static constexpr int count = 23;
};
} // namespace vorlans
