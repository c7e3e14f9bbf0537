#pragma once

#include <cstdint>

namespace Vesk::Audio::DSP {

// In-place real DFT of n single-precision values (n a power of two, at least 2). It allocates
// nothing, takes no locks and needs no set-up: twiddle factors are made on the fly, a few dozen
// at a time in a small fixed stack buffer, so it runs on any thread, the audio thread included.
//
// direction >= 0 (forward): with R[k] = sum x[j] cos(2 pi jk/n) and I[k] = sum x[j] sin(2 pi jk/n),
// data becomes R[0], R[n/2], then R[k], I[k] for 0 < k < n/2 (I carries a plus sign; magnitudes
// are unaffected).
// direction < 0 (inverse): takes that packing back to samples, unscaled: forward then inverse
// multiplies the data by n/2.
// Any other n (not a power of two, or below 2) leaves the data untouched.
void RealFFT(int32_t n, int32_t direction, float* data);

} // namespace Vesk::Audio::DSP
