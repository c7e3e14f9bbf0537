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

// The by-reference forms register through the base's own steps under the one lock: the base's
// forms would call back into the locking ones above and take the lock a second time.
void CMTEventProvider::AddListenerRef(Core::ICommand& command)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    (void)CEventProvider::AddListener(&command);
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
    Core::ICommand* pointer = &command;
    CEventProvider::RemoveListener(pointer, false);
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
