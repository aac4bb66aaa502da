/*
 * Checks the phase-distortion waveforms in four ways: pdWave against known sample values and
 * analytic shapes, and the level-matching gains against measured RMS. It also checks PdWaveShape,
 * the precomputed per-(type, dcw, ratio) form read with at() and render(), and PdWaveShapeCache
 * against pdWave. Branch-free internals are pinned bit for bit with sameBits against reference
 * formulas written here with branches, std::floor and std::min. Block renderers are compared
 * sample by sample with at(), from odd starts and in place, with a sentinel after the last output
 * to catch writes past the count. Random inputs use fixed seeds, so any failure reproduces
 * exactly.
 */
#include "dsp/PdWave.h"

#include "support/SameBits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <random>
#include <vector>

using namespace vorlans;

namespace
{
// Held in double so expected cosines carry almost no error of their own, leaving the tolerances to
// cover only the float implementation.
constexpr double twoPi = 6.283185307179586;

// One expected output: waveform type, phase in cycles (0..1), dcw, ratio, and the value pdWave
// should give within 1e-4.
struct WavePoint
{
    int type;
    float phase, dcw, ratio;
    float expected;
};

// Sample points: the pure cosine at dcw 0, the characteristic shapes at full dcw, silence outside 0..9.
const WavePoint wavePoints[] = {
    { 0, 0.0f, 0.0f, 16.0f, 1.0f },     { 0, 0.25f, 0.0f, 16.0f, 0.0f },  { 0, 0.5f, 0.0f, 16.0f, -1.0f },
    { 1, 0.0f, 0.0f, 16.0f, 1.0f },     { 1, 0.25f, 0.0f, 4.0f, 0.0f },   { 1, 0.5f, 0.0f, 1.0f, -1.0f },
    { 2, 0.0f, 0.0f, 4.0f, 1.0f },      { 2, 0.25f, 0.0f, 16.0f, 0.0f },  { 2, 0.5f, 0.0f, 16.0f, -1.0f },
    { 4, 0.0f, 0.0f, 16.0f, 1.0f },     { 4, 0.25f, 0.0f, 16.0f, 0.0f },  { 4, 0.5f, 0.0f, 4.0f, -1.0f },
    { 3, 0.0f, 0.0f, 16.0f, 1.0f },     { 3, 0.25f, 0.0f, 16.0f, -1.0f }, { 3, 0.125f, 0.0f, 16.0f, 0.0f },
    { 0, 0.1f, 1.0f, 16.0f, -0.9595f }, { 0, 0.01f, 1.0f, 16.0f, -1.0f }, { 2, 0.0f, 1.0f, 16.0f, 1.0f },
    { 2, 0.5f, 1.0f, 4.0f, 1.0f },      { 2, 0.98f, 1.0f, 16.0f, 1.0f },  { 1, 0.25f, 1.0f, 16.0f, 1.0f },
    { 1, 0.75f, 1.0f, 16.0f, -1.0f },   { 1, 0.25f, 1.0f, 4.0f, 1.0f },   { 7, 0.25f, 0.0f, 16.0f, 1.0f },
    { 5, 0.5f, 0.0f, 16.0f, 0.0f },     { 9, 0.5f, 0.0f, 16.0f, 0.0f },   { 9, 0.5f, 0.37f, 4.0f, 0.0f },
    { 9, 0.5f, 1.0f, 16.0f, 0.0f },     { 8, 0.2f, 0.0f, 16.0f, 1.0f },   { 8, 0.7f, 1.0f, 4.0f, -1.0f },
    { 8, 0.49f, 0.5f, 1.0f, 1.0f },     { 10, 0.3f, 0.5f, 16.0f, 0.0f },  { -1, 0.3f, 0.5f, 16.0f, 0.0f },
    { 100, 0.0f, 1.0f, 16.0f, 0.0f },
};

// The gains that level-match every waveform at full dcw to the full-dcw "saw".
const float expectedGains[] = { 1.000f, 0.707f, 0.709f, 1.000f, 0.819f, 1.000f, 0.998f, 1.225f, 0.707f, 1.73f };

// Averages v squared over 4096 evenly spaced phases (0 to 4095/4096) at dcw 1 and ratio 16, then
// takes the root. A wave that is ±1 everywhere gives exactly 1, and a plain cosine gives about
// 0.7071.
double rmsAtFullDcw (int type)
{
    double sum = 0.0;

    for (int k = 0; k < 4096; ++k)
    {
        const double v = pdWave (type, (float) k / 4096.0f, 1.0f, 16.0f);
        sum += v * v;
    }

    return std::sqrt (sum / 4096.0);
}
} // namespace

