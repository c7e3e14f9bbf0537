#pragma once
#include <memory>
#include <type_traits>
#include <utility>

#include "framework/core/core/VeskAssert.h"

namespace Vesk::Core {

// Growable array whose growth policy G is a template argument. This "no copy" form keeps
// nothing across a reallocation: after one, every element is a fresh default element.
// Elements live as long as the array, not as long as the count: lowering the count touches
// nothing, and raising it again within the capacity brings the old objects back.
// Callers keep indexes within 0 .. count - 1; debug builds check it (VESK_ASSERT).
template <class T, class G>
class TNCDynamicVector {
public:
    using ElementType = T;
    using GrowthStrategy = G;

    TNCDynamicVector() = default;
    explicit TNCDynamicVector(int count)
    {
        if (count > 0) {
            m_items = NewElements(count);
            m_count = count;
            m_capacity = count;
        }
    }
    TNCDynamicVector(const TNCDynamicVector&) = delete;
    TNCDynamicVector& operator=(const TNCDynamicVector&) = delete;
    TNCDynamicVector(TNCDynamicVector&& other) noexcept
        : m_items(std::exchange(other.m_items, nullptr)), m_count(std::exchange(other.m_count, 0)),
          m_capacity(std::exchange(other.m_capacity, 0)), m_growth(other.m_growth)
    {
    }
    TNCDynamicVector& operator=(TNCDynamicVector&& other) noexcept
    {
        if (this != &other) {
            delete[] m_items;
            m_items = std::exchange(other.m_items, nullptr);
            m_count = std::exchange(other.m_count, 0);
            m_capacity = std::exchange(other.m_capacity, 0);
            m_growth = other.m_growth;
        }
        return *this;
    }

    virtual ~TNCDynamicVector()
    {
        delete[] m_items;
        m_items = nullptr;
        m_count = 0;
        m_capacity = 0;
    }

    virtual void SetCount(int count, bool allowShrink)
    {
        if (count < 0)
            count = 0; // a negative count would corrupt the capacity
        int target = m_capacity;
        if (!m_growth.ComputeCapacity(m_capacity, count, allowShrink, target)) {
            m_count = count;
            return;
        }
        // Allocate before touching any state, so that a failing allocation leaves the
        // vector as it was.
        T* fresh = NewElements(target);
        delete[] m_items;
        m_items = fresh;
        m_capacity = target;
        m_count = count;
    }

    int GetCount() const { return m_count; }
    int GetCapacity() const { return m_capacity; }
    T* GetItems() { return m_items; }
    const T* GetItems() const { return m_items; }
    T& operator[](int index)
    {
        VESK_ASSERT(index >= 0 && index < m_count);
        return m_items[index];
    }
    const T& operator[](int index) const
    {
        VESK_ASSERT(index >= 0 && index < m_count);
        return m_items[index];
    }
    T* begin() { return m_items; }
    T* end() { return m_items + m_count; }
    const T* begin() const { return m_items; }
    const T* end() const { return m_items + m_count; }

    G& GetGrowthStrategy() { return m_growth; }
    const G& GetGrowthStrategy() const { return m_growth; }

protected:
    // Class types are default-constructed, pointers start null; plain numbers stay
    // uninitialised because sample buffers are overwritten right away.
    static T* NewElements(int count)
    {
        if (count <= 0)
            return nullptr;
        if constexpr (std::is_arithmetic_v<T>)
            return new T[static_cast<size_t>(count)];
        else
            return new T[static_cast<size_t>(count)]();
    }

    T* m_items = nullptr;
    int m_count = 0;
    int m_capacity = 0;
    G m_growth;
};

} // namespace Vesk::Core
