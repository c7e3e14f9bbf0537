#pragma once

#include <atomic>

namespace Vesk::Core {

// Storage a real-time thread gives back, kept for another thread to free: Retire links it in
// without allocating, freeing or locking; FreeAll deletes everything retired so far. T holds the
// link as a member `T* older = nullptr`.
//
// Threads: Retire on any thread (lock-free); FreeAll on any thread but never on two at once (the
// owner's set-up, or its task making room under its own lock).
template <typename T>
class TRetiredChain {
public:
    TRetiredChain() = default;
    TRetiredChain(const TRetiredChain&) = delete;
    TRetiredChain& operator=(const TRetiredChain&) = delete;
    ~TRetiredChain() { FreeAll(); }

    void Retire(T* storage) noexcept
    {
        // Linked before it is published: FreeAll may free the chain as soon as it is.
        T* older = m_newest.load(std::memory_order_acquire);
        do {
            storage->older = older;
        } while (!m_newest.compare_exchange_weak(older, storage, std::memory_order_acq_rel, std::memory_order_acquire));
    }

    void FreeAll()
    {
        T* storage = m_newest.exchange(nullptr, std::memory_order_acq_rel);
        while (storage != nullptr) {
            T* older = storage->older;
            delete storage;
            storage = older;
        }
    }

private:
    std::atomic<T*> m_newest{nullptr};
};

} // namespace Vesk::Core
