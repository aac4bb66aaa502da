// Renders every factory preset through the real processor at 48 kHz in 512-sample blocks:
//
//   VorlansRender --report            the bass phrase per preset: peak, RMS and worst click
//   VorlansRender --render <folder>   a held note and the phrase per preset, as raw float files
//   VorlansRender --compare <a> <b>   the largest sample difference between two such folders
//
// --report fails when a preset gives a non-finite sample; --compare fails when a difference
// reaches the threshold (default -90 dBFS, or --threshold <dBFS>).

#include "presets/EmbeddedPresets.h"
#include "presets/PresetCatalogue.h"
#include "support/PresetPhrase.h"

#include <cstdio>
#include <cstring>

namespace
{
constexpr double rate = 48000.0;
constexpr int block = 512;

std::unique_ptr<VoiceRenderer> rendererFor (const vorlans::presets::ManifestPreset& preset)
{
    auto r = std::make_unique<VoiceRenderer> (rate, block);

    if (const auto document = vorlans::presets::loadEmbeddedPresetXml (preset.xml))
        r->processor.applyPresetState (*document);

    return r;
}

std::vector<float> interleave (const VoiceRenderer& r)
{
    std::vector<float> both;
    both.reserve (2 * r.left.size());

    for (size_t i = 0; i < r.left.size(); ++i)
    {
        both.push_back (r.left[i]);
        both.push_back (r.right[i]);
    }

    return both;
}

int report()
{
    const auto catalogue = vorlans::presets::Catalogue::loadEmbedded();
    int failures = 0;
    std::printf ("%-28s %9s %9s %9s %8s %9s\n", "preset", "peak dB", "rms dB", "click dB", "ratio", "at ms");

    for (const auto* preset : catalogue.allPresets())
    {
        auto r = rendererFor (*preset);
        phrase::play (*r);

        const float peak = std::max (analysis::peak (r->left), analysis::peak (r->right));
        const double level = std::sqrt (0.5 * (analysis::rms (r->left) * analysis::rms (r->left)
                                               + analysis::rms (r->right) * analysis::rms (r->right)));
        const auto window = (size_t) r->milliseconds (50);
        auto click = phrase::worstClick (r->left, window);
        const auto rightClick = phrase::worstClick (r->right, window);

        if (rightClick.ratio > click.ratio)
            click = rightClick;

        const bool finite = analysis::allFinite (r->left) && analysis::allFinite (r->right);
        failures += finite ? 0 : 1;

        std::printf ("%-28s %9.2f %9.2f %9.2f %8.1f %9.1f%s\n", preset->xml.toRawUTF8(),
                     phrase::decibels (peak), phrase::decibels (level), phrase::decibels (click.jump),
                     click.ratio, (double) click.at * 1000.0 / rate, finite ? "" : "  NON-FINITE");
    }

    return failures == 0 ? 0 : 1;
}

bool writeFloats (const juce::File& file, const std::vector<float>& samples)
{
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && out.write (samples.data(), samples.size() * sizeof (float));
}

std::vector<float> readFloats (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    std::vector<float> samples (bytes.getSize() / sizeof (float));
    std::memcpy (samples.data(), bytes.getData(), samples.size() * sizeof (float));
    return samples;
}

int render (const juce::File& folder)
{
    if (! folder.createDirectory())
        return 1;

    const auto catalogue = vorlans::presets::Catalogue::loadEmbedded();

    for (const auto* preset : catalogue.allPresets())
    {
        const auto stem = juce::File::createFileWithoutCheckingPath (preset->xml).getFileNameWithoutExtension();

        auto held = rendererFor (*preset);
        held->noteOn (0, 36, 100);
        held->noteOff (held->milliseconds (1500), 36);
        held->render (held->milliseconds (3000));

        auto line = rendererFor (*preset);
        phrase::play (*line);

        if (! writeFloats (folder.getChildFile (stem + ".held.f32"), interleave (*held))
            || ! writeFloats (folder.getChildFile (stem + ".phrase.f32"), interleave (*line)))
            return 1;
    }

    std::printf ("rendered %d presets into %s\n", (int) catalogue.allPresets().size(), folder.getFullPathName().toRawUTF8());
    return 0;
}

int compare (const juce::File& a, const juce::File& b, double thresholdDb)
{
    int failures = 0;
    auto files = a.findChildFiles (juce::File::findFiles, false, "*.f32");
    std::sort (files.begin(), files.end());

    for (const auto& fileA : files)
    {
        const auto fileB = b.getChildFile (fileA.getFileName());
        const auto x = readFloats (fileA);
        const auto y = fileB.existsAsFile() ? readFloats (fileB) : std::vector<float>();
        double worst = x.size() == y.size() ? 0.0 : 1.0e9;

        for (size_t i = 0; i < std::min (x.size(), y.size()); ++i)
            worst = std::max (worst, (double) std::abs (x[i] - y[i]));

        const double db = phrase::decibels (worst);
        const bool over = db >= thresholdDb;
        failures += over ? 1 : 0;
        std::printf ("%-36s %9.1f dBFS%s\n", fileA.getFileName().toRawUTF8(), db, over ? "  DIFFERS" : "");
    }

    std::printf ("%d of %d renders differ by %.0f dBFS or more\n", failures, files.size(), thresholdDb);
    return failures == 0 && ! files.isEmpty() ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    const juce::StringArray args (argv + 1, argc - 1);
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    if (args[0] == "--report")
        return report();

    if (args[0] == "--render" && args.size() >= 2)
        return render (cwd.getChildFile (args[1]));

    if (args[0] == "--compare" && args.size() >= 3)
    {
        const int t = args.indexOf ("--threshold");
        const double threshold = t > 0 ? args[t + 1].getDoubleValue() : -90.0;
        return compare (cwd.getChildFile (args[1]), cwd.getChildFile (args[2]), threshold);
    }

    std::fprintf (stderr, "usage: VorlansRender --report | --render <folder> | --compare <a> <b> [--threshold dBFS]\n");
    return 2;
}
