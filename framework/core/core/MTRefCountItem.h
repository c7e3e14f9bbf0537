#pragma once

#include "framework/core/core/IRefCountItem.h"

#include <atomic>
#include <utility>

namespace Vesk::Core {

// Reference-counted holder shared between threads: the count changes atomically with full
// (sequentially consistent) ordering, so the last Release sees every write made before the other
// references were dropped.
template <class T, class H>
class MTRefCountItem : public IRefCountItem<T> {
public:
    template <class... A>
    explicit MTRefCountItem(A&&... args) : m_held(std::forward<A>(args)...)
    {
    }
    MTRefCountItem(MTRefCountItem const&) = delete;
    MTRefCountItem& operator=(MTRefCountItem const&) = delete;

    int32_t AddRef() override { return m_count.fetch_add(1, std::memory_order_seq_cst) + 1; }
    int32_t Release() override
    {
        int32_t const count = m_count.fetch_sub(1, std::memory_order_seq_cst) - 1;
        if (count == 0)
            delete this;
        return count;
    }
    int32_t GetCount() const override { return m_count.load(std::memory_order_seq_cst); }
    T Get() override { return Detail::RefCountItemGet<T>(m_held); }
    T GetConst() const override { return Detail::RefCountItemGet<T>(m_held); }
    ~MTRefCountItem() override = default;

    // The policy object itself, for callers that hand a text or object over without copying it.
    H& GetHolder() { return m_held; }

private:
    H m_held;
    std::atomic<int32_t> m_count{1};
};

} // namespace Vesk::Core
