// The voice skips work whose result it already has: alike sides computed once, oscillator 1 and
// the sub computed once for both sides, a silent sub and an unread LFO advanced without their
// values, and the sound path's settings worked out once per chunk while the controls hold still.
// Each case plays a stretch where work is skipped and then makes the skipped work matter; the
// output must be the same, sample for sample, as that of a voice that does all the work always.

#include "shared/ModulationIndices.h"
#include "support/VoiceRenderer.h"

#include <gtest/gtest.h>

#include <functional>

using namespace vorlans;

namespace
{
using Steps = std::function<void (VoiceRenderer&)>;

// One scenario run twice, once with the shortcuts on and once with them off; the first stretch
// sets up a sound where work can be skipped, and the second changes something that makes that work
// audible.
struct Case
{
    const char* name;
    Steps alike; // settings and notes while work is skipped
    Steps apart; // what then makes it heard
    // When false, the test skips its check that left and right match through the first stretch and
    // differ after it. Cases whose first stretch is already spread (stereo width 0.7) or that
    // never spread the sides set it false.
    bool splitsSides = true;
};

struct Rendered
{
    std::vector<float> left, right;
};

// Each stretch is 24000 samples, half a second at 48 kHz, so every take is 48000 samples long.
constexpr long long alikeLength = 24000, apartLength = 24000;

// Everything except the skipUnheardWork flag is the same between the two calls, so any difference
// in the output comes from the shortcuts alone. The second stretch's settings and notes are
// applied only after the first 24000 samples are rendered, so whatever the skipping left behind is
// carried into the part that reveals it.
Rendered play (const Case& c, bool skip, int block)
{
    VoiceRenderer r (48000.0, 512);
    r.processor.engine.skipUnheardWork = skip;
    c.alike (r);
    r.render (alikeLength, block);
    c.apart (r);
    r.render (apartLength, block);
    return { r.left, r.right };
}

// Only the first note is released. Notes 43 and 31 stay held, so the first stretch ends with a
// note still sounding, and the second call's notes (offset by alikeLength) arrive over it.
void notes (VoiceRenderer& r, long long from)
{
    r.noteOn (from + 100, 36, 110);
    r.noteOff (from + 7000, 36);
    r.noteOn (from + 9000, 43, 70);
    r.noteOn (from + 15000, 31, 127);
}

// Each entry's name becomes the test name after the generator below drops every character that is
// not a letter or digit.
const Case cases[] = {
    { "stereo width and detune",
      [] (VoiceRenderer& r)
      {
          r.set ("osc2Level", 0.0f);
          r.set ("osc2Detune", 12.0f);
          notes (r, 0);
      },
      [] (VoiceRenderer& r)
      {
          r.set ("stereoWidth", 1.0f);
          notes (r, alikeLength);
      } },
    { "hard sync and hertz detune",
      [] (VoiceRenderer& r)
      {
          r.set ("osc2Level", -6.0f);
          r.set ("syncOsc1", 1.0f);
          r.set ("detuneMode", 1.0f);
          r.set ("osc2DetuneHz", 3.0f);
          r.set ("osc1Wave", 5.0f);
          notes (r, 0);
      },
      [] (VoiceRenderer& r)
      {
          r.set ("stereoWidth", 0.4f);
          notes (r, alikeLength);
      } },
    { "drive position, drive curve and filter model fades",
      [] (VoiceRenderer& r)
      {
          r.set ("drive", 18.0f);
          r.set ("filterCutoff", 900.0f);
          r.set ("filterReso", 0.7f);
          notes (r, 0);
      },
      [] (VoiceRenderer& r)
      {
          r.set ("drivePosition", 1.0f);
          r.set ("driveMode", 2.0f);
          r.set ("filterModel", 3.0f);
          r.set ("noiseLevel", -24.0f);
          notes (r, alikeLength);
      } },
    { "phase restarts, ring mode and sub routing",
      [] (VoiceRenderer& r)
      {
          r.set ("phaseMode", 2.0f);
          r.set ("mode", 1.0f);
          r.set ("osc2Level", 0.0f);
          r.set ("subLevel", -6.0f);
          r.set ("subMode", 1.0f);
          r.set ("subWave", 3.0f);
          notes (r, 0);
      },
      [] (VoiceRenderer& r)
      {
          r.set ("subRouting", 1.0f);
          r.set ("osc2Detune", -30.0f);
          r.set ("stereoWidth", 0.8f);
          notes (r, alikeLength);
      } },
    { "matrix, drift and LFO on every side",
      [] (VoiceRenderer& r)
      {
          r.set ("oscDrift", 0.7f);
          r.set ("osc2Level", -3.0f);
          r.set ("lfo1Depth", 1.0f);
          r.route (1, ModSource::lfo1, ModDestination::cutoff, 0.4f);
          r.route (2, ModSource::dcwEnv1, ModDestination::osc2Dcw, 0.6f);
          r.set ("filterCutoff", 2000.0f);
          notes (r, 0);
      },
      [] (VoiceRenderer& r)
      {
          r.route (3, ModSource::velocity, ModDestination::osc2Detune, 0.5f);
          r.set ("stereoWidth", 0.25f);
          notes (r, alikeLength);
      } },
    { "a held note whose controls hold still between a wheel move, a bend, a knob and a legato note",
      [] (VoiceRenderer& r)
      {
          r.set ("filterCutoff", 800.0f);
          r.set ("filterReso", 0.5f);
          r.set ("filterEnvAmount", 24.0f);
          r.set ("ampDecay", 0.05f);
          r.set ("ampSustain", 0.7f);
          r.set ("filterAttack", 0.02f);
          r.set ("filterDecay", 0.08f);
          r.set ("legato", 1.0f);
          r.route (1, ModSource::velocity, ModDestination::cutoff, 0.3f);
          r.route (2, ModSource::modWheel, ModDestination::osc1Dcw, 0.5f);
          r.noteOn (100, 40, 90);
          // Channel 1, controller 1 (the mod wheel), value 90, which feeds the modWheel route to
          // osc1Dcw set above.
          r.at (12000, juce::MidiMessage::controllerEvent (1, 1, 90));
          // The pitch wheel is 14-bit with 8192 at centre, so 11000 bends upward.
          r.at (17000, juce::MidiMessage::pitchWheel (1, 11000));
          r.noteOn (20000, 43, 40); // legato: no new envelopes, the velocity ramps

          // The lambda holds r by reference and is stored in r, so it lives exactly as long as the
          // renderer does. The window is one block wide and positions step by blockSize, so the
          // cutoff moves in just one block for either block size. That gives a knob change in the
          // middle of otherwise still controls.
          r.afterBlock = [&r]
          {
              if (r.position >= 15000 && r.position < 15000 + r.blockSize)
                  r.set ("filterCutoff", 1500.0f);
          };
      },
      [] (VoiceRenderer& r)
      {
          r.set ("stereoWidth", 1.0f);
          r.set ("osc2Level", 0.0f);
          r.set ("osc2Detune", 10.0f);
          r.set ("glideTime", 0.05f);
          // Positions are absolute, so this note lands 3000 samples into the second stretch, over
          // the notes still held from the first.
          r.noteOn (alikeLength + 3000, 47, 60);
      } },
    { "spread sides with oscillator 2 synced to oscillator 1, then oscillator 1 synced too",
      [] (VoiceRenderer& r)
      {
          r.set ("stereoWidth", 0.7f);
          r.set ("osc2Level", 0.0f);
          r.set ("osc2Detune", 35.0f);
          r.set ("syncOsc2", 1.0f);
          r.set ("subLevel", -6.0f);
          r.set ("subMode", 1.0f);
          notes (r, 0);
      },
      [] (VoiceRenderer& r)
      {
          r.set ("syncOsc1", 1.0f);
          r.set ("osc2Wave", 3.0f);
          notes (r, alikeLength);
      },
      false },
    { "an LFO and a DCW envelope nobody reads, then read by the matrix",
      [] (VoiceRenderer& r)
      {
          r.set ("lfo1Shape", 3.0f);
          r.set ("lfo1Rate", 7.0f);
          r.set ("lfo1Depth", 1.0f);
          r.set ("filterCutoff", 700.0f);
          r.set ("osc2DcwDecay", 2.0f);
          r.set ("ampDecay", 0.05f);
          r.set ("filterDecay", 0.05f);
          r.set ("ampAttack", 0.002f);
          r.set ("filterAttack", 0.002f);
          notes (r, 0); // the amp and filter envelopes soon sustain
      },
      [] (VoiceRenderer& r)
      {
          // Routing the LFO and oscillator 2's DCW envelope only now makes their values matter. If
          // they had not been advanced while nobody read them, the output would already differ
          // here.
          r.route (4, ModSource::lfo1, ModDestination::cutoff, 0.5f);
          r.route (3, ModSource::dcwEnv2, ModDestination::osc1Dcw, 0.6f);
          notes (r, alikeLength);
      },
      false },
    { "a sample-and-hold LFO, drift and a glide over settled controls, then spread and noise",
      [] (VoiceRenderer& r)
      {
          r.set ("lfo1Shape", 3.0f);
          r.set ("lfo1Rate", 9.0f);
          r.set ("lfo1Depth", 1.0f);
          r.route (1, ModSource::lfo1, ModDestination::cutoff, 0.5f);
          r.route (2, ModSource::dcwEnv2, ModDestination::lfo1Rate, 0.3f);
          r.route (3, ModSource::modWheel, ModDestination::osc1Dcw, 0.4f);
          r.set ("oscDrift", 0.5f);
          r.set ("glideTime", 0.03f);
          r.set ("legato", 1.0f);
          r.set ("osc1DcwDepth", 0.7f);
          r.set ("osc2Level", -3.0f);
          r.set ("osc2Wave", 9.0f);
          r.set ("filterCutoff", 900.0f);
          r.set ("filterReso", 0.6f);
          r.set ("ampDecay", 0.05f);
          r.set ("filterDecay", 0.05f);
          r.set ("osc2DcwDecay", 0.05f);
          notes (r, 0);
          r.noteOn (20000, 38, 90); // legato: a glide over settled controls
      },
      [] (VoiceRenderer& r)
      {
          r.set ("stereoWidth", 0.6f);
          r.set ("noiseLevel", -30.0f);
          r.set ("noiseRouting", 0.5f);
          notes (r, alikeLength);
      } },
    { "the fold before the filter with an LFO on the drive, then spread, with noise and the sub",
      [] (VoiceRenderer& r)
      {
          r.set ("driveMode", 2.0f);
          r.set ("drive", 18.0f);
          r.set ("filterModel", 1.0f);
          r.set ("filterReso", 0.6f);
          r.set ("filterCutoff", 1500.0f);
          r.set ("lfo1Depth", 1.0f);
          r.set ("lfo1Rate", 3.0f);
          r.route (1, ModSource::lfo1, ModDestination::drive, 0.2f);
          notes (r, 0);
      },
      [] (VoiceRenderer& r)
      {
          r.set ("stereoWidth", 0.5f);
          r.set ("osc2Level", -3.0f);
          r.set ("osc2Detune", 20.0f);
          r.set ("noiseLevel", -24.0f);
          r.set ("subLevel", -6.0f);
          r.set ("driveMix", 0.7f);
          notes (r, alikeLength);
      } },
    { "the fold after the filter with a stepping LFO on the cutoff, then spread: settings that hold for stretches and change within a chunk",
      [] (VoiceRenderer& r)
      {
          r.set ("driveMode", 2.0f);
          r.set ("drivePosition", 1.0f);
          r.set ("drive", 15.0f);
          r.set ("filterReso", 0.8f);
          r.set ("filterCutoff", 700.0f);
          r.set ("lfo1Shape", 3.0f);
          r.set ("lfo1Depth", 1.0f);
          r.set ("lfo1Rate", 37.0f);
          r.route (1, ModSource::lfo1, ModDestination::cutoff, 0.3f);
          notes (r, 0);
      },
      [] (VoiceRenderer& r)
      {
          r.set ("stereoWidth", 0.7f);
          r.set ("osc2Level", -3.0f);
          r.set ("osc2Detune", 11.0f);
          notes (r, alikeLength);
      } },
    { "a silent sub with restart fades, heard later",
      [] (VoiceRenderer& r)
      {
          // At -120 dB the sub counts as silent, but its restart fades and phase must keep
          // advancing so that raising the level later matches the full-work take.
          r.set ("subLevel", -120.0f);
          r.set ("subMode", 1.0f);
          r.set ("subWave", 2.0f);
          r.set ("phaseMode", 2.0f);
          notes (r, 0);
      },
      [] (VoiceRenderer& r)
      {
          r.set ("subLevel", -3.0f);
          notes (r, alikeLength);
      },
      false },
};

class VoiceShortcuts : public ::testing::TestWithParam<Case>
{};
} // namespace

