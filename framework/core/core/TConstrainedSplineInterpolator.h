#pragma once

namespace Vesk::Core {

// Look-up policy of TLookupTable: a cubic segment between the two samples around the position, whose
// end slopes are the harmonic means of the neighbouring differences (0 where the differences change
// sign), so the curve never overshoots the samples. One guard entry before the first value and two
// after the last, copies of the end values, give both ends a slope of 0 without special cases.
template <class V, class P>
struct TConstrainedSplineInterpolator {
    static constexpr int kGuardCount = 3;
    static constexpr int kLeadingGuardCount = 1;

    static V Interpolate(const V* storage, P p)
    {
        // Two thirds in the table's own precision.
        constexpr V c = static_cast<V>(2.0 / 3.0);
        const P q = p + static_cast<P>(1); // shifted by the leading guard
        const int k = static_cast<int>(q);
        const P s = q - static_cast<P>(k);
        const V e = storage[k - 1];
        const V f = storage[k];
        const V g = storage[k + 1];
        const V h = storage[k + 2];
        const V d = g - f;
        V m = 0;
        if ((h - g) * d > 0)
            m = (h - g) * d * c / (h - f);
        V r = 0;
        if ((f - e) * d > 0)
            r = (f - e) * d * c / (g - e);
        const V t = d - (r + r + m);
        const V u = (m + m + r) - (d + t);
        return f + ((d - (t * 3 + u)) * s + (u * s + t * 3) * (s * s));
    }

    // count >= 1 values are in place at entries 1 .. count.
    static void WriteGuards(V* storage, int count)
    {
        storage[0] = storage[1];
        storage[count + 1] = storage[count];
        storage[count + 2] = storage[count];
    }
};

} // namespace Vesk::Core