// Rows with types 10, -1 and 100 expect 0 at any phase and dcw, so out-of-range types must yield
// silence rather than fall through to a shape.
TEST (PdWave, HitsItsSamplePoints)
{
    for (const auto& row : wavePoints)
        EXPECT_NEAR (pdWave (row.type, row.phase, row.dcw, row.ratio), row.expected, 1.0e-4f)
            << "type " << row.type << " phase " << row.phase << " dcw " << row.dcw << " ratio " << row.ratio;
}

// Ratio must have no effect at dcw 0. Types 0, 1, 2 and 4 collapse to one cosine cycle and type 3
// to two, even at ratio 1000.
TEST (PdWave, AtZeroDcwIsACosineWhateverTheRatio)
{
    for (const float ratio : { 1.0f, 4.0f, 16.0f, 1000.0f })
        for (int k = 0; k < 1000; ++k)
        {
            const float p = (float) k / 1000.0f;

            for (const int type : { 0, 1, 2, 4 })
                ASSERT_NEAR (pdWave (type, p, 0.0f, ratio), std::cos (twoPi * p), 2.0e-5)
                    << "type " << type << " phase " << p;

            ASSERT_NEAR (pdWave (3, p, 0.0f, ratio), std::cos (2.0 * twoPi * p), 2.0e-5) << "phase " << p;
        }
}

TEST (PdWave, SawFollowsItsTwoSegmentPhase)
{
    // Below the knee m the phase sweeps the first half of the cosine, above it the second half.
    for (const float d : { 0.0f, 0.3f, 0.8f, 1.0f })
    {
        // The knee m shrinks with dcw and is floored at 0.01, so at d = 1 it is 0.01, not 0. For d
        // = 0.3, m = 0.35.
        const double m = std::max (0.5 - 0.5 * d, 0.01);

        for (int k = 0; k < 200; ++k)
        {
            const double p = k / 200.0;
            // Maps p to the cosine's phase, continuous at the knee where both branches give 0.5.
            // With m = 0.35 and p = 0.175, phi = 0.25 and the cosine is 0. With p = 0.675, phi =
            // 0.75.
            const double phi = p <= m ? 0.5 * p / m : 0.5 + 0.5 * (p - m) / (1.0 - m);
            ASSERT_NEAR (pdWave (0, (float) p, d, 16.0f), std::cos (twoPi * phi), 5.0e-5)
                << "dcw " << d << " phase " << p;
        }
    }
}

// Exact equality, so out-of-range dcw must be clamped before any arithmetic rather than merely
// landing close to the edge value.
TEST (PdWave, ClampsDcwToZeroToOne)
{
    for (int type = 0; type < pdWaveCount; ++type)
        for (const float p : { 0.05f, 0.3f, 0.62f, 0.9f })
        {
            EXPECT_EQ (pdWave (type, p, 2.5f, 16.0f), pdWave (type, p, 1.0f, 16.0f)) << "type " << type;
            EXPECT_EQ (pdWave (type, p, -0.5f, 16.0f), pdWave (type, p, 0.0f, 16.0f)) << "type " << type;
        }
}

