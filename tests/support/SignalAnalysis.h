#pragma once

#include <functional>
#include <vector>

/** Spectral measurements for the DSP tests: windowed power spectra, aliased energy and the
    steady-state gain of a per-sample process at one frequency. */
namespace signal_analysis
{
/** Power per bin (0 .. N/2) of x under a Blackman-Harris window; x's size must be a power of 2. */
std::vector<double> powerSpectrum (const std::vector<float>& x);

/** Power of the bins from f0 up to (not including) f1 Hz. */
double bandPower (const std::vector<double>& spectrum, double rate, double f0, double f1);

/** Energy of everything that is not a harmonic of fundamental (DC included as harmonic 0),
    relative to the whole signal, in dB. Aliases of a periodic signal land between harmonics. */
double aliasedEnergyDb (const std::vector<float>& x, double fundamental, double rate);

/** The same aliased energy in absolute terms (dB of summed bin power), for comparing two
    processes whose overall level differs. */
double aliasedPowerDb (const std::vector<float>& x, double fundamental, double rate);

/** Energy between fromHz and toHz farther than maskBins from every harmonic of fundamental,
    relative to all the energy between them, in dB: a held note's aliases and noise against the
    note itself, as the ear hears them in its band. */
double inharmonicEnergyDb (const std::vector<float>& x, double fundamental, double rate, double fromHz = 20.0,
                           double toHz = 15000.0, double maskBins = 6.0);

/** Energy in harmonics 3 and up relative to the whole signal, in dB: how bright a periodic signal is. */
double upperHarmonicEnergyDb (const std::vector<float>& x, double fundamental, double rate);

/** Gain in dB of process at frequency, fed a sine of the given amplitude: settles first, then
    measures the output's component at that frequency. */
double toneGainDb (const std::function<float (float)>& process, double frequency, double rate, double amplitude = 0.01,
                   int settleSamples = 16384, int measureSamples = 32768);
} // namespace signal_analysis