// Block sizes 512 and 97 put block and chunk edges at different samples, so a shortcut that
// depended on where a block starts would show up in one of them.
TEST_P (VoiceShortcuts, SkippingUnheardWorkPlaysExactlyWhatDoingItAllPlays)
{
    const auto& c = GetParam();

    for (const int block : { 512, 97 })
    {
        const auto once = play (c, true, block);
        const auto both = play (c, false, block);
        // Equal lengths let the loop below index both takes by the same index.
        ASSERT_EQ (once.left.size(), both.left.size());

        long long firstDifference = -1;

        // Takes are compared with exact float equality rather than a tolerance, since the
        // shortcuts must reproduce the full computation bit for bit. The loop stops at the first
        // mismatch and reports only that sample.
        for (size_t i = 0; i < once.left.size() && firstDifference < 0; ++i)
            if (once.left[i] != both.left[i] || once.right[i] != both.right[i])
                firstDifference = (long long) i;

        EXPECT_EQ (firstDifference, -1) << c.name << ", block " << block;

        if (! c.splitsSides)
            continue;

        // Not vacuous: the sides are alike first and differ afterwards.
        bool alikeFirst = true, apartLater = false;

        // These checks read only the skipping take. The loop above has already required it to
        // equal the full-work take sample for sample.
        for (size_t i = 0; i < (size_t) alikeLength; ++i)
            alikeFirst = alikeFirst && once.left[i] == once.right[i];

        // One differing sample anywhere in the second stretch is enough to show that the apart
        // step split the sides.
        for (size_t i = (size_t) alikeLength; i < once.left.size(); ++i)
            apartLater = apartLater || once.left[i] != once.right[i];

        EXPECT_TRUE (alikeFirst) << c.name;
        EXPECT_TRUE (apartLater) << c.name;
    }
}

// The name generator keeps only letters and digits, because test names may not contain spaces or
// punctuation. For example, "stereo width and detune" becomes "stereowidthanddetune". The cast to
// unsigned char keeps std::isalnum defined for chars with the high bit set.
INSTANTIATE_TEST_SUITE_P (Cases, VoiceShortcuts, ::testing::ValuesIn (cases),
                          [] (const auto& info)
                          {
                              std::string name;

                              for (const char* p = info.param.name; *p != 0; ++p)
                                  if (std::isalnum ((unsigned char) *p))
                                      name += *p;

                              return name;
                          });
