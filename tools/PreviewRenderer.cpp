// Draws the preview image of every factory preset: each preset plays one held note through
// the real processor, and the picture shows a few periods of the sound's waveform beside a
// strip of its spectrum, in the default palette's colours on a clear ground so that the
// browser's preview box shows through under any theme.
//
//     VorlansPreviewRenderer <output folder>

#include "presets/PresetCatalogue.h"
#include "processor/VorlansAudioProcessor.h"
#include "shared/Palette.h"

#include <juce_dsp/juce_dsp.h>

#include <cmath>
#include <iostream>
#include <vector>

using namespace vorlans;

namespace
{
// Plays one held low note per catalogue preset through the processor and turns the recording into
// a small transparent PNG. main walks the catalogue and renderHeldNote returns mono samples.
// drawPreview then picks one start with pickWindowStart; from that start drawWave traces three
// periods on the left and drawSpectrum draws bars on the right. The constants below fix both the
// audio run and the pixel layout, and the drawing functions read them directly.
constexpr double sampleRate = 48000.0;
constexpr int blockSize = 512;
constexpr int note = 36;
constexpr float velocity = 100.0f / 127.0f;
// At 512-sample blocks this is ceil(112.5) = 113 blocks, 57 856 samples after the silent lead-in.
constexpr double heldSeconds = 1.2;

// Sized to sit inside the browser's preview box, under its caption.
constexpr int imageWidth = 348;
constexpr int imageHeight = 52;
constexpr int waveWidth = 236;
// The trace spans x 0 to 236. Bars start at 248 with a 5 px pitch, so bar 19 covers 343 to 347,
// inside the 348 px width.
constexpr int stripLeft = 248;
constexpr int barCount = 20;
constexpr int barPitch = 5;

constexpr int fftOrder = 12;
// 4096 samples. The spectrum reads this many from the chosen start, so that much room must remain
// after it.
constexpr int fftSize = 1 << fftOrder;
constexpr float floorDb = -60.0f;

/** The mono sum of the preset holding the note, after a short silence that lets the
    parameter smoothing settle on the preset's values. */
std::vector<float> renderHeldNote (const vorlans::presets::ManifestPreset& preset)
{
    VorlansAudioProcessor processor;
    processor.setRateAndBufferSizeDetails (sampleRate, blockSize);
    processor.prepareToPlay (sampleRate, blockSize);

    // A failed load returns an empty vector, which main counts as a failure.
    if (! processor.loadFactoryPreset (preset.xml, preset.displayName))
        return {};

    juce::AudioBuffer<float> buffer (2, blockSize);
    juce::MidiBuffer midi;

    for (int i = 0; i < 8; ++i)
        processor.processBlock (buffer, midi);

    std::vector<float> mono;
    const auto blocks = (int) std::ceil (heldSeconds * sampleRate / blockSize);

    for (int b = 0; b < blocks; ++b)
    {
        midi.clear();

        // Only the first block carries a note-on, at offset 0, and no note-off is sent, so the
        // recording holds attack and sustain.
        if (b == 0)
            midi.addEvent (juce::MidiMessage::noteOn (1, note, velocity), 0);

        processor.processBlock (buffer, midi);

        for (int i = 0; i < blockSize; ++i)
            mono.push_back (0.5f * (buffer.getSample (0, i) + buffer.getSample (1, i)));
    }

    processor.releaseResources();
    return mono;
}

/** The start of the loudest 20 ms after the first 30 ms, moved to the next rising zero
    crossing so that the trace starts at its centre line. */
size_t pickWindowStart (const std::vector<float>& samples, size_t windowLength)
{
    // Frames are 960 samples, and the search starts at 1440 to skip the attack.
    const auto frame = (size_t) (0.02 * sampleRate);
    size_t best = (size_t) (0.03 * sampleRate);
    double bestEnergy = -1.0;

    // The bound keeps the trace window and the FFT input inside the vector; the strict > keeps the
    // earliest frame on ties.
    for (size_t start = best; start + windowLength + fftSize < samples.size(); start += frame)
    {
        double energy = 0.0;

        for (size_t i = start; i < start + frame; ++i)
            energy += (double) samples[i] * samples[i];

        if (energy > bestEnergy)
        {
            bestEnergy = energy;
            best = start;
        }
    }

    // The crossing search spans at most one frame and stops early enough that samples[i + 1]
    // exists. With no rising crossing, the loudest frame's start is used.
    const auto searchEnd = std::min (samples.size() - windowLength - 1, best + frame);

    for (size_t i = best; i < searchEnd; ++i)
        if (samples[i] <= 0.0f && samples[i + 1] > 0.0f)
            return i;

    return best;
}

void drawWave (juce::Graphics& g, const std::vector<float>& samples, size_t start, size_t length)
{
    const auto middle = imageHeight * 0.5f;
    g.setColour (Palette::border.hair.withAlpha (0.6f));
    g.fillRect (0.0f, middle, (float) waveWidth, 1.0f);

    float peak = 0.0f;

    for (size_t i = start; i < start + length; ++i)
        peak = std::max (peak, std::abs (samples[i]));

    // Near-silence would make the scale explode, so only the centre line is drawn.
    if (peak < 1.0e-5f)
        return;

    // The peak lands 3 px from the edge: the centre is at 26 and the peak reaches 23 px from it.
    const auto scale = (middle - 3.0f) / peak;
    juce::Path trace, area;

    for (size_t i = 0; i < length; ++i)
    {
        // Spreading the points over length - 1 steps puts the last sample exactly at x 236; for
        // this note, 2202 samples give about 0.107 px each.
        const juce::Point<float> point ((float) i * (float) waveWidth / (float) (length - 1),
                                        middle - samples[start + i] * scale);

        if (i == 0)
        {
            trace.startNewSubPath (point);
            // The fill outline starts on the centre line below the first point, follows the trace
            // and returns to the centre at the right edge, so the tint sits between the trace and
            // the centre line.
            area.startNewSubPath (point.x, middle);
        }
        else
        {
            trace.lineTo (point);
        }

        area.lineTo (point);
    }

    area.lineTo ((float) waveWidth, middle);
    area.closeSubPath();

    g.setColour (Palette::accent.primary.withAlpha (0.16f));
    g.fillPath (area);
    g.setColour (Palette::accent.primary);
    g.strokePath (trace, juce::PathStrokeType (1.5f, juce::PathStrokeType::curved, juce::PathStrokeType::rounded));
}

void drawSpectrum (juce::Graphics& g, const std::vector<float>& samples, size_t start)
{
    // The frequency-only transform needs twice fftSize floats; the magnitudes come back in the
    // first half.
    std::vector<float> data (2 * fftSize, 0.0f);
    juce::dsp::WindowingFunction<float> window (fftSize, juce::dsp::WindowingFunction<float>::hann);

    for (int i = 0; i < fftSize; ++i)
        data[(size_t) i] = samples[start + (size_t) i];

    window.multiplyWithWindowingTable (data.data(), fftSize);
    juce::dsp::FFT (fftOrder).performFrequencyOnlyForwardTransform (data.data());

    // Bands on a logarithmic scale from 40 Hz to 12 kHz, each showing its strongest bin
    // relative to the strongest bin of all.
    std::vector<float> bands ((size_t) barCount, 0.0f);
    float strongest = 0.0f;

    for (int b = 0; b < barCount; ++b)
    {
        // Band b spans 40 × 300^(b/20) to 40 × 300^((b+1)/20) Hz. With 11.7 Hz bins, band 0 (40 to
        // 53 Hz) reads bins 3 to 5, and neighbouring bands may share an edge bin.
        const auto low = 40.0 * std::pow (300.0, (double) b / barCount);
        const auto high = 40.0 * std::pow (300.0, (double) (b + 1) / barCount);
        // Bin 0 is never read, and last is at least first, so every band reads at least one bin.
        const auto first = std::max (1, (int) std::floor (low * fftSize / sampleRate));
        const auto last = std::max (first, (int) std::ceil (high * fftSize / sampleRate));

        for (int bin = first; bin <= last && bin < fftSize / 2; ++bin)
            bands[(size_t) b] = std::max (bands[(size_t) b], data[(size_t) bin]);

        strongest = std::max (strongest, bands[(size_t) b]);
    }

    for (int b = 0; b < barCount; ++b)
    {
        const auto x = (float) (stripLeft + barPitch * b);
        g.setColour (Palette::border.hair.withAlpha (0.5f));
        g.fillRect (x, (float) imageHeight - 2.0f, (float) barPitch - 1.0f, 1.0f);

        if (strongest <= 0.0f)
            continue;

        const auto level = juce::Decibels::gainToDecibels (bands[(size_t) b] / strongest, floorDb);
        // Height runs from 0 to 48 px over -60 to 0 dB: a band at -30 dB gets 24 px and alpha
        // 0.675. A band below -58.75 dB would be under 1 px, so no bar is drawn.
        const auto height = (float) (imageHeight - 4) * (level - floorDb) / -floorDb;

        if (height >= 1.0f)
        {
            g.setColour (Palette::accent.primary.withAlpha (0.35f + 0.65f * (level - floorDb) / -floorDb));
            g.fillRect (x, (float) imageHeight - 2.0f - height, (float) barPitch - 1.0f, height);
        }
    }
}

juce::Image drawPreview (const std::vector<float>& samples)
{
    juce::Image image (juce::Image::ARGB, imageWidth, imageHeight, true);
    juce::Graphics g (image);

    // Three periods of the played note.
    const auto length = (size_t) std::round (3.0 * sampleRate / juce::MidiMessage::getMidiNoteInHertz (note));

    // The 0.1 s margin of 4800 samples exceeds the 1440-sample skip, so pickWindowStart's loop
    // sees at least one frame. Shorter renders keep the blank transparent image.
    if (samples.size() < length + fftSize + (size_t) sampleRate / 10)
        return image;

    const auto start = pickWindowStart (samples, length);
    drawWave (g, samples, start, length);
    drawSpectrum (g, samples, start);
    return image;
}
} // namespace

