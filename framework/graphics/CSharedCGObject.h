#pragma once

#include "framework/core/events/CEventProvider.h"

#include <atomic>
#include <cstdint>

namespace Vesk::Graphics {

// The shared holder of a native object (a bitmap context or an image). A new holder owns its
// object and has the count 1; the AddRef and Release counts are atomic (full barrier), so shares
// may be taken and dropped on any thread; the Release that reaches 0 deletes the object (when
// owned) and the holder. Listeners of the changed provider run on the thread that takes a share.
template <class T>
class CSharedCGObject {
public:
    explicit CSharedCGObject(T* object) : m_object(object) {}
    CSharedCGObject(const CSharedCGObject&) = delete;
    CSharedCGObject& operator=(const CSharedCGObject&) = delete;

    // Any thread. Takes one more share and notifies the listeners.
    void AddShare()
    {
        m_count.fetch_add(1, std::memory_order_seq_cst);
        m_changed.Notify();
    }
    // Any thread. Drops one share; the holder is gone when this returns 0.
    std::int32_t Release()
    {
        std::int32_t const count = m_count.fetch_sub(1, std::memory_order_seq_cst) - 1;
        if (count == 0)
            delete this;
        return count;
    }
    std::int32_t GetCount() const { return m_count.load(std::memory_order_seq_cst); }
    T* GetObject() const { return m_object; }
    // Hands the object to the caller; the holder keeps none.
    T* DetachObject()
    {
        T* object = m_object;
        m_object = nullptr;
        return object;
    }
    void SetOwns(bool owns) { m_owns = owns; }
    Core::CEventProvider& GetChangedEvent() { return m_changed; }

private:
    ~CSharedCGObject()
    {
        if (m_owns)
            delete m_object;
    }

    bool m_owns = true;
    Core::CEventProvider m_changed;
    T* m_object;
    std::atomic<std::int32_t> m_count{1};
};

} // namespace Vesk::Graphics
