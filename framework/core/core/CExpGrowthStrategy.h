#pragma once

#include <algorithm>

namespace Vesk::Core {

// Geometric growth for text: appending one byte at a time must stay amortised O(1), so the
// capacity grows by half (rounded up to a multiple of 4) and shrinks only well below use.
class CExpGrowthStrategy {
public:
    // The largest multiple of 4 in the int range; counts above it are not rounded.
    static constexpr int kMaxRoundedCapacity = 0x7FFFFFFC;
    static int RoundUp4(int x) { return x > kMaxRoundedCapacity ? x : x >= 1 ? ((x - 1) / 4) * 4 + 4 : 0; }

    // Returns true when the vector must reallocate to newCapacity for count elements.
    bool ComputeCapacity(int capacity, int count, bool allowShrink, int& newCapacity) const
    {
        if (count > capacity) {
            // Computed wide and kept within the int range, so that a large capacity never wraps.
            const long long grown = static_cast<long long>(capacity) * 3 / 2;
            const long long wanted = count > grown ? count : grown;
            newCapacity =
                wanted > kMaxRoundedCapacity ? std::max(count, kMaxRoundedCapacity) : RoundUp4(static_cast<int>(wanted));
            return true;
        }
        if (count >= (2LL * capacity) / 3 || !allowShrink) {
            newCapacity = capacity;
            return false;
        }
        const int target = count == 0 ? 0 : RoundUp4(count);
        newCapacity = target < capacity ? target : capacity;
        return target < capacity;
    }
};

} // namespace Vesk::Core
