#pragma once

#include "dsp/PdWave.h"

#include <gtest/gtest.h>

/** Passes when two floats have the same bits (so -0 differs from 0 and a NaN matches only itself). */
inline testing::AssertionResult sameBits (float actual, float expected)
{
    if (vorlans::pdwave_detail::bitsOf (actual) == vorlans::pdwave_detail::bitsOf (expected))
        return testing::AssertionSuccess();

    return testing::AssertionFailure() << actual << " (bits " << std::hex << vorlans::pdwave_detail::bitsOf (actual)
                                       << ") instead of " << expected << " (bits "
                                       << vorlans::pdwave_detail::bitsOf (expected) << ")";
}