// Sweeps all types, integer and non-integer ratios, and 21 dcw steps; every output must be finite
// and no larger in magnitude than 1 plus float slack.
TEST (PdWave, StaysWithinPlusMinusOneForEveryInput)
{
    for (int type = 0; type < pdWaveCount; ++type)
        for (const float ratio : { 1.0f, 2.5f, 4.0f, 16.0f, 123.4f })
            for (int di = 0; di <= 20; ++di)
                for (int k = 0; k <= 1000; ++k)
                {
                    // k = 1000 is phase 1, which the wave-cell icons pass as their last point.
                    const float v = pdWave (type, (float) k / 1000.0f, (float) di / 20.0f, ratio);
                    ASSERT_TRUE (std::isfinite (v));
                    ASSERT_LE (std::abs (v), 1.0f + 1.0e-6f)
                        << "type " << type << " ratio " << ratio << " dcw " << di / 20.0f;
                }
}

TEST (WaveNormalisationGains, LevelEveryWaveformToTheFullDcwSaw)
{
    // The table is fetched twice; the same pointer both times shows one shared table rather than a
    // fresh one per call.
    const float* gains = waveNormalisationGains();
    ASSERT_NE (gains, nullptr);
    EXPECT_EQ (gains, waveNormalisationGains());

    // The full-dcw saw is the level every gain aims at, about 1/sqrt 2.
    const double reference = rmsAtFullDcw (0);
    EXPECT_NEAR (reference, 0.70710678, 1.0e-3);

    for (int type = 0; type < pdWaveCount; ++type)
    {
        // Type 9 gets a looser match to the rounded table value; the tight check is the next line,
        // where gain times measured RMS must hit the reference within 1e-5.
        EXPECT_NEAR (gains[type], expectedGains[type], type == 9 ? 5.0e-3f : 1.5e-3f) << "type " << type;
        EXPECT_NEAR (gains[type] * rmsAtFullDcw (type), reference, 1.0e-5) << "type " << type;
    }

    // "pwm" has RMS 1, so its gain is the reference level itself.
    EXPECT_NEAR (gains[8], reference, 1.0e-6);
}

// The shape precomputed from (type, dcw, ratio) must give exactly pdWave's value at each of 1001
// phases, 0 and 1 included.
TEST (PdWaveShape, ReadsTheSameValuesAsTheWaveFunctionAtEveryPhase)
{
    struct Row
    {
        int type;
        float dcw, ratio;
    };

    // Every waveform at its corners and in between, clamped dcw, and types outside 0..9.
    const Row rows[] = {
        { 0, 0.0f, 16.0f },  { 0, 0.37f, 16.0f }, { 0, 1.0f, 16.0f },  { 1, 0.0f, 16.0f },  { 1, 0.2f, 16.0f },
        { 1, 1.0f, 16.0f },  { 2, 0.5f, 16.0f },  { 2, 1.0f, 4.0f },   { 3, 0.0f, 16.0f },  { 3, 0.81f, 16.0f },
        { 4, 0.3f, 16.0f },  { 4, 1.0f, 16.0f },  { 5, 0.6f, 16.0f },  { 5, 1.0f, 2.5f },   { 6, 0.45f, 16.0f },
        { 7, 0.9f, 16.0f },  { 8, 0.5f, 16.0f },  { 9, 0.37f, 4.0f },  { 9, 1.0f, 123.4f }, { 0, 2.5f, 16.0f },
        { 5, -0.5f, 16.0f }, { 2, -0.0f, 16.0f }, { 10, 0.5f, 16.0f }, { -1, 0.5f, 16.0f },
    };

    for (const auto& row : rows)
    {
        // Built once per row and then read at every phase, so nothing in at() may depend on state
        // left over from earlier reads.
        const auto shape = pdWaveShape (row.type, row.dcw, row.ratio);

        for (int k = 0; k <= 1000; ++k)
        {
            const float p = (float) k / 1000.0f;
            ASSERT_EQ (shape.at (p), pdWave (row.type, p, row.dcw, row.ratio))
                << "type " << row.type << " dcw " << row.dcw << " ratio " << row.ratio << " phase " << p;
        }
    }
}

