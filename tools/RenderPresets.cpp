// Renders every factory preset through the real processor at 48 kHz in 512-sample blocks:
//
//   VorlansRender --report            per preset over the bass phrase: peak, RMS, loudness and
//                                     worst click; then controls moved on a held note
//   VorlansRender --keys [stem...]    per preset (or the named ones): the loudest peak of every
//                                     key C0 to C6 at velocity 127, without and with mod wheel
//                                     and pressure at 127, and of each key as the first note of
//                                     a freshly loaded processor
//   VorlansRender --render <folder>   a held note and the phrase per preset, as raw float files
//   VorlansRender --compare <a> <b>   the largest sample difference between two such folders
//
// --report fails when a preset gives a non-finite sample; --keys when a key peaks at -1 dBFS or
// above; --compare when a difference reaches the threshold (default -90 dBFS, or
// --threshold <dBFS>).

#include "presets/EmbeddedPresets.h"
#include "presets/PresetCatalogue.h"
#include "shared/ParameterIds.h"
#include "support/ControlMoves.h"
#include "support/Loudness.h"
#include "support/PresetPhrase.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace
{
// Runs four command-line checks over the factory bank. Each mode builds a VoiceRenderer per preset
// through rendererFor, which applies the preset's embedded XML, drives it with note events or
// phrase::play, and reads the left and right sample vectors it fills. report prints per-preset
// statistics and the shared control-move tables; keys sweeps every key three ways through
// loudestKey; render writes interleaved raw takes; and compare reads two such folders back and
// diffs them file by file. Each mode returns the exit code: 0 on success and 1 on failure, while
// main returns 2 for arguments it does not recognise.
constexpr double rate = 48000.0;
constexpr int block = 512;

// When the embedded XML cannot be loaded, the renderer still comes back, carrying the processor's
// default state rather than failing.
std::unique_ptr<VoiceRenderer> rendererFor (const vorlans::presets::ManifestPreset& preset)
{
    auto r = std::make_unique<VoiceRenderer> (rate, block);

    if (const auto document = vorlans::presets::loadEmbeddedPresetXml (preset.xml))
        r->processor.applyPresetState (*document);

    return r;
}

// Produces left, right pairs frame by frame, the layout written to the .f32 files; it reads right
// at every index of left.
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

// Takes the vector by value so it can sort it. For an even count this returns the upper middle:
// loudnesses -20, -18, -16 and -14 give -16, and an empty list gives 0.
double median (std::vector<double> values)
{
    std::sort (values.begin(), values.end());
    return values.empty() ? 0.0 : values[values.size() / 2];
}

int report()
{
    const auto catalogue = vorlans::presets::Catalogue::loadEmbedded();
    int failures = 0;

    struct Row
    {
        juce::String name;
        float peak;
        double level, lufs;
        phrase::Click click;
        bool finite;
    };

    std::vector<Row> rows;

    for (const auto* preset : catalogue.allPresets())
    {
        auto r = rendererFor (*preset);
        phrase::play (*r);

        // Power-averages the two channels: a left RMS of 0.2 with a silent right gives sqrt(0.5 ×
        // 0.04) ≈ 0.141.
        const double level = std::sqrt (0.5
                                        * (analysis::rms (r->left) * analysis::rms (r->left)
                                           + analysis::rms (r->right) * analysis::rms (r->right)));
        const auto window = (size_t) r->milliseconds (50);
        // Clicks are searched per channel with a 50 ms window, and the channel with the higher
        // ratio is kept.
        auto click = phrase::worstClick (r->left, window);
        const auto rightClick = phrase::worstClick (r->right, window);

        if (rightClick.ratio > click.ratio)
            click = rightClick;

        rows.push_back ({ preset->xml, std::max (analysis::peak (r->left), analysis::peak (r->right)), level,
                          loudness::integrated (r->left, r->right, rate), click,
                          analysis::allFinite (r->left) && analysis::allFinite (r->right) });
    }

    std::vector<double> loudnesses;

    for (const auto& row : rows)
        loudnesses.push_back (row.lufs);

    const double bankLoudness = median (loudnesses);

    std::printf ("The bass phrase (loudness: BS.1770 integrated; LU: against the bank's median)\n");
    std::printf ("%-28s %9s %9s %9s %7s %9s %8s %9s\n", "preset", "peak dB", "rms dB", "LUFS", "LU", "click dB",
                 "ratio", "at ms");

    for (const auto& row : rows)
    {
        // Only non-finite output fails the run; peak, loudness, click and the control tables below
        // are printed for reading and never checked.
        failures += row.finite ? 0 : 1;
        std::printf ("%-28s %9.2f %9.2f %9.2f %+7.1f %9.2f %8.1f %9.1f%s\n", row.name.toRawUTF8(),
                     phrase::decibels (row.peak), phrase::decibels (row.level), row.lufs, row.lufs - bankLoudness,
                     phrase::decibels (row.click.jump), row.click.ratio, (double) row.click.at * 1000.0 / rate,
                     row.finite ? "" : "  NON-FINITE");
    }

    std::printf ("bank median %.1f LUFS\n\n", bankLoudness);

    std::printf (
        "Controls moved on a held note: the step at the change against the steps around it (1 is natural, 3 a click)\n");

    for (const auto& move : control_moves::heldNoteMoves())
        std::printf ("  %-44s %6.2f\n", move.name, control_moves::clickRatioOf (move));

    std::printf (
        "Stepped LFOs on a level: the worst step of a held note against the steps around it, and the level's swing\n");

    for (const auto& lfo : control_moves::steppedLfos())
    {
        const auto take = control_moves::playSteppedLfo (lfo);
        std::printf ("  %-44s %6.2f %6.1f dB\n", lfo.name, take.clickRatio, take.swingDb);
    }

    std::printf ("Switches between paths: the loudest period of the 5 ms fade over the loudest around it\n");

    for (const auto& move : control_moves::pathSwitches())
        std::printf ("  %-44s %+6.2f dB\n", move.name, control_moves::crossfadeRiseDb (move));

    return failures == 0 ? 0 : 1;
}

/** The loudest key of C0 to C6 at velocity 127 (peak and note), played from silence one after
    another, each held past its envelopes' attack and decay and then released; or each as the
    first note of a processor of its own, which starts every sequence (noise, drift, LFO draws)
    from its seed, where the keys in a row never do. */
struct LoudestKey
{
    // peak stays 0 and note stays -1 when every key renders silent.
    float peak = 0.0f;
    int note = -1;
};

enum class KeyPass
{
    inARow,
    inARowWithControllers,
    freshProcessor
};

LoudestKey loudestKey (const vorlans::presets::ManifestPreset& preset, KeyPass pass)
{
    const bool controllers = pass == KeyPass::inARowWithControllers;
    auto r = rendererFor (preset);
    // Reads a parameter's current raw value from the loaded preset; the envelope and release times
    // below are treated as seconds.
    const auto value = [&r] (const char* id) { return r->processor.apvts.getRawParameterValue (id)->load(); };

    // Long enough for the slowest of the amp, filter and DCW envelopes to reach their sustain.
    double settle = 0.3;

    // An envelope with attack 0.5 and decay 1.2 gives 2.0 s; the longest of the four envelopes
    // wins, and the result never drops below 0.3 s.
    for (const auto& envelope : { vorlans::ParameterIds::ampEnvelope, vorlans::ParameterIds::filterEnvelope,
                                  vorlans::ParameterIds::osc1DcwEnvelope, vorlans::ParameterIds::osc2DcwEnvelope })
        settle = std::max (settle, (double) value (envelope.attack) + value (envelope.decay) + 0.3);

    // The hold is capped at 5 s. The release gets 50 ms beyond the amp release so that each note
    // has died away before the next key starts.
    const double holdMs = 1000.0 * std::min (settle, 5.0);
    const double releaseMs = 1000.0 * value (vorlans::ParameterIds::ampRelease) + 50.0;

    if (controllers)
    {
        // Mod wheel (CC 1) and channel pressure are sent once at position 0, before the first key,
        // so they stay in effect for every key of this pass.
        r->at (0, juce::MidiMessage::controllerEvent (1, 1, 127));
        r->at (0, juce::MidiMessage::channelPressureChange (1, 127));
    }

    LoudestKey loudest;

    // MIDI 12 to 84 is C0 to C6 in noteName's octave numbering: 73 keys.
    for (int note = 12; note <= 84; ++note)
    {
        // The renderer built above serves the first key, so only the later keys need a new one.
        if (pass == KeyPass::freshProcessor && note > 12)
            r = rendererFor (preset);

        const auto from = r->left.size();
        // Events sit one sample past the current position, so each key follows everything rendered
        // so far; the render covers hold plus release plus one ms.
        r->noteOn (r->position + 1, note, 127);
        r->noteOff (r->position + 1 + r->milliseconds (holdMs), note);
        r->render (r->milliseconds (holdMs + releaseMs) + 1);

        float peak = 0.0f;

        for (size_t i = from; i < r->left.size(); ++i)
            peak = std::max ({ peak, std::abs (r->left[i]), std::abs (r->right[i]) });

        if (peak > loudest.peak)
            loudest = { peak, note };

        // Clearing after each key keeps the buffers to one key's length and makes from 0 for the
        // next key.
        r->left.clear();
        r->right.clear();
    }

    return loudest;
}

juce::String noteName (int note)
{
    return juce::MidiMessage::getMidiNoteName (note, true, true, 4);
}

int keys (const juce::StringArray& stems)
{
    const auto catalogue = vorlans::presets::Catalogue::loadEmbedded();
    int over = 0;
    std::printf ("Every key C0 to C6 at velocity 127: the loudest peak and where, played in a row, in a row with\n"
                 "mod wheel and pressure at 127, and each as the first note of a freshly loaded processor\n");
    std::printf ("%-28s %9s %6s %18s %6s %14s %6s\n", "preset", "peak dB", "key", "wheel+pressure dB", "key",
                 "first note dB", "key");

    for (const auto* preset : catalogue.allPresets())
    {
        // A stem is the preset file name without its extension. An empty list selects every
        // preset.
        if (! stems.isEmpty()
            && ! stems.contains (juce::File::createFileWithoutCheckingPath (preset->xml).getFileNameWithoutExtension()))
            continue;

        const auto plain = loudestKey (*preset, KeyPass::inARow);
        const auto pushed = loudestKey (*preset, KeyPass::inARowWithControllers);
        const auto first = loudestKey (*preset, KeyPass::freshProcessor);
        // 0.891 is the gain of -1 dBFS (10^(-1/20) ≈ 0.8913). A preset counts once, however many
        // of its three passes reach it.
        const bool loud = std::max ({ plain.peak, pushed.peak, first.peak }) >= 0.891f;
        over += loud ? 1 : 0;
        std::printf ("%-28s %9.2f %6s %18.2f %6s %14.2f %6s%s\n", preset->xml.toRawUTF8(),
                     phrase::decibels (plain.peak), noteName (plain.note).toRawUTF8(), phrase::decibels (pushed.peak),
                     noteName (pushed.note).toRawUTF8(), phrase::decibels (first.peak),
                     noteName (first.note).toRawUTF8(), loud ? "  OVER -1 dBFS" : "");
        // Flushing after each row shows each result as soon as that preset's three passes finish.
        std::fflush (stdout);
    }

    std::printf ("%d presets reach -1 dBFS\n", over);
    return over == 0 ? 0 : 1;
}

bool writeFloats (const juce::File& file, const std::vector<float>& samples)
{
    // The file is deleted first because FileOutputStream appends to an existing file. Samples are
    // written as raw native floats with no header.
    file.deleteFile();
    juce::FileOutputStream out (file);
    return out.openedOk() && out.write (samples.data(), samples.size() * sizeof (float));
}

std::vector<float> readFloats (const juce::File& file)
{
    juce::MemoryBlock bytes;
    file.loadFileAsData (bytes);
    // Trailing bytes short of a whole float are dropped, and a file that cannot be read leaves the
    // block, and so the vector, empty.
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
        // The held take is note 36 at velocity 100, released at 1.5 s and rendered to 3 s, so the
        // release tail is included.
        held->noteOn (0, 36, 100);
        held->noteOff (held->milliseconds (1500), 36);
        held->render (held->milliseconds (3000));

        auto line = rendererFor (*preset);
        phrase::play (*line);

        // The first failed write ends the whole run with 1, and later presets are left unrendered.
        if (! writeFloats (folder.getChildFile (stem + ".held.f32"), interleave (*held))
            || ! writeFloats (folder.getChildFile (stem + ".phrase.f32"), interleave (*line)))
            return 1;
    }

    std::printf ("rendered %d presets into %s\n", (int) catalogue.allPresets().size(),
                 folder.getFullPathName().toRawUTF8());
    return 0;
}

