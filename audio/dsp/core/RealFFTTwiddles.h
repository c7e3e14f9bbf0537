#pragma once

// The vectors and twiddle factors the passes of RealFFT work with: two complex values in four
// floats (four in eight for the AVX variants), twiddles read from compile-time tables (TableTwiddles)
// or made a chunk at a time from stepped powers (MadeTwiddles, Powers). Only RealFFT.cpp includes it.

#include <cstddef>
#include <cstdint>
#include <cstring>

namespace Vesk::Audio::DSP::RealFFTDetail {

// Four floats in one register: the inner loops work on two interleaved complex values at a time,
// which maps onto the baseline SIMD width of every target without any -march flag.
using V4 = float __attribute__((vector_size(16)));
using V4i = int32_t __attribute__((vector_size(16)));

inline V4 Load(const float* p)
{
    V4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

inline void Store(float* p, V4 v)
{
    std::memcpy(p, &v, sizeof v);
}

// Flips the sign of the lanes whose mask bit is set.
inline V4 FlipSigns(V4 v, V4i mask)
{
    return reinterpret_cast<V4>(reinterpret_cast<V4i>(v) ^ mask);
}

constexpr int32_t kSign = static_cast<int32_t>(0x80000000u);
constexpr V4i kNegRe = {kSign, 0, kSign, 0};
constexpr V4i kNegIm = {0, kSign, 0, kSign};

// (re, im) pairs swapped within each complex value.
inline V4 SwapReIm(V4 v)
{
    return __builtin_shufflevector(v, v, 1, 0, 3, 2);
}

// Eight floats, four complex values: the passes over blocks use them in the variants for
// processors with 256-bit registers. The functions taking them have internal linkage and are
// inlined into those variants, so the note on their calling convention does not apply.
#pragma GCC diagnostic ignored "-Wpsabi"
using V8 = float __attribute__((vector_size(32)));
using V8i = int32_t __attribute__((vector_size(32)));

inline V8 FlipSigns(V8 v, V8i mask)
{
    return reinterpret_cast<V8>(reinterpret_cast<V8i>(v) ^ mask);
}

inline V8 SwapReIm(V8 v)
{
    return __builtin_shufflevector(v, v, 1, 0, 3, 2, 5, 4, 7, 6);
}

inline V8 Join(V4 lo, V4 hi)
{
    return __builtin_shufflevector(lo, hi, 0, 1, 2, 3, 4, 5, 6, 7);
}

template <class V>
inline V LoadAs(const float* p)
{
    V v;
    std::memcpy(&v, p, sizeof v);
    return v;
}

template <class V>
inline void StoreAs(float* p, V v)
{
    std::memcpy(p, &v, sizeof v);
}

// The sign masks of a vector type and how many complex points it holds.
template <class V>
struct Lanes;

template <>
struct Lanes<V4> {
    static constexpr V4i kNegRe = {kSign, 0, kSign, 0};
    static constexpr V4i kNegIm = {0, kSign, 0, kSign};
    static constexpr int kPoints = 2;
};

template <>
struct Lanes<V8> {
    static constexpr V8i kNegRe = {kSign, 0, kSign, 0, kSign, 0, kSign, 0};
    static constexpr V8i kNegIm = {0, kSign, 0, kSign, 0, kSign, 0, kSign};
    static constexpr int kPoints = 4;
};

// Complex product of both values in v with twiddles given as re = (c, c, c', c') and
// im = (-s, s, -s', s').
inline V4 Rotate(V4 v, V4 re, V4 im)
{
    return v * re + SwapReIm(v) * im;
}

// cos and sin of 2 pi / 2^k: the roots of unity every pass starts from, so no transform has to
// call a sine routine.
inline constexpr double kRoots[31][2] = {
    {1.0, 0.0},
    {-1.0, 0.0},
    {0.0, 1.0},
    {0.7071067811865476, 0.7071067811865476},
    {0.9238795325112867, 0.3826834323650898},
    {0.9807852804032304, 0.19509032201612825},
    {0.9951847266721969, 0.0980171403295606},
    {0.9987954562051724, 0.049067674327418015},
    {0.9996988186962042, 0.024541228522912288},
    {0.9999247018391445, 0.012271538285719925},
    {0.9999811752826011, 0.006135884649154475},
    {0.9999952938095762, 0.003067956762965976},
    {0.9999988234517019, 0.0015339801862847655},
    {0.9999997058628822, 0.0007669903187427045},
    {0.9999999264657179, 0.00038349518757139556},
    {0.9999999816164293, 0.0001917475973107033},
    {0.9999999954041073, 9.587379909597734e-05},
    {0.9999999988510269, 4.793689960306688e-05},
    {0.9999999997127567, 2.396844980841822e-05},
    {0.9999999999281892, 1.1984224905069705e-05},
    {0.9999999999820472, 5.9921124526424275e-06},
    {0.9999999999955118, 2.996056226334661e-06},
    {0.999999999998878, 1.4980281131690111e-06},
    {0.9999999999997194, 7.490140565847157e-07},
    {0.9999999999999298, 3.7450702829238413e-07},
    {0.9999999999999825, 1.8725351414619535e-07},
    {0.9999999999999957, 9.362675707309808e-08},
    {0.9999999999999989, 4.681337853654909e-08},
    {0.9999999999999998, 2.340668926827455e-08},
    {0.9999999999999999, 1.1703344634137277e-08},
    {1.0, 5.8516723170686385e-09},
};

// Complex product of both values in v with twiddles given for the positive kernel sign as
// re = (c, c, c', c') and im = (-s, s, -s', s'); S < 0 multiplies by their conjugates instead.
template <int S, class V>
inline V RotateBy(V v, V re, V im)
{
    if constexpr (S > 0)
        return v * re + SwapReIm(v) * im;
    else
        return v * re - SwapReIm(v) * im;
}

// The twiddles w^j, w^2j, w^3j of two adjacent indices j (positive kernel sign), in the form
// RotateBy takes.
struct TwiddlePair {
    V4 re1, im1, re2, im2, re3, im3;
};

// The factors (1 - i w)/2 of the real pass for two adjacent bins k (positive kernel sign), in the
// form RotateBy takes.
struct RealTwiddlePair {
    V4 re, im;
};

// Transforms up to these sizes take their twiddles from tables made at compile time (about 165 kB
// of read-only data): complex passes over blocks of up to 2^kPassTableTopLog2 points and real
// transforms of up to 2^kRealTableTopLog2 values. Longer ones make them as they go.
constexpr int kPassTableTopLog2 = 12;
constexpr int kRealTableTopLog2 = kPassTableTopLog2 + 1;

// Index of the first pair of blocks of 2^lenLog2 points (lenLog2 >= 3): each such pass has 2^(lenLog2 - 3).
constexpr size_t PassPairOffset(int lenLog2)
{
    return (size_t{1} << (lenLog2 - 3)) - 1;
}

// Index of the first pair of real transforms of 2^nLog2 values (nLog2 >= 3): n/8 slots each.
constexpr size_t RealPairOffset(int nLog2)
{
    return (size_t{1} << (nLog2 - 3)) - 1;
}

struct TwiddleTables {
    TwiddlePair pass[PassPairOffset(kPassTableTopLog2 + 1)];
    RealTwiddlePair real[RealPairOffset(kRealTableTopLog2 + 1)];
};

struct Complex {
    double re, im;

    constexpr Complex operator*(Complex o) const { return {re * o.re - im * o.im, re * o.im + im * o.re}; }
};

// Powers of exp(2 pi i / 2^log2) stepped in double precision: over the at most 2^11 steps a table
// takes, the drift stays far below float resolution.
constexpr Complex Root(int log2)
{
    return {kRoots[log2][0], kRoots[log2][1]};
}

constexpr V4 Duplicated(double a, double b)
{
    return V4{static_cast<float>(a), static_cast<float>(a), static_cast<float>(b), static_cast<float>(b)};
}

constexpr V4 Alternated(double a, double b)
{
    return V4{static_cast<float>(-a), static_cast<float>(a), static_cast<float>(-b), static_cast<float>(b)};
}

constexpr TwiddleTables MakeTwiddleTables()
{
    TwiddleTables t{};
    for (int lenLog2 = 3; lenLog2 <= kPassTableTopLog2; ++lenLog2) {
        const Complex step = Root(lenLog2);
        Complex w = {1.0, 0.0};
        for (size_t p = 0; p < (size_t{1} << (lenLog2 - 3)); ++p) {
            const Complex a1 = w, a2 = a1 * a1, a3 = a2 * a1;
            w = w * step;
            const Complex b1 = w, b2 = b1 * b1, b3 = b2 * b1;
            w = w * step;
            t.pass[PassPairOffset(lenLog2) + p] = {Duplicated(a1.re, b1.re), Alternated(a1.im, b1.im), Duplicated(a2.re, b2.re),
                                                   Alternated(a2.im, b2.im), Duplicated(a3.re, b3.re), Alternated(a3.im, b3.im)};
        }
    }
    for (int nLog2 = 3; nLog2 <= kRealTableTopLog2; ++nLog2) {
        // Bins k = 1, 3, 5, ... paired with k + 1: (1 - i w)/2 = (1/2 - s/2) + i c/2.
        const Complex step = Root(nLog2), step2 = step * step;
        Complex w = step;
        for (size_t p = 0; p + 1 < (size_t{1} << (nLog2 - 3)); ++p) {
            const Complex a = w, b = w * step;
            w = w * step2;
            t.real[RealPairOffset(nLog2) + p] = {Duplicated(0.5 - 0.5 * a.im, 0.5 - 0.5 * b.im),
                                                 Alternated(0.5 * a.re, 0.5 * b.re)};
        }
    }
    return t;
}

inline constexpr TwiddleTables kTwiddles = MakeTwiddleTables();

// Successive powers w^j of a root of unity, eight at a time, as four pairs in the form (c, c, c', c')
// and (s, s, s', s'). Each power is an anchor w^8k, stepped in double precision, times a base power
// w^t (t < 8) made once from the constants w, w^2, w^4 with at most two products. The error stays
// within a few units in the last place for any length, and a power costs four lane-wise products.
class Powers {
public:
    // Powers of w = exp(sign 2 pi i / 2^rootLog2) (rootLog2 >= 3), starting at w^first (0 or 1)
    // times the given start value, all multiplied by scale (a power of two, so exactly).
    Powers(int rootLog2, int sign, int32_t first, double startRe = 1.0, double startIm = 0.0, float scale = 1.0f)
        : m_anchorRe(startRe), m_anchorIm(startIm)
    {
        // w, w^2, w^4 and w^8 are known constants; every other base power is one or two products.
        const float c1 = static_cast<float>(kRoots[rootLog2][0]);
        const float s1 = static_cast<float>(sign * kRoots[rootLog2][1]);
        const float c2 = static_cast<float>(kRoots[rootLog2 - 1][0]);
        const float s2 = static_cast<float>(sign * kRoots[rootLog2 - 1][1]);
        const float c4 = static_cast<float>(kRoots[rootLog2 - 2][0]);
        const float s4 = static_cast<float>(sign * kRoots[rootLog2 - 2][1]);
        const V4 k = {scale, scale, scale, scale};
        if (first == 0) {
            m_baseRe[0] = k * V4{1.0f, 1.0f, c1, c1};
            m_baseIm[0] = k * V4{0.0f, 0.0f, s1, s1};
        } else {
            m_baseRe[0] = k * V4{c1, c1, c2, c2};
            m_baseIm[0] = k * V4{s1, s1, s2, s2};
        }
        Times(0, 1, c2, s2);
        Times(0, 2, c4, s4);
        Times(1, 3, c4, s4);
        m_stepRe = kRoots[rootLog2 - 3][0];
        m_stepIm = sign * kRoots[rootLog2 - 3][1];
    }

    // The next eight powers.
    void Next(V4 re[4], V4 im[4])
    {
        const float ar = static_cast<float>(m_anchorRe), ai = static_cast<float>(m_anchorIm);
        const V4 r = {ar, ar, ar, ar}, i = {ai, ai, ai, ai};
        for (int t = 0; t < 4; ++t) {
            re[t] = r * m_baseRe[t] - i * m_baseIm[t];
            im[t] = r * m_baseIm[t] + i * m_baseRe[t];
        }
        Step(m_anchorRe, m_anchorIm, m_stepRe, m_stepIm);
    }

private:
    // Base pair to = base pair from times c + i s.
    void Times(int from, int to, float c, float s)
    {
        const V4 vc = {c, c, c, c}, vs = {s, s, s, s};
        m_baseRe[to] = m_baseRe[from] * vc - m_baseIm[from] * vs;
        m_baseIm[to] = m_baseRe[from] * vs + m_baseIm[from] * vc;
    }

    static void Step(double& re, double& im, double c, double s)
    {
        const double r = re * c - im * s;
        im = re * s + im * c;
        re = r;
    }

    V4 m_baseRe[4];
    V4 m_baseIm[4];
    double m_anchorRe;
    double m_anchorIm;
    double m_stepRe;
    double m_stepIm;
};

// Twiddles are made per chunk of this many indices in a stack buffer (a few kilobytes at most),
// never for a whole pass.
constexpr int32_t kChunk = 32;

// Fills tw with the twiddles w^j, w^2j, w^3j of the next count indices (count even), from powers
// of the positive kernel sign.
inline void MakeTwiddles(Powers& powers, int32_t count, TwiddlePair* tw)
{
    for (int32_t p0 = 0; p0 < count / 2; p0 += 4) {
        V4 re[4], im[4];
        powers.Next(re, im);
        for (int t = 0; t < 4 && p0 + t < count / 2; ++t) {
            // w^2j and w^3j from w^j; the sine carries the alternating sign RotateBy expects.
            const V4 c1 = re[t], s1 = FlipSigns(im[t], kNegRe);
            const V4 c2 = c1 * c1 - s1 * s1, s2 = (c1 + c1) * s1;
            TwiddlePair& tp = tw[p0 + t];
            tp.re1 = c1;
            tp.im1 = s1;
            tp.re2 = c2;
            tp.im2 = s2;
            tp.re3 = c2 * c1 - s2 * s1;
            tp.im3 = c2 * s1 + s2 * c1;
        }
    }
}

// The twiddles of a pass over blocks of 2^lenLog2 points from index r 2^lenLog2 / 16 on (r < 4),
// handed out in order, count indices at a time: TableTwiddles reads them from the table,
// MadeTwiddles makes them a chunk at a time.
class TableTwiddles {
public:
    TableTwiddles(int lenLog2, int r)
        : m_at(kTwiddles.pass + PassPairOffset(lenLog2) + static_cast<size_t>(r) * (size_t{1} << lenLog2) / 32)
    {
    }

    const TwiddlePair* Next(int32_t count)
    {
        const TwiddlePair* at = m_at;
        m_at += count / 2;
        return at;
    }

private:
    const TwiddlePair* m_at;
};

class MadeTwiddles {
public:
    MadeTwiddles(int lenLog2, int r) : m_powers(lenLog2, 1, 0, kStart[r][0], kStart[r][1]) {}

    const TwiddlePair* Next(int32_t count)
    {
        MakeTwiddles(m_powers, count, m_chunk);
        return m_chunk;
    }

private:
    // exp(2 pi i r/16).
    static constexpr double kStart[4][2] = {
        {1.0, 0.0}, {kRoots[4][0], kRoots[4][1]}, {kRoots[3][0], kRoots[3][1]}, {kRoots[4][1], kRoots[4][0]}};

    Powers m_powers;
    TwiddlePair m_chunk[kChunk / 2];
};

// The twiddles of four adjacent indices j, for the eight-float vectors.
struct TwiddleQuad {
    V8 re1, im1, re2, im2, re3, im3;
};

// The twiddles of the vector of points starting at pair p of tw.
template <class V>
inline auto TwiddlesAt(const TwiddlePair* tw, int32_t p)
{
    if constexpr (Lanes<V>::kPoints == 2) {
        return tw[p];
    } else {
        const TwiddlePair &a = tw[p], &b = tw[p + 1];
        return TwiddleQuad{Join(a.re1, b.re1), Join(a.im1, b.im1), Join(a.re2, b.re2),
                           Join(a.im2, b.im2), Join(a.re3, b.re3), Join(a.im3, b.im3)};
    }
}

} // namespace Vesk::Audio::DSP::RealFFTDetail
