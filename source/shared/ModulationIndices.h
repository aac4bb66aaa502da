#pragma once

/** Choice index of the matrix source parameters (mod1Source .. mod4Source). */
struct ModSource
{
    enum : int
    {
        Off = 0,
        Velocity = 1,
        Key = 2,
        ModWheel = 3,
        Aftertouch = 4,
        Lfo1 = 5,
        DcwEnv1 = 6,
        DcwEnv2 = 7
    };

    static constexpr int count = 8;
};

/** Choice index of the matrix destination parameters (mod1Dest .. mod4Dest). */
struct ModDestination
{
    enum : int
    {
        Off = 0,
        Cutoff = 1,
        Drive = 2,
        Amp = 3,
        Osc1Dcw = 4,
        Osc2Dcw = 5,
        SubLevel = 6,
        Pitch = 7,
        Osc1Level = 8,
        Osc2Level = 9,
        Osc2Detune = 10,
        Osc2DetuneHz = 11,
        Osc2Phase = 12,
        SubDcw = 13,
        Resonance = 14,
        FilterEnv = 15,
        Drift = 16,
        Lfo1Rate = 17,
        Lfo1Depth = 18,
        Output = 19,
        NoiseLevel = 20,
        Osc1Pw = 21,
        Osc2Pw = 22
    };

    static constexpr int count = 23;
};
