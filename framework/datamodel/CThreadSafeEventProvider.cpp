/*
 * Delivers a notification on the invoker's thread, directly or through one posted member command
 * that off-thread calls reuse.
 */
#include "framework/datamodel/CThreadSafeEventProvider.h"

#include "framework/core/system/IThreadInvoker.h"

namespace Vesk::DataModel {

CThreadSafeEventProvider::CThreadSafeEventProvider(System::IThreadInvoker* invoker)
    : m_invoker(invoker), m_notifyCommand(this, &CThreadSafeEventProvider::NotifyHere)
{
}

void CThreadSafeEventProvider::Notify()
{
    if (m_invoker == nullptr || m_invoker->IsInvokerThread()) {
        Core::CEventProvider::Notify();
        return;
    }
    m_invoker->Post(&m_notifyCommand, false);
}

void CThreadSafeEventProvider::NotifyHere()
{
    // Qualified, so the thread test in the override is not repeated.
    Core::CEventProvider::Notify();
}

} // namespace Vesk::DataModel