// Each step reads the shape through a reference the cache hands back. This checks the shape
// matches the latest inputs after repeats and after a change of any single input.
TEST (PdWaveShapeCache, HandsBackTheShapeOfItsLatestInputs)
{
    struct Step
    {
        int type;
        float dcw, ratio;
    };

    // Repeats, then a change of each input alone, including a change of the zero's sign only.
    const Step steps[] = {
        { 0, 0.5f, 16.0f },  { 0, 0.5f, 16.0f }, { 0, 0.75f, 16.0f }, { 3, 0.75f, 16.0f }, { 3, 0.75f, 16.0f },
        { 5, 0.75f, 16.0f }, { 5, 0.75f, 4.0f }, { 5, 0.0f, 4.0f },   { 2, 0.0f, 4.0f },   { 2, -0.0f, 4.0f },
        { 1, 1.0f, 16.0f },  { 1, 0.3f, 16.0f }, { 10, 0.3f, 16.0f }, { 1, 0.3f, 16.0f },  { 0, 0.3f, 16.0f },
    };

    PdWaveShapeCache cache;

    for (size_t i = 0; i < std::size (steps); ++i)
    {
        const auto& s = steps[i];
        // Held by reference into the cache, so it is used only before the next get call.
        const auto& shape = cache.get (s.type, s.dcw, s.ratio);

        for (const float p : { 0.0f, 0.07f, 0.3f, 0.5f, 0.66f, 0.93f })
            ASSERT_EQ (shape.at (p), pdWave (s.type, p, s.dcw, s.ratio)) << "step " << i << " phase " << p;
    }
}