int compare (const juce::File& a, const juce::File& b, double thresholdDb)
{
    int failures = 0;
    // Only files present in folder a are compared, in sorted order; files found only in b are not
    // reported.
    auto files = a.findChildFiles (juce::File::findFiles, false, "*.f32");
    std::sort (files.begin(), files.end());

    for (const auto& fileA : files)
    {
        const auto fileB = b.getChildFile (fileA.getFileName());
        const auto x = readFloats (fileA);
        const auto y = fileB.existsAsFile() ? readFloats (fileB) : std::vector<float>();
        // A length mismatch, including a file missing from b, starts worst at 1e9 so the pair is
        // flagged. Equal lengths start at 0 and take the largest absolute sample difference.
        double worst = x.size() == y.size() ? 0.0 : 1.0e9;

        for (size_t i = 0; i < std::min (x.size(), y.size()); ++i)
            worst = std::max (worst, (double) std::abs (x[i] - y[i]));

        const double db = phrase::decibels (worst);
        const bool over = db >= thresholdDb;
        failures += over ? 1 : 0;
        std::printf ("%-36s %9.1f dBFS%s\n", fileA.getFileName().toRawUTF8(), db, over ? "  DIFFERS" : "");
    }

    std::printf ("%d of %d renders differ by %.0f dBFS or more\n", failures, files.size(), thresholdDb);
    // An empty folder a also returns 1, so comparing nothing never passes.
    return failures == 0 && ! files.isEmpty() ? 0 : 1;
}
} // namespace

int main (int argc, char** argv)
{
    juce::ScopedJuceInitialiser_GUI juceRuntime;
    const juce::StringArray args (argv + 1, argc - 1);
    const auto cwd = juce::File::getCurrentWorkingDirectory();

    // With no arguments, args[0] is an empty string, so every test fails and the usage text is
    // printed.
    if (args[0] == "--report")
        return report();

    // Every argument after --keys is taken as a preset stem.
    if (args[0] == "--keys")
        return keys (juce::StringArray (args.strings.begin() + 1, args.size() - 1));

    if (args[0] == "--render" && args.size() >= 2)
        return render (cwd.getChildFile (args[1]));

    if (args[0] == "--compare" && args.size() >= 3)
    {
        const int t = args.indexOf ("--threshold");
        // The value is the argument after --threshold. When --threshold is the last argument, that
        // value is empty and parses as 0.
        const double threshold = t > 0 ? args[t + 1].getDoubleValue() : -90.0;
        return compare (cwd.getChildFile (args[1]), cwd.getChildFile (args[2]), threshold);
    }

    std::fprintf (
        stderr,
        "usage: VorlansRender --report | --keys [stem...] | --render <folder> | --compare <a> <b> [--threshold dBFS]\n");
    return 2;
}
