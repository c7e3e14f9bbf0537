#include "audio/dsp/core/RealFFT.h"

#include "audio/dsp/core/RealFFTTwiddles.h"

#include <algorithm>
#include <cstring>

namespace Vesk::Audio::DSP {

namespace {

using namespace RealFFTDetail;

int Log2(int32_t n)
{
    return __builtin_ctz(static_cast<uint32_t>(n));
}

// Radix-4 decimation-in-frequency butterfly on two adjacent indices j: slot 1 receives the
// (t0 - t2) w^2j outputs, slot 2 (t1 + t3) w^j, slot 3 (t1 - t3) w^3j; the final bit reversal puts
// them in place.
template <int S, class V, class Twiddles>
inline void Butterfly(V& x0, V& x1, V& x2, V& x3, const Twiddles& t)
{
    const V t0 = x0 + x2, t1 = x0 - x2;
    const V t2 = x1 + x3;
    // (x1 - x3) times S i.
    const V t3 = FlipSigns(SwapReIm(x1 - x3), S > 0 ? Lanes<V>::kNegRe : Lanes<V>::kNegIm);
    x0 = t0 + t2;
    x1 = RotateBy<S>(t0 - t2, t.re2, t.im2);
    x2 = RotateBy<S>(t1 + t3, t.re1, t.im1);
    x3 = RotateBy<S>(t1 - t3, t.re3, t.im3);
}

// Radix-4 pass over blocks of len complex points (len >= 8, and len / 4 a multiple of the points
// of V), kernel exp(S 2 pi i jk/m).
template <int S, class Twiddles, class V>
void Radix4Pass(float* a, int32_t m, int lenLog2)
{
    constexpr int32_t kStep = Lanes<V>::kPoints / 2;
    const int32_t len = int32_t{1} << lenLog2;
    const int32_t q = len >> 2;
    Twiddles twiddles(lenLog2, 0);
    for (int32_t j0 = 0; j0 < q; j0 += kChunk) {
        const int32_t count = std::min(kChunk, q - j0);
        const TwiddlePair* tw = twiddles.Next(count);
        for (int32_t b = 0; b < m; b += len) {
            float* p0 = a + 2 * (b + j0);
            float* p1 = p0 + 2 * q;
            float* p2 = p1 + 2 * q;
            float* p3 = p2 + 2 * q;
            for (int32_t p = 0; p < count / 2; p += kStep) {
                V x0 = LoadAs<V>(p0 + 4 * p), x1 = LoadAs<V>(p1 + 4 * p);
                V x2 = LoadAs<V>(p2 + 4 * p), x3 = LoadAs<V>(p3 + 4 * p);
                Butterfly<S>(x0, x1, x2, x3, TwiddlesAt<V>(tw, p));
                StoreAs(p0 + 4 * p, x0);
                StoreAs(p1 + 4 * p, x1);
                StoreAs(p2 + 4 * p, x2);
                StoreAs(p3 + 4 * p, x3);
            }
        }
    }
}

// Two radix-4 passes in one sweep (blocks of len >= 32 points, then their quarters): each index j
// below len/16 gathers the sixteen points j + t len/16 once, which halves the memory traffic
// (len / 16 a multiple of the points of V).
template <int S, class Twiddles, class V>
void Radix16Pass(float* a, int32_t m, int lenLog2)
{
    constexpr int32_t kStep = Lanes<V>::kPoints / 2;
    const int32_t len = int32_t{1} << lenLog2;
    const int32_t q16 = len >> 4;
    // The first level's indices j + r len/16, then the second level's j.
    Twiddles outer[4] = {Twiddles(lenLog2, 0), Twiddles(lenLog2, 1), Twiddles(lenLog2, 2), Twiddles(lenLog2, 3)};
    Twiddles inner(lenLog2 - 2, 0);
    for (int32_t j0 = 0; j0 < q16; j0 += kChunk) {
        const int32_t count = std::min(kChunk, q16 - j0);
        const TwiddlePair* tw[5];
        for (int r = 0; r < 4; ++r)
            tw[r] = outer[r].Next(count);
        tw[4] = inner.Next(count);
        for (int32_t b = 0; b < m; b += len) {
            float* base = a + 2 * (b + j0);
            for (int32_t p = 0; p < count / 2; p += kStep) {
                float* at = base + 4 * p;
                V x[16];
                for (int t = 0; t < 16; ++t)
                    x[t] = LoadAs<V>(at + 2 * t * q16);
                for (int r = 0; r < 4; ++r)
                    Butterfly<S>(x[r], x[r + 4], x[r + 8], x[r + 12], TwiddlesAt<V>(tw[r], p));
                const auto inner = TwiddlesAt<V>(tw[4], p);
                for (int quarter = 0; quarter < 16; quarter += 4)
                    Butterfly<S>(x[quarter], x[quarter + 1], x[quarter + 2], x[quarter + 3], inner);
                for (int t = 0; t < 16; ++t)
                    StoreAs(at + 2 * t * q16, x[t]);
            }
        }
    }
}

// Last radix-4 pass (blocks of 4 points, all twiddles 1).
template <int S>
void Radix4Last(float* a, int32_t m)
{
    for (int32_t b = 0; b < m; b += 4) {
        float* p = a + 2 * b;
        const V4 lo = Load(p), hi = Load(p + 4);                             // (x0, x1), (x2, x3)
        const V4 sum = lo + hi;                                              // (t0, t2)
        const V4 diff = lo - hi;                                             // (t1, x1 - x3)
        const V4 u = __builtin_shufflevector(sum, diff, 0, 1, 4, 5);         // (t0, t1)
        V4 v = __builtin_shufflevector(sum, diff, 2, 3, 7, 6);               // (t2, swapped x1 - x3)
        v = FlipSigns(v, S > 0 ? V4i{0, 0, kSign, 0} : V4i{0, 0, 0, kSign}); // (t2, t3)
        const V4 y02 = u + v, y13 = u - v;                                   // (y0, y2), (y1, y3)
        Store(p, __builtin_shufflevector(y02, y13, 0, 1, 4, 5));
        Store(p + 4, __builtin_shufflevector(y02, y13, 2, 3, 6, 7));
    }
}

// Last radix-2 pass (pairs of points).
void Radix2Last(float* a, int32_t m)
{
    for (int32_t b = 0; b < m; b += 2) {
        float* p = a + 2 * b;
        const V4 x = Load(p);
        const V4 lo = __builtin_shufflevector(x, x, 0, 1, 0, 1);
        const V4 hi = __builtin_shufflevector(x, x, 2, 3, 2, 3);
        Store(p, lo + FlipSigns(hi, V4i{0, 0, kSign, kSign}));
    }
}

uint32_t ReverseBits(uint32_t v, int bits)
{
    v = ((v >> 1) & 0x55555555u) | ((v & 0x55555555u) << 1);
    v = ((v >> 2) & 0x33333333u) | ((v & 0x33333333u) << 2);
    v = ((v >> 4) & 0x0F0F0F0Fu) | ((v & 0x0F0F0F0Fu) << 4);
    v = ((v >> 8) & 0x00FF00FFu) | ((v & 0x00FF00FFu) << 8);
    v = (v >> 16) | (v << 16);
    return bits == 0 ? 0 : v >> (32 - bits);
}

inline void SwapPoints(float* a, uint32_t i, uint32_t j)
{
    uint64_t x, y;
    std::memcpy(&x, a + 2 * i, 8);
    std::memcpy(&y, a + 2 * j, 8);
    std::memcpy(a + 2 * i, &y, 8);
    std::memcpy(a + 2 * j, &x, 8);
}

// Bit reversal of 2^bits complex points. An index is split into high h bits, middle bits and low
// h bits; for a fixed middle part, reversing is a transpose of the (high, reversed low) square,
// so the swaps are enumerated directly without comparing indices.
void BitReverse(float* a, int bits)
{
    if (bits < 2)
        return;
    const int h = std::min(bits / 2, 8);
    const int mid = bits - 2 * h;
    const int highShift = bits - h;
    uint32_t rev[256];
    for (uint32_t i = 0; i < (1u << h); ++i)
        rev[i] = ReverseBits(i, h);
    for (uint32_t b = 0; b < (1u << mid); ++b) {
        const uint32_t rb = ReverseBits(b, mid);
        if (rb < b)
            continue;
        const uint32_t iMid = b << h, jMid = rb << h;
        for (uint32_t x = 0; x < (1u << h); ++x) {
            // Element (x, b, rev y) goes to (y, rb, rev x).
            const uint32_t iBase = (x << highShift) | iMid;
            const uint32_t jTail = jMid | rev[x];
            for (uint32_t y = rb == b ? x + 1 : 0; y < (1u << h); ++y)
                SwapPoints(a, iBase | rev[y], (y << highShift) | jTail);
        }
    }
}

// First pass when log2 m is odd: radix 2 over the whole array, so that the remaining passes are
// all radix 4 and the last one can be fused with the bit reversal.
template <int S>
void Radix2Pass(float* a, int32_t m, int bits)
{
    const int32_t half = m >> 1;
    Powers powers(bits, S, 0);
    float* p0 = a;
    float* p1 = a + 2 * half;
    for (int32_t p = 0; p < half / 2; p += 4) {
        V4 re[4], im[4];
        powers.Next(re, im);
        for (int t = 0; t < 4 && p + t < half / 2; ++t) {
            const int32_t i = 4 * (p + t);
            const V4 x0 = Load(p0 + i), x1 = Load(p1 + i);
            Store(p0 + i, x0 + x1);
            Store(p1 + i, Rotate(x0 - x1, re[t], FlipSigns(im[t], kNegRe)));
        }
    }
}

// Radix-4 butterfly of the group of four points (lo, hi) = ((x0, x1), (x2, x3)) with unit
// twiddles; returns (y0, y2) and (y1, y3).
template <int S>
inline void Butterfly4(V4 lo, V4 hi, V4& y02, V4& y13)
{
    const V4 sum = lo + hi;                                              // (t0, t2)
    const V4 diff = lo - hi;                                             // (t1, x1 - x3)
    const V4 u = __builtin_shufflevector(sum, diff, 0, 1, 4, 5);         // (t0, t1)
    V4 v = __builtin_shufflevector(sum, diff, 2, 3, 7, 6);               // (t2, swapped x1 - x3)
    v = FlipSigns(v, S > 0 ? V4i{0, 0, kSign, 0} : V4i{0, 0, 0, kSign}); // (t2, t3)
    y02 = u + v;
    y13 = u - v;
}

// The pairing of blocks shared by the reversed last passes: block (x, b, rev y) pairs with
// block (y, rev b, rev x); each is computed (into kVectors vectors) and stored where the other
// was read, and a block that is its own partner is computed in place.
template <size_t kVectors, class Block, class Compute, class Store>
inline void SwapReversedBlocks(int mid, int sub, const uint32_t* rev, Block block, Compute compute, Store store)
{
    for (uint32_t b = 0; b < (1u << mid); ++b) {
        const uint32_t rb = ReverseBits(b, mid);
        if (rb < b)
            continue;
        for (uint32_t x = 0; x < (1u << sub); ++x) {
            for (uint32_t y = rb == b ? x : 0; y < (1u << sub); ++y) {
                float* one = block(x, b, rev[y]);
                if (rb == b && y == x) {
                    V4 out[kVectors];
                    compute(one, out);
                    store(one, out);
                    continue;
                }
                // The other block is read whole first; then this one can go straight to its place.
                float* other = block(y, rb, rev[x]);
                V4 held[kVectors], out[kVectors];
                compute(other, held);
                compute(one, out);
                store(other, out);
                store(one, held);
            }
        }
    }
}

// The last radix-4 pass fused with the bit reversal, for m = 2^bits points, bits >= 4. An index
// is split into high h bits, middle bits and low h bits; reversal maps (a, b, c) to
// (rev c, rev b, rev a). Four groups whose rows differ in the top two bits of a, at the same b and
// the same column group c / 4, land exactly in four such groups elsewhere, transposed; so the
// groups are handled in pairs of blocks of 16 points, each written where the other was read.
template <int S>
void Radix4LastReversed(float* a, int bits)
{
    const int h = std::min(bits / 2, 8);
    const int mid = bits - 2 * h;
    const int rowShift = bits - h;
    const int sub = h - 2; // bits of a' and u
    uint32_t rev[64];
    for (uint32_t i = 0; i < (1u << sub); ++i)
        rev[i] = ReverseBits(i, sub);
    // Start (in floats) of group s of block (a', b, u).
    const size_t groupStride = size_t{2} << (sub + rowShift);
    auto block = [&](uint32_t aPrime, uint32_t b, uint32_t u) {
        return a + 2 * ((size_t{aPrime} << rowShift) | (b << h) | (u << 2));
    };
    // Butterflies on the four groups of the block at (a', b, u), results transposed.
    auto compute = [&](const float* first, V4 out[8]) {
        V4 y02[4], y13[4];
        for (uint32_t s = 0; s < 4; ++s) {
            const float* g = first + s * groupStride;
            Butterfly4<S>(Load(g), Load(g + 4), y02[s], y13[s]);
        }
        // Destination group r' takes y_rev(r') of the source groups in the order 0, 2, 1, 3.
        out[0] = __builtin_shufflevector(y02[0], y02[2], 0, 1, 4, 5);
        out[1] = __builtin_shufflevector(y02[1], y02[3], 0, 1, 4, 5);
        out[2] = __builtin_shufflevector(y02[0], y02[2], 2, 3, 6, 7);
        out[3] = __builtin_shufflevector(y02[1], y02[3], 2, 3, 6, 7);
        out[4] = __builtin_shufflevector(y13[0], y13[2], 0, 1, 4, 5);
        out[5] = __builtin_shufflevector(y13[1], y13[3], 0, 1, 4, 5);
        out[6] = __builtin_shufflevector(y13[0], y13[2], 2, 3, 6, 7);
        out[7] = __builtin_shufflevector(y13[1], y13[3], 2, 3, 6, 7);
    };
    auto store = [&](float* first, const V4 out[8]) {
        for (uint32_t s = 0; s < 4; ++s) {
            float* g = first + s * groupStride;
            Store(g, out[2 * s]);
            Store(g + 4, out[2 * s + 1]);
        }
    };
    SwapReversedBlocks<8>(mid, sub, rev, block, compute, store);
}

// Radix-8 butterfly of eight consecutive points v = ((x0, x1), (x2, x3), (x4, x5), (x6, x7)) with
// unit outer twiddles; e receives the outputs at positions (0, 2), (1, 3), (4, 6), (5, 7).
template <int S>
inline void Butterfly8(const float* g, V4 e[4])
{
    constexpr float c = 0.70710678f;
    constexpr float sc = S * c;
    // Twiddles 1, w, w^2, w^3 of the first radix-2 step, w = exp(S 2 pi i / 8).
    const V4 re01 = {1.0f, 1.0f, c, c};
    const V4 im01 = {0.0f, 0.0f, -sc, sc};
    const V4 re23 = {0.0f, 0.0f, -c, -c};
    const V4 im23 = {-float(S), float(S), -sc, sc};
    const V4 v0 = Load(g), v1 = Load(g + 4), v2 = Load(g + 8), v3 = Load(g + 12);
    Butterfly4<S>(v0 + v2, v1 + v3, e[0], e[1]);
    Butterfly4<S>(Rotate(v0 - v2, re01, im01), Rotate(v1 - v3, re23, im23), e[2], e[3]);
}

// As Radix4LastReversed with a last radix-8 pass (blocks of 64 points), for odd bits >= 7.
template <int S>
void Radix8LastReversed(float* a, int bits)
{
    const int h = std::min(bits / 2, 8);
    const int mid = bits - 2 * h;
    const int rowShift = bits - h;
    const int sub = h - 3;
    uint32_t rev[64];
    for (uint32_t i = 0; i < (1u << sub); ++i)
        rev[i] = ReverseBits(i, sub);
    const size_t groupStride = size_t{2} << (sub + rowShift);
    auto block = [&](uint32_t aPrime, uint32_t b, uint32_t u) {
        return a + 2 * ((size_t{aPrime} << rowShift) | (b << h) | (u << 3));
    };
    // Destination group r' takes position rev(r') of the source groups in the order
    // 0, 4, 2, 6, 1, 5, 3, 7.
    auto compute = [&](const float* first, V4 out[32]) {
        V4 e[8][4];
        for (uint32_t s = 0; s < 8; ++s)
            Butterfly8<S>(first + s * groupStride, e[s]);
        constexpr uint32_t kLoGroup[4] = {0, 4, 1, 5};
        constexpr uint32_t kPairs[4][2] = {{0, 4}, {2, 6}, {1, 5}, {3, 7}};
        for (uint32_t k = 0; k < 4; ++k) {
            for (uint32_t v = 0; v < 4; ++v) {
                const V4 x = e[kPairs[k][0]][v], y = e[kPairs[k][1]][v];
                out[4 * kLoGroup[v] + k] = __builtin_shufflevector(x, y, 0, 1, 4, 5);
                out[4 * (kLoGroup[v] + 2) + k] = __builtin_shufflevector(x, y, 2, 3, 6, 7);
            }
        }
    };
    auto store = [&](float* first, const V4 out[32]) {
        for (uint32_t s = 0; s < 8; ++s) {
            float* g = first + s * groupStride;
            for (uint32_t k = 0; k < 4; ++k)
                Store(g + 4 * k, out[4 * s + k]);
        }
    };
    SwapReversedBlocks<32>(mid, sub, rev, block, compute, store);
}

// One radix-4 pass, or two paired, with their twiddles from the table where it reaches, four
// points a vector where Wide and a quarter (a sixteenth when paired) of the block holds at least
// four, two otherwise.
template <int S, bool Paired, class Twiddles, class V>
void RunPass(float* a, int32_t m, int lenLog2)
{
    if constexpr (Paired)
        Radix16Pass<S, Twiddles, V>(a, m, lenLog2);
    else
        Radix4Pass<S, Twiddles, V>(a, m, lenLog2);
}

template <int S, bool Wide, bool Paired, class Twiddles>
void RunPassWith(float* a, int32_t m, int lenLog2)
{
    if constexpr (Wide) {
        if (lenLog2 >= (Paired ? 6 : 4))
            return RunPass<S, Paired, Twiddles, V8>(a, m, lenLog2);
    }
    RunPass<S, Paired, Twiddles, V4>(a, m, lenLog2);
}

template <int S, bool Wide, bool Paired>
void Pass(float* a, int32_t m, int lenLog2)
{
    if (lenLog2 <= kPassTableTopLog2)
        RunPassWith<S, Wide, Paired, TableTwiddles>(a, m, lenLog2);
    else
        RunPassWith<S, Wide, Paired, MadeTwiddles>(a, m, lenLog2);
}

// Complex in-place DFT of m = 2^bits points, kernel exp(S 2 pi i jk/m), unscaled, decimation in
// frequency: paired radix-4 passes where they fit, a single radix-4 pass where not, and a last
// radix-4 or radix-8 pass that also does the bit reversal.
template <int S, bool Wide>
void ComplexTransform(float* a, int bits)
{
    const int32_t m = int32_t{1} << bits;
    if (bits < 4) {
        int lenLog2 = bits;
        for (; lenLog2 >= 3; lenLog2 -= 2)
            Pass<S, Wide, false>(a, m, lenLog2);
        if (lenLog2 == 2)
            Radix4Last<S>(a, m);
        else if (lenLog2 == 1)
            Radix2Last(a, m);
        BitReverse(a, bits);
        return;
    }
    int lenLog2 = bits;
    if ((bits & 1) && bits < 7)
        Radix2Pass<S>(a, m, lenLog2--);
    const int lastLog2 = 2 + (lenLog2 & 1);
    // A paired pass over one short block makes more twiddles than it saves; two single passes then.
    for (; lenLog2 - 4 >= lastLog2 && (lenLog2 >= 7 || lenLog2 < bits); lenLog2 -= 4)
        Pass<S, Wide, true>(a, m, lenLog2);
    for (; lenLog2 > lastLog2; lenLog2 -= 2)
        Pass<S, Wide, false>(a, m, lenLog2);
    if (lenLog2 == 3)
        Radix8LastReversed<S>(a, bits);
    else
        Radix4LastReversed<S>(a, bits);
}

// Bins k, k + 1 (front) and n/2 - k, n/2 - k - 1 (back, in reverse) of the real pass, with the
// factors (1 - i w)/2 in the form RotateBy takes.
template <bool Forward>
inline void RealBins(float* front, float* back, V4 re, V4 im)
{
    V4 f = Load(front);
    V4 r = Load(back);
    r = __builtin_shufflevector(r, r, 2, 3, 0, 1); // (z[m - k], z[m - k - 1])
    const V4 x = f + FlipSigns(r, kNegRe);
    const V4 y = RotateBy < Forward ? 1 : -1 > (x, re, im);
    f -= y;
    r += FlipSigns(y, kNegIm);
    Store(front, f);
    Store(back, __builtin_shufflevector(r, r, 2, 3, 0, 1));
}

// Turns the transform Z of the n/2 complex points (x[2j], x[2j+1]) into the real transform's bins
// k and n/2 - k (forward), or back (inverse), for 0 < k < n/4; with w = exp(2 pi i k/n) the
// factor is (1 - i w)/2 (its conjugate backwards).
template <bool Forward>
void RealPass(float* a, int32_t n, int nLog2)
{
    const int32_t m = n >> 1;
    const int32_t quarter = m >> 1;
    // Vector pairs (k, k + 1) for k = 1, 3, ..., quarter - 3; then k = quarter - 1 alone.
    const int32_t pairs = quarter / 2 - 1;
    float* front = a + 2;
    float* back = a + 2 * (m - 2);
    if (nLog2 <= kRealTableTopLog2) {
        const RealTwiddlePair* tw = kTwiddles.real + RealPairOffset(nLog2);
        for (int32_t p = 0; p < pairs; ++p, front += 4, back -= 4)
            RealBins<Forward>(front, back, tw[p].re, tw[p].im);
    } else {
        // Halved powers: (1 - i w)/2 = (0.5 - s/2) + i c/2.
        Powers powers(nLog2, 1, 1, 1.0, 0.0, 0.5f);
        const V4 half = {0.5f, 0.5f, 0.5f, 0.5f};
        for (int32_t p0 = 0; p0 < pairs; p0 += 4) {
            V4 wc[4], ws[4];
            powers.Next(wc, ws);
            const int count = std::min(4, pairs - p0);
            for (int p = 0; p < count; ++p, front += 4, back -= 4)
                RealBins<Forward>(front, back, half - ws[p], FlipSigns(wc[p], kNegRe));
        }
    }
    if (quarter >= 2) {
        // k = n/4 - 1: the angle is pi/2 - 2 pi/n.
        const int32_t j = 2 * (quarter - 1);
        const int32_t k = n - j;
        const float wkr = static_cast<float>(0.5 - 0.5 * kRoots[nLog2][0]);
        const float wki = static_cast<float>(0.5 * kRoots[nLog2][1]);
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

// The transform of the public entry: each instruction-set variant below inlines it whole, those
// with 256-bit registers Wide.
template <bool Wide>
inline void Transform(int32_t n, int32_t direction, float* data)
{
    const int nLog2 = Log2(n);
    if (direction >= 0) {
        if (n > 4) {
            ComplexTransform<1, Wide>(data, nLog2 - 1);
            RealPass<true>(data, n, nLog2);
        } else if (n == 4) {
            ComplexTransform<1, Wide>(data, 1);
        }
        const float d = data[0] - data[1];
        data[0] += data[1];
        data[1] = d;
    } else {
        data[1] = 0.5f * (data[0] - data[1]);
        data[0] -= data[1];
        if (n > 4) {
            RealPass<false>(data, n, nLog2);
            ComplexTransform<-1, Wide>(data, nLog2 - 1);
        } else if (n == 4) {
            ComplexTransform<-1, Wide>(data, 1);
        }
    }
}

__attribute__((flatten)) void TransformBaseline(int32_t n, int32_t direction, float* data)
{
    Transform<false>(n, direction, data);
}

#if defined(__x86_64__) && defined(__GNUC__)
#define VESK_REAL_FFT_WIDE_VARIANTS 1
// The same code on processors that have them: three-operand forms and fused multiply-adds, and
// with AVX-512 twice the registers, so the sixteen points of a paired pass stay in registers.
__attribute__((target("avx2,fma"), flatten)) void TransformAvx2(int32_t n, int32_t direction, float* data)
{
    Transform<true>(n, direction, data);
}

__attribute__((target("avx512f,avx512vl,avx2,fma"), flatten)) void TransformAvx512(int32_t n, int32_t direction, float* data)
{
    Transform<true>(n, direction, data);
}
#endif

} // namespace

bool IsRealFFTVariantAvailable(RealFFTVariant variant)
{
    switch (variant) {
    case RealFFTVariant::Baseline: return true;
#ifdef VESK_REAL_FFT_WIDE_VARIANTS
    case RealFFTVariant::Avx2: return __builtin_cpu_supports("avx2") && __builtin_cpu_supports("fma");
    case RealFFTVariant::Avx512:
        return IsRealFFTVariantAvailable(RealFFTVariant::Avx2) && __builtin_cpu_supports("avx512f") &&
               __builtin_cpu_supports("avx512vl");
#endif
    default: return false;
    }
}

namespace {

void RunVariant(RealFFTVariant variant, int32_t n, int32_t direction, float* data)
{
    if (n < 2 || (n & (n - 1)) != 0 || !data)
        return;
#ifdef VESK_REAL_FFT_WIDE_VARIANTS
    if (variant == RealFFTVariant::Avx512)
        return TransformAvx512(n, direction, data);
    if (variant == RealFFTVariant::Avx2)
        return TransformAvx2(n, direction, data);
#endif
    TransformBaseline(n, direction, data);
}

} // namespace

void RealFFTWith(RealFFTVariant variant, int32_t n, int32_t direction, float* data)
{
    RunVariant(IsRealFFTVariantAvailable(variant) ? variant : RealFFTVariant::Baseline, n, direction, data);
}

void RealFFT(int32_t n, int32_t direction, float* data)
{
    constexpr RealFFTVariant kWidestFirst[] = {RealFFTVariant::Avx512, RealFFTVariant::Avx2};
    for (RealFFTVariant variant : kWidestFirst)
        if (IsRealFFTVariantAvailable(variant))
            return RunVariant(variant, n, direction, data);
    RunVariant(RealFFTVariant::Baseline, n, direction, data);
}

} // namespace Vesk::Audio::DSP