namespace
{
// cosCycles with the quadrant picked by branches: its branch-free form must give these bits.
float referenceCosCycles (float x)
{
    // Counts x in quarter cycles and rounds to the nearest quarter, half away from zero. f is what
    // is left, at most π/4 in radians. Polynomials give cos f and sin f. Odd n picks the sine. The
    // sign flips when n + 1 has bit 1 set. Worked example: x = 0.3 gives t = 1.2, n = 1, f ≈
    // 0.314, r = sin f ≈ 0.309, negated to −0.309, which is cos 0.6π.
    const float t = x * 4.0f;
    const int n = (int) (t + (t >= 0.0f ? 0.5f : -0.5f));
    const float f = (t - (float) n) * 1.5707963f;
    const float z = f * f;
    const float c =
        1.0f - 0.5f * z + z * z * (4.166664568298827e-2f + z * (-1.388731625493765e-3f + z * 2.443315711809948e-5f));
    const float s = f + f * z * (-1.6666654611e-1f + z * (8.3321608736e-3f + z * -1.9515295891e-4f));
    const float r = (n & 1) != 0 ? s : c;
    return ((n + 1) & 2) != 0 ? -r : r;
}

// The waveforms as plain formulas with std::floor and branches: the shape's branch-free,
// truncating form must give exactly these bits for every phase in 0..1.
float referenceWave (const PdWaveShape& s, float p)
{
    // Named to read like the shape's own formulas, but built on the branching cosine and
    // std::floor.
    const auto cosCycles = referenceCosCycles;
    const auto frac = [] (float x) { return x - std::floor (x); };

    switch (s.type)
    {
        // With the shape's a and b, p plus the smaller offset reproduces the two-segment phase of
        // the saw test. For d = 0.3: a ≈ 0.2308, b ≈ 0.4286; p = 0.175 gives min(0.190, 0.075), so
        // the phase is 0.25.
        case 0: return cosCycles (p + std::min (s.a * (1.0f - p), s.b * p));
        case 1:
        {
            // u is twice the phase, wrapped to 0..1, so each half of the cycle is warped the same
            // way. The half index then adds back 0 or 1 before halving.
            const float u = frac (2.0f * p + 1.0f);
            const float w = u - std::min (s.a * (1.0f - u), u);
            return cosCycles (0.5f * (w + (p >= 0.5f ? 1.0f : 0.0f)));
        }
        case 2: return cosCycles (p - std::min (s.a * (1.0f - p), p));
        // The saw's warp applied to two cosine cycles instead of one.
        case 3: return cosCycles (2.0f * (p + std::min (s.a * (1.0f - p), s.b * p)));
        case 4:
            if (p < 0.5f)
                return cosCycles (p);

            // The second half is stretched by 1/a and capped at one full cycle; at a = 0.5 it is
            // an unwarped cosine.
            return cosCycles (std::min ((p - 0.5f) * 0.5f / s.a + 0.5f, 1.0f));
        // frac(rr·p) is the resonant cycle; it is windowed by a ramp falling from 1 at p = 0 to 0
        // at p = 1, around a base of 1.
        case 5: return 1.0f - (0.5f - 0.5f * cosCycles (frac (s.rr * p))) * 2.0f * (1.0f - p);
        case 6:
        {
            const float tri = p < 0.5f ? 2.0f * p : 2.0f - 2.0f * p;
            return tri * (0.5f * cosCycles (frac (s.rr * p)) + 0.5f) * 2.0f - 1.0f;
        }
        case 7: return cosCycles (frac (s.rr * p) - 0.25f) * std::min (2.0f * (1.0f - p), 1.0f);
        // Only the sign of p − 0.5 matters: a ±1 square whatever the dcw and ratio.
        case 8: return p < 0.5f ? 1.0f : -1.0f;
        case 9:
        {
            // A V-shaped window, 1 at both ends and 0 at the middle of the cycle.
            const float w = p < 0.5f ? 1.0f - 2.0f * p : (p - 0.5f) * 2.0f;
            return cosCycles (frac (s.rr * p)) * w;
        }
        // Any type outside 0..9 is silent.
        default: return 0.0f;
    }
}

// Phases across the cycle: a fine grid, the halves' edges and the float just below 1.
std::vector<float> testPhases()
{
    // 4100 points spanning 0..1 with both ends included, then each listed edge with its float
    // neighbours on both sides. Last comes the largest float below 1.
    std::vector<float> phases;

    for (int k = 0; k <= 4099; ++k)
        phases.push_back ((float) k / 4099.0f);

    for (const float p : { 0.5f, 0.25f, 0.75f, 1.0f / 16.0f, 1.0e-7f })
    {
        phases.push_back (p);
        phases.push_back (std::nextafter (p, 0.0f));
        phases.push_back (std::nextafter (p, 1.0f));
    }

    phases.push_back (std::nextafter (1.0f, 0.0f));
    return phases;
}

// Inputs for a shape under test; fields as in WavePoint, without an expected value.
struct ShapeRow
{
    int type;
    float dcw, ratio;
};

// Every waveform at no, some and full dcw, and types outside 0..9.
const ShapeRow shapeRows[] = {
    { 0, 0.0f, 16.0f },  { 0, 0.37f, 16.0f }, { 0, 1.0f, 16.0f },  { 1, 0.0f, 16.0f }, { 1, 0.2f, 16.0f },
    { 1, 1.0f, 16.0f },  { 2, 0.5f, 16.0f },  { 2, 1.0f, 4.0f },   { 3, 0.0f, 16.0f }, { 3, 0.81f, 16.0f },
    { 3, 1.0f, 16.0f },  { 4, 0.3f, 16.0f },  { 4, 1.0f, 16.0f },  { 5, 0.6f, 16.0f }, { 5, 1.0f, 2.5f },
    { 5, 1.0f, 16.0f },  { 6, 0.45f, 16.0f }, { 6, 1.0f, 16.0f },  { 7, 0.9f, 16.0f }, { 7, 0.0f, 16.0f },
    { 8, 0.5f, 16.0f },  { 9, 0.37f, 4.0f },  { 9, 1.0f, 123.4f }, { 9, 0.8f, 16.0f }, { 10, 0.5f, 16.0f },
    { -1, 0.5f, 16.0f },
};
} // namespace

