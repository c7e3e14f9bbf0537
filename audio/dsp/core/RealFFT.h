#pragma once

#include <cstdint>

namespace Vesk::Audio::DSP {

// In-place real DFT of n single-precision values (n a power of two, at least 2). It allocates
// nothing, takes no locks and needs no set-up: up to 2^13 values its twiddle factors come (but for
// 64 values) from read-only tables made at compile time, above that they are made on the fly, a
// few dozen at a time in a small fixed stack buffer. Any thread, the audio thread included.
//
// direction >= 0 (forward): with R[k] = sum x[j] cos(2 pi jk/n) and I[k] = sum x[j] sin(2 pi jk/n),
// data becomes R[0], R[n/2], then R[k], I[k] for 0 < k < n/2 (I carries a plus sign; magnitudes
// are unaffected).
// direction < 0 (inverse): takes that packing back to samples, unscaled: forward then inverse
// multiplies the data by n/2.
// Any other n (not a power of two, or below 2) leaves the data untouched.
// It runs the widest instruction-set variant of the transform this processor has.
void RealFFT(int32_t n, int32_t direction, float* data);

// The variants RealFFT chooses from (Avx2 and Avx512 exist on x86-64 builds only). Their results
// agree to rounding. RealFFTWith runs the given one (the baseline if this processor lacks it);
// tests use it to check every variant the machine can run.
enum class RealFFTVariant { Baseline, Avx2, Avx512 };

// Any thread.
[[nodiscard]] bool IsRealFFTVariantAvailable(RealFFTVariant variant);

// As RealFFT, with the given variant. Any thread.
void RealFFTWith(RealFFTVariant variant, int32_t n, int32_t direction, float* data);

} // namespace Vesk::Audio::DSP
