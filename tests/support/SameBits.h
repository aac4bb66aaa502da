#pragma once

#include "dsp/PdWave.h"

#include <gtest/gtest.h>

/** Passes when two floats have the same bits (so -0 differs from 0 and a NaN matches only itself). */
inline testing::AssertionResult sameBits (float actual, float expected)
{
    if (pdwave_detail::bitsOf (actual) == pdwave_detail::bitsOf (expected))
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << actual << " (bits " << std::hex << pdwave_detail::bitsOf (actual) << ") instead of "
                                       << expected << " (bits " << pdwave_detail::bitsOf (expected) << ")";
}
