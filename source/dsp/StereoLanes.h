#pragma once

#include "dsp/TanhFast.h"

#include <cstdint>

namespace vorlans
{
/** The two sides' samples side by side in the lanes of one vector (left in lane 0, right in
    lane 1, the other two idle), for code written once for a float and for both sides. Every
    lane computes with the very operations the float form uses, so its results match bit for bit. */
using StereoLanes = float __attribute__ ((vector_size (16)));
using StereoMask = std::int32_t __attribute__ ((vector_size (16)));

inline StereoLanes stereoLanes (float left, float right) noexcept
{
    return StereoLanes { left, right, 0.0f, 0.0f };
}

/** c ? a : b, for a float's condition or per lane. */
inline float pick (bool c, float a, float b) noexcept
{
    return c ? a : b;
}

inline StereoLanes pick (StereoMask c, float a, float b) noexcept
{
    return c ? StereoLanes { a, a, a, a } : StereoLanes { b, b, b, b };
}

/** tanhFast in each side's lane: its table is read per lane. */
inline __attribute__ ((always_inline)) StereoLanes tanhFast (StereoLanes x) noexcept
{
    return stereoLanes (tanhFast (x[0]), tanhFast (x[1]));
}
} // namespace vorlans