TEST (PdWave, CosineGivesTheBitsOfItsBranchingForm)
{
    // Every quadrant, both signs, and the half-way points where the rounding picks the quadrant.
    for (int k = -40000; k <= 40000; ++k)
    {
        // Steps of 1/9973 from about −4.01 to 4.01, so many cycles and both signs are covered.
        const float x = (float) k / 9973.0f;
        ASSERT_TRUE (sameBits (pdwave_detail::cosCycles (x), referenceCosCycles (x))) << "x " << x;
    }

    // The odd eighths put t = 4x exactly on a half (0.125 gives 0.5). Their one-ulp neighbours
    // fall on either side of the rounding, and ±0, 1 and 2.5 sit on quarter boundaries.
    for (const float x : { 0.125f, -0.125f, 0.375f, -0.375f, 0.625f, 0.875f, 0.0f, -0.0f, 1.0f, 2.5f })
        for (const float y : { x, std::nextafter (x, -10.0f), std::nextafter (x, 10.0f) })
            ASSERT_TRUE (sameBits (pdwave_detail::cosCycles (y), referenceCosCycles (y))) << "x " << y;
}

// Matches the shape against the branching formulas above over the whole phase set, including the
// floats next to 0.5, 0.25, 0.75 and 1.
TEST (PdWaveShape, GivesTheBitsOfItsFormulas)
{
    const auto phases = testPhases();

    for (const auto& row : shapeRows)
    {
        const auto shape = pdWaveShape (row.type, row.dcw, row.ratio);

        for (const float p : phases)
            ASSERT_TRUE (sameBits (shape.at (p), referenceWave (shape, p)))
                << "type " << row.type << " dcw " << row.dcw << " ratio " << row.ratio << " phase " << p;
    }
}

TEST (PdWaveShape, RendersABlockBitForBitAsItsSamples)
{
    const auto phases = testPhases();

    for (const auto& row : shapeRows)
    {
        const auto shape = pdWaveShape (row.type, row.dcw, row.ratio);

        // Whole vectors, the remainders after them, and the block read from an odd start.
        for (const int offset : { 0, 1, 3 })
            for (const int count : { 0, 1, 2, 3, 5, 8, 13, (int) phases.size() - 3 })
            {
                // One slot beyond count holds a sentinel that render must leave untouched.
                std::vector<float> out ((size_t) count + 1, 123.0f);
                // Offsets 1 and 3 start the input off any vector alignment of phases.data(). The
                // last count makes the read end exactly at the array's end.
                shape.render (phases.data() + offset, out.data(), count);

                for (int n = 0; n < count; ++n)
                    ASSERT_TRUE (sameBits (out[(size_t) n], shape.at (phases[(size_t) (n + offset)])))
                        << "type " << row.type << " dcw " << row.dcw << " count " << count << " sample " << n;

                EXPECT_EQ (out[(size_t) count], 123.0f) << "type " << row.type << " wrote past " << count;
            }
    }

    // In place, over the phases themselves.
    for (const auto& row : shapeRows)
    {
        const auto shape = pdWaveShape (row.type, row.dcw, row.ratio);
        auto buffer = phases;
        // Output and input share the buffer, so each sample must be read before its slot is
        // written.
        shape.render (buffer.data(), buffer.data(), (int) buffer.size());

        for (size_t n = 0; n < phases.size(); ++n)
            ASSERT_TRUE (sameBits (buffer[n], shape.at (phases[n]))) << "type " << row.type << " phase " << phases[n];
    }
}

