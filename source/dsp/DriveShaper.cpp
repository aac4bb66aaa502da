// The fold's four-lane steps are built for AVX2 only, inlined whole into the one function
// that AVX2 runs; GCC still notes that four lanes would be passed differently without AVX.
#if defined(__GNUC__) && ! defined(__clang__)
    #pragma GCC diagnostic ignored "-Wpsabi"
#endif

#include "dsp/DriveShaper.h"

#include "dsp/Crossfade.h"
#include "dsp/WideLoops.h"

#include <algorithm>
#include <cstring>

namespace vorlans
{
void DriveShaper::prepare (double rate) noexcept
{
    fadeSteps = fiveMillisecondSteps (rate);
    clear();
}

float DriveShaper::nextFold (float a, bool foldWarm) noexcept
{
    auto& f = foldState;

    if (! foldWarm)
        f = {};

    foldRan = true;
    const auto& t = Fold::taps;
    // The output is decimated from the points the samples before smoothed, a sample later
    // than it could be: the sine and the division of this sample then hold nothing up.
    const float out = 0.5f * f.even[3] + t[0] * (f.odd[0] + f.odd[7]) + t[1] * (f.odd[1] + f.odd[6])
                      + t[2] * (f.odd[2] + f.odd[5]) + t[3] * (f.odd[3] + f.odd[4]);
    const auto& r = recent;
    // The point half way between the inputs three and four samples back, then the third again.
    const float between =
        2.0f * (t[0] * (r[0] + r[7]) + t[1] * (r[1] + r[6]) + t[2] * (r[2] + r[5]) + t[3] * (r[3] + r[4]));
    const float passed = r[3];

    const double a2 = (double) foldGain (a);
    const fold::Doubles u0 { a2 * (double) between, a2 * (double) passed };
    const double u1 = a2 * (double) f.before[0], u2 = a2 * (double) f.before[1];
    fold::Doubles y;

    if (foldFromScratch || ! fold::samplePair (u0, u1, u2, f.memory, y))
    {
        if (foldFromScratch)
            f.memory = {};

        y[0] = fold::sample (u0[0], u1, u2, f.memory);

        if (foldFromScratch)
            f.memory = {};

        y[1] = fold::sample (u0[1], u0[0], u1, f.memory);
    }

    f.before[0] = passed;
    f.before[1] = between;
    f.odd.push ((float) y[1]);
    f.even.push ((float) y[0]);
    return out;
}

void DriveShaper::processBlock (const float* x, const float* amounts, float* wet, float* dryOut, int count,
                                FoldStretch& room) noexcept
{
    for (int n = 0; n < count;)
    {
        amount = amounts[n];
        const bool steadyFold = mode == DriveCurve::fold && (fadeCounter | bypassFadeCounter) == 0
                                && bypassState == BypassState::curved && amount > bypassAmount;

        if (! steadyFold)
        {
            wet[n] = process (x[n]);
            dryOut[n] = dry;
            ++n;
            continue;
        }

        // Steady as long as the amount stays above the bypass: no fade starts within a block.
        int end = n + 1;

        while (end < count && end - n < FoldStretch::length && amounts[end] > bypassAmount)
            ++end;

        foldStretch (x + n, amounts + n, wet + n, dryOut + n, end - n, room);
        amount = amounts[end - 1];
        n = end;
    }
}

namespace
{
/** The stretch's heavy steps, in lanes of Lanes: G at each of the points, then each point's
    smoothed sample from its G and the two before it, y[i - 2] for point i, as
    fold::samplePair takes them. The arrays hold whole lanes past pointCount. True when every
    point from the third on is within range and at least fold::smallStep from the two before
    it: then each sample whose amount the one before shares takes the common form (the first
    also needs the two points before the stretch within range and apart). */
template <typename Lanes>
inline bool foldPointSteps (const double* u, double* g, double* y, int pointCount) noexcept
{
    using Mask = typename fold_cosine_detail::LaneBits<Lanes>::type;
    constexpr int width = (int) (sizeof (Lanes) / sizeof (double));
    // Loaded in place: a function that hands back four lanes would be a call across the
    // narrower code's conventions.
    Lanes u0, u1, u2, g0, g1, g2;

    for (int i = 0; i < pointCount; i += width)
    {
        std::memcpy (&u0, u + i, sizeof (u0));
        g0 = fold::antiderivative (u0);
        std::memcpy (g + i, &g0, sizeof (g0));
    }

    Lanes index;

    for (int lane = 0; lane < width; ++lane)
        index[lane] = (double) lane;

    Mask common = ~Mask {};

    for (int i = 2; i < pointCount; i += width)
    {
        std::memcpy (&u0, u + i, sizeof (u0));
        std::memcpy (&u1, u + i - 1, sizeof (u1));
        std::memcpy (&u2, u + i - 2, sizeof (u2));
        std::memcpy (&g0, g + i, sizeof (g0));
        std::memcpy (&g1, g + i - 1, sizeof (g1));
        std::memcpy (&g2, g + i - 2, sizeof (g2));
        const Lanes run01 = u0 - u1, run12 = u1 - u2, span = u0 - u2;
        const Lanes yi = fold::quotient (g0 - g1, run01, g1 - g2, run12, span);
        std::memcpy (y + i - 2, &yi, sizeof (yi));

        // The lanes' fabs, min and compares as the scalar tests have them (a NaN fails).
        const auto magnitude = [] (Lanes v) { return (Lanes) ((Mask) v & ~(Mask {} | (std::uint64_t (1) << 63))); };
        const Mask regular = (Mask) (magnitude (u0) <= fold::largestInput) & (Mask) (magnitude (run01) >= fold::smallStep)
                             & (Mask) (magnitude (span) >= fold::smallStep);
        common &= regular | (Mask) (index + (double) i >= (double) pointCount);
    }

    bool all = true;

    for (int lane = 0; lane < width; ++lane)
        all = all && common[lane] != 0;

    return all;
}

#ifdef VORLANS_WIDE_LOOP
VORLANS_WIDE_LOOP bool foldPointStepsWide (const double* u, double* g, double* y, int pointCount) noexcept
{
    return foldPointSteps<fold_cosine_detail::Doubles4> (u, g, y, pointCount);
}
#endif
} // namespace

// The stretch's arrays stay in registers' reach only with the lane functions inlined.
#if defined(__GNUC__)
__attribute__ ((flatten))
#endif
void DriveShaper::foldStretch (const float* x, const float* amounts, float* wet, float* dryOut, int count,
                               FoldStretch& room) noexcept
{
    constexpr int pointRoom = FoldStretch::pointRoom;
    auto& f = foldState;

    if (! foldRan)
        f = {};

    const auto& t = Fold::taps;

    // The inputs, the sixteen before the stretch first: sample k's input history, newest
    // first, is r[0], r[-1], ... with r = in + 16 + k.
    float* const in = room.in;

    for (size_t j = 0; j < 16; ++j)
        in[j] = recent[15 - j];

    std::copy (x, x + count, in + 16);

    // The points the smoothing takes, oldest first: the last two before the stretch, then per
    // sample the one half way between the inputs three and four back and the third back
    // itself. Their u are at the amount of the sample that takes them as its new points; the
    // two before the stretch at the first sample's.
    float* const points = room.points;
    double* const u = room.u;
    double* const g = room.g;
    double* const y = room.y;
    double* const a2 = room.a2;
    // Mostly the amount holds for the stretch: its gain is worked out once.
    bool amountHeld = true;

    for (int k = 0; k < count; ++k)
        amountHeld = amountHeld & (amounts[k] == amounts[0]);

    if (amountHeld)
        std::fill (a2, a2 + count, (double) foldGain (std::max (amounts[0], curveEdgeAmount)));
    else
        for (int k = 0; k < count; ++k)
            a2[k] = (double) foldGain (std::max (amounts[k], curveEdgeAmount));

    points[0] = f.before[1];
    points[1] = f.before[0];

    for (int k = 0; k < count; ++k)
    {
        const float* const r = in + 16 + k;
        points[2 * k + 2] =
            2.0f * (t[0] * (r[0] + r[-7]) + t[1] * (r[-1] + r[-6]) + t[2] * (r[-2] + r[-5]) + t[3] * (r[-3] + r[-4]));
        points[2 * k + 3] = r[-3];
        dryOut[k] = r[-8];
    }

    const int pointCount = 2 * count + 2;
    u[0] = a2[0] * (double) points[0];
    u[1] = a2[0] * (double) points[1];

    if (amountHeld)
    {
        for (int i = 2; i < pointCount; ++i)
            u[i] = a2[0] * (double) points[i];
    }
    else
    {
        for (int k = 0; k < count; ++k)
        {
            u[2 * k + 2] = a2[k] * (double) points[2 * k + 2];
            u[2 * k + 3] = a2[k] * (double) points[2 * k + 3];
        }
    }

    // Whole lanes past the last point, of no use but worked out all the same.
    std::fill (u + pointCount, u + pointRoom, 0.0);
    std::fill (g + pointCount, g + pointRoom, 0.0);
    bool allCommon;

#ifdef VORLANS_WIDE_LOOP
    if (wideLoops() && ! foldInTwoLanes)
        allCommon = foldPointStepsWide (u, g, y, pointCount);
    else
#endif
        allCommon = foldPointSteps<fold::Doubles> (u, g, y, pointCount);

    allCommon = allCommon && amountHeld && std::abs (u[0]) <= fold::largestInput
                && std::abs (u[1]) <= fold::largestInput && fold::apart (u[1], u[0]);

    // The samples outside the common form, and those whose amount moved, so that the points
    // before them are taken at the new amount: worked out afresh, which gives what the
    // smoothing's memory would have.
    for (int k = 0; k < count && ! allCommon; ++k)
    {
        const double* const uk = u + 2 * k;
        const bool common = (k == 0 || a2[k] == a2[k - 1]) && fold::isRegular (uk[2], uk[1], uk[0])
                            && fold::isRegular (uk[3], uk[2], uk[1]) && fold::apart (uk[1], uk[0]);

        if (common)
            continue;

        const double u1 = a2[k] * (double) points[2 * k + 1], u2 = a2[k] * (double) points[2 * k];
        fold::Memory memory;
        y[2 * k] = fold::sample (uk[2], u1, u2, memory);
        y[2 * k + 1] = fold::sample (uk[3], uk[2], u1, memory);
    }

    // The decimation, from the points of the samples before: the last four even points and
    // the last eight odd ones before the stretch first, oldest first.
    float* const even = room.even;
    float* const odd = room.odd;

    for (size_t j = 0; j < 4; ++j)
        even[j] = f.even[3 - j];

    for (size_t j = 0; j < 8; ++j)
        odd[j] = f.odd[7 - j];

    for (int k = 0; k < count; ++k)
    {
        even[k + 4] = (float) y[2 * k];
        odd[k + 8] = (float) y[2 * k + 1];
    }

    for (int k = 0; k < count; ++k)
    {
        const float* const o = odd + k;
        wet[k] = 0.5f * even[k] + t[0] * (o[7] + o[0]) + t[1] * (o[6] + o[1]) + t[2] * (o[5] + o[2])
                 + t[3] * (o[4] + o[3]);
    }

    // The state process() would have left; the smoothing's memory, a cache, is let go.
    for (int j = count; j < count + 16; ++j)
        recent.push (in[j]);

    for (int j = count; j < count + 4; ++j)
        f.even.push (even[j]);

    for (int j = count; j < count + 8; ++j)
        f.odd.push (odd[j]);

    f.before[0] = points[2 * count + 1];
    f.before[1] = points[2 * count];
    f.memory = {};
    foldRan = true;
    prevInput = x[count - 1];
    dry = dryOut[count - 1];
}

float DriveShaper::processFading (float x, bool bypassed, bool foldWarm) noexcept
{
    if (bypassState == BypassState::undecided)
    {
        bypassState = bypassed ? BypassState::bypassed : BypassState::curved;
    }
    else if (bypassed != (bypassState == BypassState::bypassed))
    {
        bypassState = bypassed ? BypassState::bypassed : BypassState::curved;
        // Turning back mid-fade continues from the gains reached.
        bypassFadeCounter = fadeSteps - bypassFadeCounter;
    }

    // The dry fades with the same gains as the output, so it stays lined up with it.
    float y = x;
    dry = x;

    if (! bypassed || bypassFadeCounter > 0)
    {
        // Fading, the curve side holds the amount just above 0 dB, where the curves meet the bypass.
        const float a = std::max (amount, curveEdgeAmount);
        float curved = drive (mode, x, a, foldWarm), curvedDry = dryFor (mode, x);

        if (fadeCounter > 0)
        {
            curved = crossfade (drive (prevMode, x, a, foldWarm), curved, fadeCounter);
            curvedDry = crossfade (dryFor (prevMode, x), curvedDry, fadeCounter);
        }

        if (bypassFadeCounter > 0)
        {
            y = bypassed ? crossfade (curved, x, bypassFadeCounter) : crossfade (x, curved, bypassFadeCounter);
            dry = bypassed ? crossfade (curvedDry, x, bypassFadeCounter) : crossfade (x, curvedDry, bypassFadeCounter);
            --bypassFadeCounter;
        }
        else
        {
            y = curved;
            dry = curvedDry;
        }
    }

    if (fadeCounter > 0)
        --fadeCounter;

    return y;
}
} // namespace vorlans
