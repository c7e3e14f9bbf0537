#include "audio/dsp/core/RealFFT.h"

#include <cmath>
#include <utility>

namespace Vesk::Audio::DSP {

namespace {

constexpr double kTwoPi = 6.283185307179586;

// Twiddle factors are advanced by rotation instead of being read from tables. The recurrence
// runs in double precision, so its drift stays far below single-precision rounding even over
// the 2048 steps of the longest pass.
struct Rotor {
    double c = 1.0;
    double s = 0.0;
    double dc;
    double ds;
    explicit Rotor(double angle) : dc(std::cos(angle)), ds(std::sin(angle)) {}
    void Advance()
    {
        const double nc = c * dc - s * ds;
        s = c * ds + s * dc;
        c = nc;
    }
};

// Complex in-place DFT of m points (2m floats), decimation in frequency, kernel exp(S 2 pi i jk/m),
// unscaled. Radix-4 passes (each equal to two radix-2 passes), one radix-2 pass when log2 m is
// odd, then the bit reversal.
template <int S>
void ComplexTransform(int32_t m, float* a)
{
    int32_t len = m;
    for (; len >= 4; len >>= 2) {
        const int32_t q = len >> 2;
        const int32_t stride = 2 * len;
        const int32_t end = 2 * m;
        if (q == 1) {
            // Last radix-4 pass: all twiddles are 1.
            for (int32_t b = 0; b < end; b += 8) {
                float* p = a + b;
                const float t0r = p[0] + p[4], t0i = p[1] + p[5];
                const float t1r = p[0] - p[4], t1i = p[1] - p[5];
                const float t2r = p[2] + p[6], t2i = p[3] + p[7];
                const float dr = p[2] - p[6], di = p[3] - p[7];
                const float t3r = S > 0 ? -di : di;
                const float t3i = S > 0 ? dr : -dr;
                p[0] = t0r + t2r;
                p[1] = t0i + t2i;
                p[2] = t0r - t2r;
                p[3] = t0i - t2i;
                p[4] = t1r + t3r;
                p[5] = t1i + t3i;
                p[6] = t1r - t3r;
                p[7] = t1i - t3i;
            }
            continue;
        }
        Rotor w(S * kTwoPi / len);
        for (int32_t j = 0; j < q; ++j) {
            const double w2c = w.c * w.c - w.s * w.s;
            const double w2s = 2.0 * w.c * w.s;
            const float c1 = static_cast<float>(w.c), s1 = static_cast<float>(w.s);
            const float c2 = static_cast<float>(w2c), s2 = static_cast<float>(w2s);
            const float c3 = static_cast<float>(w.c * w2c - w.s * w2s);
            const float s3 = static_cast<float>(w.c * w2s + w.s * w2c);
            for (int32_t b = 2 * j; b < end; b += stride) {
                float* p0 = a + b;
                float* p1 = p0 + 2 * q;
                float* p2 = p1 + 2 * q;
                float* p3 = p2 + 2 * q;
                const float t0r = p0[0] + p2[0], t0i = p0[1] + p2[1];
                const float t1r = p0[0] - p2[0], t1i = p0[1] - p2[1];
                const float t2r = p1[0] + p3[0], t2i = p1[1] + p3[1];
                const float dr = p1[0] - p3[0], di = p1[1] - p3[1];
                const float t3r = S > 0 ? -di : di;
                const float t3i = S > 0 ? dr : -dr;
                p0[0] = t0r + t2r;
                p0[1] = t0i + t2i;
                const float ur = t0r - t2r, ui = t0i - t2i;
                p1[0] = ur * c2 - ui * s2;
                p1[1] = ur * s2 + ui * c2;
                const float vr = t1r + t3r, vi = t1i + t3i;
                p2[0] = vr * c1 - vi * s1;
                p2[1] = vr * s1 + vi * c1;
                const float xr = t1r - t3r, xi = t1i - t3i;
                p3[0] = xr * c3 - xi * s3;
                p3[1] = xr * s3 + xi * c3;
            }
            w.Advance();
        }
    }
    if (len == 2) {
        for (int32_t b = 0; b < 2 * m; b += 4) {
            float* p = a + b;
            const float xr = p[0] - p[2], xi = p[1] - p[3];
            p[0] += p[2];
            p[1] += p[3];
            p[2] = xr;
            p[3] = xi;
        }
    }
    // Bit reversal of the m complex points.
    for (int32_t i = 0, j = 0; i < m; ++i) {
        if (i < j) {
            std::swap(a[2 * i], a[2 * j]);
            std::swap(a[2 * i + 1], a[2 * j + 1]);
        }
        int32_t bit = m >> 1;
        while (bit > 0 && (j & bit)) {
            j ^= bit;
            bit >>= 1;
        }
        j |= bit;
    }
}

// Turns the transform Z of the n/2 complex points (x[2m], x[2m+1]) into the real transform's
// bins k and n/2 - k (forward), or back (inverse), for 0 < k < n/4.
template <bool Forward>
void RealPass(int32_t n, float* a)
{
    const int32_t half = n >> 1;
    Rotor w(kTwoPi / n);
    for (int32_t j = 2; j < half; j += 2) {
        w.Advance();
        const int32_t k = n - j;
        const float wkr = static_cast<float>(0.5 - 0.5 * w.s);
        const float wki = static_cast<float>(0.5 * w.c);
        const float xr = a[j] - a[k];
        const float xi = a[j + 1] + a[k + 1];
        float yr, yi;
        if (Forward) {
            yr = wkr * xr - wki * xi;
            yi = wkr * xi + wki * xr;
        } else {
            yr = wkr * xr + wki * xi;
            yi = wkr * xi - wki * xr;
        }
        a[j] -= yr;
        a[j + 1] -= yi;
        a[k] += yr;
        a[k + 1] -= yi;
    }
}

} // namespace

void RealFFT(int32_t n, int32_t direction, float* data)
{
    if (n < 2 || (n & (n - 1)) != 0 || !data)
        return;
    if (direction >= 0) {
        if (n > 4) {
            ComplexTransform<1>(n >> 1, data);
            RealPass<true>(n, data);
        } else if (n == 4) {
            ComplexTransform<1>(2, data);
        }
        const float d = data[0] - data[1];
        data[0] += data[1];
        data[1] = d;
    } else {
        data[1] = 0.5f * (data[0] - data[1]);
        data[0] -= data[1];
        if (n > 4) {
            RealPass<false>(n, data);
            ComplexTransform<-1>(n >> 1, data);
        } else if (n == 4) {
            ComplexTransform<-1>(2, data);
        }
    }
}

} // namespace Vesk::Audio::DSP
