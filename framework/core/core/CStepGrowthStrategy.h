#pragma once

namespace Vesk::Core {

// Fixed-step growth: a vector grows by at least one step and shrinks back to exactly what
// is asked for, but only once it has a whole step (or more) of unused room.
class CStepGrowthStrategy {
public:
    int GetStep() const { return m_step; }
    void SetStep(int step) { m_step = step; }

    // Returns true when the vector must reallocate to newCapacity for count elements.
    bool ComputeCapacity(int capacity, int count, bool allowShrink, int& newCapacity) const
    {
        if (count > capacity) {
            newCapacity = count > capacity + m_step ? count : capacity + m_step;
            return true;
        }
        const int target = count > capacity - m_step ? capacity : count;
        if (target < capacity && allowShrink) {
            newCapacity = target;
            return true;
        }
        newCapacity = capacity;
        return false;
    }

private:
    int m_step = 1;
};

} // namespace Vesk::Core
