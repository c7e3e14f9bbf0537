#pragma once

#include "framework/core/core/IRefCountItem.h"

#include <utility>

namespace Vesk::Core {

// Reference-counted holder for objects used by one thread at a time: a plain count.
// H is the holding policy (OwnedPtr<X>, or a string type for texts); the constructor arguments
// are passed to it.
template <class T, class H>
class RefCountItem : public IRefCountItem<T> {
public:
    template <class... A>
    explicit RefCountItem(A&&... args) : m_held(std::forward<A>(args)...)
    {
    }
    RefCountItem(RefCountItem const&) = delete;
    RefCountItem& operator=(RefCountItem const&) = delete;

    int32_t AddRef() override { return ++m_count; }
    int32_t Release() override
    {
        int32_t const count = --m_count;
        if (count == 0)
            delete this;
        return count;
    }
    int32_t GetCount() const override { return m_count; }
    T Get() override { return Detail::RefCountItemGet<T>(m_held); }
    T GetConst() const override { return Detail::RefCountItemGet<T>(m_held); }
    ~RefCountItem() override = default;

    // The policy object itself, for callers that hand a text or object over without copying it.
    H& GetHolder() { return m_held; }

private:
    H m_held;
    int32_t m_count = 1;
};

} // namespace Vesk::Core