TEST (PdWave, SineBlockMatchesItsSamples)
{
    auto phases = testPhases();

    // The sub reads the sine at phases that may reach past 1 by an increment.
    for (const float p : { 1.0f, 1.01f, 1.5f, -0.25f, -0.0f })
        phases.push_back (p);

    for (const int count : { 0, 1, 3, 7, (int) phases.size() })
    {
        std::vector<float> out ((size_t) count + 1, 123.0f);
        pdwave_detail::renderSinCycles (phases.data(), out.data(), count);

        for (int n = 0; n < count; ++n)
            ASSERT_TRUE (sameBits (out[(size_t) n], pdwave_detail::sinCycles (phases[(size_t) n])))
                << "phase " << phases[(size_t) n];

        EXPECT_EQ (out[(size_t) count], 123.0f);
    }
}

namespace
{
// Dcw values for a shape built per sample: random ones inside and outside 0..1 between the
// edges, where the clamps of the build bind or only just do not.
std::vector<float> varyingDcws (size_t count, unsigned seed)
{
    // Includes a subnormal (1e-40), −0.0 and the floats on either side of 0 and 1.
    const float edges[] = { 0.0f,
                            -0.0f,
                            1.0f,
                            1.0e-30f,
                            1.0e-40f,
                            -1.0e-30f,
                            std::nextafter (0.0f, 1.0f),
                            std::nextafter (1.0f, 0.0f),
                            std::nextafter (1.0f, 2.0f),
                            0.98f,
                            0.99f,
                            0.996f,
                            0.9999f,
                            -3.0f,
                            7.5f,
                            0.5f };
    std::mt19937 random (seed);
    std::uniform_real_distribution<float> dcw (-0.5f, 1.5f);
    std::uniform_int_distribution<int> pick (0, 3);
    std::vector<float> dcws (count);

    // pick is 0 one time in four on average; an edge is then taken by index, in cycling order.
    // Otherwise dcw is uniform over −0.5..1.5, so clamping happens often.
    for (size_t n = 0; n < count; ++n)
        dcws[n] = pick (random) == 0 ? edges[n % std::size (edges)] : dcw (random);

    return dcws;
}
} // namespace

TEST (PdWaveShape, RendersAMovingDcwBitForBitAsShapesBuiltPerSample)
{
    auto phases = testPhases();
    std::mt19937 random (2024);
    // Shuffled with a fixed seed, so successive samples jump around the cycle while staying
    // reproducible.
    std::shuffle (phases.begin(), phases.end(), random);
    const auto dcws = varyingDcws (phases.size(), 77);

    // Runs from −1 to pdWaveCount inclusive, so both ends also try an out-of-range type.
    for (int type = -1; type <= pdWaveCount; ++type)
        for (const float ratio : { 16.0f, 1.0f, 4.0f, 123.4f })
        {
            // Whole vectors, the remainders after them, blocks past the square's chunk of
            // roots, and inputs read from odd starts.
            for (const int offset : { 0, 1, 3 })
                for (const int count : { 0, 1, 2, 3, 5, 8, 13, 63, 64, 65, 130, (int) phases.size() - 3 })
                {
                    std::vector<float> out ((size_t) count + 1, 123.0f);
                    // Phases start at twice the dcw offset, so the two input streams are
                    // misaligned with each other as well as with the output.
                    PdWaveShape::renderVarying (type, dcws.data() + offset, ratio, phases.data() + 2 * offset,
                                                out.data(), count);

                    for (int n = 0; n < count; ++n)
                    {
                        const float dcw = dcws[(size_t) (n + offset)], phase = phases[(size_t) (n + 2 * offset)];
                        // A fresh shape per sample is the reference: renderVarying must equal
                        // building and reading one shape for each (dcw, phase) pair.
                        ASSERT_TRUE (sameBits (out[(size_t) n], pdWaveShape (type, dcw, ratio).at (phase)))
                            << "type " << type << " ratio " << ratio << " count " << count << " dcw " << dcw
                            << " phase " << phase;
                    }

                    EXPECT_EQ (out[(size_t) count], 123.0f) << "type " << type << " wrote past " << count;
                }

            // In place, over the phases and over the dcws.
            auto overPhases = phases;
            auto overDcws = dcws;
            // Output over the phases, and in the next call over the dcws, so each input must be
            // read before its slot is overwritten.
            PdWaveShape::renderVarying (type, dcws.data(), ratio, overPhases.data(), overPhases.data(),
                                        (int) phases.size());
            PdWaveShape::renderVarying (type, overDcws.data(), ratio, phases.data(), overDcws.data(),
                                        (int) phases.size());

            for (size_t n = 0; n < phases.size(); ++n)
            {
                const float expected = pdWaveShape (type, dcws[n], ratio).at (phases[n]);
                ASSERT_TRUE (sameBits (overPhases[n], expected))
                    << "type " << type << " in place over the phases, sample " << n;
                ASSERT_TRUE (sameBits (overDcws[n], expected))
                    << "type " << type << " in place over the dcws, sample " << n;
            }
        }
}

