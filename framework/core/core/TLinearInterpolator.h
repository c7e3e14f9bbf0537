#pragma once

namespace Vesk::Core {

// Look-up policy of TLookupTable: a straight line between the two neighbouring samples. One guard
// entry after the last value (a copy of it) lets the last position read its right neighbour.
template <class V, class P>
struct TLinearInterpolator {
    static constexpr int kGuardCount = 1;
    static constexpr int kLeadingGuardCount = 0;

    static V Interpolate(const V* storage, P p)
    {
        const int k = static_cast<int>(p);
        const P f = p - static_cast<P>(k);
        return (storage[k + 1] - storage[k]) * f + storage[k];
    }

    // count >= 1 values are in place; copies the last one into the guard.
    static void WriteGuards(V* storage, int count) { storage[count] = storage[count - 1]; }
};

} // namespace Vesk::Core
