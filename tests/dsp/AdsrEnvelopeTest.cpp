#include "dsp/AdsrEnvelope.h"

#include "support/SampleRates.h"

#include <gtest/gtest.h>

#include <vector>

using namespace vorlans;

namespace
{
std::vector<float> run (AdsrEnvelope& e, int samples)
{
    std::vector<float> out;

    for (int i = 0; i < samples; ++i)
        out.push_back (e.getNextSample());

    return out;
}
} // namespace

// Without settings changes in the release, the envelope is juce::ADSR sample for sample.
TEST (AdsrEnvelope, PlaysLikeJuceAdsrWhenNothingChangesDuringTheRelease)
{
    const juce::ADSR::Parameters rows[] = {
        { 0.005f, 0.1f, 1.0f, 0.18f }, { 0.01f, 0.3f, 0.0f, 0.5f },  { 0.0f, 0.0f, 0.6f, 0.1f },
        { 0.2f, 0.0f, 0.4f, 0.0f },    { 0.001f, 2.0f, 0.5f, 4.0f },
    };

    for (const auto& p : rows)
    {
        SCOPED_TRACE (testing::Message() << p.attack << " " << p.decay << " " << p.sustain << " " << p.release);
        juce::ADSR reference;
        AdsrEnvelope envelope;
        reference.setSampleRate (rate);
        envelope.setSampleRate (rate);
        reference.setParameters (p);
        envelope.setParameters (p);
        reference.noteOn();
        envelope.noteOn();

        for (int i = 0; i < 30000; ++i)
        {
            if (i == 12000)
            {
                reference.noteOff();
                envelope.noteOff();
            }

            if (i == 9000)
            {
                // A change before the release: both take it the same way.
                auto q = p;
                q.decay *= 0.5f;
                reference.setParameters (q);
                envelope.setParameters (q);
            }

            ASSERT_EQ (envelope.getNextSample(), reference.getNextSample()) << "sample " << i;
            ASSERT_EQ (envelope.isActive(), reference.isActive()) << "sample " << i;
        }
    }
}

// Settings given during the release never cut it: it runs on from the level reached, changing
// its remaining length only when the release time itself changes.
TEST (AdsrEnvelope, AReleaseRunsOnFromItsLevelWhateverSettingsArrive)
{
    struct Row
    {
        juce::ADSR::Parameters given;
        double remainingSeconds; // from the level at the change down to 0
    };

    const juce::ADSR::Parameters start { 0.001f, 0.2f, 0.0f, 1.0f };
    const Row rows[] = {
        { { 0.001f, 0.2f, 0.0f, 1.0f }, 0.5 }, // the same settings again (every note-on does this)
        { { 0.001f, 0.9f, 0.0f, 1.0f }, 0.5 }, // another decay
        { { 0.3f, 0.2f, 0.8f, 1.0f }, 0.5 },   // another attack and sustain
        { { 0.001f, 0.2f, 0.0f, 2.0f }, 2.0 }, // a longer release: the rest of it from here
        { { 0.001f, 0.2f, 0.0f, 0.25f }, 0.25 },
    };

    for (const auto& row : rows)
    {
        AdsrEnvelope e;
        e.setSampleRate (rate);
        e.setParameters (start);
        e.noteOn();
        run (e, 2400); // into the decay, 50 ms
        e.noteOff();
        run (e, 24000); // half way through the one-second release

        const float before = e.getNextSample();
        e.setParameters (row.given);
        const float after = e.getNextSample();

        EXPECT_TRUE (e.isActive());
        EXPECT_GT (before, 0.1f);
        EXPECT_NEAR (after, before, before * 0.002f) << "release " << row.given.release;

        // The rest of the release lasts remainingSeconds (from the level at the change).
        const int expected = (int) (row.remainingSeconds * rate);
        int samples = 1;
        while (e.isActive() && samples < 10 * (int) rate)
        {
            e.getNextSample();
            ++samples;
        }

        EXPECT_NEAR (samples, expected, 0.01 * rate) << "release " << row.given.release;
    }
}

TEST (AdsrEnvelope, ANoteOnDuringTheReleaseAttacksFromTheLevelReached)
{
    for (const float sustain : { 0.0f, 0.5f })
    {
        AdsrEnvelope e;
        e.setSampleRate (rate);
        e.setParameters ({ 0.01f, 0.1f, sustain, 0.8f });
        e.noteOn();
        run (e, 3000);
        e.noteOff();
        run (e, 6000);

        const float before = e.getNextSample();
        e.setParameters ({ 0.01f, 0.1f, sustain, 0.8f }); // note-start settings come first
        e.noteOn();
        const float after = e.getNextSample();

        EXPECT_GT (before, 0.1f) << "sustain " << sustain;
        EXPECT_GT (after, before) << "sustain " << sustain;
        EXPECT_LT (after - before, 0.01f) << "sustain " << sustain;
    }
}

// A new sustain level is approached in a straight line over 5 ms, not jumped to: while it
// sustains, when it decays towards a level the new sustain now lies above, and when the decay
// is cut to nothing above the sustain.
TEST (AdsrEnvelope, ANewSustainLevelIsReachedOverFiveMilliseconds)
{
    struct Row
    {
        const char* name;
        juce::ADSR::Parameters start, given;
        int before; // samples played before the new settings
    };

    const Row rows[] = {
        { "sustain lowered while sustaining", { 0.001f, 0.01f, 0.8f, 0.2f }, { 0.001f, 0.01f, 0.2f, 0.2f }, 4800 },
        { "sustain raised while sustaining", { 0.001f, 0.01f, 0.1f, 0.2f }, { 0.001f, 0.01f, 1.0f, 0.2f }, 4800 },
        { "sustain raised above a decay", { 0.001f, 1.0f, 0.0f, 0.2f }, { 0.001f, 1.0f, 0.9f, 0.2f }, 24000 },
        { "decay cut above the sustain", { 0.001f, 1.0f, 0.1f, 0.2f }, { 0.001f, 0.0f, 0.1f, 0.2f }, 2400 },
    };

    const int glide = 240; // 5 ms at 48 kHz

    for (const auto& row : rows)
    {
        SCOPED_TRACE (row.name);
        AdsrEnvelope e;
        e.setSampleRate (rate);
        e.setParameters (row.start);
        e.noteOn();
        const float from = run (e, row.before).back();
        e.setParameters (row.given);
        EXPECT_FALSE (e.isSustaining());

        const auto path = run (e, glide);
        const float step = (row.given.sustain - from) / (float) glide;

        for (int n = 0; n < glide - 1; ++n)
            ASSERT_NEAR (path[(size_t) n], from + step * (float) (n + 1), 1.0e-5f) << "sample " << n;

        EXPECT_EQ (path.back(), row.given.sustain);
        EXPECT_TRUE (e.isSustaining());
        EXPECT_EQ (e.getNextSample(), row.given.sustain);
    }
}
