#pragma once

namespace Vesk::Core {

// Look-up policy of TLookupTable: the value of the nearest sample. Needs no guard entries.
// V is the value type, P the type of the position (both float or both double).
template <class V, class P>
struct TNearestInterpolator {
    static constexpr int kGuardCount = 0;
    // Storage entries before value 0.
    static constexpr int kLeadingGuardCount = 0;

    // p is a position in samples, 0 <= p <= count - 1; halves round up.
    static V Interpolate(const V* storage, P p)
    {
        const int k = static_cast<int>(p + static_cast<P>(0.5));
        return storage[k];
    }

    static void WriteGuards(V*, int) {}
};

} // namespace Vesk::Core
