#pragma once

#include "framework/core/core/IRefCountItem.h"

#include <utility>

namespace Vesk::Core {

// Holds one reference to a shared holder (null when unset). Copying takes a reference
// (AddRef); dropping or overwriting gives one back (Release).
template <class X>
class RefCountItemPtr {
public:
    using Item = IRefCountItem<X>;

    RefCountItemPtr() = default;
    // With adopt the pointer's existing reference (for instance the count 1 of a new holder)
    // passes to this object; otherwise a reference is taken.
    explicit RefCountItemPtr(Item* item, bool adopt = false) : m_item(item)
    {
        if (m_item && !adopt)
            m_item->AddRef();
    }
    RefCountItemPtr(RefCountItemPtr const& other) : m_item(other.m_item)
    {
        if (m_item)
            m_item->AddRef();
    }
    RefCountItemPtr(RefCountItemPtr&& other) noexcept : m_item(std::exchange(other.m_item, nullptr)) {}
    RefCountItemPtr& operator=(RefCountItemPtr const& other)
    {
        Set(other.m_item);
        return *this;
    }
    RefCountItemPtr& operator=(RefCountItemPtr&& other) noexcept
    {
        if (this != &other) {
            Item* old = std::exchange(m_item, std::exchange(other.m_item, nullptr));
            if (old)
                old->Release();
        }
        return *this;
    }
    ~RefCountItemPtr()
    {
        if (m_item)
            m_item->Release();
    }

    // Takes a reference to item, then gives back the one held so far (in that order, so that
    // setting the same holder again cannot delete it).
    void Set(Item* item)
    {
        if (item)
            item->AddRef();
        Item* old = std::exchange(m_item, item);
        if (old)
            old->Release();
    }
    // Adopts item's reference without taking one.
    void Attach(Item* item)
    {
        Item* old = std::exchange(m_item, item);
        if (old)
            old->Release();
    }
    // Hands the held reference to the caller.
    Item* Detach() { return std::exchange(m_item, nullptr); }
    void Reset() { Attach(nullptr); }

    Item* Get() const { return m_item; }
    Item* operator->() const { return m_item; }
    explicit operator bool() const { return m_item != nullptr; }
    bool operator==(RefCountItemPtr const& other) const { return m_item == other.m_item; }

private:
    Item* m_item = nullptr;
};

} // namespace Vesk::Core
