/*
 * Spectral measurements for the DSP tests, all but one built on a single windowed FFT.
 * powerSpectrum applies a four-term Blackman-Harris window, runs the in-place radix-2 transform
 * and keeps the power of bins 0 to N/2. The aliasing, inharmonic and brightness measures each take
 * that spectrum, split its bins by how far each lies from the nearest multiple of the fundamental,
 * and report a ratio or a sum in dB. toneGainDb skips the spectrum and instead correlates the
 * output of a sine against a complex exponential at that frequency.
 */
#include "support/SignalAnalysis.h"

#include <algorithm>
#include <cmath>
#include <complex>

namespace signal_analysis
{
namespace
{
constexpr double pi = 3.14159265358979323846;

// In-place iterative Cooley-Tukey forward transform; the size must be a power of 2. It first
// reorders elements into bit-reversed index order (for n 8 it swaps 1 with 4 and 3 with 6), then
// merges butterflies of length 2, 4, and so on up to n.
void fft (std::vector<std::complex<double>>& a)
{
    const size_t n = a.size();

    for (size_t i = 1, j = 0; i < n; ++i)
    {
        size_t bit = n >> 1;

        for (; (j & bit) != 0; bit >>= 1)
            j ^= bit;

        j ^= bit;

        if (i < j)
            std::swap (a[i], a[j]);
    }

    for (size_t len = 2; len <= n; len <<= 1)
    {
        // The twiddle step is e^(-2πi/len); the negative sign makes this the forward transform.
        const auto unit = std::polar (1.0, -2.0 * pi / (double) len);

        for (size_t i = 0; i < n; i += len)
        {
            std::complex<double> w (1.0);

            for (size_t k = 0; k < len / 2; ++k)
            {
                const auto u = a[i + k];
                const auto v = a[i + k + len / 2] * w;
                a[i + k] = u + v;
                a[i + k + len / 2] = u - v;
                w *= unit;
            }
        }
    }
}

// Bins closer than this to a harmonic count as that harmonic (the window's main lobe is 4 bins wide).
constexpr double harmonicHalfWidthBins = 8.0;

// Distance in bins from this bin's frequency to the nearest harmonic. With n 8192, rate 48000 and
// fundamental 440, bin 80 is 468.75 Hz, which is 28.75 Hz above harmonic 1, so about 4.9 bins. Bin
// 0 is harmonic 0 at distance 0.
double harmonicDistanceBins (size_t bin, size_t n, double fundamental, double rate)
{
    const double frequency = (double) bin * rate / (double) n;
    const double harmonic = frequency / fundamental;
    return std::abs (harmonic - std::round (harmonic)) * fundamental * (double) n / rate;
}
} // namespace

std::vector<double> powerSpectrum (const std::vector<float>& x)
{
    const size_t n = x.size();
    std::vector<std::complex<double>> a (n);

    for (size_t i = 0; i < n; ++i)
    {
        const double phase = 2.0 * pi * (double) i / (double) n;
        const double window =
            0.35875 - 0.48829 * std::cos (phase) + 0.14128 * std::cos (2.0 * phase) - 0.01168 * std::cos (3.0 * phase);
        a[i] = x[i] * window;
    }

    fft (a);

    // Only bins 0 to n/2 are kept, because the input is real and the upper half mirrors them.
    std::vector<double> power (n / 2 + 1);

    for (size_t k = 0; k < power.size(); ++k)
        power[k] = std::norm (a[k]);

    return power;
}

double bandPower (const std::vector<double>& spectrum, double rate, double f0, double f1)
{
    // The spectrum holds N/2+1 bins, so this gives back rate/N.
    const double binWidth = rate / (2.0 * (double) (spectrum.size() - 1));
    double sum = 0.0;

    for (size_t k = 0; k < spectrum.size(); ++k)
    {
        const double f = (double) k * binWidth;

        if (f >= f0 && f < f1)
            sum += spectrum[k];
    }

    return sum;
}

namespace
{
struct AliasSplit
{
    double total = 0.0, aliased = 0.0;
};

AliasSplit splitAliases (const std::vector<float>& x, double fundamental, double rate)
{
    const auto spectrum = powerSpectrum (x);
    AliasSplit split;

    for (size_t k = 0; k < spectrum.size(); ++k)
    {
        split.total += spectrum[k];

        // Bins more than 8 bins from every harmonic count as aliased; the rest count as harmonic,
        // DC included.
        if (harmonicDistanceBins (k, x.size(), fundamental, rate) > harmonicHalfWidthBins)
            split.aliased += spectrum[k];
    }

    return split;
}
} // namespace

double aliasedEnergyDb (const std::vector<float>& x, double fundamental, double rate)
{
    const auto split = splitAliases (x, fundamental, rate);
    // The result is minus infinity when no bin is aliased.
    return 10.0 * std::log10 (split.aliased / split.total);
}

double aliasedPowerDb (const std::vector<float>& x, double fundamental, double rate)
{
    return 10.0 * std::log10 (splitAliases (x, fundamental, rate).aliased);
}

double inharmonicEnergyDb (const std::vector<float>& x, double fundamental, double rate, double fromHz, double toHz,
                           double maskBins)
{
    const auto spectrum = powerSpectrum (x);
    const double binWidth = rate / (double) x.size();
    double total = 0.0, inharmonic = 0.0;

    for (size_t k = 0; k < spectrum.size(); ++k)
    {
        const double f = (double) k * binWidth;

        if (f < fromHz || f > toHz)
            continue;

        total += spectrum[k];

        if (harmonicDistanceBins (k, x.size(), fundamental, rate) > maskBins)
            inharmonic += spectrum[k];
    }

    // The floor keeps the result finite when every bin in the band lies near a harmonic.
    return 10.0 * std::log10 (std::max (inharmonic, 1.0e-30) / total);
}

double upperHarmonicEnergyDb (const std::vector<float>& x, double fundamental, double rate)
{
    const auto spectrum = powerSpectrum (x);
    const double binWidth = rate / (double) x.size();
    double total = 0.0, upper = 0.0;

    for (size_t k = 0; k < spectrum.size(); ++k)
    {
        const double harmonic = (double) k * binWidth / fundamental;

        if (harmonic < 0.5) // DC
            continue;

        total += spectrum[k];

        // This keeps bins above 2.5 times the fundamental, that is harmonics 3 and up; for example
        // 260 Hz at a 100 Hz fundamental counts.
        if (harmonic > 2.5)
            upper += spectrum[k];
    }

    return 10.0 * std::log10 (upper / total);
}

double toneGainDb (const std::function<float (float)>& process, double frequency, double rate, double amplitude,
                   int settleSamples, int measureSamples)
{
    const double w = 2.0 * pi * frequency / rate;
    std::complex<double> sum (0.0);
    double windowSum = 0.0;

    for (int n = 0; n < settleSamples + measureSamples; ++n)
    {
        const float y = process ((float) (amplitude * std::sin (w * n)));

        // The first settleSamples outputs are produced but ignored, so transients die out before
        // measuring starts.
        if (n < settleSamples)
            continue;

        const int m = n - settleSamples;
        // Hann window over the measured stretch. The phase below uses n, not m, so it matches the
        // phase of the input sine.
        const double window = 0.5 - 0.5 * std::cos (2.0 * pi * m / measureSamples);
        sum += (double) y * window * std::polar (1.0, -w * n);
        windowSum += window;
    }

    // A sine of amplitude A correlated with e^(-iwn) gives A/2 per unit of window weight, hence
    // the factor 2; an identity process returns 0 dB.
    const double outputAmplitude = 2.0 * std::abs (sum) / windowSum;
    return 20.0 * std::log10 (outputAmplitude / amplitude);
}
} // namespace signal_analysis
