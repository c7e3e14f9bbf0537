#pragma once

#include <atomic>

namespace Vesk::Core {

// An event provider that exists only once someone asks for it: an object with an event that is
// rarely listened to holds one pointer instead of the provider. Until the provider is made,
// Notify costs one atomic read and runs nothing (nobody can have listened). Any thread: the first
// Get makes the provider (allocating; not on the audio thread), and two first Gets at once agree
// on one of theirs.
template <class E>
class TLazyEventProvider {
public:
    TLazyEventProvider() = default;
    TLazyEventProvider(const TLazyEventProvider&) = delete;
    TLazyEventProvider& operator=(const TLazyEventProvider&) = delete;
    ~TLazyEventProvider() { delete m_provider.load(std::memory_order_acquire); }

    E& Get() const
    {
        E* provider = m_provider.load(std::memory_order_acquire);
        if (provider != nullptr)
            return *provider;
        E* made = new E;
        if (m_provider.compare_exchange_strong(provider, made, std::memory_order_acq_rel))
            return *made;
        delete made;
        return *provider;
    }
    void Notify() const
    {
        if (E* provider = m_provider.load(std::memory_order_acquire))
            provider->Notify();
    }

private:
    mutable std::atomic<E*> m_provider{nullptr};
};

} // namespace Vesk::Core