int main (int argc, char** argv)
{
    if (argc != 2)
    {
        std::cerr << "usage: VorlansPreviewRenderer <output folder>\n";
        return 2;
    }

    const juce::ScopedJuceInitialiser_GUI initialiser;
    const auto folder = juce::File::getCurrentWorkingDirectory().getChildFile (juce::String (argv[1]));

    if (! folder.createDirectory())
    {
        std::cerr << "cannot create " << folder.getFullPathName() << "\n";
        return 1;
    }

    const auto catalogue = vorlans::presets::Catalogue::loadEmbedded();
    int failures = 0;

    for (const auto* preset : catalogue.allPresets())
    {
        if (preset->previewSrc.isEmpty())
            continue;

        const auto samples = renderHeldNote (*preset);
        const auto file = folder.getChildFile (preset->previewSrc);
        // The file is deleted first because FileOutputStream appends to an existing file.
        file.deleteFile();

        juce::FileOutputStream stream (file);

        // Each of these cases counts one failure and moves on to the next preset. A render too
        // short to draw still writes a blank image.
        if (samples.empty() || ! stream.openedOk()
            || ! juce::PNGImageFormat().writeImageToStream (drawPreview (samples), stream))
        {
            std::cerr << "no preview for " << preset->xml << "\n";
            ++failures;
            continue;
        }

        std::cout << file.getFileName() << "\n";
    }

    return failures == 0 ? 0 : 1;
}
