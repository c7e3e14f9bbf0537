#pragma once
#include <memory>
#include <utility>

#include "framework/core/core/CExpGrowthStrategy.h"
#include "framework/core/core/CStepGrowthStrategy.h"
#include "framework/core/core/TEqualOperatorCopier.h"
#include "framework/core/core/TMemoryCopier.h"
#include "framework/core/core/TNCDynamicVector.h"

namespace Vesk::Core {

// The copying form: the first elements survive a reallocation, copied with the copier C
// (TMemoryCopier for bytes, TEqualOperatorCopier for element-wise assignment).
template <class T, class G, template <class> class C>
class TDynamicVector : public TNCDynamicVector<T, G> {
    using Base = TNCDynamicVector<T, G>;

public:
    using Copier = C<T>;

    TDynamicVector() = default;
    explicit TDynamicVector(int count) : Base(count) {}

    // The copy is sized exactly to the source's count and keeps the default step, whatever
    // step the source was given.
    TDynamicVector(const TDynamicVector& other) : Base(other.m_count)
    {
        if (other.m_count > 0)
            Copier::Copy(this->m_items, other.m_items, other.m_count);
    }
    TDynamicVector& operator=(const TDynamicVector& other)
    {
        if (this != &other) {
            SetCount(other.m_count, true);
            if (other.m_count > 0)
                Copier::Copy(this->m_items, other.m_items, other.m_count);
        }
        return *this;
    }
    TDynamicVector(TDynamicVector&&) noexcept = default;
    TDynamicVector& operator=(TDynamicVector&&) noexcept = default;
    ~TDynamicVector() override = default;

    void SetCount(int count, bool allowShrink) override
    {
        if (count < 0)
            count = 0; // a negative count would corrupt the capacity
        const int oldCount = this->m_count;
        int target = this->m_capacity;
        if (!this->m_growth.ComputeCapacity(this->m_capacity, count, allowShrink, target)) {
            this->m_count = count;
            return;
        }
        Reallocate(oldCount, target);
        this->m_count = count;
    }

protected:
    // New storage of exactly target elements with the first min(target, oldCount) copied.
    // The old array is released only once the copy has succeeded.
    void Reallocate(int oldCount, int target)
    {
        std::unique_ptr<T[]> fresh(Base::NewElements(target));
        const int keep = oldCount < target ? oldCount : target;
        if (keep > 0)
            Copier::Copy(fresh.get(), this->m_items, keep);
        delete[] this->m_items;
        this->m_items = fresh.release();
        this->m_capacity = target;
    }
};

} // namespace Vesk::Core
