#include "framework/core/system/CMTEventProvider.h"

#include <mutex>

namespace Vesk::System {

// std::lock_guard releases the lock also when a listener throws.

Core::IEventProvider::Entry* CMTEventProvider::AddListener(Core::ICommand* command)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    Entry* entry = CEventProvider::AddListener(command);
    UpdateHasListeners();
    return entry;
}

void CMTEventProvider::AddListenerRef(Core::ICommand& command)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    CEventProvider::AddListenerRef(command);
    UpdateHasListeners();
}

void CMTEventProvider::RemoveListener(Core::ICommand*& command, bool deleteCommand)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    CEventProvider::RemoveListener(command, deleteCommand);
    UpdateHasListeners();
}

void CMTEventProvider::RemoveListenerRef(Core::ICommand& command)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    CEventProvider::RemoveListenerRef(command);
    UpdateHasListeners();
}

void CMTEventProvider::Notify()
{
    // Without listeners a pass would run nothing: the answer is the same as after waiting for the
    // lock, as if this Notify came just before (or after) the registration or removal under way.
    if (!m_hasListeners.load(std::memory_order_acquire))
        return;
    std::lock_guard<CCriticalSection> guard(m_lock);
    CEventProvider::Notify();
}

} // namespace Vesk::System
