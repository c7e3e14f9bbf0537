#pragma once

#include <cstddef>

namespace fftconvolver {

// The smallest power of two at or above n, and never below 2 (the shortest FFT block).
inline size_t RoundUpToPowerOfTwo(size_t n)
{
    size_t p = 2;
    while (p < n)
        p <<= 1;
    return p;
}

} // namespace fftconvolver
