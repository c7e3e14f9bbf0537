#include "framework/core/system/CMTEventProvider.h"

#include <mutex>

namespace Vesk::System {

// std::lock_guard releases the lock also when a listener throws.

Core::IEventProvider::Entry* CMTEventProvider::AddListener(Core::ICommand* command)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    return CEventProvider::AddListener(command);
}

void CMTEventProvider::AddListenerRef(Core::ICommand& command)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    CEventProvider::AddListenerRef(command);
}

void CMTEventProvider::RemoveListener(Core::ICommand*& command, bool deleteCommand)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    CEventProvider::RemoveListener(command, deleteCommand);
}

void CMTEventProvider::RemoveListenerRef(Core::ICommand& command)
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    CEventProvider::RemoveListenerRef(command);
}

void CMTEventProvider::Notify()
{
    std::lock_guard<CCriticalSection> guard(m_lock);
    CEventProvider::Notify();
}

} // namespace Vesk::System
