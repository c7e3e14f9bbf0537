#pragma once

namespace Vesk::Core {

// Geometric growth for text: appending one byte at a time must stay amortised O(1), so the
// capacity grows by half (rounded up to a multiple of 4) and shrinks only well below use.
class CExpGrowthStrategy {
public:
    static int RoundUp4(int x) { return x >= 1 ? ((x - 1) / 4) * 4 + 4 : 0; }

    // Returns true when the vector must reallocate to newCapacity for count elements.
    bool ComputeCapacity(int capacity, int count, bool allowShrink, int& newCapacity) const
    {
        if (count > capacity) {
            const int grown = capacity * 3 / 2;
            newCapacity = RoundUp4(count > grown ? count : grown);
            return true;
        }
        if (count >= (2 * capacity) / 3 || !allowShrink) {
            newCapacity = capacity;
            return false;
        }
        const int target = count == 0 ? 0 : RoundUp4(count);
        newCapacity = target < capacity ? target : capacity;
        return target < capacity;
    }
};

} // namespace Vesk::Core
