#pragma once

#include <cmath>
#include <numbers>
#include <utility>
#include <vector>

#include "framework/core/containers/IVector.h"

namespace Vesk::Audio::DSP::Algorithm {

// The size and work tables of an in-place forward real FFT of N values (N a power of two).
//
// Layout after Transform: element 0 holds the real value of bin 0, element 1 the real value of
// bin N/2, elements 2k and 2k+1 the cosine and sine sums of bin k (1 <= k < N/2):
//   a[2k] = sum x[j] cos(2 pi jk / N),  a[2k+1] = sum x[j] sin(2 pi jk / N).
// No normalisation. The count of the object is N.
template <class T>
class TFFT : public virtual Containers::ICount {
public:
    TFFT() = default;
    TFFT(const TFFT& other) = default;
    TFFT& operator=(const TFFT& other) = default;

    int GetCount() const override { return m_size; }
    ~TFFT() override = default;
    // The count is the size: setting one sets the other.
    void SetCount(int n) override { SetSize(n); }

    // Nothing when n is the size already; otherwise sizes the tables for n and marks them for
    // a rebuild at the next transform.
    void SetSize(int n)
    {
        if (n == m_size)
            return;
        m_size = n < 0 ? 0 : n;
        m_table.assign(static_cast<size_t>(m_size), T(0));
        m_work.assign(static_cast<size_t>(std::sqrt(static_cast<double>(m_size))) + 2, 0);
    }

    // Transforms N values in place. Sizes that are not a power of two (or below 2) leave the
    // data as it is.
    void Transform(T* a)
    {
        const int n = m_size;
        if (n < 2 || (n & (n - 1)) != 0)
            return;
        if (m_work[0] != n)
            BuildTables();
        if (n == 2) {
            const T x0 = a[0];
            a[0] = x0 + a[1];
            a[1] = x0 - a[1];
            return;
        }
        // The even and odd values as n/2 complex points, transformed as one complex FFT ...
        const int m = n / 2;
        ComplexTransform(a, m);
        // ... then split into the real transform. z[k] = a[2k] + i a[2k+1] holds Z[k].
        const T z0r = a[0];
        const T z0i = a[1];
        a[0] = z0r + z0i;
        a[1] = z0r - z0i;
        for (int k = 1; k <= m / 2; ++k) {
            const int j = m - k;
            const T zkr = a[2 * k], zki = a[2 * k + 1];
            const T zjr = a[2 * j], zji = a[2 * j + 1];
            // E = (Z[k] + conj Z[j]) / 2, O = (Z[k] - conj Z[j]) / (2i).
            const T er = (zkr + zjr) * T(0.5), ei = (zki - zji) * T(0.5);
            const T orr = (zki + zji) * T(0.5), oi = -(zkr - zjr) * T(0.5);
            const T c = m_table[2 * k], s = m_table[2 * k + 1];
            // X[k] = E + exp(-2 pi i k / n) O; the layout keeps -Im X[k].
            const T tr = orr * c + oi * s;
            const T ti = oi * c - orr * s;
            a[2 * k] = er + tr;
            a[2 * k + 1] = -(ei + ti);
            if (j != k) {
                // X[n/2 - k] = conj(E - exp(-2 pi i k / n) O).
                const T xr = er - tr;
                const T xi = -ei + ti;
                a[2 * j] = xr;
                a[2 * j + 1] = -xi;
            }
        }
    }

private:
    void BuildTables()
    {
        const int n = m_size;
        for (int k = 0; k < n / 2; ++k) {
            const double angle = 2.0 * std::numbers::pi * k / n;
            m_table[2 * k] = static_cast<T>(std::cos(angle));
            m_table[2 * k + 1] = static_cast<T>(std::sin(angle));
        }
        m_work[0] = n;
    }

    // Complex DFT of m points in place, kernel exp(-2 pi i jk / m), radix 2.
    void ComplexTransform(T* a, int m)
    {
        for (int i = 0, j = 0; i < m; ++i) {
            if (i < j) {
                std::swap(a[2 * i], a[2 * j]);
                std::swap(a[2 * i + 1], a[2 * j + 1]);
            }
            int bit = m >> 1;
            while (bit > 0 && (j & bit)) {
                j ^= bit;
                bit >>= 1;
            }
            j |= bit;
        }
        // The table holds the angles of size n = 2m: step through it by n / length.
        for (int length = 2; length <= m; length <<= 1) {
            const int half = length / 2;
            const int step = m / half; // table entry k * step holds the angle 2 pi k / length
            for (int start = 0; start < m; start += length) {
                for (int k = 0; k < half; ++k) {
                    const T c = m_table[2 * (k * step)];
                    const T s = m_table[2 * (k * step) + 1];
                    T* p = a + 2 * (start + k);
                    T* q = a + 2 * (start + k + half);
                    // q * exp(-i angle)
                    const T qr = q[0] * c + q[1] * s;
                    const T qi = q[1] * c - q[0] * s;
                    q[0] = p[0] - qr;
                    q[1] = p[1] - qi;
                    p[0] += qr;
                    p[1] += qi;
                }
            }
        }
    }

    int m_size = 0;
    std::vector<T> m_table;
    // Entry 0 records the size the table was built for (0: build at the next transform).
    std::vector<int> m_work;
};

} // namespace Vesk::Audio::DSP::Algorithm
