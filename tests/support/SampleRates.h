#pragma once

/** The rates the DSP tests run their blocks at: a host's, and the voice's internal rate, twice
    a host's 44.1 kHz. */
constexpr double rate = 48000.0;
constexpr double internalRate = 88200.0;
