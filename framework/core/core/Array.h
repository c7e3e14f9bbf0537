#pragma once
#include <cstddef>
#include <memory>
#include <new>
#include <type_traits>

#include "framework/core/core/IArrayAllocator.h"
#include "framework/core/core/VeskAssert.h"

namespace Vesk::Core {

// Plain growable array without virtual operations, with an optional allocator. Unless
// constructUsedOnly is set every allocated slot holds a constructed element; with it only
// the first used slots do. Capacity grows to exactly what is asked for.
template <class T>
class Array {
public:
    explicit Array(IArrayAllocator* allocator = nullptr, bool constructUsedOnly = false)
        : m_constructUsedOnly(constructUsedOnly), m_allocator(allocator)
    {
    }
    Array(const Array&) = delete;
    Array& operator=(const Array&) = delete;
    ~Array() { FreeStorage(); }

    int GetCount() const { return m_used; }
    int GetAllocated() const { return m_allocated; }
    bool IsConstructUsedOnly() const { return m_constructUsedOnly; }
    T* GetData() { return m_data; }
    const T* GetData() const { return m_data; }
    // Callers keep indexes within 0 .. count - 1; debug builds check it.
    T& operator[](int index)
    {
        VESK_ASSERT(index >= 0 && index < m_used);
        return m_data[index];
    }
    const T& operator[](int index) const
    {
        VESK_ASSERT(index >= 0 && index < m_used);
        return m_data[index];
    }
    T* begin() { return m_data; }
    T* end() { return m_data + m_used; }
    const T* begin() const { return m_data; }
    const T* end() const { return m_data + m_used; }

    // Destroys the live elements and gives the storage back (to the allocator, which is then
    // released, or to the heap). The array is empty afterwards.
    void FreeStorage()
    {
        DestroyRange(m_data, 0, LiveCount());
        if (m_data != nullptr)
            FreeBlock(m_data, m_allocated);
        m_data = nullptr;
        m_allocated = 0;
        m_used = 0;
        if (m_allocator != nullptr) {
            IArrayAllocator* allocator = m_allocator;
            m_allocator = nullptr; // released: it must not be used again
            allocator->Release();
        }
    }

    // Moves to storage of exactly newAllocated slots, carrying over the first live elements.
    // Returns the number of live elements before the call. The array stays consistent: new
    // slots are default-constructed unless constructUsedOnly is set, and used is clamped.
    int SetCapacity(int newAllocated)
    {
        const int live = LiveCount();
        if (newAllocated == m_allocated)
            return live;
        if (newAllocated < 0)
            newAllocated = 0;
        T* fresh = newAllocated > 0 ? AllocateBlock(newAllocated) : nullptr;
        const int keep = live < newAllocated ? live : newAllocated;
        int constructed = 0;
        try {
            for (; constructed < keep; ++constructed)
                ::new (static_cast<void*>(fresh + constructed)) T(m_data[constructed]);
            if (!m_constructUsedOnly)
                for (; constructed < newAllocated; ++constructed)
                    ::new (static_cast<void*>(fresh + constructed)) T();
        } catch (...) {
            DestroyRange(fresh, 0, constructed);
            if (fresh != nullptr)
                FreeBlock(fresh, newAllocated);
            throw;
        }
        DestroyRange(m_data, 0, live);
        if (m_data != nullptr)
            FreeBlock(m_data, m_allocated);
        m_data = fresh;
        m_allocated = newAllocated;
        if (m_used > newAllocated)
            m_used = newAllocated;
        return live;
    }

    void Resize(int count)
    {
        if (count < 0)
            count = 0;
        if (count == m_used)
            return;
        if (count > m_allocated)
            SetCapacity(count);
        if (m_constructUsedOnly) {
            DestroyRange(m_data, count, m_used);
            for (int i = m_used; i < count; ++i)
                ::new (static_cast<void*>(m_data + i)) T();
        }
        m_used = count;
    }

    // For pointer elements: the slots from the old used count up to count receive fill.
    void Resize(int count, T fill) requires std::is_pointer_v<T>
    {
        if (count < 0)
            count = 0;
        if (count > m_allocated)
            SetCapacity(count);
        for (int i = m_used; i < count; ++i)
            m_data[i] = fill;
        m_used = count;
    }

private:
    int LiveCount() const { return m_constructUsedOnly ? m_used : m_allocated; }

    T* AllocateBlock(int count)
    {
        const std::size_t bytes = sizeof(T) * static_cast<std::size_t>(count);
        if (m_allocator != nullptr) {
            void* storage = m_allocator->Allocate(bytes);
            if (storage == nullptr)
                throw std::bad_alloc();
            return static_cast<T*>(storage);
        }
        return static_cast<T*>(::operator new(bytes, std::align_val_t(alignof(T))));
    }

    void FreeBlock(T* storage, int count)
    {
        const std::size_t bytes = sizeof(T) * static_cast<std::size_t>(count);
        if (m_allocator != nullptr)
            m_allocator->Free(storage, bytes);
        else
            ::operator delete(storage, std::align_val_t(alignof(T)));
    }

    static void DestroyRange(T* storage, int from, int to)
    {
        if constexpr (!std::is_trivially_destructible_v<T>)
            for (int i = from; i < to; ++i)
                storage[i].~T();
    }

    int m_allocated = 0;
    int m_used = 0;
    bool m_constructUsedOnly;
    T* m_data = nullptr;
    IArrayAllocator* m_allocator;
};

} // namespace Vesk::Core
