#pragma once

// Loops built a second time for processors with AVX2, chosen when the program runs. Only the
// vector width differs: AVX2 brings no fused multiply-add, so every lane takes the very
// operations of the narrower form and both give the same bits.
#if defined(__GNUC__) && defined(__x86_64__)
    #define VORLANS_WIDE_LOOP __attribute__ ((target ("avx2"), flatten))

namespace vorlans
{
/** True where the loops built for AVX2 may run. */
inline bool wideLoops() noexcept
{
    static const bool supported = __builtin_cpu_supports ("avx2");
    return supported;
}
} // namespace vorlans
#endif