namespace
{
// The shape's parameters as plain formulas with std::min, std::max and branches.
PdWaveShape referenceShape (int type, float dcw, float ratio)
{
    // dcw is clamped to 0..1 first. Fields a type does not use are left as the PdWaveShape default
    // construction sets them, and the test compares those too.
    const auto clamp = [] (float v, float lo, float hi) { return std::min (std::max (v, lo), hi); };
    const float d = clamp (dcw, 0.0f, 1.0f);
    PdWaveShape s;
    s.type = type;

    if (type == 0 || type == 3)
    {
        // Type 3's slope 0.49 keeps its knee at 0.01 or above even at full dcw, where type 0
        // relies on the floor instead.
        const float m = clamp (0.5f - (type == 0 ? 0.5f : 0.49f) * d, 0.01f, 0.5f);
        s.a = (0.5f - m) / (1.0f - m);
        s.b = (0.5f - m) / m;
    }
    else if (type == 1 || type == 2)
    {
        // Type 1 uses the fourth root of dcw, capped at 0.999 (a = 999 at d = 1); type 2 uses dcw
        // capped at 0.99 (a = 99). The caps keep 1 − q away from 0.
        const float q = type == 1 ? clamp (std::pow (d, 0.25f), 0.0f, 0.999f) : clamp (d, 0.0f, 0.99f);
        s.a = q / (1.0f - q);
    }
    else if (type == 4)
    {
        // For type 4, a is the knee itself, from 0.5 at d = 0 down to 0.01.
        s.a = clamp (0.5f - 0.5f * d, 0.01f, 0.5f);
    }
    else if (type == 5 || type == 6 || type == 7 || type == 9)
    {
        // The resonant ratio runs from 1 at d = 0 to ratio at d = 1; for ratio 16 and d = 0.5 it
        // is 8.5. Ratios below 1 are held at 1.
        s.rr = std::max ((ratio - 1.0f) * d + 1.0f, 1.0f);
    }

    return s;
}
} // namespace

// Every field is compared bitwise for 3000 dcws, including edges and out-of-range values, at three
// ratios and all types.
TEST (PdWaveShape, BuildsTheBitsOfItsFormulas)
{
    const auto dcws = varyingDcws (3000, 5);

    for (int type = -1; type <= pdWaveCount; ++type)
        for (const float ratio : { 16.0f, 1.0f, 123.4f })
            for (const float dcw : dcws)
            {
                const auto shape = pdWaveShape (type, dcw, ratio);
                const auto expected = referenceShape (type, dcw, ratio);
                ASSERT_EQ (shape.type, type);
                ASSERT_TRUE (sameBits (shape.a, expected.a)) << "type " << type << " dcw " << dcw;
                ASSERT_TRUE (sameBits (shape.b, expected.b)) << "type " << type << " dcw " << dcw;
                ASSERT_TRUE (sameBits (shape.rr, expected.rr))
                    << "type " << type << " dcw " << dcw << " ratio " << ratio;
            }
}
